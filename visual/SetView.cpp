/*
 * Edits the clock's visual settings in a dialog that works directly on the caller's record. The
 * constructor ties controls to fields, SetupWindow fills the controls, and CmOk reads them back;
 * the colour and font commands write to the record without waiting for that. The last confirmed
 * colour and the custom colours live outside the dialog and are shared by all its instances. After
 * the dialog, RedrawAfterCustomize turns the difference between old and new switches into the
 * repaint needed.
 */
#include "SetView.h"

#include "platform/owl/Application.h"
#include "platform/owl/FontDialog.h"
#include "platform/owl/Help.h"

#include <algorithm>

namespace {

using namespace set_view;

// The first custom colour nearly black, the other fifteen greys from 16 to 240.
mirelo::owl::CustomColors StartingCustomColors() {
    mirelo::owl::CustomColors colors{};
    colors[0] = RGB(1, 1, 1);
    for (int k = 1; k < 16; ++k)
        colors[std::size_t(k)] = RGB(16 * k, 16 * k, 16 * k);
    return colors;
}

// The member initialisers are the state at the start of a run, so a fresh value is all that a
// reset needs.
struct RunColors {
    COLORREF remembered = RGB(0, 0, 0);
    mirelo::owl::CustomColors custom = StartingCustomColors();
};

RunColors& runColors() {
    // Built on the first call and returned by reference, so a change made in one dialog is there
    // when the next one opens.
    static RunColors colors;
    return colors;
}

} // namespace

// clang-format off
DEFINE_RESPONSE_TABLE(TSetView, TDialog)
    EV_COMMAND(IdBorder, CmBorderColor),
    EV_COMMAND(IdMinute, CmMinuteColor),
    EV_COMMAND(IdHour, CmHourColor),
    EV_COMMAND(IdSetColor, CmSetColor),
    EV_COMMAND(IdSetFont, CmSetFont),
    EV_COMMAND(IdHelp, CmHelp),
    EV_COMMAND(IDOK, CmOk),
END_RESPONSE_TABLE;
// clang-format on

TSetView::TSetView(TWindow* parent, TVisualSettings& visual, LPCSTR resourceId)
    : TDialog(parent, resourceId), visual_(visual) {
    // In the order of the record's fields, which is the order of transfer.
    colorGroup_ = std::make_unique<TGroupBox>(this, IdColorGroup);
    // The limit is 20, the terminator included, and counts characters; the transfer below is given
    // the field's size in bytes.
    caption_ = std::make_unique<TEdit>(this, IdCaption, CaptionCharacters + 1);
    border_ = std::make_unique<TRadioButton>(this, IdBorder);
    minute_ = std::make_unique<TRadioButton>(this, IdMinute);
    hour_ = std::make_unique<TRadioButton>(this, IdHour);
    showTime_ = std::make_unique<TCheckBox>(this, IdShowTime);
    showDate_ = std::make_unique<TCheckBox>(this, IdShowDate);
    showCaption_ = std::make_unique<TCheckBox>(this, IdShowCaption);
    showSec_ = std::make_unique<TCheckBox>(this, IdShowSec);
    showFace_ = std::make_unique<TCheckBox>(this, IdShowFace);

    // Each control is bound to its field here, so Transfer needs only a direction. The record must
    // therefore outlive the dialog. The group box carries no value and is not added.
    transfer_.Add(*caption_, visual_.caption, CaptionSize);
    transfer_.Add(*border_, visual_.borderSelected);
    transfer_.Add(*minute_, visual_.minuteSelected);
    transfer_.Add(*hour_, visual_.hourSelected);
    transfer_.Add(*showTime_, visual_.showTime);
    transfer_.Add(*showDate_, visual_.showDate);
    transfer_.Add(*showCaption_, visual_.showCaption);
    transfer_.Add(*showSec_, visual_.showSec);
    transfer_.Add(*showFace_, visual_.showFace);
}

TSetView::~TSetView() = default;

