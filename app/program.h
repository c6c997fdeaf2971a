// The program's run, from the database to the end: opens the database, installs the Qt dialogs,
// registry and environment and the component stand-ins, starts the shell (the log-in, then the main
// window) and runs the event loop. However the run ends (the exit, a log-on that was cancelled or
// failed, a start that stopped), it lets go of every window and connection before it returns, so
// that the embedded database is closed as SQLite expects: its write-ahead log folded back into the
// file and the `-wal` and `-shm` files gone. The end waits for nothing that may never end: see
// releaseProgram.
#pragma once

#include <memory>

namespace platform {
class Connection;
}
namespace components {
class StandInComponents;
}

namespace app {

// Runs the program in the application object that exists; returns the exit status.
int runProgram();

// Gives the stand-in components (the log-in, the rights prompt) the program's writer of audit lines,
// for their failed log-ons and lock-outs.
void wireAuditTrail(components::StandInComponents& components);

// The end of a run: hides and deletes every window of the program, releases the shared state (the
// signed-in user, the components, the report engine) and closes `connection`. Nothing of the
// program runs after it. A report's connection that its user left while it opened (or closed) is
// given a moment; when one still waits after it (a data folder on a share that hangs), the program
// does not wait for it: `connection` is given a short while to close, then the process ends with
// `status`, the instance lock released, and this does not return.
void releaseProgram(const std::shared_ptr<platform::Connection>& connection, int status);

}  // namespace app
