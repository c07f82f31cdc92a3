#include "ClockApp.h"
#include "platform/owl/Platform.h"
#include "resources/Resources.h"

int main() {
    RegisterProgramResources();
    mirelo::owl::InstallPlatform(mirelo::owl::MakeQtPlatform());
    TClockApp app;
    return app.Run();
}
