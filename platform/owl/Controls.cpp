/*
 * Keeps the state of a dialog's controls and passes changes between the program, the dialog and
 * the windowing backend. Calls from the program store the new state and report it to the backend
 * through Changed, which stays silent until Create has run under an open dialog. The user methods
 * bring the user's actions in: they store the result first and then send the dialog a WM_COMMAND
 * through Notify, so that its handler reads the new state. A control enters its dialog's care in
 * the constructor and leaves it in the destructor.
 */
#include "Controls.h"

#include "DC.h"
#include "Dialog.h"
#include "ListBoxDirectory.h"
#include "platform/kernel/Ascii.h"
#include "platform/kernel/Utf8.h"

#include <algorithm>

using mirelo::kernel::CopyText;
using mirelo::kernel::Utf8CharacterCount;
using mirelo::kernel::Utf8CharacterPrefix;
using mirelo::owl::ControlChange;
using mirelo::owl::ControlKind;

namespace {

DWORD DefaultStyle(ControlKind kind) {
    switch (kind) {
    case ControlKind::Edit:
        return WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL;
    case ControlKind::Static:
        return WS_CHILD | WS_VISIBLE | SS_LEFT;
    case ControlKind::ListBox:
        return WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
    case ControlKind::ScrollBar:
        return WS_CHILD | WS_VISIBLE | SBS_VERT;
    default:
        // Push buttons and painted controls land here.
        return WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    }
}

} // namespace

// --- TControl

TControl::TControl(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
                   ControlKind kind)
    : TWindow(parent, text), id_(id), kind_(kind), fromTemplate_(false) {
    Attr.Style = DefaultStyle(kind);
    Attr.X = x, Attr.Y = y, Attr.W = w, Attr.H = h;
    // Only the TControl part exists at this point, and TButton and TEdit add style bits after it,
    // so the dialog can't yet rely on the derived class or the final style.
    if (TDialog* d = Dialog()) d->Adopt(*this);
}

TControl::TControl(TWindow* parent, int resourceId, ControlKind kind)
    : TWindow(parent, nullptr), id_(resourceId), kind_(kind), fromTemplate_(true) {
    Attr.Style = DefaultStyle(kind);
    // No place until its dialog is made and binds it to its item.
    Attr.X = Attr.Y = Attr.W = Attr.H = 0;
    if (TDialog* d = Dialog()) d->Adopt(*this);
}

TControl::~TControl() {
    if (TDialog* d = Dialog()) d->Release(*this);
}

TDialog* TControl::Dialog() const {
    // Null without a parent or under a window that is no dialog, which is why the callers test the
    // result.
    return dynamic_cast<TDialog*>(GetParent());
}

// Takes over what the template says about the item. Its style replaces the default one entirely,
// while an accessible name the program has already set is kept. Nothing is reported to the backend
// here.
void TControl::Bind(const mirelo::owl::DialogItem& item, const RECT& place) {
    Attr.Style = item.style;
    text_ = item.text;
    SetPlace(place);
    if (accessibleName_.empty()) accessibleName_ = item.accessibleName;
}

bool TControl::Create() {
    TDialog* d = Dialog();
    if (!d) return false;
    if (created_ || !d->IsOpen()) return true; // a dialog makes its controls when it is made
    // Set before UpdateShowing, since Changed drops reports of a control that is not created. The
    // visibility is thus settled against the client area before the backend is asked to add the
    // control.
    created_ = true;
    UpdateShowing();
    if (d->Backend()) d->Backend()->addControl(*this);
    return true;
}

void TControl::Changed(ControlChange what) {
    TDialog* d = Dialog();
    if (created_ && d && d->Backend()) d->Backend()->controlChanged(*this, what);
}

// Packs the id into the low word and the code into the high word, so id 100 with code 1 arrives as
// 0x00010064. The control itself travels as the LPARAM.
void TControl::Notify(UINT code) {
    if (TDialog* d = Dialog())
        d->SendMessage(WM_COMMAND, WPARAM(MAKELPARAM(id_, int(code))), LPARAM(this));
}

