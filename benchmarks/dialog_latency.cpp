// A dialog opened from the real window: the time from the command to the dialog shown by the X
// server, its lists filled. Each run opens the dialog afresh and cancels it.
//   alarm   Option > Alarm..., in a folder of many WAV files (the file list)
//   visual  Option > Visual...
//   about   Help > About...
//   font    the Customize Box's Set Font: the font dialog with every face listed
//   benchmarks/alarm_dialog_bench.sh [build-dir]   (a display and the folders of its own)
//   DISPLAY=... build/benchmarks/dialog_latency alarm|visual|about|font [FOLDER] [RUNS]
#include "app/ClockApp.h"
#include "app/ClockWindow.h"
#include "app/Commands.h"
#include "platform/kernel/Directory.h"
#include "platform/owl/FontDialog.h"
#include "platform/owl/Platform.h"
#include "platform/owl/qt/QtSession.h"
#include "platform/owl/qt/X11.h"
#include "resources/Resources.h"
#include "sound/AlarmDialog.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Whether the X server shows the window now.
bool viewable(QWidget* widget) {
    xcb_connection_t* c = mirelo::owl::X11Connection();
    if (!c || !widget) return false;
    auto* a = xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, xcb_window_t(widget->winId())), nullptr);
    const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return shown;
}

QWidget* shownDialog(const char* title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) return w;
    return nullptr;
}

struct Kind {
    const char* name;
    const char* title;
    UINT command; // 0: the font dialog, opened by itself
};
constexpr Kind kinds[] = {{"alarm", "Sound Settings", CM_ALARM},
                          {"visual", "Customize Box", CM_VISUAL},
                          {"about", "About Vantaro", CM_ABOUT},
                          {"font", "Select a Font", 0}};

void open(const Kind& kind, TClockWindow& w) {
    if (kind.command) {
        mirelo::owl::DeliverMessage(w, WM_COMMAND, kind.command, 0);
        return;
    }
    LOGFONT font = w.visual.font;
    CHOOSEFONT cf;
    cf.hwndOwner = &w;
    cf.lpLogFont = &font;
    cf.Flags = CF_SCREENFONTS | CF_ENABLETEMPLATE | CF_INITTOLOGFONTSTRUCT;
    cf.lpTemplateName = "FONTDLG";
    ChooseFont(&cf);
}

} // namespace

int main(int argc, char** argv) {
    const Kind* kind = nullptr;
    for (const Kind& k : kinds)
        if (argc > 1 && std::strcmp(argv[1], k.name) == 0) kind = &k;
    if (!kind) {
        std::fprintf(stderr, "usage: dialog_latency alarm|visual|about|font [FOLDER] [RUNS]\n");
        return 2;
    }
    const char* folder = argc > 2 ? argv[2] : ".";
    const int runs = argc > 3 ? std::atoi(argv[3]) : 20;
    if (!mirelo::kernel::ChangeDirectory(folder)) {
        std::fprintf(stderr, "dialog_latency: cannot enter %s\n", folder);
        return 2;
    }
    RegisterProgramResources();
    mirelo::owl::QtSession session;
    TClockApp app;
    std::vector<double> shown;
    int listed = 0;
    bool failed = false;
    QTimer::singleShot(500, [&] {
        auto* w = static_cast<TClockWindow*>(app.GetMainWindow());
        for (int i = 0; i < runs && !failed; ++i) {
            Clock::time_point t0;
            // Runs inside the dialog's own loop: waits for it on the screen, then cancels it.
            QTimer::singleShot(0, [&] {
                QWidget* box = nullptr;
                while (!(box = shownDialog(kind->title)) || !viewable(box)) {
                    QCoreApplication::processEvents();
                    if (msSince(t0) > 10000) {
                        failed = true;
                        break;
                    }
                }
                QCoreApplication::processEvents(); // its first exposure painted
                shown.push_back(msSince(t0));
                if (!mirelo::owl::OpenDialogs().empty()) {
                    TDialog* dialog = mirelo::owl::OpenDialogs().back();
                    if (auto* alarm = dynamic_cast<TAlarm*>(dialog))
                        listed = alarm->fileList->GetCount();
                    if (auto* fonts = dialog->Control(TChooseFontDialog::FaceListId))
                        if (auto* list = dynamic_cast<TListBox*>(fonts)) listed = list->GetCount();
                    dialog->EndDialog(IDCANCEL);
                }
            });
            t0 = Clock::now();
            open(*kind, *w);
        }
        w->KillTimer(ClockTimerId);
        mirelo::owl::DeliverMessage(*w, WM_CLOSE, 0, 0);
    });
    const int code = app.Run();
    if (failed || shown.empty()) {
        std::fprintf(stderr, "dialog_latency: the dialog was not shown\n");
        return 1;
    }
    std::sort(shown.begin(), shown.end());
    if (listed > 0) std::printf("%d entries listed: ", listed);
    std::printf("%zu openings, median %.1f ms, worst %.1f ms\n", shown.size(),
                shown[shown.size() / 2], shown.back());
    return code;
}
