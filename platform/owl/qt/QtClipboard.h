// The desktop's clipboard through Qt, as the clipboard opener of the window layer.
#pragma once

#include "platform/owl/Clipboard.h"

namespace mirelo::owl {

std::unique_ptr<ClipboardSource> OpenQtClipboard();

} // namespace mirelo::owl
