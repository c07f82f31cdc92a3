// The About box: the program's picture, its name and its credits.
#pragma once

#include "platform/owl/Controls.h"
#include "platform/owl/Dialog.h"
#include "platform/owl/GdiObjects.h"

#include <memory>

// Paints a 256-colour picture of the program's resources with its own palette, at the control's
// top left and at its own size: a smaller control clips it, nothing scales it.
class TBitmapCtrl : public TPaintedControl {
  public:
    static constexpr int PictureId = 1701;

    TBitmapCtrl(TWindow* parent, int resourceId);
    ~TBitmapCtrl() override;

    // Loads the picture; the dialog calls it once its controls are made.
    void SetupWindow() override;
    const TDib* Picture() const { return dib_.get(); }

  protected:
    void PaintControl(TDC& dc) override;

  private:
    std::unique_ptr<TDib> dib_;
};

class TAbout : public TDialog {
  public:
    TAbout(TWindow* parent, LPCSTR resourceId = "About");
    ~TAbout() override;
    TBitmapCtrl& PictureControl() { return *picture_; }

  protected:
    void SetupWindow() override;

  private:
    void CmOkButton();
    std::unique_ptr<TBitmapCtrl> picture_;

    DECLARE_RESPONSE_TABLE(TAbout);
};
