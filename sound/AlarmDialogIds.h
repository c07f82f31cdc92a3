// The control ids of the "Sound Settings" dialog, shared by its template and by TAlarm.
#pragma once

namespace alarm_dialog {

constexpr int ResourceId = 500;

// The template's controls.
constexpr int IdAlarmPart = 501;
constexpr int IdEnableEvent = 503;
constexpr int IdEventList = 504;
constexpr int IdFileList = 505;
constexpr int IdTimeSpin = 506;
constexpr int IdDateSpin = 507;
constexpr int IdDeleteAlarm = 508;
constexpr int IdSetAlarm = 509;
constexpr int IdMessage = 510;
constexpr int IdRecord = 513;
constexpr int IdTest = 514;
constexpr int IdOk = 515;
constexpr int IdDirectory = 516;
constexpr int IdHelp = 999;

// The hidden layout slots the alarm fields are placed over.
constexpr int IdTime1Slot = 5502;
constexpr int IdTime2Slot = 5501;
constexpr int IdTime3Slot = 5504;
constexpr int IdDate1Slot = 5505;
constexpr int IdDate2Slot = 5509;
constexpr int IdDate3Slot = 5508;
constexpr int IdTimeSeparatorSlot = 5503;
constexpr int IdDateSeparator1Slot = 5506;
constexpr int IdDateSeparator2Slot = 5507;

// The alarm fields, made at setup. The time separator shares the OK button's id: nothing looks
// the separators up by id.
constexpr int IdHour = 511;
constexpr int IdMinute = 512;
constexpr int IdDesignator = 522;
constexpr int IdMonth = 518;
constexpr int IdDay = 519;
constexpr int IdYear = 520;
constexpr int IdTimeSeparator = 515;
constexpr int IdDateSeparator1 = 517;
constexpr int IdDateSeparator2 = 521;

} // namespace alarm_dialog
