#include "ClockApp.h"
#include "platform/owl/Platform.h"
#include "platform/owl/qt/QtSession.h"
#include "resources/Resources.h"
#include "resources/WindowIcon.h"

int main() {
    RegisterProgramResources();
    mirelo::owl::SetProgramIcon(mirelo::resources::WindowIconImages);
    mirelo::owl::QtSession session; // the toolkit outlives the application, in main's scope
    TClockApp app;
    return app.Run();
}
