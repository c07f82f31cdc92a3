#include "Transfer.h"

#include "Controls.h"

#include <cstring>

void TTransferBuffer::Add(TEdit& edit, char* text, int size) {
    entries_.push_back({&edit, text, size, nullptr});
}

void TTransferBuffer::Add(TCheckBox& box, std::int16_t& state) {
    entries_.push_back({&box, nullptr, 0, &state});
}

void TTransferBuffer::Transfer(TTransferDirection direction) const {
    const bool in = direction == TTransferDirection::SetData;
    for (const Entry& e : entries_) {
        if (e.text) {
            auto& edit = static_cast<TEdit&>(*e.control);
            if (in) {
                // A field may fill its whole size without a terminator.
                const std::string text(e.text, strnlen(e.text, std::size_t(e.size)));
                edit.SetWindowText(text.c_str());
            } else {
                edit.GetText(e.text, e.size);
            }
        } else {
            auto& box = static_cast<TCheckBox&>(*e.control);
            // The value goes through as it is: a state other than 0 or 1 stays until clicked.
            if (in)
                box.SetCheck(UINT(std::uint16_t(*e.state)));
            else
                *e.state = std::int16_t(box.GetCheck());
        }
    }
}
