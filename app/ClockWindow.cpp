#include "ClockWindow.h"

#include "Commands.h"
#include "platform/owl/Application.h"
#include "platform/owl/ClientDC.h"
#include "platform/owl/DC.h"
#include "platform/owl/GdiObjects.h"
#include "platform/owl/Notification.h"
#include "timefmt/SystemTime.h"

#include <optional>

#include <unistd.h>

// clang-format off
DEFINE_RESPONSE_TABLE(TClockWindow, TFrameWindow)
    EV_MESSAGE(WM_TIMER, EvTimer),
    EV_MESSAGE(WM_SIZE, EvSize),
    EV_MESSAGE(WM_WININICHANGE, EvWinIniChange),
    EV_MESSAGE(WM_SETFOCUS, EvSetFocus),
    EV_MESSAGE(WM_RBUTTONDOWN, EvRButtonDown),
    EV_MESSAGE(WM_NCRBUTTONDOWN, EvNCRButtonDown),
    EV_MESSAGE(WM_CONTEXTMENU, EvContextMenu),
    EV_MESSAGE(WM_LBUTTONDOWN, EvLButtonDown),
    EV_MESSAGE(WM_LBUTTONUP, EvLButtonUp),
    EV_MESSAGE(WM_MOUSEMOVE, EvMouseMove),
    EV_MESSAGE(WM_LBUTTONDBLCLK, EvLButtonDblClk),
    EV_MESSAGE(WM_NCLBUTTONDBLCLK, EvNCLButtonDblClk),
    EV_MESSAGE(WM_KEYDOWN, EvKeyDown),
    EV_MESSAGE(WM_KEYUP, EvKeyUp),
    EV_MESSAGE(WM_NCHITTEST, EvNCHitTest),
    EV_COMMAND(CM_EXIT, CmExit),
    EV_COMMAND(CM_OPEN, OpenPicture),
    EV_COMMAND(CM_VISUAL, CmVisual),
    EV_COMMAND(CM_ALARM, CmAlarm),
    EV_COMMAND(CM_MAX, FitWindowToPicture),
    EV_COMMAND(CM_NOTITLE, RestartWithToggledFrame),
    EV_COMMAND(CM_ICONCLOCK, CmIconClock),
    EV_COMMAND(CM_ANALOG, CmAnalog),
    EV_COMMAND(CM_PASTE, PastePicture),
    EV_COMMAND(CM_ALWAYSONTOP, ToggleAlwaysOnTop),
    EV_COMMAND(CM_ABOUT, CmAbout),
    EV_COMMAND(CM_DIGITAL, CmDigital),
    EV_COMMAND(CM_FORCEPALETTE, CmForcePalette),
    EV_COMMAND(CM_HELPCONTENTS, CmHelpContents),
    EV_COMMAND(CM_NOFILE, ClearPicture),
    EV_COMMAND_ENABLE(CM_MAX, CeMax),
    EV_COMMAND_ENABLE(CM_NOTITLE, CeNoTitle),
    EV_COMMAND_ENABLE(CM_ICONCLOCK, CeIconClock),
    EV_COMMAND_ENABLE(CM_ANALOG, CeAnalog),
    EV_COMMAND_ENABLE(CM_PASTE, CanPastePicture),
    EV_COMMAND_ENABLE(CM_ALWAYSONTOP, CeAlwaysOnTop),
    EV_COMMAND_ENABLE(CM_DIGITAL, CeDigital),
    EV_COMMAND_ENABLE(CM_FORCEPALETTE, CeForcePalette),
END_RESPONSE_TABLE;
// clang-format on

namespace {
// The four flags add up as 0x80000000 + 0x00800000 + 0x00080000 + 0x00040000; the assertion
// catches a header that defines one of them differently.
constexpr DWORD kFramelessStyle = WS_POPUP | WS_BORDER | WS_SYSMENU | WS_THICKFRAME;
static_assert(kFramelessStyle == 0x808C0000);
} // namespace

