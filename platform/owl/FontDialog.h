// ChooseFont: our own font dialog, built from the template the caller names (CF_ENABLETEMPLATE)
// or else from "FONTDLG". The face list holds the scalable faces that draw Latin text, the style
// list the styles of the chosen face, and a sample shows "AaBbYyZz" in both. The dialog opens on
// lfFaceName, lfWeight and lfItalic (CF_INITTOLOGFONTSTRUCT) and returns those three; the size
// and the effects are not offered, so every other member comes back as it went in.
#pragma once

#include "Controls.h"
#include "Dialog.h"
#include "platform/gdi/FontList.h"

#include <memory>
#include <vector>

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_ENABLETEMPLATE = 0x00000010;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_ANSIONLY = 0x00000400;
constexpr DWORD CF_TTONLY = 0x00040000;

struct CHOOSEFONT {
    DWORD lStructSize = sizeof(CHOOSEFONT);
    HWND hwndOwner = nullptr;
    LOGFONT* lpLogFont = nullptr;
    DWORD Flags = 0;
    const char* lpTemplateName = nullptr;
    HINSTANCE hInstance = nullptr;
};

// True with the choice in *lpLogFont; false for Cancel or a missing template, nothing changed.
BOOL ChooseFont(CHOOSEFONT* cf);

// The dialog ChooseFont runs: its controls are there for a test's script to act on.
class TChooseFontDialog : public TDialog {
  public:
    static constexpr int FaceListId = 1136;
    static constexpr int StyleListId = 1137;
    static constexpr int SampleId = 1092;

    TChooseFontDialog(TWindow* parent, const char* templateName, LOGFONT& font, bool initFromFont);
    ~TChooseFontDialog() override;

    // The font as the dialog would return it now.
    const LOGFONT& Font() const { return font_; }
    // The record to fill on OK: a font dialog may set more than it offers.
    LOGFONT& Result() { return font_; }
    TListBox& Faces() { return *faces_; }
    TListBox& Styles() { return *styles_; }
    TPaintedControl& Sample();
    const std::vector<mirelo::gdi::FontFamily>& Families() const { return families_; }

  protected:
    void SetupWindow() override;

  private:
    void FaceChanged();
    void StyleChanged();
    void FillStyles(int weight, bool italic);
    // The font the sample shows: the selected face and style.
    LOGFONT SampleFont(int height) const;

    LOGFONT font_;
    bool initFromFont_;
    std::vector<mirelo::gdi::FontFamily> families_;
    std::unique_ptr<TListBox> faces_, styles_;
    std::unique_ptr<TPaintedControl> sample_;
    friend class TFontSample;

    DECLARE_RESPONSE_TABLE(TChooseFontDialog);
};
