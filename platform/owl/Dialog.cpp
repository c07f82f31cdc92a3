/*
 * Runs a modal dialog from its template. Execute picks a backend, grows the dialog units until the
 * labels fit, places the frame, makes the controls and hands over to the backend until EndDialog.
 * Controls enter through Adopt in the order they are constructed; MakeControls then sorts them
 * into template order, which Tab, the arrow keys and lookups by id follow. A shared state holds
 * the backend factory, the queued scripts and the open dialogs, the last of which answers
 * GetFocus. User actions come back from the backend as focus moves or as WM_COMMAND messages.
 */
#include "Dialog.h"

#include "Application.h"
#include "Controls.h"
#include "Platform.h"
#include "platform/gdi/FontFace.h"
#include "platform/kernel/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

using mirelo::owl::ControlKind;
using mirelo::owl::DialogBackend;
using mirelo::owl::DialogItem;

namespace mirelo::owl {

namespace {

// Dialogs are pushed on open as they start and removed as they finish, so a nested one is at the
// back. Scripts are used up from the front, one for each modal run.
struct DialogState {
    DialogBackendFactory factory;
    std::deque<DialogScript> scripts;
    std::vector<TDialog*> open;
};

// Built on the first call, so it is ready even for a caller that runs during static
// initialisation.
DialogState& state() {
    static DialogState s;
    return s;
}

// Without a desktop: the dialog's user is the next queued script.
class NullDialogBackend : public DialogBackend {
  public:
    explicit NullDialogBackend(TDialog& dialog) : dialog_(dialog) {}
    // The caption adds to the top margin: with the fallback figures the margins are 4, 24, 4 and
    // 4.
    FrameMargins frame() const override {
        const Platform* p = CurrentPlatform();
        const int side = p ? p->systemMetric(SM_CXFRAME) : 4;
        const int caption = p ? p->systemMetric(SM_CYCAPTION) : 20;
        return {side, side + caption, side, side, false};
    }
    void addControl(TControl&) override {}
    void removeControl(TControl&) override {}
    // There is no display to catch up, so a changed list counts as shown at once.
    void controlChanged(TControl& c, ControlChange what) override {
        if (what == ControlChange::Items)
            if (auto* list = dynamic_cast<TListBox*>(&c)) list->Shown();
    }
    void setFocus(TControl&) override {}
    void setGeometry(const RECT&, bool) override {}
    // The script leaves the queue before it runs, so a dialog opened from inside it takes the next
    // one. With no script queued this returns at once, and Execute gives IDCANCEL unless something
    // ended the dialog earlier.
    void runModal() override {
        DialogState& s = state();
        if (s.scripts.empty()) return;
        DialogScript script = std::move(s.scripts.front());
        s.scripts.pop_front();
        script(dialog_);
    }
    void endModal() override {}

