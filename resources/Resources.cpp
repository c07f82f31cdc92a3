#include "resources/Resources.h"

#include "resources/AboutDialog.h"
#include "resources/AboutPicture.h"
#include "resources/BmpFile.h"
#include "resources/Dialogs.h"
#include "resources/FaceMarks.h"
#include "resources/Icons.h"
#include "resources/Menus.h"
#include "resources/VisualDialogs.h"

#include "platform/kernel/Ascii.h"

#include <array>
#include <list>

namespace mirelo::resources {

namespace {

struct BitmapArt {
    int id;
    gdi::DibImage (*make)();
};

constexpr std::array<BitmapArt, 4> Bitmaps{{
    {1701, AboutPicture},  // the program picture of the About box
    {1702, HourMarkImage}, // hour mark
    {1703, HourMarkMask},  // hour mark mask
    {1704, MinuteMark},    // minute mark
}};

// The encoded files, and the registry's tables pointing into them.
struct Store {
    std::list<std::vector<std::uint8_t>> files; // stable addresses
    ProgramResourceSet set;

    std::span<const std::uint8_t> keep(std::vector<std::uint8_t> bytes) {
        return files.emplace_back(std::move(bytes));
    }
};

Store build() {
    Store store;
    for (const BitmapArt& b : Bitmaps)
        store.set.bitmaps.push_back({{b.id, nullptr}, store.keep(EncodeBmp(b.make()))});
    for (const IconArt& art : ProgramIcons()) {
        const IconImages images = RasterizeIcon(art);
        store.set.icons.push_back({{0, art.name},
                                   store.keep(EncodeBmp(images.image)),
                                   store.keep(EncodeBmp(images.mask))});
    }
    return store;
}

} // namespace

const ProgramResourceSet& ProgramResources() {
    static const Store store = build();
    return store.set;
}

} // namespace mirelo::resources

namespace {

// Makes one resource when it is first asked for: start-up needs only the minimised clock's
// background, not the About picture or every icon.
void MakeOne(LPCSTR name, bool icon) {
    using namespace mirelo::resources;
    static std::list<std::vector<std::uint8_t>> files; // stable addresses for the registry
    auto keep = [](std::vector<std::uint8_t> bytes) -> std::span<const std::uint8_t> {
        return files.emplace_back(std::move(bytes));
    };
    if (icon) {
        if (IS_INTRESOURCE(name)) return;
        for (const IconArt& art : ProgramIcons()) {
            if (!mirelo::kernel::EqualsIgnoringCase(art.name, name)) continue;
            const IconImages images = RasterizeIcon(art);
            const mirelo::gdi::IconResource r{
                {0, art.name}, keep(EncodeBmp(images.image)), keep(EncodeBmp(images.mask))};
            mirelo::gdi::RegisterIconResources({&r, 1});
            return;
        }
        return;
    }
    if (!IS_INTRESOURCE(name)) return;
    for (const BitmapArt& b : Bitmaps) {
        if (b.id != int(std::uintptr_t(name))) continue;
        const mirelo::gdi::BitmapResource r{{b.id, nullptr}, keep(EncodeBmp(b.make()))};
        mirelo::gdi::RegisterBitmapResources({&r, 1});
        return;
    }
}

} // namespace

void RegisterProgramResources() {
    mirelo::gdi::SetResourceMaker(&MakeOne);
    mirelo::resources::RegisterProgramMenus();
    mirelo::resources::RegisterProgramDialogs();
    mirelo::resources::RegisterVisualDialogs();
    mirelo::resources::RegisterAboutDialog();
}
