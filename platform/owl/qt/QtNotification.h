// Desktop notifications through the freedesktop Notifications service on the session bus.
//
// Implements: Notify with the program's name, its icon (by name and as pixels) and the text, by a
// thread of its own, which also makes the connection: the window never waits for the bus. A
// notification with actions asks the server's capabilities first; where it offers actions it is
// sent with them, urgency critical, resident and without timeout, and the ActionInvoked and
// NotificationClosed signals for it are reported on the window's thread; once answered it is
// closed (a resident one would stay). Elsewhere it goes as one without actions. A notification
// service that is not running shows nothing.
// Lacks: replacing a notification, closing one not answered; starting a session bus (no
// autolaunch): with no bus to connect to, nothing is shown.
#pragma once

#include "platform/owl/Notification.h"

namespace mirelo::owl {

void ShowQtNotification(const Notification& notification);

} // namespace mirelo::owl
