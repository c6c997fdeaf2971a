// A connection for the report engine whose second connections (openAnother: a viewer's reading, a
// print's or an export's work apart) open slowly, as a log-on to a loaded server does: once the test
// holds the opening, the next openAnother waits, on the thread that opens, until the test lets it go.
// It waits where SQLite opens the database, inside the embedded database's own opening: whatever
// that opening holds meanwhile stays held (over a data folder, the one opening or last closing of its
// file at a time, which a slow opening holds for as long as it takes). So it holds only what opens
// through SQLite. Everything else is the connection it wraps. The connections it opens are counted
// as they open and as they go, so that a test sees that one nobody waited for was dropped once it
// opened. The rows read on them may be held too (holdReads), as a long command holds a step of
// reading: a row asked for waits until the test lets it go or the connection is interrupted, which
// then stops the command as usual.
//
// What is held waits for the test's own release however long the work the test holds it over takes
// (a loaded machine, a sanitizer): no clock lets it go. So that a test that fails still ends, every
// opening and read held is let go at each failure of the running test, and at its end. One asked on
// the window's thread, where the test itself runs and could never let it go, is not held: it fails
// the test and goes on at once. (A program whose window's thread waited on another thread's opening
// held would wait with it: the test would hang where it failed before.)
#pragma once

#include "platform/database.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

struct sqlite3;
struct sqlite3_api_routines;

namespace support {

// Every call goes to `inner`.
class ForwardingConnection : public platform::Connection {
public:
    explicit ForwardingConnection(std::shared_ptr<platform::Connection> inner) : m_inner(std::move(inner)) {}

    platform::Recordset query(const QString& sql, const QVariantList& params) override { return m_inner->query(sql, params); }
    platform::Recordset call(const QString& procedure, const QVariantList& params) override {
        return m_inner->call(procedure, params);
    }
    int execute(const QString& sql, const QVariantList& params) override { return m_inner->execute(sql, params); }
    std::unique_ptr<platform::Cursor> openCursor(const QString& sql, const QVariantList& params) override {
        return m_inner->openCursor(sql, params);
    }
    std::unique_ptr<platform::Cursor> openCallCursor(const QString& procedure, const QVariantList& params) override {
        return m_inner->openCallCursor(procedure, params);
    }
    std::unique_ptr<platform::Cursor> openReadOnlyCursor(const QString& sql, const QVariantList& params) override {
        return m_inner->openReadOnlyCursor(sql, params);
    }
    platform::Recordset callForReport(const QString& procedure, const QVariantList& params) override {
        return m_inner->callForReport(procedure, params);
    }
    void interrupt() override { m_inner->interrupt(); }
    void beginTrans() override { m_inner->beginTrans(); }
    void commitTrans() override { m_inner->commitTrans(); }
    void rollbackTrans() override { m_inner->rollbackTrans(); }
    bool inTransaction() const override { return m_inner->inTransaction(); }
    void beginTransRolledBackWhole() override { m_inner->beginTransRolledBackWhole(); }
    bool isOpen() const override { return m_inner->isOpen(); }
    void close() override { m_inner->close(); }
    std::unique_ptr<platform::Connection> openAnother() const override { return m_inner->openAnother(); }
    QString defaultDatabase() const override { return m_inner->defaultDatabase(); }
    void setDefaultDatabase(const QString& name) override { m_inner->setDefaultDatabase(name); }
    int commandTimeout() const override { return m_inner->commandTimeout(); }
    void setCommandTimeout(int seconds) override { m_inner->setCommandTimeout(seconds); }
    QString describe() const override { return m_inner->describe(); }

private:
    std::shared_ptr<platform::Connection> m_inner;
};

class HeldOpening : public ForwardingConnection {
public:
    struct Counts {
        std::mutex lock;
        std::condition_variable changed;
        bool holding = false;  // the next opening waits
        bool waiting = false;  // an opening waits now
        int opened = 0;        // second connections opened so far
        int dropped = 0;       // ... and gone since
        bool readsHeld = false;    // a row asked for on a connection opened waits...
        qint64 freeRows = 0;       // ... after the first ones of its command
        bool readWaiting = false;  // a row asked for waits now

        // On the thread that opens, where SQLite opens the database: waits while the test holds it.
        void waitWhileHeld() {
            std::unique_lock<std::mutex> held(lock);
            if (!holding) return;
            if (onTheTestsThread()) {
                held.unlock();
                failHeldOnTheTestsThread("an opening of a connection");
                return;
            }
            waiting = true;
            // Wakes the window's thread, which waits for an event to look again.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
            changed.wait(held, [this] { return !holding; });
            waiting = false;
        }

        // On the thread that reads row `row` (from 1) of a command on a connection opened: waits
        // while the test holds the reads, unless that connection is (or gets) interrupted.
        void waitWhileReadsHeld(const bool& interrupted, qint64 row) {
            std::unique_lock<std::mutex> held(lock);
            if (!readsHeld || row <= freeRows || interrupted) return;
            if (onTheTestsThread()) {
                held.unlock();
                failHeldOnTheTestsThread("a row's read");
                return;
            }
            readWaiting = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
            changed.wait(held, [&] { return !readsHeld || interrupted; });
            readWaiting = false;
        }

        // Lets go of the opening and the reads held.
        void releaseAll() {
            {
                const std::lock_guard<std::mutex> held(lock);
                holding = false;
                readsHeld = false;
            }
            changed.notify_all();
        }
    };

    explicit HeldOpening(std::shared_ptr<platform::Connection> inner)
        : ForwardingConnection(std::move(inner)), m_counts(std::make_shared<Counts>()) {
        holdWhereSqliteOpens();
        letGoWhenTheTestFailsOrEnds(m_counts);
    }

