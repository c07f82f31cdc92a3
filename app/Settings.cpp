#include "ClockWindow.h"

#include "SettingsKeys.h"
#include "platform/kernel/Directory.h"
#include "platform/kernel/Profile.h"
#include "platform/owl/Application.h"
#include "platform/owl/MessageBox.h"
#include "timefmt/SystemTime.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

using mirelo::settings::Field;
using mirelo::settings::Kind;
using mirelo::settings::StringField;
using mirelo::settings::TextField;
using Key = mirelo::settings::Key<TClockWindow>;
using W = TClockWindow;

// When the window reads a key: its constructor, with the picture, with the face's geometry, or
// by a rule of its own (placement, start minimised, sound folder).
enum When : int { AtConstruction, WithPicture, WithFace, ByRule };

// The face's geometry as saved: while minimised, the normal window's, kept in the saved fields.
int Normal(const TClockWindow& w, int current, int saved) {
    return w.IsIconic() ? saved : current;
}

// The window's keys, in the order the save writes them. A key whose value is worked out at the
// save (`written`) is read by a rule of its own, or into the field. An automatic layout is saved
// as no centre at all (-1), so that the next start lays the face out again.
// clang-format off
constexpr Key kKeys[] = {
    {"Window",  "nLeft",       Kind::Int,    -1, nullptr, [](const W& w) { return w.Attr.X; }, ByRule},
    {"Window",  "nTop",        Kind::Int,    -1, nullptr, [](const W& w) { return w.Attr.Y; }, ByRule},
    {"Window",  "nWidth",      Kind::Int,    -1, nullptr, [](const W& w) { return w.Attr.W; }, ByRule},
    {"Window",  "nHeight",     Kind::Int,    -1, nullptr, [](const W& w) { return w.Attr.H; }, ByRule},
    {"Window",  "Iconized",    Kind::Flag,   0,  nullptr, [](const W& w) { return w.IsIconic() ? 1 : 0; }, ByRule},
    {"Options", "MaxBmp",      Kind::Flag,   0,  [](W& w) -> Field { return &w.maxBmp; }},
    {"Options", "Digital",     Kind::Flag,   0,  [](W& w) -> Field { return &w.digital; }},
    {"Options", "Floating",    Kind::Flag,   0,  [](W& w) -> Field { return &w.floating; }},
    {"Options", "IconClock",   Kind::Flag,   0,  [](W& w) -> Field { return &w.iconClock; }},
    {"Options", "AlwaysOnTop", Kind::Flag,   0,  [](W& w) -> Field { return &w.alwaysOnTop; }},
    {"Options", "NoFrame",     Kind::Flag,   0,  [](W& w) -> Field { return &w.noFrame; }},
    {"Options", "Palette",     Kind::Flag,   0,  [](W& w) -> Field { return &w.palette; }},
    {"Options", "CenterX",     Kind::Int,    -1, [](W& w) -> Field { return &w.face.centerX; }, [](const W& w) { return Normal(w, w.face.faceSet ? w.face.centerX : -1, w.face.savedCenterX); }, WithFace},
    {"Options", "CenterY",     Kind::Int,    -1, [](W& w) -> Field { return &w.face.centerY; }, [](const W& w) { return Normal(w, w.face.faceSet ? w.face.centerY : -1, w.face.savedCenterY); }, WithFace},
    {"Options", "ExtentX",     Kind::Int,    -1, [](W& w) -> Field { return &w.face.extentX; }, [](const W& w) { return Normal(w, w.face.extentX, w.face.savedExtentX); }, WithFace},
    {"Options", "ExtentY",     Kind::Int,    -1, [](W& w) -> Field { return &w.face.extentY; }, [](const W& w) { return Normal(w, w.face.extentY, w.face.savedExtentY); }, WithFace},
    {"Options", "Radius",      Kind::Int,    -1, [](W& w) -> Field { return &w.face.radius; },  [](const W& w) { return Normal(w, w.face.radius, w.face.savedRadius); }, WithFace},
    {"Options", "FileTitle",   Kind::Text,   "", [](W& w) -> Field { return TextField{w.fileTitle, FileTitleSize}; }, nullptr, WithPicture},
    {"Options", "FilePath",    Kind::Path,   "", [](W& w) -> Field { return TextField{w.filePath, PATH_MAX}; }, nullptr, WithPicture},
    {"Options", "SoundFolder", Kind::Folder, "", [](W& w) -> Field { return StringField{&w.soundFolder, PATH_MAX}; }, nullptr, ByRule},
};
// clang-format on

// The keys read by their own rules.
constexpr const Key& kLeft = mirelo::settings::KeyOf(kKeys, "Window", "nLeft");
constexpr const Key& kTop = mirelo::settings::KeyOf(kKeys, "Window", "nTop");
constexpr const Key& kWidth = mirelo::settings::KeyOf(kKeys, "Window", "nWidth");
constexpr const Key& kHeight = mirelo::settings::KeyOf(kKeys, "Window", "nHeight");
constexpr const Key& kIconized = mirelo::settings::KeyOf(kKeys, "Window", "Iconized");
constexpr const Key& kSoundFolder = mirelo::settings::KeyOf(kKeys, "Options", "SoundFolder");

} // namespace

std::optional<RECT> TClockWindow::SavedPlacement() {
    using mirelo::settings::ReadNumber;
    const int left = ReadNumber(kLeft);
    if (left == -1) return std::nullopt;
    const int top = ReadNumber(kTop);
    const int width = ReadNumber(kWidth);
    const int height = ReadNumber(kHeight);
    // A window kept against the screen's left or top edge is saved at 0; a negative place is one
    // partly off the screen, which is not restored.
    if (left < 0 || top < 0 || width <= 0 || height <= 0) return std::nullopt;
    return RECT{left, top, left + width, top + height};
}

bool TClockWindow::SavedMinimised() {
    return mirelo::settings::ReadNumber(kIconized) != 0;
}

void TClockWindow::ReadOptions() {
    mirelo::settings::ReadKeys(kKeys, *this, AtConstruction);
}

void TClockWindow::ReadPictureNames() {
    mirelo::settings::ReadKeys(kKeys, *this, WithPicture);
}

// The saved copies and `faceSet` follow from what was read.
void TClockWindow::ReadFaceGeometry() {
    mirelo::settings::ReadKeys(kKeys, *this, WithFace);
    face.SetNormal(face.centerX, face.centerY, face.extentX, face.extentY, face.radius);
}

// Bare sound names are found through the current directory: the folder the sound list was left
// in last time makes them the same sounds again, whatever folder the clock starts in. A folder
// that is gone for now (an unplugged disk) is kept for the next start.
void TClockWindow::RestoreSoundFolder() {
    mirelo::settings::ReadKey(kSoundFolder, *this);
    if (!soundFolder.empty()) mirelo::kernel::ChangeDirectory(soundFolder.c_str());
}

// Reads the window and the records it owns; changes none of them.
bool TClockWindow::SaveSettings() {
    mirelo::settings::WriteKeys(kKeys, *this);
    SaveEventTable(*eventTable, *timeFormat);
    SaveVisualSettings(visual);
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
