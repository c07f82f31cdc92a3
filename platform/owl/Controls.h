// Dialog controls: each keeps its own state (text, check, list, selection; enabled, shown and
// place in Attr) and shows it through its dialog's backend. What the user does arrives as facts
// (clicked, edited, selected, scrolled), which change the state and notify the parent as WM_COMMAND
// (MAKEWPARAM(id, code), the control), a scroll bar with its scroll code. What the program does
// notifies no one.
#pragma once

#include "DialogTemplate.h"
#include "Window.h"
#include "platform/gdi/Surface.h"

#include <string>
#include <string_view>
#include <vector>

class TDialog;
class TDC;

// Notification codes
constexpr UINT BN_CLICKED = 0;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT EN_CHANGE = 0x0300;

// Scroll bar notification codes
constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_ENDSCROLL = 8;

// Check states
constexpr UINT BF_UNCHECKED = 0;
constexpr UINT BF_CHECKED = 1;

constexpr int LB_ERR = -1;

// LB_DIR attributes
constexpr UINT DDL_READWRITE = 0x0000;
constexpr UINT DDL_DIRECTORY = 0x0010;
constexpr UINT DDL_DRIVES = 0x4000;
constexpr UINT DDL_EXCLUSIVE = 0x8000;

namespace mirelo::owl {
class DialogBackend;
enum class ControlChange { Text, Check, Enabled, Shown, Items, Selection, Place, Hint, Paint };
} // namespace mirelo::owl

class TControl : public TWindow {
  public:
    // A control made at run time at a rectangle of the dialog's client area, in pixels.
    TControl(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
             mirelo::owl::ControlKind kind);
    // The template's control of that id, once the dialog is made.
    TControl(TWindow* parent, int resourceId, mirelo::owl::ControlKind kind);
    ~TControl() override;

    int GetId() const { return id_; }
    mirelo::owl::ControlKind Kind() const { return kind_; }
    TDialog* Dialog() const;

    // Makes the control in its dialog now; a dialog makes its controls when it is made.
    bool Create();

    void SetWindowText(const char* text) override;
    RECT GetWindowRect() const override; // in screen coordinates
    bool MoveWindow(int x, int y, int w, int h, bool repaint = false) override;
    // Moves or sizes the control as the flags allow; insertAfter places it in the tab order
    // (HWND_TOP first, HWND_BOTTOM last, a control: just after it) unless SWP_NOZORDER.
    bool SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) override;
    // The control's place on the dialog's client area, in pixels: Attr.X, Y, W and H.
    RECT Place() const { return {Attr.X, Attr.Y, Attr.X + Attr.W, Attr.Y + Attr.H}; }

    void EnableWindow(bool enable);
    bool IsWindowEnabled() const { return !(Attr.Style & WS_DISABLED); }
    void ShowWindow(int showCmd);
    bool IsVisible() const { return (Attr.Style & WS_VISIBLE) != 0; }
    // Visible and not wholly outside its dialog's client area: a control a shrunken dialog
    // cuts off is out of the user's reach until the dialog grows again.
    bool IsShowing() const { return showing_; }
    // Shown, enabled and of a kind that takes the keyboard (not a label, a group box or a spin).
    bool TakesFocus() const;
    void SetFocus();

    // What a screen reader calls the control when its text does not name it.
    void SetAccessibleName(const std::string& name);
    const std::string& AccessibleName() const { return accessibleName_; }
    // The hint shown when the pointer rests on the control.
    void SetToolTip(const std::string& text);
    const std::string& ToolTip() const { return toolTip_; }

    // Facts from the backend.
    virtual void userClicked();

  protected:
    void Changed(mirelo::owl::ControlChange what);
    void Notify(UINT code);

  private:
    friend class TDialog;
    void Bind(const mirelo::owl::DialogItem& item, const RECT& place);
    void UpdateShowing();
    void SetPlace(const RECT& place);

    int id_;
    const mirelo::owl::ControlKind kind_;
    bool fromTemplate_;
    bool created_ = false;
    bool showing_ = true;
    std::string accessibleName_;
    std::string toolTip_;
};

class TButton : public TControl {
  public:
    TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
            bool isDefault = false);
    TButton(TWindow* parent, int resourceId);
    bool IsDefault() const { return (Attr.Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }
};

class TCheckBox : public TControl {
  public:
    TCheckBox(TWindow* parent, int resourceId);
    UINT GetCheck() const { return check_; }
    void SetCheck(UINT state);
    void Check() { SetCheck(BF_CHECKED); }
    void Uncheck() { SetCheck(BF_UNCHECKED); }
    void Toggle() { SetCheck(check_ == BF_CHECKED ? BF_UNCHECKED : BF_CHECKED); }
    bool IsAutomatic() const;
    void userClicked() override;

  protected:
    UINT check_ = BF_UNCHECKED;
};

