// The colour dialog. A windowing backend shows it through the handler it installs; without one
// (the null platform) each request is recorded and answered by the scripts a test queued, Cancel
// by default. The 16 custom colours go into the dialog and come back out of it, whether the user
// confirms or cancels.
#pragma once

#include "ResponseTable.h" // HWND
#include "platform/kernel/WinDef.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

class TWindow;

constexpr DWORD CC_RGBINIT = 0x00000001;

struct CHOOSECOLOR {
    DWORD lStructSize = sizeof(CHOOSECOLOR);
    HWND hwndOwner = nullptr;
    COLORREF rgbResult = 0;           // the starting colour with CC_RGBINIT; the chosen one
    COLORREF* lpCustColors = nullptr; // 16 colours
    DWORD Flags = 0;
};

// True with the chosen colour in rgbResult; false for Cancel, rgbResult unchanged.
BOOL ChooseColor(CHOOSECOLOR* cc);

class TChooseColorDialog {
  public:
    struct TData {
        DWORD Flags = 0;
        COLORREF Color = 0;
        COLORREF* CustColors = nullptr; // 16 colours, kept by the caller
    };
    TChooseColorDialog(TWindow* parent, TData& data) : parent_(parent), data_(data) {}
    // IDOK with the colour in the data's Color, or IDCANCEL.
    int Execute();

  private:
    TWindow* parent_;
    TData& data_;
};

namespace mirelo::owl {

using CustomColors = std::array<COLORREF, 16>;

struct ColorDialogRequest {
    HWND owner = nullptr;
    COLORREF initial = 0; // black without CC_RGBINIT
    CustomColors custom{};
};

// Runs the dialog: the chosen colour, or nothing for Cancel. The custom colours the user defined
// are left in the request's custom either way.
using ColorDialogHandler = std::function<std::optional<COLORREF>(ColorDialogRequest&)>;
void SetColorDialogHandler(ColorDialogHandler handler);
// What the null platform was asked to show, as it was at the start, oldest first.
const std::vector<ColorDialogRequest>& ShownColorDialogs();
// The null platform's next users, first in first used; with none left the dialog is cancelled.
void QueueColorDialogAnswer(ColorDialogHandler answer);
void ClearColorDialogs();

} // namespace mirelo::owl
