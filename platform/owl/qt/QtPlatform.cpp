#include "QtPlatform.h"

#include "FrameAccessible.h"
#include "QtClipboard.h"
#include "QtColorDialog.h"
#include "QtDialog.h"
#include "QtFileDialog.h"
#include "QtImage.h"
#include "QtNotification.h"
#include "QtSpin.h"
#include "QtWindow.h"
#include "SessionWatch.h"
#include "X11.h"
#include "X11Names.h"
#include "X11Selection.h"
#include "platform/owl/Help.h"
#include "platform/owl/MessageBox.h"
#include "platform/owl/Messages.h"
#include "platform/owl/WindowCore.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include <algorithm>

namespace mirelo::owl {

namespace {

// The far edges come from left + width because QRect::right() is one less. At scale 1.5 a
// rectangle from 0 with width 1280 ends at 1920, exclusive, as a RECT expects.
RECT toDevice(const QRect& r, qreal scale) {
    return {int(r.left() * scale), int(r.top() * scale), int((r.left() + r.width()) * scale),
            int((r.top() + r.height()) * scale)};
}

QScreen* primary() {
    return QGuiApplication::primaryScreen();
}

} // namespace

QtPlatform::QtPlatform() : session_(std::make_unique<SessionWatch>(*this)) {
    // A native window asked for by one widget (a dialog's) must not make its parent's other
    // widgets native: theirs would cover the client area's.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    // A modal box runs its own loop, in which the clock keeps ticking and painting.
    SetMessageBoxHandler([this](HWND owner, const char* text, const char* caption, UINT type) {
        QWidget* parent = nullptr;
        if (owner)
            parent = QtDialog::WidgetOf(*owner) ? QtDialog::WidgetOf(*owner)
                                                : QtWindow::WidgetOf(*owner);
        const bool question = (type & MB_TYPEMASK) == MB_RETRYCANCEL;
        QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(caption), QString::fromUtf8(text),
                        question ? QMessageBox::Retry | QMessageBox::Cancel : QMessageBox::Ok,
                        parent);
        box.setWindowIcon(ToQIcon(ProgramIcon()));
        SetX11NamesWhenShown(box, caption);
        ++modalDepth_;
        const int answer = box.exec();
        --modalDepth_;
        if (!question) return IDOK;
        return answer == QMessageBox::Retry ? IDRETRY : IDCANCEL;
    });
    // The desktop's own viewer for the manual, started by the desktop, not by a shell of ours.
    SetHelpViewer([](const std::string& path, const std::string& section) {
        QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
        if (!section.empty()) url.setFragment(QString::fromStdString(section));
        return QDesktopServices::openUrl(url);
    });
    // On X11 the clipboard is read on a connection of our own, so that its owner holds up nothing.
    if (X11Connection()) selection_ = X11Selection::Connect(nullptr, modalDepth_);
    SetClipboardOpener(QtClipboardOpener(selection_.get(), modalDepth_));
    SetFileDialogHandler(QtFileDialog(modalDepth_));
    SetPictureDecoder(QtPictureDecoder(modalDepth_));
    SetColorDialogHandler(QtColorDialog(modalDepth_));
    SetNotifier(ShowQtNotification);
    SetDialogBackendFactory([this](TDialog& dialog) -> std::unique_ptr<DialogBackend> {
        return std::make_unique<QtDialog>(dialog, modalDepth_, frameEstimate_);
    });
    QtSpin::InstallAccessibility();
    InstallFrameAccessibility();
    // The program as a whole gained or lost the desktop's focus.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp,
                     [this](Qt::ApplicationState state) {
                         const bool active = state == Qt::ApplicationActive;
                         if (active == appActive_) return;
                         appActive_ = active;
                         ActivateApp(active);
                     });
}

QtPlatform::~QtPlatform() {
    SetDialogBackendFactory(nullptr);
    SetFileDialogHandler(nullptr);
    SetPictureDecoder(nullptr);
    SetColorDialogHandler(nullptr);
    SetClipboardOpener(nullptr);
    selection_.reset();
    SetHelpViewer(nullptr);
    SetMessageBoxHandler(nullptr);
    session_.reset();
}

std::unique_ptr<WindowBackend> QtPlatform::createWindow(WindowCore& core) {
    // Counted before the window is built, so defaultWindowRect already sees 1 for the first
    // window.
    ++windowCount_;
    return std::make_unique<QtWindow>(*this, core);
}

int QtPlatform::run() {
    running_ = true;
    const int code = QApplication::exec();
    running_ = false;
    return code;
}

void QtPlatform::quit(int code) {
    QApplication::exit(code);
}

int QtPlatform::systemMetric(int index) const {
    QScreen* screen = primary();
    // Without a screen the metrics fall back to 1024 by 768 at ratio 1, as in screenArea and
    // workArea.
    const qreal dpr = screen ? screen->devicePixelRatio() : 1.0;
    const QSize size = screen ? screen->geometry().size() * dpr : QSize(1024, 768);
    switch (index) {
    case SM_CXSCREEN:
        return size.width();
    case SM_CYSCREEN:
        return size.height();
    case SM_CXFRAME:
        return frameEstimate_.left;
    case SM_CYFRAME:
        return frameEstimate_.bottom;
    case SM_CYCAPTION:
        // The top margin holds the caption and a border as thick as the bottom one. The initial
        // estimate of 24 above and 1 below gives a caption of 23.
        return frameEstimate_.top - frameEstimate_.bottom;
    case SM_CXICON:
    case SM_CYICON:
        return WindowCore::IconSize;
    default:
        return 0;
    }
}

RECT QtPlatform::defaultWindowRect() const {
    // Where a new top-level window opens when nothing was saved: cascaded from the top left,
    // a third of the screen wide.
    const int w = systemMetric(SM_CXSCREEN), h = systemMetric(SM_CYSCREEN);
    // A 1920 by 1080 screen gives 640 by 360; on 800 by 600 the minimums apply and give 320 by
    // 240.
    const int width = std::max(320, w / 3), height = std::max(240, h / 3);
    // The first window opens at 40, 40 and the second at 64, 64. The count does not go down when a
    // window closes.
    const int x = 40 + 24 * (windowCount_ - 1), y = 40 + 24 * (windowCount_ - 1);
    return {x, y, x + width, y + height};
}

RECT QtPlatform::screenArea() const {
    QScreen* screen = primary();
    if (!screen) return {0, 0, 1024, 768};
    // The virtual geometry spans all the screens of the desktop, but the primary screen's ratio
    // scales the whole of it.
    return toDevice(screen->virtualGeometry(), screen->devicePixelRatio());
}

RECT QtPlatform::workArea() const {
    QScreen* screen = primary();
    if (!screen) return {0, 0, 1024, 768};
    // The primary screen alone, less what panels and docks reserve.
    return toDevice(screen->availableGeometry(), screen->devicePixelRatio());
}

void QtPlatform::watchSession(TWindow& mainWindow) {
    session_->watch(mainWindow);
}

} // namespace mirelo::owl
