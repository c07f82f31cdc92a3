// The Customize Box (dialog 400) and the font dialog's template "FONTDLG", as data.
#pragma once

namespace mirelo::resources {

void RegisterVisualDialogs();

} // namespace mirelo::resources