class TRadioButton : public TCheckBox {
  public:
    TRadioButton(TWindow* parent, int resourceId);
    void userClicked() override;
};

class TGroupBox : public TControl {
  public:
    TGroupBox(TWindow* parent, int resourceId);
};

class TStatic : public TControl {
  public:
    TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h);
    explicit TStatic(TWindow* parent, int resourceId);
    void SetText(const char* text) { SetWindowText(text); }
    // Copies the text into buffer (size bytes, terminator included), cut on a whole character.
    int GetText(char* buffer, int size) const;

  protected:
    // An edit shares the static's text handling as a control of its own kind.
    TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
            mirelo::owl::ControlKind kind);
    TStatic(TWindow* parent, int resourceId, mirelo::owl::ControlKind kind);
};

class TEdit : public TStatic {
  public:
    // textLimit n lets n - 1 characters be typed, whatever their script (0: no limit); multiline
    // lets the text be aligned.
    TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, UINT textLimit = 0,
          bool multiline = false);
    TEdit(TWindow* parent, int resourceId, UINT textLimit = 0);

    void SetWindowText(const char* text) override;
    void LimitText(UINT maxCharacters); // EM_LIMITTEXT, in characters; 0 removes the limit
    // Whether the text (UTF-8) is within the limit: the one rule every backend asks.
    bool Fits(std::string_view text) const;
    // EM_GETLINE: copies up to size - 1 bytes of the line, cut on a whole character; returns
    // the bytes copied. A single-line control has one line.
    int GetLine(char* buffer, int size, int lineNumber) const;
    // EM_SETSEL in bytes; end -1 selects to the end.
    void SetSelection(int start, int end);
    int SelectionStart() const { return selStart_; }
    int SelectionEnd() const { return selEnd_; }
    // EM_REPLACESEL: the text replaces the selection, cut to the limit on a whole character.
    void Insert(const char* text);

    // The text as a field holds it: a line break or a tab is a space.
    static std::string OneLine(std::string text);

    // The user's text; the backend has kept it to the limit, the control keeps it there too.
    void userEdited(const std::string& text);

  private:
    std::string Fit(std::string text) const;
    UINT maxCharacters_ = 0;
    int selStart_ = 0, selEnd_ = 0;
};

class TListBox : public TControl {
  public:
    TListBox(TWindow* parent, int id, int x, int y, int w, int h);
    TListBox(TWindow* parent, int resourceId);

    int AddString(const char* text); // the new index (at the end: the lists are not sorted)
    int DeleteString(int index);     // the count left, or LB_ERR
    void ClearList();
    int GetCount() const { return int(items_.size()); }
    int GetSelIndex() const { return selected_; } // LB_ERR when none
    // Selects by program (no notification); LB_ERR for an index out of range (nothing selected).
    int SetSelIndex(int index);
    // Copies entry index into buffer (size bytes, terminator included); its length, or LB_ERR.
    int GetString(char* buffer, int index, int size) const;
    const std::string& String(int index) const;
    // LB_SELECTSTRING: selects the first entry after start (-1: from the top, wrapping round)
    // that begins with prefix, ASCII letters matched without regard to case; its index or
    // LB_ERR, the selection unchanged then.
    int SetSelString(const char* prefix, int start);
    // LB_DIR: adds the entries of the current directory that the attributes and pattern name;
    // the index of the last one added, or LB_ERR when none was.
    int DirectoryList(UINT attributes, const char* pattern);

    // The first entry that changed since the backend last showed the list.
    int FirstChanged() const { return firstChanged_; }
    void Shown() { firstChanged_ = int(items_.size()); }

    // Facts from the backend.
    void userSelected(int index);
    void userDoubleClicked(int index);

  private:
    void ItemsChanged(int first);
    std::vector<std::string> items_;
    int selected_ = LB_ERR;
    int firstChanged_ = 0;
};

// A vertical scroll bar used as a spin: its arrows notify, it never takes the keyboard focus.
class TScrollBar : public TControl {
  public:
    TScrollBar(TWindow* parent, int resourceId);
    void userScrolled(UINT code);
};

// A control that draws itself with the drawing engine, as a window's Paint does: the dialog
// shows its pixels and asks for them again whenever it needs them.
class TPaintedControl : public TControl {
  public:
    TPaintedControl(TWindow* parent, int resourceId);
    TPaintedControl(TWindow* parent, int id, int x, int y, int w, int h);
    // Asks the dialog to show the control painted afresh.
    void Repaint();
    // The control's pixels, painted now at its size over the dialog's background colour.
    const mirelo::gdi::Surface& Render(COLORREF background = RGB(255, 255, 255));

  protected:
    // dc draws on the control's client area, (0, 0) at its top left and clipped to its size.
    virtual void PaintControl(TDC& dc) = 0;

  private:
    mirelo::gdi::Surface surface_;
};
