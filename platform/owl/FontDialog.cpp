/*
 * Lets the user pick a font's face and style from two lists while a painted sample follows the
 * choice. ChooseFont checks the request, runs the dialog and copies the result out on OK.
 * SetupWindow fills the face list from families_, and FillStyles fills the style list from the
 * selected family, so a list index doubles as an index into those vectors and the orders must
 * agree. A change of face refills the styles and then goes through StyleChanged, which records
 * weight and slant in font_ and repaints the sample.
 */
#include "FontDialog.h"

#include "DC.h"
#include "Session.h"
#include "platform/gdi/FontMatch.h"
#include "platform/kernel/Ascii.h"
#include "platform/kernel/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The length is bounded because a name that fills the whole array has no terminator.
std::string FaceOf(const LOGFONT& lf) {
    return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
}

// The style nearest to a weight and slant: the same slant first, then the closest weight.
int NearestStyle(const std::vector<mirelo::gdi::FontStyle>& styles, int weight, bool italic) {
    int best = -1, bestCost = 0;
    for (int i = 0; i < int(styles.size()); ++i) {
        const auto& s = styles[std::size_t(i)];
        // The 10000 outweighs any difference between ordinary weights, so slant decides first. For
        // italic 700, an italic 400 costs 300 and an upright 700 costs 10000, so the italic wins.
        // On equal cost the earlier style stays, and an empty list gives -1.
        const int cost = (s.italic != italic ? 10000 : 0) + std::abs(s.weight - weight);
        if (best < 0 || cost < bestCost) best = i, bestCost = cost;
    }
    return best;
}

} // namespace

// The sample text in the chosen face and style, as large as the control lets it be.
class TFontSample : public TPaintedControl {
  public:
    TFontSample(TChooseFontDialog& dialog, int id)
        : TPaintedControl(&dialog, id), dialog_(dialog) {}

  protected:
    void PaintControl(TDC& dc) override {
        const RECT r = {0, 0, Place().right - Place().left, Place().bottom - Place().top};
        const TBrush face(GetSysColor(COLOR_BTNFACE));
        dc.FillRect(r, face);
        if (dialog_.Faces().GetSelIndex() < 0) return;
        // A negative height asks for the size of the characters rather than of the cell. A control
        // 30 pixels high gives -20, which leaves room above and below.
        const TFont font(dialog_.SampleFont(-(r.bottom * 2 / 3)));
        const HFONT old = SelectObject(dc, HFONT(font));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        const std::string_view text = GetWindowText();
        SIZE size{};
        GetTextExtentPoint(dc, text.data(), int(text.size()), &size);
        dc.TextOut((r.right - size.cx) / 2, (r.bottom - size.cy) / 2, text);
        // The old font must go back before the local TFont is destroyed at the end of this method,
        // since a selected font may not be freed.
        SelectObject(dc, old);
    }

  private:
    TChooseFontDialog& dialog_;
};

// clang-format off
DEFINE_RESPONSE_TABLE(TChooseFontDialog, TDialog)
    EV_CHILD_NOTIFY(TChooseFontDialog::FaceListId, LBN_SELCHANGE, FaceChanged),
    EV_CHILD_NOTIFY(TChooseFontDialog::StyleListId, LBN_SELCHANGE, StyleChanged),
END_RESPONSE_TABLE;
// clang-format on

TChooseFontDialog::TChooseFontDialog(TWindow* parent, const char* templateName, LOGFONT& font,
                                     bool initFromFont)
    : TDialog(parent, templateName), font_(font), initFromFont_(initFromFont) {
    // Made before Execute builds the controls, so the template's items with these ids are bound to
    // these objects.
    faces_ = std::make_unique<TListBox>(this, FaceListId);
    styles_ = std::make_unique<TListBox>(this, StyleListId);
    sample_ = std::make_unique<TFontSample>(*this, SampleId);
}

TChooseFontDialog::~TChooseFontDialog() = default;

TPaintedControl& TChooseFontDialog::Sample() {
    return *sample_;
}