void TControl::SetWindowText(const char* text) {
    text_ = text ? text : "";
    Changed(ControlChange::Text);
}

// Turns the edges into a position and a size; right and bottom lie just outside the control. It
// only stores them, and MoveWindow does the reporting.
void TControl::SetPlace(const RECT& r) {
    Attr.X = r.left, Attr.Y = r.top, Attr.W = r.right - r.left, Attr.H = r.bottom - r.top;
}

RECT TControl::GetWindowRect() const {
    const RECT place = Place();
    const TDialog* d = Dialog();
    // Without a dialog there is nothing to convert by, so the place is returned in the parent's
    // coordinates.
    if (!d) return place;
    const POINT tl = d->ClientToScreen({place.left, place.top});
    const POINT br = d->ClientToScreen({place.right, place.bottom});
    return {tl.x, tl.y, br.x, br.y};
}

bool TControl::MoveWindow(int x, int y, int w, int h, bool) {
    SetPlace({x, y, x + w, y + h});
    Changed(ControlChange::Place);
    // A move can carry the control into or out of the client area, so its visibility is worked out
    // again from the new place.
    UpdateShowing();
    return true;
}

bool TControl::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!(flags & SWP_NOZORDER))
        if (TDialog* d = Dialog()) d->MoveInTabOrder(*this, insertAfter);
    // With both SWP_NOMOVE and SWP_NOSIZE no place change is reported. With one of them, the
    // stored half stands in for the ignored arguments.
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        if (flags & SWP_NOMOVE) x = Attr.X, y = Attr.Y;
        if (flags & SWP_NOSIZE) cx = Attr.W, cy = Attr.H;
        MoveWindow(x, y, cx, cy);
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOW);
    // Comes last, so hiding wins when both flags are given.
    if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
    return true;
}

// A control shows when its style says visible and, once the dialog is open, some of it lies in the
// client area. Only a change of that result is reported.
void TControl::UpdateShowing() {
    const TDialog* d = Dialog();
    bool showing = IsVisible();
    if (showing && d && d->IsOpen()) {
        const RECT client = d->GetClientRect(), place = Place();
        // Touching an edge is not enough: in a client area 200 wide, a control at left 200 is out
        // and one at 199 is in.
        showing = place.left < client.right && place.right > client.left &&
                  place.top < client.bottom && place.bottom > client.top;
    }
    if (showing == showing_) return;
    showing_ = showing;
    Changed(ControlChange::Shown);
}

bool TControl::TakesFocus() const {
    if (!created_ || !showing_ || !IsWindowEnabled()) return false;
    switch (kind_) {
    case ControlKind::Button:
        // Group boxes are of the button kind too, but are only frames and take no focus.
        return (Attr.Style & BS_TYPEMASK) != BS_GROUPBOX;
    case ControlKind::Edit:
    case ControlKind::ListBox:
        return true;
    // Painted controls end here as well, although their default style has WS_TABSTOP.
    default:
        return false;
    }
}

void TControl::EnableWindow(bool enable) {
    if (IsWindowEnabled() == enable) return;
    if (enable)
        Attr.Style &= ~WS_DISABLED;
    else
        Attr.Style |= WS_DISABLED;
    Changed(ControlChange::Enabled);
}

void TControl::ShowWindow(int showCmd) {
    // Any command but SW_HIDE just shows the control; a control has no minimised or maximised
    // form.
    const bool show = showCmd != SW_HIDE;
    if (IsVisible() == show) return;
    if (show)
        Attr.Style |= WS_VISIBLE;
    else
        Attr.Style &= ~WS_VISIBLE;
    // A control lying outside the client area gets its style bit changed, yet nothing is reported,
    // because it still doesn't show.
    UpdateShowing();
}

void TControl::SetFocus() {
    if (TDialog* d = Dialog()) {
        // The dialog hears of the focus even before the control is created, the backend only
        // afterwards.
        d->focusChanged(this);
        if (created_ && d->Backend()) d->Backend()->setFocus(*this);
    }
}

void TControl::SetAccessibleName(const std::string& name) {
    accessibleName_ = name;
    // The same kind of change as for a tool tip, so the backend isn't told which of the two texts
    // is new.
    Changed(ControlChange::Hint);
}

