// Desktop notifications, as an alarm that rings shows one. The Qt platform hands them to the
// desktop's notification service; without a notifier (the null platform) they are kept for tests.
// Showing one never waits for the desktop.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mirelo::owl {

struct Notification {
    std::string title; // one line: what it is about
    std::string text;  // what happened
    friend bool operator==(const Notification&, const Notification&) = default;
};

void ShowNotification(const Notification& notification);

using Notifier = std::function<void(const Notification&)>;
void SetNotifier(Notifier notifier);
// What was shown while no notifier was installed, oldest first; the most recent few only, so
// that a long headless run does not grow.
const std::vector<Notification>& ShownNotifications();
void ForgetShownNotifications();

} // namespace mirelo::owl
