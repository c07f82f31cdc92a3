// Desktop notifications through the freedesktop Notifications service on the session bus.
//
// Implements: Notify with the program's name, its icon (by name and as pixels) and the text, sent
// without waiting for an answer by a thread of its own, which also makes the connection: the
// window never waits for the bus. A notification service that is not running shows nothing.
// Lacks: actions, replacing or closing a notification; starting a session bus (no autolaunch):
// with no bus to connect to, nothing is shown.
#pragma once

#include "platform/owl/Notification.h"

namespace mirelo::owl {

void ShowQtNotification(const Notification& notification);

} // namespace mirelo::owl
