// The desktop's clipboard (the CLIPBOARD selection) read on an X11 connection of our own, so that
// an owner that is slow or never answers holds up nothing.
//
// Implements: the owner's TARGETS asked for at the start and at every change of owner (XFIXES
// selection notices), and kept, so that what is offered is known without asking; data of one
// target fetched on request, whole or in INCR pieces, while the window goes on (PatientWait);
// a PIXMAP read from the server. Does not: put anything on the clipboard, MULTIPLE requests, the
// primary selection.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;

namespace mirelo::owl {

class X11Selection {
  public:
    // Connects to the display (null for $DISPLAY); null when it cannot.
    static std::unique_ptr<X11Selection> Connect(const char* display, int& modalDepth);
    ~X11Selection();
    X11Selection(const X11Selection&) = delete;
    X11Selection& operator=(const X11Selection&) = delete;

    // What the owner said it offers when it last answered: empty while no one owns the clipboard
    // or the owner has not answered yet. Never waits.
    const QStringList& targets() const { return targets_; }

    // The owner's data in the target, or none when it refuses, has no answer within a second
    // (a second again for each piece of a long answer), sends more than maxBytes, or the
    // session ends meanwhile.
    std::optional<QByteArray> fetch(const QString& target, std::size_t maxBytes);

    // The picture of a PIXMAP target, null when there is none or it cannot be read.
    QImage pixmap();

    // How long an answer may take.
    static constexpr int answerMs = 1000;

  private:
    struct Connection;
    X11Selection(std::unique_ptr<Connection> connection, int& modalDepth);
    void readEvents();
    // What the owner's answers hold: its targets, the data asked for (refused: it has none in
    // that target), and the next piece of an INCR answer.
    void readTargets();
    void readAnswer(bool refused);
    void readPiece();
    void askForTargets(std::uint32_t time);

    std::unique_ptr<Connection> x_;
    std::unique_ptr<QSocketNotifier> notifier_;
    int& modalDepth_;
    QStringList targets_;
};

} // namespace mirelo::owl
