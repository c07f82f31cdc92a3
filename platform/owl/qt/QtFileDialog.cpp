// The file-open dialog on Qt's own file dialog widget (never the desktop's native one, so that
// it behaves the same everywhere and a test can answer it by typing into it).
//
// Implements: a modal QFileDialog owned by the window, titled "Open" unless told otherwise,
// opening at the file chosen last or in the initial or the current directory; the filters of
// the Windows form, each pattern matched without regard to case and shown by its description
// alone; OFN_FILEMUSTEXIST (only an existing file is taken); the default extension added to a
// name typed without one, and a typed name found in any case; the clock ticking and painting
// on while it is up.
// Does not: OFN_HIDEREADONLY (it has no read-only box to hide), OFN_NOREADONLYRETURN (a file
// the user may not write is still opened: the picture is only read), custom filters, help.
#include "QtFileDialog.h"

#include "QtWindow.h"
#include "platform/kernel/Directory.h"
#include "platform/owl/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace mirelo::owl {

namespace {

QStringList nameFilters(const std::vector<FileFilter>& filters) {
    QStringList list;
    for (const FileFilter& f : filters) {
        QStringList patterns;
        for (const std::string& p : f.patterns)
            patterns << QString::fromStdString(CaseInsensitivePattern(p));
        // Qt reads the patterns from the last parentheses, which the dialog then hides.
        list << QString::fromStdString(f.description) + " (" + patterns.join(' ') + ")";
    }
    return list;
}

class OpenDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

  protected:
    void accept() override {
        // A typed name that names no file finds the one whose name differs from it only in
        // case: "photo" with the default extension "BMP" is photo.bmp.
        const QStringList files = selectedFiles();
        if (files.size() == 1 && !QFileInfo::exists(files.first())) {
            const QFileInfo typed(files.first());
            QStringList same;
            for (const QString& name : typed.absoluteDir().entryList(QDir::Files))
                if (name.compare(typed.fileName(), Qt::CaseInsensitive) == 0) same << name;
            if (same.size() == 1) selectFile(typed.absoluteDir().filePath(same.first()));
        }
        QFileDialog::accept();
    }
};

std::optional<std::string> run(const FileDialogRequest& r, int& modalDepth) {
    QWidget* parent = r.owner ? QtWindow::WidgetOf(*r.owner) : nullptr;
    const std::string title = r.title.empty() ? "Open" : r.title;
    OpenDialog dialog(parent, QString::fromStdString(title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode((r.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
    const QStringList filters = nameFilters(r.filters);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(std::max(r.filterIndex, 1) - 1, filters.first()));
    }
    if (!r.defExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(r.defExt));
    if (!r.fileName.empty()) {
        const QString last = QFile::decodeName(r.fileName.c_str());
        dialog.setDirectory(QFileInfo(last).absolutePath());
        dialog.selectFile(QFileInfo(last).fileName());
    } else {
        const std::string dir = r.initialDir.empty() ? kernel::CurrentDirectory() : r.initialDir;
        dialog.setDirectory(QFile::decodeName(dir.c_str()));
    }
    dialog.setWindowIcon(ToQIcon(ProgramIcon()));
    ++modalDepth;
    const int answer = dialog.exec();
    --modalDepth;
    const QStringList chosen = dialog.selectedFiles();
    if (answer != QDialog::Accepted || chosen.isEmpty()) return std::nullopt;
    return QFile::encodeName(chosen.first()).toStdString();
}

} // namespace

FileDialogHandler QtFileDialog(int& modalDepth) {
    return [&modalDepth](const FileDialogRequest& r) { return run(r, modalDepth); };
}

} // namespace mirelo::owl
