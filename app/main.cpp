#include "ClockApp.h"
#include "CommandLine.h"
#include "platform/audio/SndPlaySound.h"
#include "platform/kernel/Restart.h"
#include "platform/owl/Platform.h"
#include "platform/owl/qt/QtSession.h"
#include "resources/Resources.h"
#include "resources/WindowIcon.h"

#include <cstdio>

int main(int argc, char** argv) {
    // Before the toolkit and the sound device change it: a restart hands it on as it was.
    const mirelo::kernel::StartState start;
    const mirelo::CommandLine line = mirelo::ParseCommandLine(argc, argv);
    if (line.action != mirelo::CommandLine::Action::Run)
        return mirelo::AnswerCommandLine(line, stdout, stderr);
    // Said in one line here, rather than by the toolkit's abort.
    const std::string noDisplay = mirelo::owl::QtSession::DisplayProblem(line.toolkitArguments);
    if (!noDisplay.empty()) {
        std::fprintf(stderr, "mirelo: %s\n", noDisplay.c_str());
        return 1;
    }
    RegisterProgramResources();
    mirelo::owl::SetProgramIcon(mirelo::resources::WindowIconImages);
    int result = 0;
    {
        // The toolkit outlives the application, in main's scope.
        mirelo::owl::QtSession session(line.toolkitArguments);
        TClockApp app;
        result = app.Run();
    }
    // The frame switch starts the program again, now that the window and the toolkit are gone.
    if (mirelo::kernel::RestartAsked()) {
        // A sound device that hangs is left behind rather than the restart.
        mirelo::audio::CloseSoundDevice(std::chrono::seconds(2));
        mirelo::kernel::RestartInPlace(argv, start);
    }
    return result;
}
