// The title's pieces as bytes: right-to-left pieces isolated, the limit counted in characters.
#include "timefmt/Title.h"
#include "platform/kernel/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#define FSI "\xE2\x81\xA8"
#define PDI "\xE2\x81\xA9"

std::string Title(const char* caption, const char* time, const char* date) {
    char title[TitleSize];
    ComposeTitle(title, sizeof title, caption, caption != nullptr, time, time != nullptr, date,
                 date != nullptr);
    return title;
}

TEST(Title, PiecesWithRightToLeftTextAreIsolatedAndTheRestStaysAsItWas) {
    struct Case {
        const char *caption, *time, *date, *title;
    } cases[] = {
        {"Clock", "01:11 AM", "1/2/27", "Clock - 01:11 AM - 1/2/27"},
        {"Clock", "01:11 ص", "02 01 27", "Clock - " FSI "01:11 ص" PDI " - 02 01 27"},
        {"Clock", "07:30 م", nullptr, "Clock - " FSI "07:30 م" PDI},
        {nullptr, "01:11 ص", "02 01 27", FSI "01:11 ص" PDI " - 02 01 27"},
        {"שעון", "13:07", "22/12/26", FSI "שעון" PDI " - 13:07 - 22/12/26"},
        // Devanagari and ideographs read left to right.
        {"Clock", "01:11 पूर्वाह्न", "2/1/27", "Clock - 01:11 पूर्वाह्न - 2/1/27"},
        {"時計", "13:07", "2027/03/05", "時計 - 13:07 - 2027/03/05"},
        {"", "", "", " -  - "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Title(c.caption, c.time, c.date), c.title);
}

TEST(Title, TheLimitIsFortyNineCharactersWhateverTheirBytes) {
    using mirelo::kernel::Utf8CharacterCount;
    // 12 characters in 32 bytes: the caption of this title, 15 + 3 + 15 + 3 + 6 = 42
    // characters, fills more than 49 bytes.
    const std::string caption = "चाय तैयार है";
    EXPECT_EQ(Title((caption + " 123").c_str(), "01:11 पूर्वाह्न", "2/1/27"),
              caption + " 123 - 01:11 पूर्वाह्न - 2/1/27");

    const std::string longer = caption + " " + caption; // 25 characters: 52 with the rest
    const std::string cut = Title(longer.c_str(), "01:11 पूर्वाह्न", "2/1/27");
    EXPECT_EQ(cut, longer + " - 01:11 पूर्वाह्न - 2/1"); // whole characters, the date last
    EXPECT_EQ(Utf8CharacterCount(cut.c_str(), cut.size()), TitleCharacters);

    // Cut inside an isolated piece, the isolate is still closed; the marks are not counted.
    std::string arabic = "صباحًا";
    for (int i = 0; i < 7; ++i)
        arabic += " صباحًا"; // 55 characters
    const std::string bounded = Title(arabic.c_str(), "01:11", "2/1/27");
    EXPECT_EQ(bounded.substr(0, 3), FSI);
    EXPECT_EQ(bounded.substr(bounded.size() - 3), PDI);
    EXPECT_EQ(Utf8CharacterCount(bounded.c_str(), bounded.size()), TitleCharacters + 2);
}

} // namespace
