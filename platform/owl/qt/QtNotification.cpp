#include "QtNotification.h"
#include "SessionBus.h"

#include "platform/owl/Platform.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// The "image-data" hint: raw RGBA rows.
struct ImageData {
    int width = 0, height = 0, rowBytes = 0;
    bool alpha = true;
    int bitsPerSample = 8, channels = 4;
    QByteArray bytes;
};

} // namespace

Q_DECLARE_METATYPE(ImageData)

namespace {

// The order and types of these fields are the wire format that notification servers expect of the
// hint, so a changed or reordered field makes it unreadable to them.
QDBusArgument& operator<<(QDBusArgument& out, const ImageData& image) {
    out.beginStructure();
    out << image.width << image.height << image.rowBytes << image.alpha << image.bitsPerSample
        << image.channels << image.bytes;
    out.endStructure();
    return out;
}

// Nothing here reads an image back, but qDBusRegisterMetaType needs both operators to register the
// type.
const QDBusArgument& operator>>(const QDBusArgument& in, ImageData& image) {
    in.beginStructure();
    in >> image.width >> image.height >> image.rowBytes >> image.alpha >> image.bitsPerSample >>
        image.channels >> image.bytes;
    in.endStructure();
    return in;
}

constexpr const char* ConnectionName = "mirelo-notifications";

// The program's icon at the size nearest 64 pixels, for servers that do not know its name.
ImageData IconPixels() {
    ImageData image;
    const mirelo::owl::IconImage* best = nullptr;
    // The strict comparison keeps the earlier icon on a tie: of 48 and 80, both 16 away, the first
    // listed wins.
    for (const mirelo::owl::IconImage& icon : mirelo::owl::ProgramIcon())
        if (!best || std::abs(icon.width - 64) < std::abs(best->width - 64)) best = &icon;
    // The image returned here still has width 0, which NotifyCall takes as the sign to leave out
    // the pixel hint.
    if (!best || best->width <= 0 || best->height <= 0) return image;
    image.width = best->width, image.height = best->height, image.rowBytes = 4 * best->width;
    image.bytes.reserve(image.rowBytes * image.height);
    // Each pixel is written as the bytes red, green, blue, alpha whatever the machine's byte
    // order: 0xFF112233 becomes 11 22 33 FF.
    for (std::uint32_t argb : best->argb)
        for (int shift : {16, 8, 0, 24})
            image.bytes.append(char((argb >> shift) & 0xFF));
    return image;
}

constexpr const char* Service = "org.freedesktop.Notifications";
constexpr const char* ObjectPath = "/org/freedesktop/Notifications";
constexpr const char* Interface = "org.freedesktop.Notifications";
// How long the thread waits for the service to answer; the window never waits.
constexpr int AnswerLimitMs = 5000;

// With actions: kept until the user answers (urgency critical, resident, no timeout). Without:
// as a plain notice that the server closes when it likes.
QDBusMessage NotifyCall(const mirelo::owl::Notification& notification, const ImageData& icon,
                        bool withActions) {
    QDBusMessage call = QDBusMessage::createMethodCall(Service, ObjectPath, Interface, "Notify");
    QVariantMap hints;
    hints["desktop-entry"] = QString("mirelo");
    if (icon.width > 0) hints["image-data"] = QVariant::fromValue(icon);
    QStringList actions;
    if (withActions) {
        for (const mirelo::owl::NotificationAction& a : notification.actions)
            actions << QString::fromStdString(a.key) << QString::fromStdString(a.label);
        hints["urgency"] = QVariant::fromValue(uchar(2));
        hints["resident"] = true;
    }
    call << QString("Mirelo") << 0u << QString("mirelo")
         << QString::fromStdString(notification.title) << QString::fromStdString(notification.text)
         << actions << hints << (withActions ? 0 : -1);
    return call;
}

// What the server said of actions: nothing yet (none running, no answer), offered, or not.
enum class Actions { Unknown, Offered, NotOffered };

Actions OffersActions(QDBusConnection& bus) {
    const QDBusMessage reply =
        bus.call(QDBusMessage::createMethodCall(Service, ObjectPath, Interface, "GetCapabilities"),
                 QDBus::Block, AnswerLimitMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return Actions::Unknown;
    return reply.arguments().first().toStringList().contains("actions") ? Actions::Offered
                                                                        : Actions::NotOffered;
}

} // namespace

namespace mirelo::owl {

// Hears what the user did with the notifications that have actions. It lives on the window's
// thread, so the bus's signals reach it there as events: the thread that talks to the bus never
// calls into the clock.
class NotificationListener : public QObject {
    Q_OBJECT
  public:
    // Takes a resident notification off the screen once it has been answered.
    std::function<void(uint id)> dismiss;

    void Expect(uint id, std::uint64_t tag) {
        std::lock_guard lock(mutex_);
        if (tags_.size() >= Kept) tags_.erase(tags_.begin());
        tags_[id] = tag;
    }
    void ForgetAll() {
        std::lock_guard lock(mutex_);
        tags_.clear();
    }

  public slots:
    void actionInvoked(uint id, const QString& key) { Answer(id, key.toStdString()); }
    void notificationClosed(uint id, uint) { Answer(id, {}); }

