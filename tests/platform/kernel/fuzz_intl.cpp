// Odd locale formats: the input, split at NUL bytes, gives T_FMT, T_FMT_AMPM, D_FMT, the two
// designators and the character set. Derivation must not crash, must give the two flags as "0"
// or "1", and must give UTF-8 whatever the bytes.
#include "platform/kernel/Locale.h"
#include "platform/kernel/Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string parts[6];
    std::size_t p = 0;
    for (std::size_t i = 0; i < size && p < 6; ++i) {
        if (data[i] == 0)
            ++p;
        else
            parts[p] += char(data[i]);
    }
    mirelo::kernel::LocaleFormats f{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
    mirelo::kernel::IntlValues v = mirelo::kernel::DeriveIntlValues(f);
    if (v.iTime != "0" && v.iTime != "1") std::abort();
    if (v.iTLZero != "0" && v.iTLZero != "1") std::abort();
    for (const std::string* text : {&v.s1159, &v.s2359, &v.sDate, &v.sTime, &v.sShortDate})
        if (mirelo::kernel::DropInvalidUtf8(*text) != *text) std::abort();
    return 0;
}