  private:
    TDialog& dialog_;
};

// A control object for a template item that the dialog class did not claim.
std::unique_ptr<TControl> MakeControl(TDialog& dialog, const DialogItem& item) {
    // Button items cover several classes, told apart by the type bits of the style; other button
    // types become push buttons. A kind without a case becomes a static.
    switch (item.kind) {
    case ControlKind::Button:
        switch (item.style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
            return std::make_unique<TCheckBox>(&dialog, item.id);
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return std::make_unique<TRadioButton>(&dialog, item.id);
        case BS_GROUPBOX:
            return std::make_unique<TGroupBox>(&dialog, item.id);
        default:
            return std::make_unique<TButton>(&dialog, item.id);
        }
    case ControlKind::Edit:
        return std::make_unique<TEdit>(&dialog, item.id);
    case ControlKind::ListBox:
        return std::make_unique<TListBox>(&dialog, item.id);
    case ControlKind::ScrollBar:
        return std::make_unique<TScrollBar>(&dialog, item.id);
    default:
        return std::make_unique<TStatic>(&dialog, item.id);
    }
}

} // namespace

void SetDialogBackendFactory(DialogBackendFactory factory) {
    state().factory = std::move(factory);
}

void QueueDialogScript(DialogScript script) {
    state().scripts.push_back(std::move(script));
}

void ClearDialogScripts() {
    state().scripts.clear();
}

// Converts points to pixels at 96 to the inch; the 36 is half of 72 and rounds to the nearest
// pixel. 8 points give 804 / 72, so -11. The negative sign asks for a character height rather than
// a cell height.
LOGFONT DialogFont(const DialogResource& dialog) {
    LOGFONT lf{};
    lf.lfHeight = std::int16_t(-(dialog.pointSize * 96 + 36) / 72);
    lf.lfWeight = 400;
    kernel::CopyText(lf.lfFaceName, sizeof lf.lfFaceName, dialog.faceName.c_str());
    return lf;
}

// The width is the mean of the 52 letters, rounded: an extent of 340 gives 340 / 26 = 13, then 14
// / 2 = 7. Neither unit falls below 1.
SIZE DialogBaseUnits(const DialogResource& dialog) {
    const auto face = gdi::FontFace::Create(DialogFont(dialog));
    const SIZE letters = face->extent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {std::max(1, (letters.cx / 26 + 1) / 2), std::max(1, face->metrics().height)};
}

// Horizontal units are quarters of the base width, vertical ones eighths of the base height. Sizes
// are scaled apart from positions, so equal items get equal sizes wherever they stand. With units
// 6 by 13, (7, 10, 50, 14) becomes left 10, top 16, right 85, bottom 38.
RECT MapDialogRect(SIZE units, short x, short y, short cx, short cy) {
    const int left = x * units.cx / 4, top = y * units.cy / 8;
    return {left, top, left + cx * units.cx / 4, top + cy * units.cy / 8};
}

// Finds one scale for both axes from the label that lacks the most room. With units 6 by 13, an
// item 50 wide has 75 pixels; if it needs 90 and nothing else is tighter, the scale is 1.2 and the
// units become 8 by 16, which gives it 100.
SIZE FitBaseUnits(SIZE units, const DialogResource& dialog,
                  const std::function<SIZE(const DialogItem&)>& extent) {
    std::vector<std::pair<const DialogItem*, SIZE>> labels;
    for (const DialogItem& item : dialog.items) {
        const SIZE need = extent(item);
        // An extent of zero makes no demand, and an item without width or height would not grow at
        // any scale.
        if ((need.cx > 0 || need.cy > 0) && item.cx > 0 && item.cy > 0)
            labels.emplace_back(&item, need);
    }
    // The cells' sizes are truncated to whole pixels: a few rounds reach the scale that fits.
    for (int round = 0; round < 8; ++round) {
        double scale = 1.0;
        for (const auto& [item, need] : labels) {
            const RECT cell = MapDialogRect(units, item->x, item->y, item->cx, item->cy);
            const int w = std::max(1, int(cell.right - cell.left));
            const int h = std::max(1, int(cell.bottom - cell.top));
            scale = std::max({scale, double(need.cx) / w, double(need.cy) / h});
        }
        if (scale <= 1.0) break;
        // Both units grow by the scale, each by a pixel at least, so every round gains.
        units = {std::max(units.cx + 1, int(std::ceil(units.cx * scale))),
                 std::max(units.cy + 1, int(std::ceil(units.cy * scale)))};
    }
    return units;
}

// This is the live list, oldest first. Code that may open or close a dialog while walking it must
// take a copy, as ActivateApp does.
const std::vector<TDialog*>& OpenDialogs() {
    return state().open;
}

void ActivateApp(bool active) {
    const std::vector<TDialog*> open = state().open; // a handler may close one
    for (TDialog* d : open)
        d->SendMessage(WM_ACTIVATEAPP, active ? 1 : 0, 0);
    if (auto* app = TApplication::Current())
        if (TWindow* main = app->GetMainWindow()) main->SendMessage(WM_ACTIVATEAPP, active ? 1 : 0);
}

} // namespace mirelo::owl

namespace {

bool IsRadio(const TControl* c) {
    return dynamic_cast<const TRadioButton*>(c) != nullptr;
}

} // namespace

HWND GetFocus() {
    const auto& open = mirelo::owl::OpenDialogs();
    return open.empty() ? nullptr : open.back()->GetFocus();
}

// clang-format off
DEFINE_RESPONSE_TABLE(TDialog, TWindow)
    EV_COMMAND(IDOK, CmOk),
    EV_COMMAND(IDCANCEL, CmCancel),
END_RESPONSE_TABLE;
// clang-format on

TDialog::TDialog(TWindow* parent, LPCSTR resourceId)
    : TWindow(parent, nullptr), template_(mirelo::owl::FindDialogResource(resourceId)) {
    // Without a template the object can still be built, but Execute refuses to run it.
    if (template_) {
        Attr.Style = template_->style;
        TWindow::SetWindowText(template_->caption.c_str());
    }
}

TDialog::~TDialog() {
    if (open_) EndDialog(IDCANCEL);
    // Control objects the dialog class still holds outlive it no longer as its children.
    owned_.clear();
}

