/*
 * Runs a colour choice through the installed handler or, without one, through answers queued in
 * advance. TChooseColorDialog fills a CHOOSECOLOR and calls ChooseColor, which turns it into a
 * request, has run() answer it and copies the results back. Handler, records and queue share one
 * static state.
 */
#include "ColorDialog.h"

#include "MessageBox.h" // IDOK, IDCANCEL
#include "Session.h"
#include "Window.h"

#include <algorithm>
#include <deque>

namespace mirelo::owl {

namespace {

struct ColorDialogState {
    ColorDialogHandler handler;
    std::vector<ColorDialogRequest> shown;
    std::deque<ColorDialogHandler> answers;
};

ColorDialogState& state() {
    static ColorDialogState s;
    return s;
}

std::optional<COLORREF> run(ColorDialogRequest& request) {
    ColorDialogState& s = state();
    if (s.handler) return s.handler(request);
    // Recorded before the answer runs, so the record keeps the custom colours as they went in.
    s.shown.push_back(request);
    if (s.answers.empty()) return std::nullopt;
    ColorDialogHandler answer = std::move(s.answers.front());
    // Taken off the queue before it is called, so an answer may itself queue more. An empty
    // function counts as Cancel.
    s.answers.pop_front();
    return answer ? answer(request) : std::nullopt;
}

} // namespace

void SetColorDialogHandler(ColorDialogHandler handler) {
    state().handler = std::move(handler);
}

const std::vector<ColorDialogRequest>& ShownColorDialogs() {
    return state().shown;
}

void QueueColorDialogAnswer(ColorDialogHandler answer) {
    state().answers.push_back(std::move(answer));
}

void ClearColorDialogs() {
    state().shown.clear();
    state().answers.clear();
}

} // namespace mirelo::owl

BOOL ChooseColor(CHOOSECOLOR* cc) {
    using namespace mirelo::owl;
    if (!cc) return FALSE;
    // No one is left to choose once the session is ending.
    if (SessionEnding()) return FALSE;
    ColorDialogRequest request;
    request.owner = cc->hwndOwner;
    // The mask drops the top byte, which is no part of the colour.
    request.initial = (cc->Flags & CC_RGBINIT) ? cc->rgbResult & 0xFFFFFF : 0;
    if (cc->lpCustColors)
        std::copy_n(cc->lpCustColors, request.custom.size(), request.custom.begin());
    const std::optional<COLORREF> chosen = run(request);
    // Comes before the test for Cancel, so custom colours the user defined survive it.
    if (cc->lpCustColors) std::copy(request.custom.begin(), request.custom.end(), cc->lpCustColors);
    if (!chosen) return FALSE;
    cc->rgbResult = *chosen & 0xFFFFFF;
    return TRUE;
}

int TChooseColorDialog::Execute() {
    CHOOSECOLOR cc;
    cc.hwndOwner = parent_; // a dialog, which has no window core, is an owner too
    cc.rgbResult = data_.Color;
    // Custom colours are written straight to the caller's array; Color changes only on IDOK.
    cc.lpCustColors = data_.CustColors;
    cc.Flags = data_.Flags;
    if (!ChooseColor(&cc)) return IDCANCEL;
    data_.Color = cc.rgbResult;
    return IDOK;
}
