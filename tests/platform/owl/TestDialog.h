// A small dialog with one control of each kind, for the tests of the dialog layer.
#pragma once

#include "platform/owl/Controls.h"
#include "platform/owl/Dialog.h"

#include <memory>
#include <string>
#include <vector>

namespace mirelo::owl::testing {

// Registers dialog 77, "Test Box".
void RegisterTestDialog();

class TTestBox : public TDialog {
  public:
    explicit TTestBox(TWindow* parent);
    std::unique_ptr<TListBox> list;
    std::unique_ptr<TEdit> edit; // five bytes can be typed
    std::unique_ptr<TCheckBox> check;
    std::unique_ptr<TScrollBar> spin;
    std::vector<std::string> log; // what the handlers heard

    void SetupWindow() override;
    void SelChange();
    void DblClk();
    void Checked();
    void Spin(UINT code);
    void Ok();
    void Other();
    void NameEdited(); // the last field, 31
    void EvActivateApp(bool active, DWORD);

    DECLARE_RESPONSE_TABLE(TTestBox);
};

} // namespace mirelo::owl::testing
