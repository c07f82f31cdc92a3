// The program's dialog templates, as data: 500 "Sound Settings" (and, beside it, the Customize
// Box, its font dialog and the About box).
#pragma once

namespace mirelo::resources {

void RegisterProgramDialogs();

} // namespace mirelo::resources
