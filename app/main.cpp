#include "ClockApp.h"
#include "platform/owl/Platform.h"

int main() {
    mirelo::owl::InstallPlatform(mirelo::owl::MakeQtPlatform());
    TClockApp app;
    return app.Run();
}