  private:
    void Answer(uint id, const std::string& key) {
        std::uint64_t tag = 0;
        {
            std::lock_guard lock(mutex_);
            const auto it = tags_.find(id);
            if (it == tags_.end()) return;
            tag = it->second;
            tags_.erase(it);
        }
        if (!key.empty() && dismiss) dismiss(id);
        NotificationAnswered(tag, key);
    }
    // More than a desktop shows at once; the oldest ids go first.
    static constexpr std::size_t Kept = 64;
    std::mutex mutex_;
    std::map<uint, std::uint64_t> tags_;
};

} // namespace mirelo::owl

namespace {

// The thread that talks to the bus. It lives from the first notification until the application
// ends (a post routine stops it while Qt is still there).
struct Sender {
    struct Job {
        mirelo::owl::Notification notification;
        uint close = 0; // when not 0, the notification of this id is closed instead
    };
    std::mutex mutex;
    std::condition_variable signal;
    std::deque<Job> queue;
    bool stopping = false;
    std::thread thread;
    ImageData icon;
    mirelo::owl::NotificationListener* listener = nullptr; // on the window's thread

    // Shows the notification; with actions where the server offers them, listening for the
    // answer on the connection (once per connection).
    void Send(QDBusConnection& bus, const mirelo::owl::Notification& notification,
              Actions& offersActions, bool& listening) {
        if (notification.actions.empty()) {
            bus.send(NotifyCall(notification, icon, false));
            return;
        }
        if (offersActions == Actions::Unknown) offersActions = OffersActions(bus);
        if (offersActions != Actions::Offered) {
            bus.send(NotifyCall(notification, icon, false));
            return;
        }
        if (!listening) {
            listening = bus.connect({}, ObjectPath, Interface, "ActionInvoked", listener,
                                    SLOT(actionInvoked(uint, QString))) &&
                        bus.connect({}, ObjectPath, Interface, "NotificationClosed", listener,
                                    SLOT(notificationClosed(uint, uint)));
        }
        const QDBusMessage reply =
            bus.call(NotifyCall(notification, icon, true), QDBus::Block, AnswerLimitMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            listener->Expect(reply.arguments().first().toUInt(), notification.tag);
    }
    // Written at the stop: a wait for a bus that does not answer ends at once.
    int stopPipe[2] = {-1, -1};

    void Run() {
        QString connected; // the address of the connection made, empty before
        Actions offersActions = Actions::Unknown; // as the server on that connection said
        bool listening = false;
        std::unique_lock lock(mutex);
        while (true) {
            signal.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) break;
            const Job job = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            const QString address = QString::fromStdString(mirelo::owl::SessionBusAddress());
            if (!address.isEmpty() && address != connected) {
                if (!connected.isEmpty()) Disconnect(connected, offersActions, listening);
                connected.clear();
                // A bus that never answers would hold this thread, and the close that joins it.
                if (mirelo::owl::SessionBusAnswers(address.toStdString(), 1000, stopPipe[0])) {
                    connected = address;
                    QDBusConnection::connectToBus(address, ConnectionName);
                }
            }
            QDBusConnection bus(ConnectionName);
            if (!address.isEmpty() && bus.isConnected()) {
                if (job.close)
                    bus.send(QDBusMessage::createMethodCall(Service, ObjectPath, Interface,
                                                            "CloseNotification")
                             << job.close);
                else
                    Send(bus, job.notification, offersActions, listening);
            } else if (!connected.isEmpty()) {
                // Tried again at the next notification: the bus may be back by then.
                Disconnect(connected, offersActions, listening);
            }
            lock.lock();
        }
        lock.unlock();
        if (!connected.isEmpty()) Disconnect(connected, offersActions, listening);
    }

    void Push(Job job) {
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(job));
        }
        signal.notify_all();
    }

    // Another connection may reach another server, whose ids mean other notifications.
    void Disconnect(QString& connected, Actions& offersActions, bool& listening) {
        QDBusConnection::disconnectFromBus(ConnectionName);
        connected.clear();
        offersActions = Actions::Unknown;
        listening = false;
        listener->ForgetAll();
    }
};

Sender*& TheSender() {
    static Sender* sender = nullptr;
    return sender;
}

void StopSender() {
    Sender* sender = TheSender();
    if (!sender) return;
    {
        std::lock_guard lock(sender->mutex);
        sender->stopping = true;
    }
    sender->signal.notify_all();
    if (sender->stopPipe[1] >= 0) (void)!::write(sender->stopPipe[1], "", 1);
    sender->thread.join();
    delete sender->listener;
    for (int fd : sender->stopPipe)
        if (fd >= 0) ::close(fd);
    delete sender;
    TheSender() = nullptr;
}

} // namespace

namespace mirelo::owl {

void ShowQtNotification(const Notification& notification) {
    if (!QCoreApplication::instance()) return;
    Sender*& sender = TheSender();
    if (!sender) {
        // The window's thread hands the notifications (and the closing of answered ones) to the
        // thread that talks to the bus.
        qDBusRegisterMetaType<ImageData>();
        sender = new Sender;
        sender->icon = IconPixels();
        sender->listener = new NotificationListener;
        sender->listener->dismiss = [s = sender](uint id) { s->Push({{}, id}); };
        if (::pipe2(sender->stopPipe, O_CLOEXEC) != 0)
            sender->stopPipe[0] = sender->stopPipe[1] = -1;
        sender->thread = std::thread([s = sender] { s->Run(); });
        qAddPostRoutine(StopSender);
    }
    sender->Push({notification, 0});
}

} // namespace mirelo::owl

#include "QtNotification.moc"