void TControl::SetToolTip(const std::string& text) {
    toolTip_ = text;
    Changed(ControlChange::Hint);
}

void TControl::userClicked() {
    Notify(BN_CLICKED);
}

// --- Buttons

TButton::TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
                 bool isDefault)
    : TControl(parent, id, text, x, y, w, h, ControlKind::Button) {
    Attr.Style |= isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

TButton::TButton(TWindow* parent, int resourceId)
    : TControl(parent, resourceId, ControlKind::Button) {}

TCheckBox::TCheckBox(TWindow* parent, int resourceId)
    : TControl(parent, resourceId, ControlKind::Button) {}

void TCheckBox::SetCheck(UINT state) {
    if (check_ == state) return;
    check_ = state;
    Changed(ControlChange::Check);
}

bool TCheckBox::IsAutomatic() const {
    const DWORD type = Attr.Style & BS_TYPEMASK;
    return type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON;
}

void TCheckBox::userClicked() {
    // Without an automatic style the mark stays as it was, and the dialog's handler decides about
    // it.
    if (IsAutomatic()) Toggle();
    Notify(BN_CLICKED);
}

TRadioButton::TRadioButton(TWindow* parent, int resourceId) : TCheckBox(parent, resourceId) {}

void TRadioButton::userClicked() {
    if (IsAutomatic()) {
        // The others of its group go off.
        if (TDialog* d = Dialog())
            for (TControl* c : d->Group(*this))
                if (auto* radio = dynamic_cast<TRadioButton*>(c); radio && radio != this)
                    radio->Uncheck();
        Check();
    }
    // Sent once the whole group is settled, so the handler doesn't meet two marked buttons.
    Notify(BN_CLICKED);
}

TGroupBox::TGroupBox(TWindow* parent, int resourceId)
    : TControl(parent, resourceId, ControlKind::Button) {}

// --- Texts

TStatic::TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TStatic(parent, id, text, x, y, w, h, ControlKind::Static) {}

TStatic::TStatic(TWindow* parent, int resourceId)
    : TStatic(parent, resourceId, ControlKind::Static) {}

TStatic::TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
                 ControlKind kind)
    : TControl(parent, id, text, x, y, w, h, kind) {}

TStatic::TStatic(TWindow* parent, int resourceId, ControlKind kind)
    : TControl(parent, resourceId, kind) {}

// The size is in bytes and includes the terminator: 10 leaves room for 9 bytes of text, or fewer
// when a character would be split.
int TStatic::GetText(char* buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    return int(CopyText(buffer, std::size_t(size), text_.c_str()));
}

TEdit::TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, UINT textLimit,
             bool multiline)
    : TStatic(parent, id, text, x, y, w, h, ControlKind::Edit),
      maxCharacters_(textLimit ? textLimit - 1 : 0) {
    if (multiline) Attr.Style |= ES_MULTILINE;
}

TEdit::TEdit(TWindow* parent, int resourceId, UINT textLimit)
    : TStatic(parent, resourceId, ControlKind::Edit),
      maxCharacters_(textLimit ? textLimit - 1 : 0) {}

std::string TEdit::OneLine(std::string text) {
    // The settings file holds one line a key: a pasted line break or tab becomes a space.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Drops the first half of a CR LF pair, so that the pair yields one space: "a\r\nb"
        // becomes "a b". A lone CR becomes a space itself.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
    }
    return out;
}

std::string TEdit::Fit(std::string text) const {
    // Done before the cut, so a CR LF pair uses up one character of the limit and not two.
    text = OneLine(std::move(text));
    if (maxCharacters_) text.resize(Utf8CharacterPrefix(text.c_str(), maxCharacters_));
    return text;
}

bool TEdit::Fits(std::string_view text) const {
    return maxCharacters_ == 0 || Utf8CharacterCount(text.data(), text.size()) <= maxCharacters_;
}

void TEdit::SetWindowText(const char* text) {
    // Offsets into the old text could lie past the end of the new one. The character limit isn't
    // applied to a text the program sets.
    selStart_ = selEnd_ = 0;
    TControl::SetWindowText(OneLine(text ? text : "").c_str());
}

