#include "About.h"

#include "platform/owl/Application.h"
#include "platform/owl/DC.h"

namespace {

constexpr int IdPicture = 701;
constexpr int IdOk = 604;

} // namespace

TBitmapCtrl::TBitmapCtrl(TWindow* parent, int resourceId) : TPaintedControl(parent, resourceId) {}

TBitmapCtrl::~TBitmapCtrl() = default;

void TBitmapCtrl::SetupWindow() {
    TPaintedControl::SetupWindow();
    TApplication* app = GetApplication();
    // Without the picture the box still opens and closes: an exception here would end the
    // program from inside the command that showed it.
    dib_ = TDib::FromResource(app ? app->GetInstance() : nullptr, PictureId);
}

void TBitmapCtrl::PaintControl(TDC& dc) {
    if (!dib_) return;
    const int w = dib_->Width(), h = dib_->Height();
    TPalette palette(*dib_);
    dc.SelectObject(palette, false);
    dc.RealizePalette();
    UpdateColors(dc);
    SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, UINT(h), dib_->Image(), DIB_RGB_COLORS);
    dc.RestorePalette();
}

// clang-format off
DEFINE_RESPONSE_TABLE(TAbout, TDialog)
    EV_COMMAND(IdOk, CmOkButton),
END_RESPONSE_TABLE;
// clang-format on

TAbout::TAbout(TWindow* parent, LPCSTR resourceId) : TDialog(parent, resourceId) {
    picture_ = std::make_unique<TBitmapCtrl>(this, IdPicture);
}

TAbout::~TAbout() = default;

void TAbout::SetupWindow() {
    TDialog::SetupWindow();
    picture_->SetupWindow();
}

void TAbout::CmOkButton() {
    CmOk();
}