    // The next opening waits until release(), however long that takes (or the test fails or ends).
    void hold() {
        const std::lock_guard<std::mutex> lock(m_counts->lock);
        m_counts->holding = true;
    }
    void release() {
        {
            const std::lock_guard<std::mutex> lock(m_counts->lock);
            m_counts->holding = false;
        }
        m_counts->changed.notify_all();
    }
    // The rows read on the connections opened wait until releaseReads() (or an interrupt), but for
    // the first `freeRows` of each command.
    void holdReads(qint64 freeRows = 0) {
        const std::lock_guard<std::mutex> lock(m_counts->lock);
        m_counts->readsHeld = true;
        m_counts->freeRows = freeRows;
    }
    void releaseReads() {
        {
            const std::lock_guard<std::mutex> lock(m_counts->lock);
            m_counts->readsHeld = false;
        }
        m_counts->changed.notify_all();
    }
    // Whether an opening waits now, held.
    bool waiting() const { return read(&Counts::waiting); }
    // Whether a row read waits now, held.
    bool readWaiting() const { return read(&Counts::readWaiting); }
    int opened() const { return read(&Counts::opened); }
    int dropped() const { return read(&Counts::dropped); }

    std::unique_ptr<platform::Connection> openAnother() const override {
        std::shared_ptr<platform::Connection> inner;
        {
            const OpeningHere here(m_counts.get());
            inner = ForwardingConnection::openAnother();
        }
        auto opened = std::make_unique<Counted>(std::move(inner), m_counts);
        // Told after it has opened: the test waits for the end of the thread that opened it.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
        return opened;
    }

private:
    // Makes SQLite's opening of a database on any thread wait while the opening of that thread's
    // HeldOpening is held (registered once, for the whole test program).
    static void holdWhereSqliteOpens();
    // What `counts` holds is let go at each failure of the running test and at its end, whoever
    // still waits on it then (a thread of the program's the test never reaches again).
    static void letGoWhenTheTestFailsOrEnds(const std::shared_ptr<Counts>& counts);
    // Whether this is the window's thread, where the test itself runs: what is held is not waited
    // for there, it fails the test (`what`: "a row's read").
    static bool onTheTestsThread();
    static void failHeldOnTheTestsThread(const char* what);
    // The HeldOpening whose openAnother runs on this thread, for as long as it runs.
    struct OpeningHere {
        explicit OpeningHere(Counts* counts) : before(std::exchange(s_here, counts)) {}
        ~OpeningHere() { s_here = before; }
        OpeningHere(const OpeningHere&) = delete;
        OpeningHere& operator=(const OpeningHere&) = delete;
        Counts* before;
    };
    static thread_local Counts* s_here;
    // SQLite's call as it opens a database (an automatic extension): holds that thread's opening.
    static int atSqliteOpen(sqlite3* db, const char** error, const sqlite3_api_routines* api);

    // A cursor of a connection opened: each row waits while the reads are held.
    class HeldCursor : public platform::Cursor {
    public:
        HeldCursor(std::unique_ptr<platform::Cursor> inner, std::shared_ptr<Counts> counts,
                   std::shared_ptr<bool> interrupted)
            : Cursor(inner->fieldNames()), m_inner(std::move(inner)), m_counts(std::move(counts)),
              m_interrupted(std::move(interrupted)) {}

    protected:
        bool fetch(QVector<QVariant>& row) override {
            m_counts->waitWhileReadsHeld(*m_interrupted, rowsRead() + 1);
            if (!m_inner->next()) return false;
            row = m_inner->row();
            return true;
        }

    private:
        std::unique_ptr<platform::Cursor> m_inner;
        std::shared_ptr<Counts> m_counts;
        std::shared_ptr<bool> m_interrupted;  // under the counts' lock
    };

    class Counted : public ForwardingConnection {
    public:
        Counted(std::shared_ptr<platform::Connection> inner, std::shared_ptr<Counts> counts)
            : ForwardingConnection(std::move(inner)), m_counts(std::move(counts)) {
            const std::lock_guard<std::mutex> lock(m_counts->lock);
            ++m_counts->opened;
        }
        ~Counted() override {
            const std::lock_guard<std::mutex> lock(m_counts->lock);
            ++m_counts->dropped;
        }

        std::unique_ptr<platform::Cursor> openCursor(const QString& sql, const QVariantList& params) override {
            return held(ForwardingConnection::openCursor(sql, params));
        }
        std::unique_ptr<platform::Cursor> openCallCursor(const QString& procedure, const QVariantList& params) override {
            return held(ForwardingConnection::openCallCursor(procedure, params));
        }
        std::unique_ptr<platform::Cursor> openReadOnlyCursor(const QString& sql, const QVariantList& params) override {
            return held(ForwardingConnection::openReadOnlyCursor(sql, params));
        }
        // A row held goes on, and the command stops as the connection's own interrupt stops it.
        void interrupt() override {
            {
                const std::lock_guard<std::mutex> lock(m_counts->lock);
                *m_interrupted = true;
            }
            m_counts->changed.notify_all();
            ForwardingConnection::interrupt();
        }

    private:
        std::unique_ptr<platform::Cursor> held(std::unique_ptr<platform::Cursor> inner) {
            return std::make_unique<HeldCursor>(std::move(inner), m_counts, m_interrupted);
        }

        std::shared_ptr<Counts> m_counts;
        std::shared_ptr<bool> m_interrupted = std::make_shared<bool>(false);
    };

    template <class T>
    T read(T Counts::*field) const {
        const std::lock_guard<std::mutex> lock(m_counts->lock);
        return (*m_counts).*field;
    }

    std::shared_ptr<Counts> m_counts;
};

}  // namespace support
