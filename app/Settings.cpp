#include "ClockWindow.h"

#include "platform/kernel/Directory.h"
#include "platform/kernel/Profile.h"
#include "platform/owl/Application.h"
#include "platform/owl/MessageBox.h"
#include "timefmt/SystemTime.h"

#include <cstring>
#include <string>

namespace {

// The flags of section Options, in the order they are read and written.
struct OptionFlag {
    const char* key;
    std::int16_t TClockWindow::*field;
};
constexpr OptionFlag kOptionFlags[] = {
    {"MaxBmp", &TClockWindow::maxBmp},           {"Digital", &TClockWindow::digital},
    {"Floating", &TClockWindow::floating},       {"IconClock", &TClockWindow::iconClock},
    {"AlwaysOnTop", &TClockWindow::alwaysOnTop}, {"NoFrame", &TClockWindow::noFrame},
    {"Palette", &TClockWindow::palette},
};

void WriteInt(const char* section, const char* key, int value) {
    mirelo::kernel::WriteProfileInt(section, key, value, SettingsFile);
}

void WriteColour(const char* section, COLORREF c) {
    WriteInt(section, "Red", GetRValue(c));
    WriteInt(section, "Green", GetGValue(c));
    WriteInt(section, "Blue", GetBValue(c));
}

} // namespace

void TClockWindow::ReadOptions() {
    // A hand-edited flag other than 0 counts as set.
    for (const auto& f : kOptionFlags)
        this->*f.field = GetPrivateProfileInt("Options", f.key, 0, SettingsFile) != 0 ? 1 : 0;
}

// Bare sound names are found through the current directory: the folder the sound list was left
// in last time makes them the same sounds again, whatever folder the clock starts in. A folder
// that is gone for now (an unplugged disk) is kept for the next start.
void TClockWindow::RestoreSoundFolder() {
    std::string folder(PATH_MAX, '\0');
    folder.resize(std::size_t(GetPrivateProfileString("Options", "SoundFolder", "", folder.data(),
                                                      PATH_MAX, SettingsFile)));
    soundFolder = folder;
    if (!folder.empty()) mirelo::kernel::ChangeDirectory(folder.c_str());
}

bool TClockWindow::SaveSettings() {
    WriteInt("Window", "nLeft", Attr.X);
    WriteInt("Window", "nTop", Attr.Y);
    WriteInt("Window", "nWidth", Attr.W);
    WriteInt("Window", "nHeight", Attr.H);
    const bool iconic = IsIconic();
    WriteInt("Window", "Iconized", iconic ? 1 : 0);

    for (const auto& f : kOptionFlags)
        WriteInt("Options", f.key, this->*f.field);

    if (!face.faceSet) face.centerX = face.centerY = -1;
    if (iconic) {
        WriteInt("Options", "CenterX", face.savedCenterX);
        WriteInt("Options", "CenterY", face.savedCenterY);
        WriteInt("Options", "ExtentX", face.savedExtentX);
        WriteInt("Options", "ExtentY", face.savedExtentY);
        WriteInt("Options", "Radius", face.savedRadius);
    } else {
        WriteInt("Options", "CenterX", face.centerX);
        WriteInt("Options", "CenterY", face.centerY);
        WriteInt("Options", "ExtentX", face.extentX);
        WriteInt("Options", "ExtentY", face.extentY);
        WriteInt("Options", "Radius", face.radius);
    }
    WritePrivateProfileString("Options", "FileTitle", fileTitle, SettingsFile);
    // A path the file cannot hold goes, so that the next start loads no other picture.
    WritePrivateProfileString("Options", "FilePath",
                              mirelo::kernel::IsProfileValue(filePath) ? filePath : nullptr,
                              SettingsFile);
    if (!soundFolder.empty())
        WritePrivateProfileString("Options", "SoundFolder", soundFolder.c_str(), SettingsFile);

    SaveEventTable(*eventTable, *timeFormat);

    WriteColour("HandColor", visual.handColor);
    WriteColour("MinuteColor", visual.minuteColor);
    WriteColour("HourColor", visual.hourColor);

    WritePrivateProfileString("Visual", "Caption", visual.caption, SettingsFile);
    WritePrivateProfileString("Font", "Font Name", visual.font.lfFaceName, SettingsFile);
    WriteInt("Font", "Bold", visual.font.lfWeight);
    WriteInt("Font", "Italic", visual.font.lfItalic);
    WriteInt("Visual", "ShowTime", visual.showTime);
    WriteInt("Visual", "ShowDate", visual.showDate);
    WriteInt("Visual", "ShowCaption", visual.showCaption);
    WriteInt("Visual", "ShowSec", visual.showSec);
    WriteInt("Visual", "ShowFace", visual.showFace);

    // One atomic commit for the whole save.
    return WritePrivateProfileString(nullptr, nullptr, nullptr, SettingsFile) != FALSE;
}

void TClockWindow::SaveOrAsk() {
    // A save that fails is told: the user may free space or fix the folder and try again. When
    // the session is ending the box becomes a line on standard error.
    while (!SaveSettings()) {
        const mirelo::kernel::ProfileError e = mirelo::kernel::LastProfileError();
        const std::string text =
            "Cannot save the settings to " + e.path + ": " + std::strerror(e.error) + ".";
        const TApplication* app = GetApplication();
        if (MessageBox(GetHandle(), text.c_str(), app ? app->GetName() : "", MB_RETRYCANCEL) !=
            IDRETRY)
            return;
    }
}
