// The executable: takes the passwords out of the environment, creates the application object and
// runs the program (app/program.h).
#include "app/last_resort.h"
#include "app/program.h"
#include "backends/qtui/process_environment.h"

int main(int argc, char** argv) {
    // The passwords the environment may hold leave it before anything else runs: neither another
    // process of the user's (reading /proc/<pid>/environ) nor a program started from this one sees them.
    qtui::ProcessEnvironment::withdrawSecrets();
    // Every event goes through the last-resort handler: an error that escapes its action is shown,
    // and the program goes on.
    app::LaboratoryApplication app(argc, argv);
    return app::runProgram();
}
