// What a screen reader sees of a main window: its widgets, and the pop-up menu while it is open.
// Qt leaves pop-ups out of the accessibility tree (they are neither the application's windows
// nor any widget's children), so a reader would find nothing of TrackPopupMenu's menu.
#pragma once

class QMenu;

namespace mirelo::owl {

void InstallFrameAccessibility();
// Tells readers that the pop-up, a child of a main window, has just opened.
void AnnouncePopup(QMenu& menu);

} // namespace mirelo::owl
