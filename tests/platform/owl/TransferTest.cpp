// Transfer buffers: record fields into a dialog's controls and back, texts kept to their field.
#include "platform/owl/Transfer.h"
#include "platform/owl/Controls.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Transfer, MovesFieldsIntoControlsAndBackOnlyWhenAsked) {
    TWindow parent(nullptr, "parent");
    TEdit edit(&parent, 1, "", 0, 0, 10, 10, 6);
    TCheckBox box(&parent, 2);
    // Five letters and the terminator fill all six bytes.
    char text[6] = "abcde";
    std::int16_t state = 1;
    TTransferBuffer transfer;
    transfer.Add(edit, text, sizeof text);
    transfer.Add(box, state);

    transfer.Transfer(TTransferDirection::SetData);
    EXPECT_EQ(edit.GetWindowText(), "abcde");
    EXPECT_EQ(box.GetCheck(), BF_CHECKED);

    // From here the controls differ from the record, and the record must keep its old values until
    // GetData is asked for.
    edit.userEdited("xy");
    box.Uncheck();
    EXPECT_STREQ(text, "abcde");
    EXPECT_EQ(state, 1);
    transfer.Transfer(TTransferDirection::GetData);
    EXPECT_STREQ(text, "xy");
    EXPECT_EQ(state, 0);
}

TEST(Transfer, TextBackIntoItsFieldIsCutOnAWholeCharacter) {
    TWindow parent(nullptr, "parent");
    TEdit edit(&parent, 1, "", 0, 0, 10, 10);
    // Six bytes hold five of text and the terminator. A cut at five would split the second é, so
    // only four bytes come back.
    char text[6] = {};
    TTransferBuffer transfer;
    transfer.Add(edit, text, sizeof text);
    edit.SetWindowText("ab\xC3\xA9\xC3\xA9"); // "abéé", 6 bytes: the second é does not fit
    transfer.Transfer(TTransferDirection::GetData);
    EXPECT_STREQ(text, "ab\xC3\xA9");
}

TEST(Transfer, AFieldWithoutTerminatorIsReadToItsSize) {
    TWindow parent(nullptr, "parent");
    TEdit edit(&parent, 1, "", 0, 0, 10, 10);
    char text[4];
    // memcpy writes no terminator, so the reader has to stop at the size given to Add; an ordinary
    // string read would run past the array.
    std::memcpy(text, "wxyz", 4);
    TTransferBuffer transfer;
    transfer.Add(edit, text, sizeof text);
    transfer.Transfer(TTransferDirection::SetData);
    EXPECT_EQ(edit.GetWindowText(), "wxyz");
}

} // namespace
