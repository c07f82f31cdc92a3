// The menu commands that have no other home, and the check marks of the menus.
#include "ClockWindow.h"

#include "Commands.h"
#include "about/About.h"
#include "platform/audio/SoundPath.h"
#include "platform/kernel/Directory.h"
#include "platform/owl/Application.h"
#include "platform/owl/Controls.h"
#include "platform/owl/GdiObjects.h"
#include "platform/owl/Help.h"
#include "platform/owl/ListBoxDirectory.h"
#include "sound/AlarmDialog.h"
#include "sound/AlarmDialogIds.h"
#include "visual/SetView.h"

void TClockWindow::CmExit() {
    CloseWindow(0);
}

void TClockWindow::CmHelpContents() {
    WinHelp(GetHandle(), "mirelo.hlp", HELP_CONTENTS, 0);
}

namespace {

// Analog and Digital: the mode, its icon, and the automatic layout again.
void SetMode(TClockWindow& w, std::int16_t digital) {
    w.icon = std::make_unique<TIcon>(w.GetApplication()->GetInstance(),
                                     digital ? "background2" : "background");
    w.digital = digital;
    w.face.faceSet = 0;
    w.floating = 0;
    w.UpdateFaceGeometry();
    w.ComposeFrame();
    if (w.IsIconic()) w.Invalidate(true);
    w.ArmTick();
}

// While a settings dialog is open the tick comes every second, for what it edits to take effect
// at once; when it closes, the tick comes as what it left needs.
class SettingsOpen {
  public:
    explicit SettingsOpen(TClockWindow& w) : w_(w) { ++w_.settingsOpen, w_.ArmTick(); }
    ~SettingsOpen() { --w_.settingsOpen, w_.ArmTick(); }
    SettingsOpen(const SettingsOpen&) = delete;
    SettingsOpen& operator=(const SettingsOpen&) = delete;

  private:
    TClockWindow& w_;
};

void Check(TCommandEnabler& ce, bool on) {
    ce.SetCheck(on ? TCommandEnabler::Checked : TCommandEnabler::Unchecked);
}

} // namespace

void TClockWindow::CmAnalog() {
    SetMode(*this, 0);
}

void TClockWindow::CmDigital() {
    SetMode(*this, 1);
}

void TClockWindow::CmIconClock() {
    iconClock = iconClock ? 0 : 1;
    if (IsIconic()) Invalidate(true);
    ArmTick();
}

namespace {

bool HoldsWavFiles() {
    return !mirelo::owl::ListDirectory(DDL_READWRITE, "*.WAV").empty();
}

// The first folder of the sound search path after the current directory that has sounds; the
// current directory stays when none has.
void ChangeToSoundsFolder() {
    const std::string start = mirelo::kernel::CurrentDirectory();
    const std::vector<std::string> path = mirelo::audio::SoundSearchPath();
    for (std::size_t i = 1; i < path.size(); ++i)
        if (mirelo::kernel::ChangeDirectory(path[i].c_str()) && HoldsWavFiles()) return;
    mirelo::kernel::ChangeDirectory(start.c_str());
}

} // namespace

void TClockWindow::CmAlarm() {
    // A list with nothing to choose from is of no use: until the user has taken the list
    // somewhere, it starts where the program's sounds are.
    if (soundFolder.empty() && !HoldsWavFiles()) ChangeToSoundsFolder();
    TAlarm dialog(this, eventTable.get(), MAKEINTRESOURCE(alarm_dialog::ResourceId),
                  timeFormat.get());
    const SettingsOpen open(*this);
    dialog.Execute();
    soundFolder = mirelo::kernel::CurrentDirectory();
}

void TClockWindow::CmVisual() {
    const std::int16_t showSec = visual.showSec, showFace = visual.showFace;
    {
        const SettingsOpen open(*this);
        TSetView(this, visual).Execute();
    }
    // Whatever closed it: colours, font and radio buttons have changed even on Cancel.
    switch (RedrawAfterCustomize(showSec, showFace, visual, digital != 0, IsIconic())) {
    case TVisualRedraw::ComposeFrame:
        ComposeFrame();
        InvalidateRect(nullptr, false);
        break;
    case TVisualRedraw::Invalidate:
        InvalidateRect(nullptr, false);
        break;
    case TVisualRedraw::InvalidateErase:
        InvalidateRect(nullptr, true);
        break;
    case TVisualRedraw::None:
        break;
    }
}

void TClockWindow::CmAbout() {
    TAbout(this, "About").Execute();
}

void TClockWindow::CeMax(TCommandEnabler& ce) {
    Check(ce, maxBmp != 0);
}
void TClockWindow::CeNoTitle(TCommandEnabler& ce) {
    Check(ce, noFrame != 0);
}
void TClockWindow::CeIconClock(TCommandEnabler& ce) {
    Check(ce, iconClock != 0);
}
void TClockWindow::CeAnalog(TCommandEnabler& ce) {
    Check(ce, digital == 0);
}
void TClockWindow::CeAlwaysOnTop(TCommandEnabler& ce) {
    Check(ce, alwaysOnTop != 0);
}
void TClockWindow::CeDigital(TCommandEnabler& ce) {
    Check(ce, digital != 0);
}
void TClockWindow::CeForcePalette(TCommandEnabler& ce) {
    Check(ce, palette != 0);
}