// Call before Execute, which reads these texts when it sizes the dialog. One id may have several
// texts, and they stay for later runs.
void TDialog::FitText(int id, std::string text) {
    fitTexts_.emplace_back(id, std::move(text));
}

// Keeps a plain pointer, not ownership; controls the dialog makes itself are held in owned_.
void TDialog::Adopt(TControl& control) {
    controls_.push_back(&control);
}

// Drops the focus and list entries, so no pointer to the control stays behind in either. The
// backend is told only about a control that was made in it.
void TDialog::Release(TControl& control) {
    if (focus_ == &control) focus_ = nullptr;
    std::erase(controls_, &control);
    if (control.created_ && backend_) backend_->removeControl(control);
    control.created_ = false;
}

void TDialog::MakeControls() {
    // Template controls in template order, each bound to the object claimed for its id; then
    // those made at run time, in the order they were made.
    std::vector<TControl*> claimed = std::move(controls_);
    controls_.clear();
    std::vector<TControl*> ordered;
    for (const DialogItem& item : template_->items) {
        // A matched slot is set to null, so each claimed object serves one item; a second item
        // with the same id takes another claimed object or a new one.
        auto it = std::find_if(claimed.begin(), claimed.end(), [&](TControl* c) {
            return c && c->fromTemplate_ && c->GetId() == item.id;
        });
        TControl* control = nullptr;
        if (it != claimed.end()) {
            control = *it;
            *it = nullptr;
        } else {
            owned_.push_back(mirelo::owl::MakeControl(*this, item));
            control = owned_.back().get();
            std::erase(controls_, control); // its constructor adopted it
        }
        control->Bind(item,
                      mirelo::owl::MapDialogRect(baseUnits_, item.x, item.y, item.cx, item.cy));
        ordered.push_back(control);
    }
    for (TControl* c : claimed)
        if (c) ordered.push_back(c);
    controls_ = std::move(ordered);
    // From here EndDialog takes effect and UpdateShowing reaches the controls, even while they are
    // still being made.
    open_ = true;
    // Walks a copy, so a change to controls_ during Create cannot upset the loop.
    for (TControl* c : std::vector<TControl*>(controls_))
        c->Create();
}

// Returns -1 without a template or when already running, otherwise the result given to EndDialog.
// The backend comes first because the frame margins and label extents are asked of it, and the
// units must be known before the dialog and its controls can be placed.
int TDialog::Execute() {
    if (!template_ || open_) return -1;
    auto& s = mirelo::owl::state();
    backend_ = s.factory ? s.factory(*this) : nullptr;
    if (!backend_) backend_ = std::make_unique<mirelo::owl::NullDialogBackend>(*this);
    frame_ = backend_->frame();
    baseUnits_ = mirelo::owl::FitBaseUnits(
        mirelo::owl::DialogBaseUnits(*template_), *template_, [this](const DialogItem& item) {
            // Room is kept for the largest of the item's own text and its FitText texts, width and
            // height taken separately.
            SIZE need = backend_->labelExtent(item);
            for (const auto& [id, text] : fitTexts_) {
                if (id != item.id) continue;
                DialogItem shown = item;
                shown.text = text;
                const SIZE more = backend_->labelExtent(shown);
                need = {std::max(need.cx, more.cx), std::max(need.cy, more.cy)};
            }
            return need;
        });
    const RECT client = mirelo::owl::MapDialogRect(baseUnits_, template_->x, template_->y,
                                                   template_->cx, template_->cy);
    // The template's place is on the owner's client area; the dialog stays on the screen.
    POINT at{client.left, client.top};
    if (TWindow* owner = GetParent(); owner && owner->Core()) at = owner->ClientToScreen(at);
    const int w = client.right - client.left + frame_.left + frame_.right;
    const int h = client.bottom - client.top + frame_.top + frame_.bottom;
    if (auto* platform = mirelo::owl::CurrentPlatform()) {
        const RECT work = platform->workArea();
        // The lower bound is applied last, so a dialog larger than the work area keeps its top
        // left corner in view. In a work area from 0 to 800, x = 650 becomes 500 for a width of
        // 300, and 0 for a width of 1000.
        at.x = std::max(int(work.left), std::min(at.x, int(work.right) - w));
        at.y = std::max(int(work.top), std::min(at.y, int(work.bottom) - h));
    }
    outer_ = {at.x, at.y, at.x + w, at.y + h};
    backend_->setGeometry(outer_, false);
    // Reset before the controls are made and set up: an EndDialog from SetupWindow must survive,
    // and it then keeps runModal from starting.
    ended_ = false;
    result_ = IDCANCEL;
    MakeControls();
    s.open.push_back(this);
    // The first control that takes the keyboard has it; a group of radio buttons, at the
    // button setup checks.
    TControl* first = GetNextDlgTabItem(nullptr, false);
    if (first) first->SetFocus();
    SetupWindow();
    // Setup may have checked another button of the group. The focus follows it only if setup left
    // the focus where it was put.
    if (first && focus_ == first && IsRadio(first))
        if (TControl* checked = GetNextDlgTabItem(nullptr, false)) checked->SetFocus();
    if (!ended_) backend_->runModal();
    std::erase(s.open, this);
    open_ = false;
    // The control objects outlive the run but no longer count as made, and the backend they were
    // made in goes next.
    for (TControl* c : controls_)
        c->created_ = false;
    focus_ = nullptr;
    backend_.reset();
    return result_;
}

