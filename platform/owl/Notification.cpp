/*
 * Hands a notification to the installed notifier, or keeps it in a bounded list when there is
 * none, and passes answers to one handler; all of it shares a single state made on first use.
 */
#include "Notification.h"

namespace mirelo::owl {

namespace {

constexpr std::size_t KeptNotifications = 64;

struct NotificationState {
    Notifier notifier;
    std::vector<Notification> shown;
    NotificationHandler handler;
};

NotificationState& state() {
    static NotificationState s;
    return s;
}

} // namespace

void ShowNotification(const Notification& notification) {
    NotificationState& s = state();
    if (s.notifier) {
        s.notifier(notification);
        return;
    }
    // With 64 entries kept, the oldest goes before the new one is added, so the list never exceeds
    // 64.
    if (s.shown.size() == KeptNotifications) s.shown.erase(s.shown.begin());
    s.shown.push_back(notification);
}

void SetNotifier(Notifier notifier) {
    state().notifier = std::move(notifier);
}

const std::vector<Notification>& ShownNotifications() {
    return state().shown;
}

void ForgetShownNotifications() {
    state().shown.clear();
}

void SetNotificationHandler(NotificationHandler handler) {
    state().handler = std::move(handler);
}

void NotificationAnswered(std::uint64_t tag, const std::string& key) {
    // A copy: the handler may replace itself.
    if (NotificationHandler handler = state().handler) handler(tag, key);
}

} // namespace mirelo::owl
