#include "MessageBox.h"

namespace {

constexpr int kIdOk = 1;

// The backend's handler and, without one, the boxes the null platform recorded.
struct MessageBoxState {
    mirelo::owl::MessageBoxHandler handler;
    std::vector<mirelo::owl::ShownMessageBox> shown;
};

MessageBoxState& state() {
    static MessageBoxState s;
    return s;
}

} // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    MessageBoxState& s = state();
    if (s.handler) return s.handler(owner, text ? text : "", caption ? caption : "", type);
    s.shown.push_back({owner, text ? text : "", caption ? caption : "", type});
    return kIdOk;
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
}

} // namespace mirelo::owl
