// Threads that nobody waits for: a report's reading or work apart that its user left (a viewer
// closed, a Cancel) while its thread was still opening its connection, which a log-on does not let
// anyone interrupt, or that closes its connection once its reading or work has ended (a closing
// waits for any other opening of the same database). The user goes on at once; the thread, once its
// connection has opened (or closed), drops it and does nothing more, and ends. What it touches after
// it was let go is its own (shared with nobody who may go before it), never its owner's.
#pragma once

#include <QDeadlineTimer>

#include <functional>

class QThread;

namespace reporting {

// Takes over `thread`, which its owner no longer waits for: `dispose` (which deletes the thread and
// whatever of its owner lives on it) runs on the window's thread once the thread has ended, or at
// once when it has ended already. Called on the window's thread.
void letGo(QThread* thread, std::function<void()> dispose);

// Waits until every thread let go has ended, and disposes of them, so that no thread let go outlives
// what it uses. Run when the application object goes.
void waitForThreadsLetGo();

// The same, until `deadline` at most: true when every thread let go has ended and was disposed of;
// false when some still runs then (an opening that never ends, on a share that hangs), which is left
// as it is. The program's end gives them that long before it closes its connection.
bool waitForThreadsLetGo(QDeadlineTimer deadline);

// How many threads let go have not ended yet.
int threadsLetGo();

}  // namespace reporting
