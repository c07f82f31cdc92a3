// The message box: a modal note with an OK button, or a question with Retry and Cancel. A
// windowing backend shows it through the handler it installs; without one (the null platform)
// each box is recorded and answered from a queue the test fills, OK or Cancel by default. Once
// the session is ending, a box is written to standard error as one line instead, and a question
// gets Cancel and leaves the exit status 1.
#pragma once

#include "ResponseTable.h" // HWND
#include "platform/kernel/WinDef.h"

#include <functional>
#include <string>
#include <vector>

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDRETRY = 4;

// Shows text under caption; returns the button pressed.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

namespace mirelo::owl {

using MessageBoxHandler = std::function<int(HWND, const char*, const char*, UINT)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

struct ShownMessageBox {
    HWND owner = nullptr;
    std::string text, caption;
    UINT type = 0;
};
// What the null platform was asked to show, oldest first.
const std::vector<ShownMessageBox>& ShownMessageBoxes();
void ClearShownMessageBoxes();
// The null platform's next answers, first in first used.
void QueueMessageBoxAnswer(int answer);

// The answer a box gets when no one can give one: Cancel for a question, else OK.
int UnansweredResult(UINT type);

} // namespace mirelo::owl
