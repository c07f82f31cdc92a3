/*
 * Gets each box's result from the installed handler, from a queue of prepared answers, or from a
 * fixed default. Session end is tested both before and after the box, because it can come while a
 * handler is still showing one. All the functions work on one static state.
 */
#include "MessageBox.h"

#include "Session.h"

#include <cstdio>
#include <deque>

namespace {

// The backend's handler and, without one, the boxes the null platform recorded and its answers.
struct MessageBoxState {
    mirelo::owl::MessageBoxHandler handler;
    std::vector<mirelo::owl::ShownMessageBox> shown;
    std::deque<int> answers;
};

MessageBoxState& state() {
    static MessageBoxState s;
    return s;
}

bool isQuestion(UINT type) {
    // Only the low four bits decide: 0x0015 gives 5, a question, while 0x0010 gives 0, a plain
    // note.
    return (type & MB_TYPEMASK) != MB_OK;
}

} // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    MessageBoxState& s = state();
    // Null becomes an empty string, since the std::string fields, the %s output and the *caption
    // test below cannot take null.
    text = text ? text : "";
    caption = caption ? caption : "";
    int result = 0;
    if (!mirelo::owl::SessionEnding()) {
        if (s.handler) {
            result = s.handler(owner, text, caption, type);
        } else {
            s.shown.push_back({owner, text, caption, type});
            result = mirelo::owl::UnansweredResult(type);
            if (!s.answers.empty()) {
                result = s.answers.front();
                s.answers.pop_front();
            }
        }
    }
    // The session ended before the box or while it was up: the journal keeps what it said.
    if (mirelo::owl::SessionEnding()) {
        // Caption "Disk" and text "Full" print as "mirelo: Disk: Full"; an empty caption drops its
        // colon too.
        std::fprintf(stderr, "mirelo: %s%s%s\n", caption, *caption ? ": " : "", text);
        std::fflush(stderr);
        if (isQuestion(type)) mirelo::owl::NoteUnansweredQuestion();
        // Replaces whatever the handler or the queue answered.
        result = mirelo::owl::UnansweredResult(type);
    }
    return result;
}

namespace mirelo::owl {

void SetMessageBoxHandler(MessageBoxHandler handler) {
    state().handler = std::move(handler);
}

const std::vector<ShownMessageBox>& ShownMessageBoxes() {
    return state().shown;
}

void ClearShownMessageBoxes() {
    state().shown.clear();
    // Unused answers go too, so they cannot answer a later box.
    state().answers.clear();
}

void QueueMessageBoxAnswer(int answer) {
    state().answers.push_back(answer);
}

int UnansweredResult(UINT type) {
    return isQuestion(type) ? IDCANCEL : IDOK;
}

} // namespace mirelo::owl
