// The colour dialog on Qt's own QColorDialog (never the desktop's native one, so that it behaves
// the same everywhere and a test can answer it by typing into it).
//
// Implements: a modal dialog owned by the window or dialog that asks, opening at the requested
// colour; the caller's 16 custom colours put into the dialog's custom boxes before it opens and
// read back after it closes, whether the user confirmed or cancelled; the clock ticking and
// painting on while it is up.
// Does not: the full/short forms of the old dialog (Qt's always shows the whole editor), help.
#include "QtColorDialog.h"

#include "QtDialog.h"
#include "QtWindow.h"
#include "X11Names.h"
#include "platform/owl/Platform.h"

#include <QColorDialog>

namespace mirelo::owl {

namespace {

QColor ToQColor(COLORREF c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

COLORREF FromQColor(const QColor& c) {
    return RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue()));
}

std::optional<COLORREF> run(ColorDialogRequest& r, int& modalDepth) {
    QWidget* parent = nullptr;
    if (r.owner)
        parent = QtDialog::WidgetOf(*r.owner) ? QtDialog::WidgetOf(*r.owner)
                                              : QtWindow::WidgetOf(*r.owner);
    // Qt keeps one set of custom colours for the whole program; ours are the caller's.
    const int count = std::min(QColorDialog::customCount(), int(r.custom.size()));
    for (int i = 0; i < count; ++i)
        QColorDialog::setCustomColor(i, ToQColor(r.custom[std::size_t(i)]));
    QColorDialog dialog(ToQColor(r.initial), parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle("Color");
    dialog.setWindowIcon(ToQIcon(ProgramIcon()));
    SetX11NamesWhenShown(dialog, "Color");
    ++modalDepth;
    const int answer = dialog.exec();
    --modalDepth;
    for (int i = 0; i < count; ++i)
        r.custom[std::size_t(i)] = FromQColor(QColorDialog::customColor(i));
    if (answer != QDialog::Accepted) return std::nullopt;
    return FromQColor(dialog.selectedColor());
}

} // namespace

ColorDialogHandler QtColorDialog(int& modalDepth) {
    return [&modalDepth](ColorDialogRequest& r) { return run(r, modalDepth); };
}

} // namespace mirelo::owl
