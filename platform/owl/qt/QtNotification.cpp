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
#include <deque>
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

QDBusArgument& operator<<(QDBusArgument& out, const ImageData& image) {
    out.beginStructure();
    out << image.width << image.height << image.rowBytes << image.alpha << image.bitsPerSample
        << image.channels << image.bytes;
    out.endStructure();
    return out;
}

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
    for (const mirelo::owl::IconImage& icon : mirelo::owl::ProgramIcon())
        if (!best || std::abs(icon.width - 64) < std::abs(best->width - 64)) best = &icon;
    if (!best || best->width <= 0 || best->height <= 0) return image;
    image.width = best->width, image.height = best->height, image.rowBytes = 4 * best->width;
    image.bytes.reserve(image.rowBytes * image.height);
    for (std::uint32_t argb : best->argb)
        for (int shift : {16, 8, 0, 24})
            image.bytes.append(char((argb >> shift) & 0xFF));
    return image;
}

QDBusMessage NotifyCall(const mirelo::owl::Notification& notification, const ImageData& icon) {
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                       "/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "Notify");
    QVariantMap hints;
    hints["desktop-entry"] = QString("mirelo");
    if (icon.width > 0) hints["image-data"] = QVariant::fromValue(icon);
    call << QString("Mirelo") << 0u << QString("mirelo")
         << QString::fromStdString(notification.title) << QString::fromStdString(notification.text)
         << QStringList() << hints << -1;
    return call;
}

// The thread that talks to the bus. It lives from the first notification until the application
// ends (a post routine stops it while Qt is still there).
struct Sender {
    std::mutex mutex;
    std::condition_variable signal;
    std::deque<mirelo::owl::Notification> queue;
    bool stopping = false;
    std::thread thread;
    ImageData icon;
    // Written at the stop: a wait for a bus that does not answer ends at once.
    int stopPipe[2] = {-1, -1};

    void Run() {
        QString connected; // the address of the connection made, empty before
        std::unique_lock lock(mutex);
        while (true) {
            signal.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) break;
            const mirelo::owl::Notification notification = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            const QString address = QString::fromStdString(mirelo::owl::SessionBusAddress());
            if (!address.isEmpty() && address != connected) {
                if (!connected.isEmpty()) QDBusConnection::disconnectFromBus(ConnectionName);
                connected.clear();
                // A bus that never answers would hold this thread, and the close that joins it.
                if (mirelo::owl::SessionBusAnswers(address.toStdString(), 1000, stopPipe[0])) {
                    connected = address;
                    QDBusConnection::connectToBus(address, ConnectionName);
                }
            }
            QDBusConnection bus(ConnectionName);
            if (!address.isEmpty() && bus.isConnected()) {
                bus.send(NotifyCall(notification, icon));
            } else if (!connected.isEmpty()) {
                // Tried again at the next notification: the bus may be back by then.
                QDBusConnection::disconnectFromBus(ConnectionName);
                connected.clear();
            }
            lock.lock();
        }
        lock.unlock();
        if (!connected.isEmpty()) QDBusConnection::disconnectFromBus(ConnectionName);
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
        qDBusRegisterMetaType<ImageData>();
        sender = new Sender;
        sender->icon = IconPixels();
        if (::pipe2(sender->stopPipe, O_CLOEXEC) != 0)
            sender->stopPipe[0] = sender->stopPipe[1] = -1;
        sender->thread = std::thread([s = sender] { s->Run(); });
        qAddPostRoutine(StopSender);
    }
    {
        std::lock_guard lock(sender->mutex);
        sender->queue.push_back(notification);
    }
    sender->signal.notify_all();
}

} // namespace mirelo::owl
