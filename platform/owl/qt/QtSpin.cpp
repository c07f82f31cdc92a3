/*
 * Turns two arrow buttons into scroll codes for one callback. A press sends its line code at once
 * and starts a timer that repeats the code in held_ until the release stops it and sends
 * EndScroll. Screen reader actions go through step, which sends the same pair of codes without the
 * timer.
 */
#include "QtSpin.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QToolButton>

namespace mirelo::owl {

namespace {

constexpr unsigned LineUp = 0, LineDown = 1, EndScroll = 8;
// An arrow held down scrolls at 0, 400, 460, 520 ms and so on.
constexpr int RepeatDelay = 400, RepeatInterval = 60; // ms, as a held scroll arrow repeats

class SpinAccessible : public QAccessibleWidget {
  public:
    explicit SpinAccessible(QtSpin* spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}
    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
    void doAction(const QString& name) override {
        // The cast holds because the constructor accepts nothing but a QtSpin.
        auto* spin = static_cast<QtSpin*>(widget());
        if (name == increaseAction()) spin->step(LineUp);
        if (name == decreaseAction()) spin->step(LineDown);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* SpinFactory(const QString&, QObject* object) {
    if (auto* spin = qobject_cast<QtSpin*>(object)) return new SpinAccessible(spin);
    // Null lets Qt go on to its other factories for objects that are not spins.
    return nullptr;
}

QToolButton* Arrow(QWidget* parent, Qt::ArrowType type, const char* name) {
    auto* b = new QToolButton(parent);
    b->setArrowType(type);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAccessibleName(QString::fromUtf8(name));
    return b;
}

} // namespace

// The callback is called without a test, so it must not be empty.
QtSpin::QtSpin(std::function<void(unsigned)> scrolled, QWidget* parent)
    : QWidget(parent), scrolled_(std::move(scrolled)), up_(Arrow(this, Qt::UpArrow, "Increase")),
      down_(Arrow(this, Qt::DownArrow, "Decrease")) {
    setFocusPolicy(Qt::NoFocus);
    connect(up_, &QToolButton::pressed, this, [this] { press(LineUp); });
    connect(down_, &QToolButton::pressed, this, [this] { press(LineDown); });
    connect(up_, &QToolButton::released, this, &QtSpin::release);
    connect(down_, &QToolButton::released, this, &QtSpin::release);
    connect(&repeat_, &QTimer::timeout, this, [this] {
        // The first timeout comes after the long delay; this shortens the ones that follow.
        repeat_.setInterval(RepeatInterval);
        scrolled_(held_);
    });
}

void QtSpin::InstallAccessibility() {
    QAccessible::installFactory(SpinFactory);
}

void QtSpin::step(unsigned code) {
    scrolled_(code);
    scrolled_(EndScroll);
}

void QtSpin::press(unsigned code) {
    held_ = code;
    // Passing the delay again undoes the short interval left by the previous press. Starting
    // before the callback lets a release that happens during it stop the timer.
    repeat_.start(RepeatDelay);
    scrolled_(code);
}

void QtSpin::release() {
    repeat_.stop();
    scrolled_(EndScroll);
}

void QtSpin::resizeEvent(QResizeEvent*) {
    const int h = height() / 2;
    up_->setGeometry(0, 0, width(), h);
    // The lower arrow takes the odd pixel: a height of 21 splits into 10 and 11.
    down_->setGeometry(0, h, width(), height() - h);
}

} // namespace mirelo::owl
