#include "backends/reporting/ThreadsLetGo.h"

#include <QCoreApplication>
#include <QThread>

#include <map>
#include <utility>

namespace reporting {

namespace {

struct LetGo {
    QThread* thread = nullptr;
    std::function<void()> dispose;
};

// On the window's thread only: letGo, the end of each thread and the wait all run there.
std::map<quint64, LetGo>& letGoThreads() {
    static std::map<quint64, LetGo> threads;
    return threads;
}

void disposeOf(quint64 id) {
    auto& threads = letGoThreads();
    const auto it = threads.find(id);
    if (it == threads.end()) return;
    LetGo gone = std::move(it->second);
    threads.erase(it);
    gone.thread->wait();
    if (gone.dispose) gone.dispose();
}

void waitAtTheEnd() { waitForThreadsLetGo(); }

}  // namespace

void letGo(QThread* thread, std::function<void()> dispose) {
    static quint64 next = 0;
    static bool atTheEnd = false;
    if (!std::exchange(atTheEnd, true)) qAddPostRoutine(waitAtTheEnd);
    const quint64 id = ++next;
    letGoThreads().emplace(id, LetGo{thread, std::move(dispose)});
    // Told on the window's thread, after the thread's last step.
    QObject::connect(thread, &QThread::finished, QCoreApplication::instance(), [id] { disposeOf(id); },
                     Qt::QueuedConnection);
    // Ended before it was let go (or as it was): nothing will tell it.
    if (thread->isFinished() || !thread->isRunning()) disposeOf(id);
}

void waitForThreadsLetGo() { waitForThreadsLetGo(QDeadlineTimer(QDeadlineTimer::Forever)); }

bool waitForThreadsLetGo(QDeadlineTimer deadline) {
    while (!letGoThreads().empty()) {
        const auto first = letGoThreads().begin();
        if (!first->second.thread->wait(deadline)) return false;
        disposeOf(first->first);
    }
    return true;
}

int threadsLetGo() { return int(letGoThreads().size()); }

}  // namespace reporting
