// The file-open dialog and GetFileTitle. A windowing backend shows the dialog through the
// handler it installs; without one (the null platform) each dialog is recorded and answered
// from a queue the test fills, Cancel by default. Paths are kept whole, never cut.
#pragma once

#include "ResponseTable.h" // HWND
#include "platform/kernel/WinDef.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TWindow;

constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;

class TOpenSaveDialog {
  public:
    // What the dialog starts from and what it returns; kept by the caller from one run of the
    // dialog to the next, so the dialog opens at the file chosen last.
    struct TData {
        // filter: pairs of description and patterns, each followed by '|', as
        // "Bitmap Files (*.BMP)|*.bmp|"; several patterns are separated by ';'.
        explicit TData(DWORD flags = 0, const char* filter = nullptr,
                       const char* customFilter = nullptr, const char* initialDir = nullptr,
                       const char* defExt = nullptr);

        DWORD Flags;
        DWORD Error = 0;
        std::string FileName; // the chosen file's full path
        std::string Filter;
        std::string CustomFilter;
        int FilterIndex = 1;    // counts from 1
        std::string InitialDir; // empty: the current directory
        std::string DefExt;     // added to a name typed without an extension
    };
};

class TFileOpenDialog : public TOpenSaveDialog {
  public:
    // title null: the dialog's own title.
    TFileOpenDialog(TWindow* parent, TData& data, const char* title = nullptr);
    // IDOK with the path in the data's FileName, the current directory moved to its folder
    // unless OFN_NOCHANGEDIR; IDCANCEL with nothing changed.
    int Execute();

  private:
    TWindow* parent_;
    TData& data_;
    std::string title_;
};

// The file's name without its folder into title (size bytes, terminator included): 0 when it
// fits, the size it needs when it does not (title left alone), -1 for a path that names no file.
short GetFileTitle(const char* file, char* title, WORD size);

namespace mirelo::owl {

struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};
// The filters of a filter text in its Windows form; a description without patterns is dropped.
std::vector<FileFilter> ParseFileFilter(const std::string& filter);
// A pattern that matches the same names without regard to case: "*.bmp" gives "*.[bB][mM][pP]".
std::string CaseInsensitivePattern(const std::string& pattern);

struct FileDialogRequest {
    HWND owner = nullptr;
    std::string title; // empty: "Open"
    DWORD flags = 0;
    std::vector<FileFilter> filters;
    int filterIndex = 1;
    std::string initialDir;
    std::string fileName; // the file chosen last, or empty
    std::string defExt;
};

// Runs the dialog; the chosen path, or nothing for Cancel.
using FileDialogHandler = std::function<std::optional<std::string>(const FileDialogRequest&)>;
void SetFileDialogHandler(FileDialogHandler handler);
// What the null platform was asked to show, oldest first.
const std::vector<FileDialogRequest>& ShownFileDialogs();
void ClearShownFileDialogs();
// The null platform's next answers, first in first used: a path for OK, nothing for Cancel.
void QueueFileDialogAnswer(std::optional<std::string> path);

} // namespace mirelo::owl
