// The desktop's clipboard through Qt, as the clipboard opener of the window layer.
#pragma once

#include "platform/owl/Clipboard.h"

namespace mirelo::owl {

class X11Selection;

// Reads the clipboard through selection when there is one (X11), else through Qt's own.
// modalDepth counts the waits for the clipboard's owner, as PatientWait says.
ClipboardOpener QtClipboardOpener(X11Selection* selection, int& modalDepth);

} // namespace mirelo::owl