// Takes the limit without a terminator, unlike the constructors, and leaves a longer text already
// held uncut.
void TEdit::LimitText(UINT maxCharacters) {
    maxCharacters_ = maxCharacters;
    Changed(ControlChange::Text);
}

int TEdit::GetLine(char* buffer, int size, int lineNumber) const {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    // The text is kept as one line, so any other line number gives an empty buffer.
    if (lineNumber != 0) return 0;
    return int(CopyText(buffer, std::size_t(size), text_.c_str()));
}

// Offsets are in bytes. A negative or too large end means the end of the text, and start can't
// pass end: in five bytes, (1, -1) selects 1 to 5 and (4, 2) becomes an empty selection at 2.
void TEdit::SetSelection(int start, int end) {
    const int length = int(text_.size());
    if (end < 0 || end > length) end = length;
    start = std::clamp(start, 0, end);
    selStart_ = start, selEnd_ = end;
}

void TEdit::Insert(const char* text) {
    std::string inserted = OneLine(text ? text : "");
    if (maxCharacters_) {
        // The selected part is about to go, so only the text around it uses up the limit. With a
        // limit of 5 and "bc" selected in "abcd", 2 characters stay and 3 of "wxyz" fit: the text
        // becomes "awxyd" with the caret at 4.
        const std::size_t keptCharacters =
            Utf8CharacterCount(text_.c_str(), std::size_t(selStart_)) +
            Utf8CharacterCount(text_.c_str() + selEnd_, text_.size() - std::size_t(selEnd_));
        // A text set by the program may exceed the limit already; the unsigned difference would
        // then wrap to a huge room.
        const std::size_t room =
            keptCharacters < maxCharacters_ ? maxCharacters_ - keptCharacters : 0;
        inserted.resize(Utf8CharacterPrefix(inserted.c_str(), room));
    }
    text_.replace(std::size_t(selStart_), std::size_t(selEnd_ - selStart_), inserted);
    selStart_ = selEnd_ = selStart_ + int(inserted.size());
    Changed(ControlChange::Text);
}

// The dialog is told after the text has been fitted, so its handler reads the shortened form. The
// caret goes to the end.
void TEdit::userEdited(const std::string& text) {
    text_ = Fit(text);
    selStart_ = selEnd_ = int(text_.size());
    Notify(EN_CHANGE);
}

// --- TListBox

TListBox::TListBox(TWindow* parent, int id, int x, int y, int w, int h)
    : TControl(parent, id, nullptr, x, y, w, h, ControlKind::ListBox) {}

TListBox::TListBox(TWindow* parent, int resourceId)
    : TControl(parent, resourceId, ControlKind::ListBox) {}

void TListBox::ItemsChanged(int first) {
    // Keeps the lowest changed index over several changes: 5 and then 2 leaves 2.
    firstChanged_ = std::min(firstChanged_, first);
    Changed(ControlChange::Items);
}

int TListBox::AddString(const char* text) {
    items_.emplace_back(text ? text : "");
    ItemsChanged(int(items_.size()) - 1);
    return int(items_.size()) - 1;
}

int TListBox::DeleteString(int index) {
    if (index < 0 || index >= GetCount()) return LB_ERR;
    items_.erase(items_.begin() + index);
    // The selection stays with its item: with 3 selected, deleting 1 makes it 2, and deleting 3
    // itself leaves none.
    if (selected_ == index)
        selected_ = LB_ERR;
    else if (selected_ > index)
        --selected_;
    ItemsChanged(index);
    Changed(ControlChange::Selection);
    return GetCount();
}

void TListBox::ClearList() {
    items_.clear();
    selected_ = LB_ERR;
    ItemsChanged(0);
    Changed(ControlChange::Selection);
}

int TListBox::SetSelIndex(int index) {
    // An index outside the list, such as -1, clears the selection. The dialog gets no
    // LBN_SELCHANGE for a selection made by the program.
    selected_ = index >= 0 && index < GetCount() ? index : LB_ERR;
    Changed(ControlChange::Selection);
    return index < 0 || index >= GetCount() ? LB_ERR : index;
}

