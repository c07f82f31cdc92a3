// The colour dialog on Qt's own colour dialog widget.
#pragma once

#include "platform/owl/ColorDialog.h"

namespace mirelo::owl {

// modalDepth counts the modal loops running, for as long as the dialog is up.
ColorDialogHandler QtColorDialog(int& modalDepth);

} // namespace mirelo::owl
