// The sound module's entry: the program's one player, behind the table the program looks up.
#include "platform/audio/SdlModule.h"
#include "platform/audio/SdlPlayer.h"

namespace mirelo::audio::sdl {

namespace {

Player& ThePlayer() {
    static Player player;
    return player;
}

BOOL Play(const char* name, UINT flags) {
    return ThePlayer().Play(name, flags);
}
void Stop() {
    ThePlayer().Stop();
}
DeviceStatus CurrentStatus() {
    return ThePlayer().Status();
}
void WaitTaken() {
    ThePlayer().WaitForRequests();
}
void SetTimes(std::chrono::milliseconds idleClose, std::chrono::milliseconds retryAfter) {
    ThePlayer().SetDeviceTimes(idleClose, retryAfter);
}
void CloseAll() {
    ThePlayer().Close();
}

} // namespace

// The module's one visible symbol, which the program looks up by name.
extern "C" __attribute__((visibility("default"))) const ModuleTable mirelo_sdl_module{
    ModuleVersion, Play, Stop, CurrentStatus, WaitTaken, SetTimes, CloseAll};

} // namespace mirelo::audio::sdl