SIZE TClockWindow::RestoredClientSize() {
    const RECT client = GetClientRect();
    const std::optional<RECT> saved = SavedPlacement();
    if (!saved) return {client.right, client.bottom};
    // The frame around the client area, as the fit to a picture counts it.
    const int width = saved->right - saved->left - 2 * GetSystemMetrics(SM_CXFRAME);
    const int height = saved->bottom - saved->top - 2 * GetSystemMetrics(SM_CYFRAME) -
                       (noFrame ? 0 : GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU));
    if (width <= 0 || height <= 0) return {client.right, client.bottom};
    return {width, height};
}

// `visual`, a member, reads its settings before this body runs, as the first of all.
TClockWindow::TClockWindow(const char* title) : TFrameWindow(nullptr, title) {
    timeFormat = std::make_unique<TSystem_time>();
    backgroundBrush = std::make_unique<TBrush>(GetSysColor(COLOR_WINDOW));
    ReadOptions();
    if (noFrame)
        Attr.Style = kFramelessStyle;
    else
        AssignMenu("MAIN");
    {
        TScreenDC screen;
        rop = screen.GetDeviceCaps(NUMCOLORS) < 3 ? NOTSRCCOPY : SRCCOPY;
    }
    eventTable = std::make_unique<TEventTable>();
    LoadEventTable(*eventTable, *timeFormat);
    if (SavedMinimised())
        if (auto* app = TApplication::Current()) app->nCmdShow = SW_SHOWMINIMIZED;
}

TClockWindow::~TClockWindow() {
    // The background brush, and with Force Palette the picture's palette, are still selected
    // into clientDC: put the DC's own back before they are freed.
    if (clientDC) {
        clientDC->RestoreBrush();
        clientDC->RestorePalette();
    }
    icon.reset();
    picture.reset();
    memDC.reset();
    pictureDib.reset();
    picturePalette.reset();
    backgroundBrush.reset();
    clientDC.reset();
    eventTable.reset();
    timeFormat.reset();
    KillTimer(ClockTimerId);
    mirelo::owl::SetNotificationHandler(nullptr);
}

void TClockWindow::SetupWindow() {
    TFrameWindow::SetupWindow();
    clientDC = std::make_unique<TClientDC>(*this);
    const RECT client = GetClientRect();
    ResetFrame(client.right, client.bottom);
    icon = std::make_unique<TIcon>(GetApplication()->GetInstance(),
                                   digital ? "background2" : "background");

    GetClockTime(previousTime);
    currentTime = previousTime;
    GetClockDate(currentDate);
    UpdateTitle(currentTime, currentDate, true);
    mirelo::owl::SetNotificationHandler(
        [this](std::uint64_t tag, const std::string& key) { AlarmAnswered(tag, key); });

    // The full path finds the picture whatever folder the clock starts in; without one that can
    // be read, the title is opened in that folder.
    ReadPictureNames();
    if (filePath[0] != '\0' && ::access(filePath, R_OK) != 0) filePath[0] = '\0';
    // A drawing is drawn at the size the window is about to take, not stretched there later.
    if (filePath[0] != '\0')
        LoadPictureFile(filePath, RestoredClientSize());
    else if (fileTitle[0] != '\0')
        LoadPictureFile(fileTitle, RestoredClientSize());

    if (const std::optional<RECT> saved = SavedPlacement())
        MoveWindow(saved->left, saved->top, saved->right - saved->left, saved->bottom - saved->top,
                   false);

    ReadFaceGeometry();
    // Without a saved centre there is nothing to keep floating: the digital box's automatic
    // layout sets `floating`, and kept, it would hold the unset centre (-1) and hide the clock.
    if (!face.faceSet) floating = 0;

    UpdateFaceGeometry();

    alwaysOnTop = alwaysOnTop ? 0 : 1;
    ToggleAlwaysOnTop();

    ArmTick();
    RestoreSoundFolder();
}

bool TClockWindow::CanClose() {
    // Gives back no result, so saving can't hold up the close.
    SaveOrAsk();
    return true;
}

void TClockWindow::Paint(TDC& dc, bool erase, RECT& rect) {
    PaintClock(dc, erase, rect);
}
