// TDialog: a window built from a dialog template, run modally. Its controls are those of the
// template, bound to the control objects the dialog class made for their ids, and any made at
// run time. The backend shows them with real widgets; the modal loop keeps the clock ticking,
// painting and ringing. Without a backend (the null platform) a dialog runs the scripts a test
// queued, in place of a user.
#pragma once

#include "DialogTemplate.h"
#include "MessageBox.h" // IDOK, IDCANCEL
#include "Window.h"
#include "WindowBackend.h" // FrameMargins
#include "platform/gdi/LogFont.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TControl;
class TDialog;

constexpr UINT WM_ACTIVATEAPP = 0x001C;

namespace mirelo::owl {

enum class ControlChange;

// What shows a dialog and its controls.
class DialogBackend {
  public:
    virtual ~DialogBackend() = default;
    // The dialog's frame, before it is shown the platform's best guess.
    virtual FrameMargins frame() const = 0;
    virtual void addControl(TControl& control) = 0;
    virtual void removeControl(TControl& control) = 0;
    virtual void controlChanged(TControl& control, ControlChange what) = 0;
    virtual void setFocus(TControl& control) = 0;
    // The outer rectangle in screen pixels; repaint false moves it without redrawing.
    virtual void setGeometry(const RECT& outer, bool repaint) = 0;
    // Shows the dialog and runs until endModal.
    virtual void runModal() = 0;
    virtual void endModal() = 0;
    // The size in pixels the control an item makes needs to show its whole label (an edit: its
    // text) in the dialog's font, as the backend draws it; {0, 0} for an item with nothing to fit.
    virtual SIZE labelExtent(const DialogItem&) const { return {0, 0}; }
};

using DialogBackendFactory = std::function<std::unique_ptr<DialogBackend>(TDialog&)>;
void SetDialogBackendFactory(DialogBackendFactory factory);

// The null platform's user: each script runs in one dialog's modal loop, first in first used.
// A dialog a script leaves open ends with IDCANCEL, as does one no script is queued for.
using DialogScript = std::function<void(TDialog&)>;
void QueueDialogScript(DialogScript script);
void ClearDialogScripts();

// The font a template names, at 96 pixels an inch: the face fontconfig finds for its name.
LOGFONT DialogFont(const DialogResource& dialog);
// The base units of a template's font, in pixels: x is the average width of the 52 letters
// A-Z and a-z rounded to the nearest pixel, y the font's cell height. A template's horizontal
// units are quarters of x, its vertical units eighths of y.
SIZE DialogBaseUnits(const DialogResource& dialog);
RECT MapDialogRect(SIZE baseUnits, short x, short y, short cx, short cy);
// The base units grown, both by one scale, until every item's label (its extent in pixels, from
// extent) fits its cell: a face wider or taller than the template's keeps the layout's shape.
SIZE FitBaseUnits(SIZE baseUnits, const DialogResource& dialog,
                  const std::function<SIZE(const DialogItem&)>& extent);

// Dialogs open now, innermost last.
const std::vector<TDialog*>& OpenDialogs();
// The desktop activated or deactivated the program as a whole: every open dialog, then the
// main window, gets WM_ACTIVATEAPP.
void ActivateApp(bool active);

} // namespace mirelo::owl

// The control that has the keyboard focus in the innermost open dialog, or null.
HWND GetFocus();

class TDialog : public TWindow {
  public:
    TDialog(TWindow* parent, LPCSTR resourceId);
    ~TDialog() override;

    // Makes the dialog and its controls, runs SetupWindow, shows it and runs until EndDialog;
    // returns the value given to EndDialog. -1 when the template does not exist.
    int Execute();
    void EndDialog(int result);
    bool IsOpen() const { return open_; }

    HWND GetDlgItem(int id) const;
    TControl* Control(int id) const;
    const std::vector<TControl*>& Controls() const { return controls_; }
    HWND GetFocus() const;

    // The keyboard's way through the controls, in tab order. Tab goes to the next control with
    // WS_TABSTOP that takes the focus, wrapping round; a group of radio buttons is one stop,
    // entered at its checked button. The arrows go round the group of the control (from a
    // control with WS_GROUP to the next one). Null when no control qualifies.
    TControl* GetNextDlgTabItem(const TControl* from, bool previous) const;
    TControl* GetNextDlgGroupItem(const TControl* from, bool previous) const;
    // The controls of member's group, in tab order.
    std::vector<TControl*> Group(const TControl& member) const;

    const mirelo::owl::DialogResource* Template() const { return template_; }
    // A text the control of the template's item id will show, which the dialog's units are
    // grown to fit as they are for the item's own label. Before Execute.
    void FitText(int id, std::string text);
    SIZE BaseUnits() const { return baseUnits_; }

    RECT GetWindowRect() const override;
    RECT GetClientRect() const override;
    bool MoveWindow(int x, int y, int w, int h, bool repaint = false) override;
    POINT ScreenToClient(POINT p) const override;
    POINT ClientToScreen(POINT p) const override;
    mirelo::owl::DialogBackend* Backend() const { return backend_.get(); }

    // Facts from the backend.
    void focusChanged(TControl* control);
    // Where the desktop put the dialog, and its real frame.
    void placed(const RECT& outer, const mirelo::owl::FrameMargins& frame);
    void enterPressed();
    void cancelRequested(); // Escape or the close box
    void tabPressed(bool backward);
    // An arrow key on the focused control; false when the control keeps arrows for itself (an
    // edit, a list), so that the backend lets it have the key.
    bool arrowPressed(bool backward);

  protected:
    void SetupWindow() override {}
    // A key the dialog manager would act on (Enter), first offered to the dialog class; true
    // when it took it.
    virtual bool PreProcessMsg(MSG&) { return false; }
    // The base class's OK and Cancel: end the dialog with IDOK or IDCANCEL.
    void CmOk();
    void CmCancel();

  private:
    friend class TControl;
    void Adopt(TControl& control);
    void Release(TControl& control);
    void MakeControls();
    void MoveInTabOrder(TControl& control, HWND insertAfter);
    void UpdateShowing();
    int DefaultButtonId() const;

    const mirelo::owl::DialogResource* template_ = nullptr;
    std::vector<std::pair<int, std::string>> fitTexts_;
    std::unique_ptr<mirelo::owl::DialogBackend> backend_;
    std::vector<TControl*> controls_;              // every control, in tab order
    std::vector<std::unique_ptr<TControl>> owned_; // the template's controls no object claimed
    SIZE baseUnits_{};
    RECT outer_{};
    mirelo::owl::FrameMargins frame_{};
    TControl* focus_ = nullptr;
    bool open_ = false;
    bool ended_ = false;
    int result_ = IDCANCEL;

    DECLARE_RESPONSE_TABLE(TDialog);
};