// The first call of a run decides the result; later ones, and calls outside a run, do nothing.
// Execute does the clearing up once runModal has returned.
void TDialog::EndDialog(int result) {
    if (!open_ || ended_) return;
    ended_ = true;
    result_ = result;
    if (backend_) backend_->endModal();
}

void TDialog::CmOk() {
    EndDialog(IDOK);
}

void TDialog::CmCancel() {
    EndDialog(IDCANCEL);
}

HWND TDialog::GetDlgItem(int id) const {
    return Control(id);
}

// Gives the first match in list order, so a later control with the same id is not found, or null
// when there is none.
TControl* TDialog::Control(int id) const {
    for (TControl* c : controls_)
        if (c->GetId() == id) return c;
    return nullptr;
}

HWND TDialog::GetFocus() const {
    return focus_;
}

RECT TDialog::GetWindowRect() const {
    return outer_;
}

RECT TDialog::GetClientRect() const {
    return {0, 0, std::max(0, int(outer_.right - outer_.left) - frame_.left - frame_.right),
            std::max(0, int(outer_.bottom - outer_.top) - frame_.top - frame_.bottom)};
}

// The rectangle includes the frame and is in screen coordinates. outer_ must change before
// UpdateShowing, since the client area is worked out from it.
bool TDialog::MoveWindow(int x, int y, int w, int h, bool repaint) {
    outer_ = {x, y, x + w, y + h};
    if (backend_) backend_->setGeometry(outer_, repaint);
    UpdateShowing();
    return true;
}

void TDialog::UpdateShowing() {
    if (!open_) return;
    for (TControl* c : controls_)
        if (c->created_) c->UpdateShowing();
}

void TDialog::MoveInTabOrder(TControl& control, HWND insertAfter) {
    auto self = std::find(controls_.begin(), controls_.end(), &control);
    if (self == controls_.end() || insertAfter == &control) return;
    // Erased before the target is looked up, because erasing shifts the entries behind it. In A,
    // B, C, moving A after B gives B, A, C. A target that is not in the list puts the control
    // last.
    controls_.erase(self);
    auto at = controls_.end();
    if (insertAfter == HWND_TOP)
        at = controls_.begin();
    else if (insertAfter != HWND_BOTTOM)
        if (auto after = std::find(controls_.begin(), controls_.end(), insertAfter);
            after != controls_.end())
            at = after + 1;
    controls_.insert(at, &control);
}

// A group runs from the nearest control at or before the member with WS_GROUP up to the next one
// that has it. If A and D of A, B, C, D have the style, the group of C is A, B, C. Empty for a
// control not in the list.
std::vector<TControl*> TDialog::Group(const TControl& member) const {
    auto self = std::find(controls_.begin(), controls_.end(), &member);
    if (self == controls_.end()) return {};
    auto first = self;
    while (first != controls_.begin() && !((*first)->Attr.Style & WS_GROUP))
        --first;
    auto last = self + 1;
    while (last != controls_.end() && !((*last)->Attr.Style & WS_GROUP))
        ++last;
    return {first, last};
}

