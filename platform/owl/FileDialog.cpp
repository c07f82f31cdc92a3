/*
 * Asks the user for a file to open and supplies the text helpers this needs. Execute turns the
 * caller's TData into a request and passes it to run, which calls the installed handler or, with
 * none, records the request and takes the next queued answer. The handler, the records and the
 * answers share one state object, made at first use. A chosen path goes back into TData, which the
 * caller keeps for the next run.
 */
#include "FileDialog.h"

#include "MessageBox.h" // IDOK, IDCANCEL
#include "Session.h"
#include "Window.h"
#include "platform/kernel/Ascii.h"
#include "platform/kernel/Directory.h"

#include <cstring>
#include <deque>

namespace mirelo::owl {

namespace {

struct FileDialogState {
    FileDialogHandler handler;
    std::vector<FileDialogRequest> shown;
    std::deque<std::optional<std::string>> answers;
};

FileDialogState& state() {
    static FileDialogState s;
    return s;
}

std::optional<std::string> run(const FileDialogRequest& request) {
    FileDialogState& s = state();
    // An installed handler takes over completely: the request is not recorded and queued answers
    // stay where they are.
    if (s.handler) return s.handler(request);
    s.shown.push_back(request);
    if (s.answers.empty()) return std::nullopt;
    // Moved out before pop_front destroys the element. A queued empty optional comes back as
    // Cancel, just as an empty queue does.
    std::optional<std::string> answer = std::move(s.answers.front());
    s.answers.pop_front();
    return answer;
}

// Empty parts are kept, so the result has one part more than there are separators: "a|b|" gives
// "a", "b" and "", and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The root keeps its slash: "/a.bmp" gives "/", "/x/a.bmp" gives "/x", and a bare "a.bmp" gives an
// empty string.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::vector<FileFilter> ParseFileFilter(const std::string& filter) {
    const std::vector<std::string> parts = split(filter, '|');
    std::vector<FileFilter> filters;
    // Description and patterns alternate; a trailing '|' leaves one empty part over.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter f{parts[i], {}};
        // Blanks around a pattern are trimmed and blank patterns skipped, so "*.bmp; *.dib;" gives
        // "*.bmp" and "*.dib".
        for (const std::string& p : split(parts[i + 1], ';'))
            if (const auto b = p.find_first_not_of(' '); b != std::string::npos)
                f.patterns.push_back(p.substr(b, p.find_last_not_of(' ') - b + 1));
        if (!f.patterns.empty()) filters.push_back(std::move(f));
    }
    return filters;
}

std::string CaseInsensitivePattern(const std::string& pattern) {
    std::string out;
    bool inSet = false;
    for (const char c : pattern) {
        const char lower = kernel::AsciiLower(c);
        const char upper = lower >= 'a' && lower <= 'z' ? char(lower - 'a' + 'A') : lower;
        if (c == '[') inSet = true;
        if (c == ']') inSet = false;
        if (inSet || lower == upper)
            out += c;
        else
            out += std::string("[") + lower + upper + "]";
    }
    return out;
}

void SetFileDialogHandler(FileDialogHandler handler) {
    state().handler = std::move(handler);
}

const std::vector<FileDialogRequest>& ShownFileDialogs() {
    return state().shown;
}

// Drops unused answers as well, so none is left to answer a later dialog. The handler stays
// installed.
void ClearShownFileDialogs() {
    state().shown.clear();
    state().answers.clear();
}

void QueueFileDialogAnswer(std::optional<std::string> path) {
    state().answers.push_back(std::move(path));
}

} // namespace mirelo::owl

TOpenSaveDialog::TData::TData(DWORD flags, const char* filter, const char* customFilter,
                              const char* initialDir, const char* defExt)
    : Flags(flags), Filter(filter ? filter : ""), CustomFilter(customFilter ? customFilter : ""),
      InitialDir(initialDir ? initialDir : ""), DefExt(defExt ? defExt : "") {}

TFileOpenDialog::TFileOpenDialog(TWindow* parent, TData& data, const char* title)
    : parent_(parent), data_(data), title_(title ? title : "") {}

int TFileOpenDialog::Execute() {
    using namespace mirelo::owl;
    data_.Error = 0;
    // No one is left to choose once the session is ending.
    if (SessionEnding()) return IDCANCEL;
    // Filled by position, so the order here must stay that of FileDialogRequest's members.
    const FileDialogRequest request{
        parent_ ? parent_->GetHandle() : nullptr,
        title_,
        data_.Flags,
        ParseFileFilter(data_.Filter),
        data_.FilterIndex,
        data_.InitialDir,
        data_.FileName,
        data_.DefExt,
    };
    std::optional<std::string> chosen = run(request);
    // An empty path counts as Cancel, and this test comes before FileName is touched, so the
    // earlier choice survives.
    if (!chosen || chosen->empty()) return IDCANCEL;
    data_.FileName = std::move(*chosen);
    // A name the caller opens by itself alone is then found in the current directory.
    if (!(data_.Flags & OFN_NOCHANGEDIR)) {
        const std::string folder = folderOf(data_.FileName);
        if (!folder.empty()) mirelo::kernel::ChangeDirectory(folder.c_str());
    }
    return IDOK;
}

short GetFileTitle(const char* file, char* title, WORD size) {
    if (!file || !*file) return -1;
    const char* slash = std::strrchr(file, '/');
    const char* name = slash ? slash + 1 : file;
    if (!*name) return -1;
    const std::size_t needed = std::strlen(name) + 1;
    // The size needed is capped at 0x7FFF to stay positive in a short, apart from the -1 for no
    // name. For "/a/pic.bmp" it is 8: a size of 7 returns 8, a size of 8 copies the name and
    // returns 0.
    if (needed > size) return needed > 0x7FFF ? 0x7FFF : short(needed);
    std::memcpy(title, name, needed);
    return 0;
}
