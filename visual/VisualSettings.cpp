/*
 * Loads and saves the appearance record through a single table, so reading and writing use the
 * same sections and key names. Each entry pairs a key with its kind, its default and a small
 * function that finds the field in a given record. The constructor first sets the fields that have
 * no key, then lets ReadKeys fill in the rest; SaveVisualSettings runs the same table the other
 * way. A new persistent field needs an entry there.
 */
#include "VisualSettings.h"

#include "app/SettingsKeys.h"

namespace {

using mirelo::settings::Field;
using mirelo::settings::Kind;
using mirelo::settings::TextField;
using Key = mirelo::settings::Key<TVisualSettings>;

// The keys of the record, in the order the save writes them.
// clang-format off
constexpr Key kKeys[] = {
    {"HandColor",   "Red",         Kind::Red,   0,   [](TVisualSettings& v) -> Field { return &v.handColor; }},
    {"HandColor",   "Green",       Kind::Green, 0,   [](TVisualSettings& v) -> Field { return &v.handColor; }},
    {"HandColor",   "Blue",        Kind::Blue,  0,   [](TVisualSettings& v) -> Field { return &v.handColor; }},
    {"MinuteColor", "Red",         Kind::Red,   192, [](TVisualSettings& v) -> Field { return &v.minuteColor; }},
    {"MinuteColor", "Green",       Kind::Green, 192, [](TVisualSettings& v) -> Field { return &v.minuteColor; }},
    {"MinuteColor", "Blue",        Kind::Blue,  192, [](TVisualSettings& v) -> Field { return &v.minuteColor; }},
    {"HourColor",   "Red",         Kind::Red,   192, [](TVisualSettings& v) -> Field { return &v.hourColor; }},
    {"HourColor",   "Green",       Kind::Green, 192, [](TVisualSettings& v) -> Field { return &v.hourColor; }},
    {"HourColor",   "Blue",        Kind::Blue,  192, [](TVisualSettings& v) -> Field { return &v.hourColor; }},
    {"Visual",      "Caption",     Kind::Text,  "Clock",
     [](TVisualSettings& v) -> Field { return TextField{v.caption, CaptionSize, CaptionCharacters}; }},
    {"Font",        "Font Name",   Kind::Text,  "Times New Roman",
     [](TVisualSettings& v) -> Field { return TextField{v.font.lfFaceName, FontNameSize}; }},
    {"Font",        "Bold",        Kind::Int,   FW_BOLD, [](TVisualSettings& v) -> Field { return &v.font.lfWeight; }},
    {"Font",        "Italic",      Kind::Byte,  0,   [](TVisualSettings& v) -> Field { return &v.font.lfItalic; }},
    {"Visual",      "ShowTime",    Kind::Flag,  1,   [](TVisualSettings& v) -> Field { return &v.showTime; }},
    {"Visual",      "ShowDate",    Kind::Flag,  1,   [](TVisualSettings& v) -> Field { return &v.showDate; }},
    {"Visual",      "ShowCaption", Kind::Flag,  1,   [](TVisualSettings& v) -> Field { return &v.showCaption; }},
    {"Visual",      "ShowSec",     Kind::Flag,  1,   [](TVisualSettings& v) -> Field { return &v.showSec; }},
    {"Visual",      "ShowFace",    Kind::Flag,  1,   [](TVisualSettings& v) -> Field { return &v.showFace; }},
};
// clang-format on

} // namespace

TVisualSettings::TVisualSettings() {
    // Each colour is spread over three keys, one per channel, so it starts from a known value.
    // Defaults of 192 in all three channels make a light grey.
    handColor = minuteColor = hourColor = 0;
    // The colour target has no key: every new record starts with the border selected, and exactly
    // one of the three is 1.
    borderSelected = 1;
    minuteSelected = 0;
    hourSelected = 0;
    // Clears the whole font, which has no initialiser in the class. Face name, weight and italic
    // come from the table; the height, width, quality and pitch set below have no key and are not
    // saved.
    font = LOGFONT{};
    // A positive height asks GDI for a cell height, internal leading included.
    font.lfHeight = 26;
    font.lfWidth = 10;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    // Reading comes last, since the assignments above would wipe out what was read, such as the
    // face name.
    mirelo::settings::ReadKeys(kKeys, *this);
}

void SaveVisualSettings(const TVisualSettings& visual) {
    mirelo::settings::WriteKeys(kKeys, visual);
}
