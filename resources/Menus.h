// The program's menus: the menu bar "MAIN" and the pop-up menu 800.
#pragma once

namespace mirelo::resources {

void RegisterProgramMenus();

} // namespace mirelo::resources
