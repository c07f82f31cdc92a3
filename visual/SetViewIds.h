// The control ids of the "Customize Box" dialog, shared by its template and by TSetView.
#pragma once

namespace set_view {

constexpr int ResourceId = 400;

constexpr int IdBorder = 402;
constexpr int IdMinute = 403;
constexpr int IdHour = 404;
constexpr int IdSetColor = 405;
constexpr int IdShowTime = 406;
constexpr int IdShowDate = 407;
constexpr int IdShowCaption = 408;
constexpr int IdCaption = 409;
constexpr int IdColorGroup = 410;
constexpr int IdShowSec = 411;
constexpr int IdSetFont = 412;
constexpr int IdShowFace = 413;
constexpr int IdHelp = 999;

} // namespace set_view