void TSetView::SetupWindow() {
    // The base class goes first: the controls need their windows before values can be put into
    // them.
    TDialog::SetupWindow();
    transfer_.Transfer(TTransferDirection::SetData);
}

// Keeps exactly one of the three fields at 1. The record is updated at the click because
// CmSetColor reads its target from there, before OK has transferred the buttons.
void TSetView::Select(int border, int minute, int hour) {
    visual_.borderSelected = std::int16_t(border);
    visual_.minuteSelected = std::int16_t(minute);
    visual_.hourSelected = std::int16_t(hour);
}

void TSetView::CmBorderColor() {
    Select(1, 0, 0);
}

void TSetView::CmMinuteColor() {
    Select(0, 1, 0);
}

void TSetView::CmHourColor() {
    Select(0, 0, 1);
}

void TSetView::CmSetColor() {
    RunColors& run = runColors();
    // It opens at the colour confirmed last, not at the target's own.
    TChooseColorDialog::TData data;
    data.Flags = CC_RGBINIT;
    data.Color = run.remembered;
    // The dialog gets the run's own array, not a copy, so what it stores there outlasts this call.
    data.CustColors = run.custom.data();
    if (TChooseColorDialog(this, data).Execute() != IDOK) return;
    run.remembered = data.Color;
    if (visual_.borderSelected)
        visual_.handColor = data.Color;
    else if (visual_.minuteSelected)
        visual_.minuteColor = data.Color;
    else
        visual_.hourColor = data.Color;
}

void TSetView::CmSetFont() {
    // The font dialog works on a copy, so cancelling leaves the record alone and only the chosen
    // fields are taken over below. A height of 26 stays 26 whatever size is picked.
    LOGFONT scratch = visual_.font;
    CHOOSEFONT cf;
    cf.hwndOwner = GetParent(); // the main window, not this dialog
    cf.lpLogFont = &scratch;
    // CF_INITTOLOGFONTSTRUCT opens the dialog at the font in scratch; CF_ENABLETEMPLATE makes it
    // use the template named below, looked up in hInstance.
    cf.Flags =
        CF_SCREENFONTS | CF_ENABLETEMPLATE | CF_INITTOLOGFONTSTRUCT | CF_ANSIONLY | CF_TTONLY;
    cf.lpTemplateName = "FontDlg";
    cf.hInstance = GetApplication() ? GetApplication()->GetInstance() : nullptr;
    if (!ChooseFont(&cf)) return;
    // The size stays the digital display's own.
    std::copy(std::begin(scratch.lfFaceName), std::end(scratch.lfFaceName),
              visual_.font.lfFaceName);
    visual_.font.lfWeight = scratch.lfWeight;
    visual_.font.lfItalic = scratch.lfItalic;
}

void TSetView::CmHelp() {
    WinHelp(this, "mirelo.hlp", HELP_CONTENTS, 0);
}

void TSetView::CmOk() {
    // The controls are read before the base class closes the dialog.
    transfer_.Transfer(TTransferDirection::GetData);
    TDialog::CmOk();
}

COLORREF TSetView::RememberedColor() {
    return runColors().remembered;
}

const mirelo::owl::CustomColors& TSetView::CustomColors() {
    return runColors().custom;
}

void TSetView::ForgetRunColors() {
    // Assigns in place, so a reference obtained from CustomColors stays valid and shows the
    // starting colours.
    runColors() = RunColors{};
}

// The two earlier values are passed separately because the dialog changes the record in place. The
// face is tested first: if face and seconds both changed, composing the frame wins. A digital
// clock is repainted even when both are unchanged, whereas an analogue one then gets None.
TVisualRedraw RedrawAfterCustomize(std::int16_t showSecBefore, std::int16_t showFaceBefore,
                                   const TVisualSettings& now, bool digital, bool iconic) {
    if (now.showFace != showFaceBefore) return TVisualRedraw::ComposeFrame;
    if (now.showSec != showSecBefore || digital)
        return iconic ? TVisualRedraw::InvalidateErase : TVisualRedraw::Invalidate;
    return TVisualRedraw::None;
}