// A radio group counts as one stop: Tab leaves it whole and enters it at its checked button. The
// search wraps round and tries the starting control last, so a lone ordinary stop finds itself,
// while a lone radio group gives null.
TControl* TDialog::GetNextDlgTabItem(const TControl* from, bool previous) const {
    const int n = int(controls_.size());
    auto self = std::find(controls_.begin(), controls_.end(), from);
    // From nowhere, Tab starts at the first control and Shift+Tab at the last.
    const int start = self != controls_.end() ? int(self - controls_.begin()) : previous ? n : -1;
    const std::vector<TControl*> own =
        from && IsRadio(from) ? Group(*from) : std::vector<TControl*>{};
    for (int k = 1; k <= n; ++k) {
        // Adding n before the second remainder keeps the index from going negative: from 0
        // backwards among 5 controls, -1 becomes 4.
        TControl* c = controls_[std::size_t(((start + (previous ? -k : k)) % n + n) % n)];
        if (!(c->Attr.Style & WS_TABSTOP) || !c->TakesFocus()) continue;
        if (!IsRadio(c)) return c;
        if (std::find(own.begin(), own.end(), c) != own.end()) continue;
        for (TControl* member : Group(*c))
            if (auto* radio = dynamic_cast<TRadioButton*>(member);
                radio && radio->GetCheck() == BF_CHECKED && radio->TakesFocus())
                return radio;
        return c;
    }
    return nullptr;
}

// Wraps within the group and leaves out the starting control, so null means no other member can
// take the focus. WS_TABSTOP plays no part here.
TControl* TDialog::GetNextDlgGroupItem(const TControl* from, bool previous) const {
    if (!from) return nullptr;
    const std::vector<TControl*> group = Group(*from);
    const int n = int(group.size());
    const int self = int(std::find(group.begin(), group.end(), from) - group.begin());
    for (int k = 1; k < n; ++k) {
        TControl* c = group[std::size_t(((self + (previous ? -k : k)) % n + n) % n)];
        if (c->TakesFocus()) return c;
    }
    return nullptr;
}

void TDialog::tabPressed(bool backward) {
    if (TControl* next = GetNextDlgTabItem(focus_, backward)) next->SetFocus();
}

// Returns whether the arrow was used up. False leaves it to controls that are not buttons; a
// button uses it up even with nowhere to go.
bool TDialog::arrowPressed(bool backward) {
    if (!focus_ || focus_->Kind() != ControlKind::Button) return false;
    TControl* next = GetNextDlgGroupItem(focus_, backward);
    if (!next) return true;
    next->SetFocus();
    // Reaching an automatic radio button chooses it, as a click would.
    if (auto* radio = dynamic_cast<TRadioButton*>(next);
        radio && radio->IsAutomatic() && radio->GetCheck() != BF_CHECKED)
        radio->userClicked();
    return true;
}

// Takes off the outer corner and the frame margins; ClientToScreen adds them back. With the corner
// at (100, 50) and margins of 4 and 24, screen point (110, 80) is client point (6, 6).
POINT TDialog::ScreenToClient(POINT p) const {
    return {p.x - outer_.left - frame_.left, p.y - outer_.top - frame_.top};
}

POINT TDialog::ClientToScreen(POINT p) const {
    return {p.x + outer_.left + frame_.left, p.y + outer_.top + frame_.top};
}

void TDialog::focusChanged(TControl* control) {
    focus_ = control;
}

// Records where the backend has put the window. setGeometry is not called, so the report is not
// sent back as a new request.
void TDialog::placed(const RECT& outer, const mirelo::owl::FrameMargins& frame) {
    outer_ = outer;
    frame_ = frame;
    UpdateShowing();
}

// Gives IDOK when no button has the default style, whether or not a control with that id exists.
int TDialog::DefaultButtonId() const {
    for (TControl* c : controls_)
        if (auto* b = dynamic_cast<TButton*>(c); b && b->IsDefault()) return b->GetId();
    return IDOK;
}

// PreProcessMsg has the first say and can use up the key. A disabled target swallows Enter, while
// a missing one still sends IDOK, with a null control.
void TDialog::enterPressed() {
    MSG msg{focus_, WM_KEYDOWN, VK_RETURN, 0};
    if (PreProcessMsg(msg)) return;
    // A focused push button takes Enter; otherwise the default button does.
    TControl* target = dynamic_cast<TButton*>(focus_);
    if (!target) target = Control(DefaultButtonId());
    if (target && !target->IsWindowEnabled()) return;
    const int id = target ? target->GetId() : IDOK;
    SendMessage(WM_COMMAND, WPARAM(MAKELPARAM(id, int(BN_CLICKED))), LPARAM(target));
}

// Goes through WM_COMMAND rather than straight to EndDialog, so the response table decides what
// cancelling does. It does not look at any Cancel button, so a disabled or absent one makes no
// difference.
void TDialog::cancelRequested() {
    SendMessage(WM_COMMAND, IDCANCEL, 0);
}
