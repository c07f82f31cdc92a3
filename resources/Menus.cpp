/*
 * Describes the menu bar and the pop-up menu as nested items and registers both in one call. An
 * entry that opens a submenu has id 0 and a list of children, while a leaf has a command id from
 * app/Commands.h and no children.
 */
#include "resources/Menus.h"

#include "app/Commands.h"
#include "platform/owl/Menu.h"

namespace mirelo::resources {

namespace {

using owl::MenuItem;

const MenuItem Separator{};

MenuItem Item(const char* text, unsigned id) {
    return {text, id, {}};
}

// "&Option" of the menu bar, and the whole of the pop-up menu.
std::vector<MenuItem> OptionItems() {
    // Each call makes a new list, so a command added here appears in both menus. The letters after
    // & are distinct within the list: "A&larm" takes l because "&Analog" has A.
    return {
        Item("&Analog", CM_ANALOG),
        Item("&Digital", CM_DIGITAL),
        Separator,
        Item("&Max", CM_MAX),
        Item("&No Title", CM_NOTITLE),
        Item("Always on &Top", CM_ALWAYSONTOP),
        Separator,
        Item("&Visual...", CM_VISUAL),
        Item("A&larm...", CM_ALARM),
        Separator,
        Item("&Icon Clock", CM_ICONCLOCK),
        Separator,
        Item("&Force Palette", CM_FORCEPALETTE),
    };
}

} // namespace

void RegisterProgramMenus() {
    std::vector<owl::MenuResource> menus;
    menus.push_back(
        {0,
         "MAIN",
         {
             {"&File",
              0,
              {Item("No Fi&le", CM_NOFILE), Item("&Open", CM_OPEN), Item("E&xit", CM_EXIT)}},
             {"&Edit", 0, {Item("&Paste", CM_PASTE)}},
             {"&Option", 0, OptionItems()},
             {"&Help",
              0,
              {Item("&Contents", CM_HELPCONTENTS), Separator, Item("&About...", CM_ABOUT)}},
         }});
    // Found by number, where "MAIN" goes by name with id 0. The commands lie one level down, below
    // the single entry "Pop-Up".
    menus.push_back({800, nullptr, {{"Pop-Up", 0, OptionItems()}}});
    owl::RegisterMenuResources(std::move(menus));
}

} // namespace mirelo::resources