const std::string& TListBox::String(int index) const {
    // Static, so the reference returned for a bad index stays valid after the call.
    static const std::string none;
    if (index < 0 || index >= GetCount()) return none;
    return items_[std::size_t(index)];
}

int TListBox::GetString(char* buffer, int index, int size) const {
    if (index < 0 || index >= GetCount()) return LB_ERR;
    if (!buffer || size <= 0) return 0;
    return int(CopyText(buffer, std::size_t(size), items_[std::size_t(index)].c_str()));
}

int TListBox::SetSelString(const char* prefix, int start) {
    const std::string_view p = prefix ? prefix : "";
    const int n = GetCount();
    for (int k = 1; k <= n; ++k) {
        // Begins after start and wraps round, trying start itself last: with 4 items and start 2
        // the order is 3, 0, 1, 2. A negative start begins at item 0. An empty list never enters
        // the loop, so there is no division by zero.
        const int i = ((start < 0 ? -1 : start) + k) % n;
        const std::string& item = items_[std::size_t(i)];
        if (item.size() >= p.size() &&
            mirelo::kernel::EqualsIgnoringCase(std::string_view(item).substr(0, p.size()), p)) {
            selected_ = i;
            Changed(ControlChange::Selection);
            return i;
        }
    }
    return LB_ERR;
}

int TListBox::DirectoryList(UINT attributes, const char* pattern) {
    const std::vector<std::string> entries = mirelo::owl::ListDirectory(attributes, pattern);
    if (entries.empty()) return LB_ERR;
    const int first = GetCount();
    items_.insert(items_.end(), entries.begin(), entries.end());
    // One report covers the whole batch, from the first new item on.
    ItemsChanged(first);
    return GetCount() - 1;
}

void TListBox::userSelected(int index) {
    if (index < 0 || index >= GetCount()) return;
    selected_ = index;
    // The selection is stored even when the style asks for no notification.
    if (Attr.Style & LBS_NOTIFY) Notify(LBN_SELCHANGE);
}

void TListBox::userDoubleClicked(int index) {
    if (index < 0 || index >= GetCount()) return;
    selected_ = index;
    if (Attr.Style & LBS_NOTIFY) Notify(LBN_DBLCLK);
}

// --- TScrollBar

TScrollBar::TScrollBar(TWindow* parent, int resourceId)
    : TControl(parent, resourceId, ControlKind::ScrollBar) {}

// Each notification reaches the parent as a child notification of the bar's id with the
// scroll code, which tables answer with EV_CHILD_NOTIFY_ALL_CODES.
void TScrollBar::userScrolled(UINT code) {
    Notify(code);
}

// --- TPaintedControl

namespace {

class TSurfaceDC : public TDC {
  public:
    explicit TSurfaceDC(mirelo::gdi::Surface& surface)
        : TDC(mirelo::gdi::CreateSurfaceDC(surface)) {}
};

} // namespace

TPaintedControl::TPaintedControl(TWindow* parent, int resourceId)
    : TControl(parent, resourceId, ControlKind::Custom) {}

TPaintedControl::TPaintedControl(TWindow* parent, int id, int x, int y, int w, int h)
    : TControl(parent, id, nullptr, x, y, w, h, ControlKind::Custom) {}

// Draws nothing itself; the pixels are made when Render is called.
void TPaintedControl::Repaint() {
    Changed(ControlChange::Paint);
}

const mirelo::gdi::Surface& TPaintedControl::Render(COLORREF background) {
    const RECT r = Place();
    const int w = std::max(0, int(r.right - r.left)), h = std::max(0, int(r.bottom - r.top));
    // Resized before the device context is made on it. The surface is reused between calls, so the
    // returned reference shows the latest rendering only.
    if (surface_.width() != w || surface_.height() != h) surface_.resize(w, h);
    TSurfaceDC dc(surface_);
    // What the control leaves unpainted shows the dialog behind it, as on a window.
    dc.FillRect({0, 0, w, h}, TBrush(background));
    PaintControl(dc);
    return surface_;
}
