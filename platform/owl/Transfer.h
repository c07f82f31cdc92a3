// Dialog data transfer: a record's fields bound to a dialog's controls, moved into the controls
// when the dialog is set up and back into the record when the user confirms. Texts keep to the
// field's size in bytes and are never cut inside a character.
#pragma once

#include "platform/kernel/WinDef.h"

#include <cstdint>
#include <vector>

class TControl;
class TEdit;
class TCheckBox;

enum class TTransferDirection { SetData, GetData };

class TTransferBuffer {
  public:
    // text: a field of size bytes, terminator included.
    void Add(TEdit& edit, char* text, int size);
    // A check box's or radio button's state, as the control holds it.
    void Add(TCheckBox& box, std::int16_t& state);

    void Transfer(TTransferDirection direction) const;

  private:
    struct Entry {
        TControl* control;
        char* text;
        int size;
        std::int16_t* state;
    };
    std::vector<Entry> entries_;
};
