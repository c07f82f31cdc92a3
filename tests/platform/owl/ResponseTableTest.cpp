/*
 * Sends raw window messages to a frame window and checks what its response table makes of them.
 * The table pairs each message with a member function, whose arguments are unpacked from the
 * message's two parameters and whose result becomes that of SendMessage. Handlers without a result
 * write a line to a log, so one comparison covers both the arguments and the order of calls.
 * Messages that are not in the table get default processing.
 */
#include "platform/owl/Application.h"
#include "platform/owl/NullPlatform.h"
#include "platform/owl/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT CM_ONE = 201, CM_TWO = 202;

class TRecorder : public TFrameWindow {
  public:
    TRecorder() : TFrameWindow(nullptr, "rec") {}
    std::vector<std::string> log;

    void EvTimer(UINT id) { log.push_back("timer " + std::to_string(id)); }
    void EvSize(UINT type, const SIZE& s) {
        log.push_back("size " + std::to_string(type) + " " + std::to_string(s.cx) + "x" +
                      std::to_string(s.cy));
    }
    void EvLButtonDown(UINT keys, const POINT& p) {
        log.push_back("down " + std::to_string(keys) + " " + std::to_string(p.x) + "," +
                      std::to_string(p.y));
    }
    void EvKeyDown(UINT key, UINT repeat, UINT) {
        log.push_back("key " + std::to_string(key) + " " + std::to_string(repeat));
    }
    // Horizontal positions left of the client area are negative, so the answer depends on the
    // packed coordinate keeping its sign.
    UINT EvNCHitTest(const POINT& p) { return p.x < 0 ? HTCAPTION : HTCLIENT; }
    void EvWinIniChange(const char* section) { log.push_back(std::string("ini ") + section); }
    bool EvQueryNewPalette() { return true; }
    void CmOne() { log.push_back("one"); }
    void CeTwo(TCommandEnabler& ce) { ce.SetCheck(TCommandEnabler::Checked); }

    DECLARE_RESPONSE_TABLE(TRecorder);
};

// CM_TWO is listed only for enabling, so the command itself finds no handler.
DEFINE_RESPONSE_TABLE(TRecorder, TFrameWindow)
EV_MESSAGE(WM_TIMER, EvTimer), EV_MESSAGE(WM_SIZE, EvSize),
    EV_MESSAGE(WM_LBUTTONDOWN, EvLButtonDown), EV_MESSAGE(WM_KEYDOWN, EvKeyDown),
    EV_MESSAGE(WM_NCHITTEST, EvNCHitTest), EV_MESSAGE(WM_WININICHANGE, EvWinIniChange),
    EV_MESSAGE(WM_QUERYNEWPALETTE, EvQueryNewPalette), EV_COMMAND(CM_ONE, CmOne),
    EV_COMMAND_ENABLE(CM_TWO, CeTwo), END_RESPONSE_TABLE;

class ResponseTable : public ::testing::Test {
  protected:
    void SetUp() override {
        mirelo::owl::InstallPlatform(std::make_unique<mirelo::owl::NullPlatform>());
        // The window is a member and so is constructed before SetUp; only its creation waits for
        // the platform.
        w.Create();
    }
    void TearDown() override { mirelo::owl::InstallPlatform(nullptr); }
    TRecorder w;
};

} // namespace

TEST_F(ResponseTable, MessagesReachTheirHandlersUnpacked) {
    w.SendMessage(WM_TIMER, 2, 0);
    w.SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(32, 32));
    // MK_LBUTTON | MK_SHIFT is 1 + 4 = 5. The -5 is packed as the 16-bit value 0xFFFB and must be
    // widened with its sign, or it would arrive as 65531.
    w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-5, 300));
    w.SendMessage(WM_KEYDOWN, VK_SHIFT, MAKELPARAM(3, 0));
    w.SendMessage(WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("intl"));
    w.SendMessage(WM_COMMAND, CM_ONE, 0);
    w.SendMessage(WM_COMMAND, CM_TWO, 0); // no handler: nothing happens
    const std::vector<std::string> expected = {"timer 2",  "size 1 32x32", "down 5 -5,300",
                                               "key 16 3", "ini intl",     "one"};
    EXPECT_EQ(w.log, expected);
}

TEST_F(ResponseTable, ResultsComeBackAndUnlistedMessagesGetTheDefault) {
    EXPECT_EQ(w.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(-1, 0)), LRESULT(HTCAPTION));
    EXPECT_EQ(w.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(10, 0)), LRESULT(HTCLIENT));
    // The handler returns bool, and true comes back as 1.
    EXPECT_EQ(w.SendMessage(WM_QUERYNEWPALETTE), 1);
    TCommandEnabler ce(CM_TWO);
    // The enabler travels as a pointer and reaches the handler by reference, so the check mark is
    // set in ce itself.
    w.SendMessage(WM_COMMAND_ENABLE, CM_TWO, reinterpret_cast<LPARAM>(&ce));
    EXPECT_EQ(ce.checked, TCommandEnabler::Checked);
    EXPECT_EQ(w.SendMessage(WM_RBUTTONDOWN, 0, 0), 0); // not listed: default processing
}
