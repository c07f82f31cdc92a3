// The clock's appearance: caption and title switches, seconds and face switches, the three
// colours and the digital font. Its first nine fields are the Customize dialog's transfer record.
#pragma once

#include "platform/gdi/LogFont.h"
#include "platform/kernel/Utf8.h"
#include "platform/kernel/WinDef.h"

#include <cstdint>

// 19 characters of any script and the terminator.
constexpr int CaptionCharacters = 19;
constexpr int CaptionSize = int(mirelo::kernel::Utf8TextSize(CaptionCharacters));
// Room for every face name the font record holds: the font dialog offers them all.
constexpr int FontNameSize = LF_FACESIZE;

struct TVisualSettings {
    // Reads the sections Visual, HandColor, MinuteColor, HourColor and Font of mirelo.ini.
    TVisualSettings();

    char caption[CaptionSize] = {};
    std::int16_t borderSelected = 1;
    std::int16_t minuteSelected = 0;
    std::int16_t hourSelected = 0;
    std::int16_t showTime = 1;
    std::int16_t showDate = 1;
    std::int16_t showCaption = 1;
    std::int16_t showSec = 1;  // only exactly 1 draws the seconds
    std::int16_t showFace = 1; // only exactly 1 draws the face
    COLORREF handColor = 0;    // "Border Color": hand outlines, and the fill without a picture
    COLORREF minuteColor = 0;
    COLORREF hourColor = 0; // the hour hand and the digital text
    LOGFONT font;
};

// Writes the sections HandColor, MinuteColor, HourColor, Visual and Font.
void SaveVisualSettings(const TVisualSettings& visual);
