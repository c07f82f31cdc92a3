// Menus: menu resources as data, found by name or number, TMenu and TPopupMenu over them, and
// TrackPopupMenu. The window core shows a frame's menu bar and pop-up menus through its backend;
// the texts keep their ampersands, which mark the mnemonics.
#pragma once

#include "ResponseTable.h" // HWND
#include "platform/gdi/GdiDefs.h"

#include <string>
#include <vector>

namespace mirelo::owl {

struct MenuItem {
    std::string text;            // '&' before the mnemonic; empty for a separator
    UINT id = 0;                 // the command; 0 for a separator or a pop-up
    std::vector<MenuItem> items; // a pop-up's own items
    bool isSeparator() const { return text.empty() && items.empty(); }
    bool isPopup() const { return !items.empty(); }
};

struct MenuResource {
    int id = 0;                 // a number, or
    const char* name = nullptr; // a name, matched without regard to case
    std::vector<MenuItem> items;
};

// Adds menus to those LoadMenu finds; a later one of the same name wins.
void RegisterMenuResources(std::vector<MenuResource> menus);
const std::vector<MenuItem>* FindMenuResource(LPCSTR name);

} // namespace mirelo::owl

using HMENU = const mirelo::owl::MenuItem*; // a pop-up item; its items are the menu

// A loaded menu resource: its top level is one pop-up item holding the resource's items.
class TMenu {
  public:
    TMenu(HINSTANCE instance, LPCSTR name);
    bool IsValid() const { return !root_.items.empty(); }
    int GetMenuItemCount() const { return int(root_.items.size()); }
    // The pop-up at the position, or null when there is none.
    HMENU GetSubMenu(int position) const;
    operator HMENU() const { return &root_; }

  private:
    mirelo::owl::MenuItem root_;
};

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_LEFTBUTTON = 0x0000;

// Shows the pop-up at the screen point; the chosen item's command reaches the owner as
// WM_COMMAND once the menu has closed. Returns whether the menu was shown.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* rect);
