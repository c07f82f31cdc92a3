// The About box's template "ABOUT", as data.
#pragma once

namespace mirelo::resources {

void RegisterAboutDialog();

} // namespace mirelo::resources
