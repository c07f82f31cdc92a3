// The main window: owner of every piece of the clock's run-time state.
#pragma once

#include "app/FaceGeometry.h"
#include "app/SettingsKeys.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/owl/Window.h"
#include "sound/ClockTick.h"
#include "sound/RingingAlarms.h"
#include "sound/SoundEvent.h"
#include "timefmt/ClockTime.h"
#include "timefmt/SystemTime.h"
#include "timefmt/Title.h"
#include "visual/VisualSettings.h"

#include <climits>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

class TIcon;
class TBitmap;
class TMemoryDC;
class TClientDC;
class TDib;
class TPalette;
class TBrush;
class TDC;

constexpr UINT ClockTimerId = 2;
constexpr int FileTitleSize = 50; // 49 bytes of text and the terminator
// The picture's size lives in 16-bit fields: a larger one would come out negative.
constexpr int LargestPictureSide = std::numeric_limits<std::int16_t>::max();

class TClockWindow : public TFrameWindow {
  public:
    explicit TClockWindow(const char* title);
    ~TClockWindow() override;

    bool CanClose() override;

    // Shared with the other parts of the system. SaveSettings says whether the file was written.
    bool SaveSettings();
    void UpdateFaceGeometry();
    void FitWindowToPicture();
    void ToggleAlwaysOnTop();
    void RestartWithToggledFrame();
    void ComposeFrame();
    void ResetFrame(int width, int height);
    bool RealizePictureColors();
    void UpdateTitle(TClockTime time, TClockDate date, bool rereadLocale);
    bool LoadPictureFile(const char* name);
    void SetPicture(std::unique_ptr<TDib> dib);

    // Drawing of the clock.
    void PaintClock(TDC& dc, bool erase, RECT& rect);
    void DrawHands(TDC& dc, TClockTime time);
    void DrawSecondHand(TDC& dc, TClockTime time);
    void DrawFace(TDC& dc);
    void DrawRubberBand(TDC& dc);
    void DrawDigital(TDC& dc, TClockTime time);

    // Message handlers.
    void EvTimer(UINT timerId);
    // An alarm's notification, and what its Stop and Snooze do.
    void NotifyAlarm(const TSoundEvent& alarm, std::string text, bool missed);
    void AlarmAnswered(std::uint64_t tag, const std::string& key);
    // The tick comes when something may show or sound otherwise: each second while a second
    // hand, the digital seconds or the second chime run, else at the next minute.
    bool TickEverySecond() const;
    void ArmTick();
    void EvSize(UINT sizeType, const SIZE& size);
    void EvWinIniChange(const char* section);
    void EvSetFocus(HWND lost);

    // Mouse and keyboard.
    void EvLButtonDown(UINT keys, const POINT& point);
    void EvMouseMove(UINT keys, const POINT& point);
    void EvLButtonUp(UINT keys, const POINT& point);
    void EvKeyDown(UINT key, UINT repeat, UINT flags);
    void EvKeyUp(UINT key, UINT repeat, UINT flags);
    void EvLButtonDblClk(UINT keys, const POINT& point);
    void EvNCLButtonDblClk(UINT hitTest, const POINT& point);
    UINT EvNCHitTest(const POINT& screenPoint);
    void EvRButtonDown(UINT keys, const POINT& point);
    void EvNCRButtonDown(UINT hitTest, const POINT& point);
    void EvContextMenu(UINT window, const POINT& screenPoint);

    // Command handlers and enablers.
    void CmExit();
    void CmHelpContents();
    void CmAnalog();
    void CmDigital();
    void CmIconClock();
    void CmForcePalette();
    void CmVisual();
    void CmAlarm();
    void CmAbout();
    void CeMax(TCommandEnabler& ce);
    void CeNoTitle(TCommandEnabler& ce);
    void CeIconClock(TCommandEnabler& ce);
    void CeAnalog(TCommandEnabler& ce);
    void CeAlwaysOnTop(TCommandEnabler& ce);
    void CeDigital(TCommandEnabler& ce);
    void CeForcePalette(TCommandEnabler& ce);

    // The picture commands.
    void OpenPicture();
    void ClearPicture();
    void PastePicture();
    void CanPastePicture(TCommandEnabler& ce);

    // Run-time state: flags are 0 or 1, coordinates and sizes 16-bit pixels.
    DWORD rop = 0;
    std::int16_t pictureWidth = 0, pictureHeight = 0; // of the picture last loaded or pasted
    std::int16_t maxBmp = 0;
    std::int16_t iconClock = 0;
    std::int16_t alwaysOnTop = 0;
    std::int16_t noFrame = 0;
    std::int16_t shiftDown = 0;
    std::int16_t floating = 0;
    std::int16_t digital = 0;
    std::int16_t palette = 0;
    std::int16_t paletteEntries = 0;
    TFaceGeometry face; // centre, radius, extents, faceSet, faceRect, the saved copies
    TClockTime currentTime;
    TClockTime previousTime;
    TClockDate currentDate;
    std::unique_ptr<TSystem_time> timeFormat;
    std::unique_ptr<TIcon> icon;
    std::unique_ptr<TBitmap> picture;
    std::unique_ptr<TMemoryDC> memDC;
    std::unique_ptr<TClientDC> clientDC;
    std::unique_ptr<TDib> pictureDib;
    std::unique_ptr<TPalette> picturePalette;
    std::unique_ptr<TBrush> backgroundBrush;
    RECT fitRect{};
    RECT lastClientRect{};
    char timeText[TSystem_time::TimeTextSize] = {}; // whole, whatever the locale's texts
    char dateText[TSystem_time::DateTextSize] = {};
    char fileTitle[FileTitleSize] = {};
    char filePath[PATH_MAX] = {}; // the picture file's whole path; emptied with fileTitle
    std::string soundFolder;      // where the sound list was left; empty until it has been anywhere
    std::int16_t tracking = 0;
    TVisualSettings visual;
    std::unique_ptr<TEventTable> eventTable;
    TClockTick tick;              // which chimes and alarms are due, and when the next tick is
    TRingingAlarms ringingAlarms; // alarms whose notifications may still be answered
    int settingsOpen = 0;         // settings dialogs open, which the tick reads as edited

  protected:
    void SetupWindow() override;
    void Paint(TDC& dc, bool erase, RECT& rect) override;

  private:
    void SetFaceRect();
    // A drawing in the file is drawn at drawingSize.
    bool LoadPictureFile(const char* name, SIZE drawingSize);
    // The client area the saved placement will give, or the present one without a placement.
    SIZE RestoredClientSize();
    // The settings read at the window's own moments; its table of keys is in Settings.cpp.
    void ReadOptions();
    void ReadPictureNames();
    void ReadFaceGeometry();
    void RestoreSoundFolder();
    static bool SavedMinimised();
    // The window's rectangle saved at the last close, when it is one to restore.
    static std::optional<RECT> SavedPlacement();
    void SaveOrAsk();
    // Puts the new palette wherever the old one is selected, then frees the old one.
    void ReplacePicturePalette(std::unique_ptr<TPalette> palette);

    DECLARE_RESPONSE_TABLE(TClockWindow);
};
