#include "VisualSettings.h"

#include "platform/kernel/Profile.h"

#include <cstring>

using mirelo::kernel::ReadProfileFlag;

namespace {

constexpr const char* kIni = "mirelo.ini";

COLORREF ReadColour(const char* section, int red, int green, int blue) {
    // Only the low 8 bits of each component count.
    const int r = GetPrivateProfileInt(section, "Red", red, kIni);
    const int g = GetPrivateProfileInt(section, "Green", green, kIni);
    const int b = GetPrivateProfileInt(section, "Blue", blue, kIni);
    return RGB(BYTE(r & 0xFF), BYTE(g & 0xFF), BYTE(b & 0xFF));
}

} // namespace

TVisualSettings::TVisualSettings() {
    handColor = minuteColor = hourColor = 0;
    GetPrivateProfileString("Visual", "Caption", "Clock", caption, sizeof caption, kIni);
    mirelo::kernel::CutToCharacters(caption, CaptionCharacters);
    borderSelected = 1;
    minuteSelected = 0;
    hourSelected = 0;
    showTime = std::int16_t(ReadProfileFlag("Visual", "ShowTime", 1, kIni));
    showDate = std::int16_t(ReadProfileFlag("Visual", "ShowDate", 1, kIni));
    showCaption = std::int16_t(ReadProfileFlag("Visual", "ShowCaption", 1, kIni));
    showSec = std::int16_t(ReadProfileFlag("Visual", "ShowSec", 1, kIni));
    showFace = std::int16_t(ReadProfileFlag("Visual", "ShowFace", 1, kIni));
    handColor = ReadColour("HandColor", 0, 0, 0);
    minuteColor = ReadColour("MinuteColor", 192, 192, 192);
    hourColor = ReadColour("HourColor", 192, 192, 192);

    font = LOGFONT{};
    font.lfHeight = 26;
    font.lfWidth = 10;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    font.lfWeight = std::int16_t(GetPrivateProfileInt("Font", "Bold", FW_BOLD, kIni));
    font.lfItalic = std::uint8_t(GetPrivateProfileInt("Font", "Italic", 0, kIni) & 0xFF);
    GetPrivateProfileString("Font", "Font Name", "Times New Roman", font.lfFaceName, FontNameSize,
                            kIni);
}
