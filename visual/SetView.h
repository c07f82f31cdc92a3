// The Customize Box: caption, title switches, seconds and face switches, the colour target and its
// colour, and the digital font, edited in the main window's record itself. Radio buttons, colour
// and font take effect at once and survive Cancel; the caption and the check boxes only on OK.
#pragma once

#include "SetViewIds.h"
#include "VisualSettings.h"
#include "platform/owl/ColorDialog.h"
#include "platform/owl/Controls.h"
#include "platform/owl/Dialog.h"
#include "platform/owl/Transfer.h"

#include <memory>

class TSetView : public TDialog {
  public:
    TSetView(TWindow* parent, TVisualSettings& visual,
             LPCSTR resourceId = MAKEINTRESOURCE(set_view::ResourceId));
    ~TSetView() override;

    // The colour the colour dialog opens at, and its custom colours: kept for the run.
    static COLORREF RememberedColor();
    static const mirelo::owl::CustomColors& CustomColors();
    // Back to the start of a run, for tests.
    static void ForgetRunColors();

  protected:
    void SetupWindow() override;

  private:
    void CmBorderColor();
    void CmMinuteColor();
    void CmHourColor();
    void CmSetColor();
    void CmSetFont();
    void CmHelp();
    void CmOk();
    void Select(int border, int minute, int hour);

    TVisualSettings& visual_;
    std::unique_ptr<TGroupBox> colorGroup_;
    std::unique_ptr<TEdit> caption_;
    std::unique_ptr<TRadioButton> border_, minute_, hour_;
    std::unique_ptr<TCheckBox> showTime_, showDate_, showCaption_, showSec_, showFace_;
    TTransferBuffer transfer_;

    DECLARE_RESPONSE_TABLE(TSetView);
};

// What the main window redraws once the Customize Box has closed.
enum class TVisualRedraw {
    None,           // the next paint shows the change
    ComposeFrame,   // the face came or went: the frame is composed again
    Invalidate,     // the whole window, without erasing
    InvalidateErase // the whole window, erased (the minimised window)
};
TVisualRedraw RedrawAfterCustomize(std::int16_t showSecBefore, std::int16_t showFaceBefore,
                                   const TVisualSettings& now, bool digital, bool iconic);
