#include "Menu.h"

#include "Window.h"
#include "platform/kernel/Ascii.h"

namespace mirelo::owl {

namespace {

std::vector<MenuResource>& registry() {
    static std::vector<MenuResource> menus;
    return menus;
}

bool sameName(const MenuResource& m, LPCSTR name) {
    if (IS_INTRESOURCE(name)) return !m.name && m.id == int(reinterpret_cast<std::uintptr_t>(name));
    return m.name && kernel::EqualsIgnoringCase(m.name, name);
}

} // namespace

void RegisterMenuResources(std::vector<MenuResource> menus) {
    auto& r = registry();
    for (MenuResource& m : menus) {
        std::erase_if(r, [&](const MenuResource& old) {
            return m.name ? sameName(old, m.name) : sameName(old, MAKEINTRESOURCE(m.id));
        });
        r.push_back(std::move(m));
    }
}

const std::vector<MenuItem>* FindMenuResource(LPCSTR name) {
    if (!name) return nullptr;
    for (const MenuResource& m : registry())
        if (sameName(m, name)) return &m.items;
    return nullptr;
}

} // namespace mirelo::owl

TMenu::TMenu(HINSTANCE, LPCSTR name) {
    if (const auto* items = mirelo::owl::FindMenuResource(name)) root_.items = *items;
}

HMENU TMenu::GetSubMenu(int position) const {
    if (position < 0 || position >= GetMenuItemCount()) return nullptr;
    const mirelo::owl::MenuItem& item = root_.items[std::size_t(position)];
    return item.isPopup() ? &item : nullptr;
}

BOOL TrackPopupMenu(HMENU menu, UINT, int x, int y, int, HWND owner, const RECT*) {
    if (!menu || !owner || !owner->Core()) return FALSE;
    owner->Core()->trackPopup(*menu, {x, y});
    return TRUE;
}
