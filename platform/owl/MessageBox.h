// The message box: a modal note with an OK button. The null platform records each box shown and
// answers at once; a windowing backend shows it through the handler it installs.
#pragma once

#include "ResponseTable.h" // HWND
#include "platform/kernel/WinDef.h"

#include <functional>
#include <string>
#include <vector>

constexpr UINT MB_OK = 0x0000;

// Shows text under caption; returns the button pressed (1, IDOK, for MB_OK).
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

namespace mirelo::owl {

using MessageBoxHandler = std::function<int(HWND, const char*, const char*, UINT)>;
// Installed by a windowing backend; none (the null platform) records and answers OK.
void SetMessageBoxHandler(MessageBoxHandler handler);

struct ShownMessageBox {
    HWND owner = nullptr;
    std::string text, caption;
    UINT type = 0;
};
// What the null platform was asked to show, oldest first.
const std::vector<ShownMessageBox>& ShownMessageBoxes();
void ClearShownMessageBoxes();

} // namespace mirelo::owl
