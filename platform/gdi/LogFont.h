// The logical font record that a font is created from.
#pragma once

#include <cstdint>

constexpr int LF_FACESIZE = 32;

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr std::uint8_t PROOF_QUALITY = 2;
constexpr std::uint8_t VARIABLE_PITCH = 0x02;
constexpr std::uint8_t FF_ROMAN = 0x10;

struct LOGFONT {
    std::int16_t lfHeight = 0; // > 0: cell height; < 0: character height; 0: a default size
    std::int16_t lfWidth = 0;  // average character width; 0: the face's own proportions
    std::int16_t lfEscapement = 0;
    std::int16_t lfOrientation = 0;
    std::int16_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};
static_assert(sizeof(LOGFONT) == 50);
