// Desktop notifications, as an alarm that rings shows one. The Qt platform hands them to the
// desktop's notification service; without a notifier (the null platform) they are kept for tests.
// Showing one never waits for the desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mirelo::owl {

struct NotificationAction {
    std::string key;   // handed back when it is chosen
    std::string label; // what the button says
    friend bool operator==(const NotificationAction&, const NotificationAction&) = default;
};

struct Notification {
    std::string title; // one line: what it is about
    std::string text;  // what happened
    // A notification with actions asks for the user: it stays until they act or close it. Where
    // the desktop offers no actions it is shown as one without.
    std::vector<NotificationAction> actions;
    std::uint64_t tag = 0; // names the notification to the handler of its answers
    friend bool operator==(const Notification&, const Notification&) = default;
};

void ShowNotification(const Notification& notification);

using Notifier = std::function<void(const Notification&)>;
void SetNotifier(Notifier notifier);
// What was shown while no notifier was installed, oldest first; the most recent few only, so
// that a long headless run does not grow.
const std::vector<Notification>& ShownNotifications();
void ForgetShownNotifications();

// What the user did with the notification of the tag: the key of the action chosen, or empty
// when it was closed without one. Called on the window's thread.
using NotificationHandler = std::function<void(std::uint64_t tag, const std::string& key)>;
void SetNotificationHandler(NotificationHandler handler);
// The desktop's answer, as a backend (or a test playing the desktop) reports it.
void NotificationAnswered(std::uint64_t tag, const std::string& key);

} // namespace mirelo::owl
