// The file-open dialog on Qt's own file dialog widget.
#pragma once

#include "platform/owl/FileDialog.h"

namespace mirelo::owl {

// modalDepth counts the modal loops running, for as long as the dialog is up.
FileDialogHandler QtFileDialog(int& modalDepth);

} // namespace mirelo::owl