void TChooseFontDialog::SetupWindow() {
    TDialog::SetupWindow();
    // Only a name the record can hold whole can be chosen.
    for (auto& family : mirelo::gdi::FontList())
        if (family.name.size() < std::size_t(LF_FACESIZE) && !family.styles.empty())
            families_.push_back(std::move(family));
    for (const auto& family : families_)
        faces_->AddString(family.name.c_str());
    // Past this point families_ has at least one entry, which makes index 0 a valid fallback
    // below.
    if (families_.empty()) return;

    // The face named, else the face that stands in for it when the text is drawn.
    int face = 0;
    if (initFromFont_) {
        auto find = [&](const std::string& name) {
            for (int i = 0; i < int(families_.size()); ++i)
                if (mirelo::kernel::EqualsIgnoringCase(families_[std::size_t(i)].name, name))
                    return i;
            return -1;
        };
        face = find(FaceOf(font_));
        if (face < 0)
            for (const auto& file : mirelo::gdi::MatchFonts(font_))
                if ((face = find(file.family)) >= 0) break;
        face = std::max(face, 0);
    }
    faces_->SetSelIndex(face);
    FillStyles(initFromFont_ ? font_.lfWeight : FW_NORMAL, initFromFont_ && font_.lfItalic);
}

// Rebuilds the style list for the selected face and selects the style nearest to weight and
// italic. It leaves font_ alone; FaceChanged calls StyleChanged afterwards for that.
void TChooseFontDialog::FillStyles(int weight, bool italic) {
    styles_->ClearList();
    const int face = faces_->GetSelIndex();
    if (face < 0) return;
    const auto& styles = families_[std::size_t(face)].styles;
    for (const auto& style : styles)
        styles_->AddString(style.name.c_str());
    styles_->SetSelIndex(NearestStyle(styles, weight, italic));
    sample_->Repaint();
}

void TChooseFontDialog::FaceChanged() {
    const int face = faces_->GetSelIndex();
    if (face < 0) return;
    // The name fits with its terminator, because SetupWindow kept only names shorter than
    // LF_FACESIZE.
    mirelo::kernel::CopyText(font_.lfFaceName, sizeof font_.lfFaceName,
                             families_[std::size_t(face)].name.c_str());
    // The new face keeps the style nearest to the one chosen.
    const bool italic = font_.lfItalic != 0;
    FillStyles(font_.lfWeight, italic);
    // Reads the new selection back into font_. If the weight was 700 and the new face has only 400
    // and 600, FillStyles selects 600 and this stores it, so the next change of face starts from
    // 600.
    StyleChanged();
}

void TChooseFontDialog::StyleChanged() {
    const int face = faces_->GetSelIndex(), style = styles_->GetSelIndex();
    if (face < 0 || style < 0) return;
    const auto& s = families_[std::size_t(face)].styles[std::size_t(style)];
    font_.lfWeight = std::int16_t(s.weight);
    font_.lfItalic = s.italic ? 1 : 0;
    sample_->Repaint();
}

// Starts from a zeroed record and takes face and style from the lists, so other members of font_,
// such as underline, do not affect the sample.
LOGFONT TChooseFontDialog::SampleFont(int height) const {
    LOGFONT lf{};
    lf.lfHeight = std::int16_t(height);
    const int face = faces_->GetSelIndex(), style = styles_->GetSelIndex();
    if (face >= 0) {
        const auto& family = families_[std::size_t(face)];
        mirelo::kernel::CopyText(lf.lfFaceName, sizeof lf.lfFaceName, family.name.c_str());
        if (style >= 0) {
            lf.lfWeight = std::int16_t(family.styles[std::size_t(style)].weight);
            lf.lfItalic = family.styles[std::size_t(style)].italic ? 1 : 0;
        }
    }
    return lf;
}

BOOL ChooseFont(CHOOSEFONT* cf) {
    if (!cf || !cf->lpLogFont) return FALSE;
    // No one is left to choose once the session is ending.
    if (mirelo::owl::SessionEnding()) return FALSE;
    // The caller's template counts only when both the flag and a name are given.
    const char* name =
        (cf->Flags & CF_ENABLETEMPLATE) && cf->lpTemplateName ? cf->lpTemplateName : "FONTDLG";
    if (!mirelo::owl::FindDialogResource(name)) return FALSE;
    // The dialog edits its own copy of the font, so the caller's record is written only after
    // IDOK. Any other result, including -1 from Execute, leaves it as it was.
    TChooseFontDialog dialog(cf->hwndOwner, name, *cf->lpLogFont,
                             (cf->Flags & CF_INITTOLOGFONTSTRUCT) != 0);
    if (dialog.Execute() != IDOK) return FALSE;
    *cf->lpLogFont = dialog.Font();
    return TRUE;
}
