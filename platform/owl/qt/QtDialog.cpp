// The dialog's window: its place and frame, the keys the dialog manager takes, the modal loop.
// The controls' widgets are in QtControls.cpp.
#include "QtDialog.h"

#include "QtWindow.h"
#include "X11Names.h"
#include "platform/gdi/FontFace.h"
#include "platform/owl/Controls.h"
#include "platform/owl/Platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

namespace mirelo::owl {

namespace {

// Keyed by the TWindow part of each TDialog. The constructor adds an entry and the destructor
// removes it, so WidgetOf finds a dialog for exactly as long as its QtDialog lives.
std::map<const TWindow*, QtDialog*>& openDialogs() {
    static std::map<const TWindow*, QtDialog*> open;
    return open;
}

} // namespace

class QtDialog::Widget : public QDialog {
  public:
    Widget(QtDialog& owner, QWidget* parent) : QDialog(parent), owner_(owner) {}

  protected:
    // Enter and Escape stop here: QDialog's own handling would click a default button or reject
    // the dialog, hiding the widget while loop_ went on running.
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            owner_.dialog_.enterPressed();
            return;
        case Qt::Key_Escape:
            owner_.dialog_.cancelRequested();
            return;
        default:
            QDialog::keyPressEvent(e);
        }
    }
    void closeEvent(QCloseEvent* e) override {
        // The close box is Cancel; the dialog ends itself.
        e->ignore();
        // Outside runModal there is no loop to end, so a close is then merely ignored.
        if (owner_.running_) owner_.dialog_.cancelRequested();
    }
    // Tab and Shift+Tab, from whichever control: the dialog knows its order.
    bool focusNextPrevChild(bool next) override {
        // Qt says whether to go forward, tabPressed whether to go back, hence the negation:
        // Shift+Tab arrives as next == false and is passed on as true.
        owner_.dialog_.tabPressed(!next);
        // A field reached by the keyboard is ready to be typed over.
        if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) edit->selectAll();
        // True tells Qt the move is done, so it does not look for a next widget in its own focus
        // chain.
        return true;
    }
    // The arrows on a button go round its group, as the dialog says.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            const bool back = key->key() == Qt::Key_Up || key->key() == Qt::Key_Left;
            const bool arrow = back || key->key() == Qt::Key_Down || key->key() == Qt::Key_Right;
            // Arrows on the numeric keypad carry KeypadModifier, so it is masked out; Ctrl, Shift
            // or Alt with an arrow still goes to the button, as does an arrow that the dialog
            // declines.
            if (arrow && !(key->modifiers() & ~Qt::KeypadModifier) &&
                owner_.dialog_.arrowPressed(back))
                return true;
        }
        return QDialog::eventFilter(watched, e);
    }
    bool event(QEvent* e) override {
        // The base class goes first, so that report reads the state after the event.
        const bool handled = QDialog::event(e);
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show)
            owner_.report();
        return handled;
    }

  private:
    QtDialog& owner_;
};

QtDialog::QtDialog(TDialog& dialog, int& modalDepth, FrameMargins frameGuess)
    : dialog_(dialog), modalDepth_(modalDepth), frame_(frameGuess) {
    QWidget* parent = nullptr;
    if (TWindow* owner = dialog.GetParent())
        parent = WidgetOf(*owner) ? WidgetOf(*owner) : QtWindow::WidgetOf(*owner);
    widget_ = std::make_unique<Widget>(*this, parent);
    widget_->setWindowTitle(QString::fromStdString(dialog.GetWindowText()));
    widget_->setWindowIcon(ToQIcon(ProgramIcon()));
    widget_->setModal(true);
    if (const DialogResource* t = dialog.Template()) {
        const LOGFONT lf = DialogFont(*t);
        QFont font(QString::fromStdString(gdi::FontFace::Create(lf)->metrics().faceName));
        // A negative lfHeight is a character height in pixels, which Qt wants positive: -13
        // becomes 13.
        font.setPixelSize(-lf.lfHeight);
        widget_->setFont(font);
    }
    SetX11NamesWhenShown(*widget_, dialog.GetWindowText());
    openDialogs()[&dialog] = this;
    // With the widget as context the connection ends when it is destroyed. The null test on w
    // matters because now is null when the program loses the focus, and an emptied entry would
    // match it.
    QObject::connect(qApp, &QApplication::focusChanged, widget_.get(),
                     [this](QWidget*, QWidget* now) {
                         for (auto& [control, w] : widgets_)
                             if (w && w == now) {
                                 dialog_.focusChanged(control);
                                 return;
                             }
                     });
}

QtDialog::~QtDialog() {
    openDialogs().erase(&dialog_);
    // The entries go before the widgets, which are children of widget_: a signal sent during
    // destruction then finds no control to sync.
    widgets_.clear();
    widget_.reset();
}

QWidget* QtDialog::WidgetOf(const TWindow& window) {
    auto& open = openDialogs();
    auto it = open.find(&window);
    return it == open.end() ? nullptr : it->second->widget_.get();
}

QWidget* QtDialog::window() const {
    return widget_.get();
}

void QtDialog::report() {
    if (!widget_->isVisible()) return;
    const QRect outer = widget_->frameGeometry(), client = widget_->geometry();
    // QRect::right() is one less than x + width, so the far edges are summed by hand: outer x 100,
    // width 308 and client x 104, width 300 give 4 on the right.
    FrameMargins frame{client.left() - outer.left(), client.top() - outer.top(),
                       outer.x() + outer.width() - client.x() - client.width(),
                       outer.y() + outer.height() - client.y() - client.height(), true};
    frame_ = frame;
    dialog_.placed({outer.x(), outer.y(), outer.x() + outer.width(), outer.y() + outer.height()},
                   frame);
}

void QtDialog::setFocus(TControl& control) {
    auto it = widgets_.find(&control);
    if (it != widgets_.end() && it->second) it->second->setFocus(Qt::OtherFocusReason);
}

void QtDialog::setGeometry(const RECT& outer, bool) {
    // Qt sizes the client but moves the frame, so only the size loses the margins; until report
    // has measured them, they are the constructor's guess.
    const int w = std::max(1, int(outer.right - outer.left) - frame_.left - frame_.right);
    const int h = std::max(1, int(outer.bottom - outer.top) - frame_.top - frame_.bottom);
    widget_->setFixedSize(w, h);
    widget_->move(outer.left, outer.top);
}

void QtDialog::runModal() {
    linkLabels();
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
    running_ = true;
    ++modalDepth_;
    // Blocks here until endModal; modalDepth_ and running_ are raised for just this span.
    loop_.exec(QEventLoop::DialogExec);
    --modalDepth_;
    running_ = false;
    widget_->hide();
}

void QtDialog::endModal() {
    widget_->hide();
    // exit only asks the loop to stop: runModal goes on once the handler that called this has
    // returned.
    loop_.exit(0);
}

} // namespace mirelo::owl
