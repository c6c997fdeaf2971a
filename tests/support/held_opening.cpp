#include "tests/support/held_opening.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QThread>

#include <vector>

namespace support {

thread_local HeldOpening::Counts* HeldOpening::s_here = nullptr;

int HeldOpening::atSqliteOpen(sqlite3*, const char**, const sqlite3_api_routines*) {
    if (Counts* counts = s_here) counts->waitWhileHeld();
    return SQLITE_OK;
}

void HeldOpening::holdWhereSqliteOpens() {
    static const int registered = sqlite3_auto_extension(reinterpret_cast<void (*)()>(&atSqliteOpen));
    (void)registered;
}

namespace {

// Every HeldOpening's counts still alive, and the test listener that lets them go: a failure of the
// running test (an assertion on any thread, an exception) lets every hold go at once, so that the
// work it held goes on and the test, failed, ends, instead of waiting for a release it will never
// reach; the end of the test lets go of what is left.
class LetGoAtFailureOrEnd : public ::testing::EmptyTestEventListener {
public:
    static LetGoAtFailureOrEnd& instance() {
        // Owned by GoogleTest's listeners once appended, for the rest of the program.
        static LetGoAtFailureOrEnd* const listener = [] {
            auto* made = new LetGoAtFailureOrEnd;
            ::testing::UnitTest::GetInstance()->listeners().Append(made);
            return made;
        }();
        return *listener;
    }

    void add(const std::shared_ptr<HeldOpening::Counts>& counts) {
        const std::lock_guard<std::mutex> lock(m_lock);
        std::erase_if(m_alive, [](const std::weak_ptr<HeldOpening::Counts>& c) { return c.expired(); });
        m_alive.push_back(counts);
    }

    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.failed()) letGoOfAll();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { letGoOfAll(); }

private:
    void letGoOfAll() {
        std::vector<std::shared_ptr<HeldOpening::Counts>> alive;
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            for (const auto& c : m_alive)
                if (auto counts = c.lock()) alive.push_back(std::move(counts));
        }
        for (const auto& counts : alive) counts->releaseAll();
    }

    std::mutex m_lock;
    std::vector<std::weak_ptr<HeldOpening::Counts>> m_alive;
};

}  // namespace

bool HeldOpening::onTheTestsThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void HeldOpening::failHeldOnTheTestsThread(const char* what) {
    ADD_FAILURE() << what << " held was asked on the window's thread, where the test could never let it go: the "
                  << "program waits there for what it should do apart";
}

void HeldOpening::letGoWhenTheTestFailsOrEnds(const std::shared_ptr<Counts>& counts) {
    LetGoAtFailureOrEnd::instance().add(counts);
}

}  // namespace support
