/*
 * Keeps the registered menu resources in one static registry and looks them up by name. A TMenu
 * copies the items it finds into its own root, so the handles it gives out point into that TMenu
 * and last no longer than it does.
 */
#include "Menu.h"

#include "ResourceRegistry.h"
#include "Window.h"

namespace mirelo::owl {

namespace {

ResourceRegistry<MenuResource>& registry() {
    static ResourceRegistry<MenuResource> menus;
    return menus;
}

} // namespace

void RegisterMenuResources(std::vector<MenuResource> menus) {
    registry().add(std::move(menus));
}

const std::vector<MenuItem>* FindMenuResource(LPCSTR name) {
    const MenuResource* m = registry().find(name);
    return m ? &m->items : nullptr;
}

} // namespace mirelo::owl

TMenu::TMenu(HINSTANCE, LPCSTR name) {
    if (const auto* items = mirelo::owl::FindMenuResource(name)) root_.items = *items;
}

HMENU TMenu::GetSubMenu(int position) const {
    // The range check comes before the cast, which would turn -1 into a huge index.
    if (position < 0 || position >= GetMenuItemCount()) return nullptr;
    const mirelo::owl::MenuItem& item = root_.items[std::size_t(position)];
    return item.isPopup() ? &item : nullptr;
}

BOOL TrackPopupMenu(HMENU menu, UINT, int x, int y, int, HWND owner, const RECT*) {
    if (!menu || !owner || !owner->Core()) return FALSE;
    owner->Core()->trackPopup(*menu, {x, y});
    return TRUE;
}
