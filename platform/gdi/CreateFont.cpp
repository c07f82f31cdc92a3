// Font objects: the face behind a LOGFONT comes from FontFace, made when text first needs it.
#include "FontFace.h"
#include "Gdi.h"
#include "Objects.h"

using namespace mirelo::gdi;

const FontFace& LogicalFont::face() {
    if (!face_) face_ = FontFace::Create(logFont);
    return *face_;
}

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font) return nullptr;
    LOGFONT lf = *font;
    lf.lfFaceName[LF_FACESIZE - 1] = '\0'; // a name that fills the field is cut, not overrun
    return static_cast<HFONT>(table::add(std::make_unique<LogicalFont>(lf)));
}
