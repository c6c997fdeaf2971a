// The audit trail: its exact arguments, its silence on failure, and the caller's transaction.
#include "db_fixture.h"
#include "lab/shared/modGlobal.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

using namespace modGlobal;
using namespace sharedtest;

namespace {

using Audit = DbTest;


TEST_F(Audit, OneLineWithTheThreeValuesBound) {
    conn->clearCommandLog();
    LogUserAction(QStringLiteral("MT01"), QStringLiteral("CHARGED IPD C1001L"));
    ASSERT_EQ(log().size(), 1);
    EXPECT_EQ(lastCommand().kind, localdb::CommandLogEntry::Kind::Call);
    EXPECT_EQ(lastCommand().text, QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"));
    EXPECT_EQ(lastCommand().params, (QVariantList{"MT01", "LB", "CHARGED IPD C1001L"}));

    platform::Recordset rs = conn->queryNative(
        QStringLiteral("SELECT UserId, Department, Remarks, TransDate, HostName FROM Build_File.tbBuild_LogUserUpdate"));
    ASSERT_EQ(rs.recordCount(), 1);
    // The line says from which workstation, as the server stamps it from the connection.
    EXPECT_FALSE(QSysInfo::machineHostName().isEmpty());
    EXPECT_EQ(rs.text(QStringLiteral("HostName")), QSysInfo::machineHostName());
    EXPECT_EQ(rs.text(QStringLiteral("UserId")), QStringLiteral("MT01"));
    EXPECT_EQ(rs.text(QStringLiteral("Department")), QStringLiteral("LB"));
    EXPECT_EQ(rs.text(QStringLiteral("Remarks")), QStringLiteral("CHARGED IPD C1001L"));
    EXPECT_TRUE(rs.text(QStringLiteral("TransDate")).startsWith(QStringLiteral("2026-12-07 09:30")));
}

TEST_F(Audit, AnApostropheInTheRemarksIsKeptAsItIs) {
    LogUserAction(QStringLiteral("MT01"), QStringLiteral("SAVED EXAM O'BRIEN'S TEST'); DROP TABLE x;--"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Build_File.tbBuild_LogUserUpdate WHERE Remarks = ?"),
                    {QStringLiteral("SAVED EXAM O'BRIEN'S TEST'); DROP TABLE x;--")}),
              1);
}

// Text a user typed goes into many lines (a file name, a section's name, a slip number): whatever it
// holds, the stored line is one line that shows everything it says, within the column. Each writer
// (the shared function and the step of a save) stores the same.
TEST_F(Audit, TypedTextNeitherBreaksALineNorHidesTextNorOverflowsTheColumn) {
    const QString rlo = QString(QChar(0x202E)), zwsp = QString(QChar(0x200B)), tag = QString::fromUcs4(U"\U000E0041");
    const QString longName = QString(300, u'N');
    struct Case {
        QString typed;
        QString stored;
    } cases[] = {
        {"a\nEXPORTED REPORT Forged.rpt TO x\x01\x1b.pdf", "a?EXPORTED REPORT Forged.rpt TO x??.pdf"},
        {"a\r\nb\tc\x7f", "a??b?c?"},
        {"LAB" + rlo + "fdp.exe", "LAB?fdp.exe"},
        {"CB" + zwsp + "C" + tag + QString(QChar(0x2028)) + QString(QChar(0x0085)), "CB?C???"},
        {QString::fromUtf8("ÑIÑO 🧪 O'BRIEN"), QString::fromUtf8("ÑIÑO 🧪 O'BRIEN")},
        {"SAVED " + longName, "SAVED " + longName.left(255 - 6 - 3) + "..."},
        // Cut between whole characters as the eye sees them: the cut at 252 would fall inside each
        // of these (a letter and its accent, a flag's two halves, a thumb and its skin tone, a
        // syllable of three jamo), which goes whole.
        {"SAVED " + QString(245, u'N') + QString::fromUtf8("e\u0301\u0323") + longName,
         "SAVED " + QString(245, u'N') + "..."},
        {"SAVED " + QString(244, u'N') + QString::fromUtf8("🇵🇭") + longName, "SAVED " + QString(244, u'N') + "..."},
        {"SAVED " + QString(244, u'N') + QString::fromUtf8("👍🏽") + longName, "SAVED " + QString(244, u'N') + "..."},
        {"SAVED " + QString(245, u'N') + QString::fromUtf8("\u1112\u1161\u11ab") + longName,
         "SAVED " + QString(245, u'N') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        for (bool inSave : {false, true}) {
            conn->execNative(QStringLiteral("DELETE FROM Build_File.tbBuild_LogUserUpdate"));
            if (inSave) {
                platform::Transaction t(*conn);
                WriteAuditLine(*conn, QStringLiteral("MT01"), c.typed);
                t.commit();
            } else {
                LogUserAction(QStringLiteral("MT01"), c.typed);
            }
            platform::Recordset rs = conn->queryNative(QStringLiteral("SELECT Remarks FROM Build_File.tbBuild_LogUserUpdate"));
            ASSERT_EQ(rs.recordCount(), 1);
            EXPECT_EQ(rs.text(0), c.stored);
            EXPECT_LE(rs.text(0).size(), kAuditRemarkLength);
        }
    }
}

// A list too long for the column keeps its head, its first items whole and says how many more.
TEST_F(Audit, ALongListSaysHowManyItDoesNotName) {
    QStringList keys;
    for (int i = 0; i < 80; ++i) keys << QString::number(100000 + i);
    const QString remark = AuditRemarkListing(QStringLiteral("CANCEL REQUESTS C5905L-"), keys);
    EXPECT_LE(remark.size(), kAuditRemarkLength);
    const QRegularExpression form(QStringLiteral("^CANCEL REQUESTS C5905L-((?:\\d+,)*\\d+) AND (\\d+) MORE \\(80 IN ALL\\)$"));
    const QRegularExpressionMatch m = form.match(remark);
    ASSERT_TRUE(m.hasMatch()) << remark.toStdString();
    const QStringList named = m.captured(1).split(u',');
    EXPECT_EQ(named, keys.mid(0, named.size()));
    EXPECT_EQ(named.size() + m.captured(2).toInt(), 80);
    EXPECT_GT(named.size(), 25);  // the room is used, not given away
    // A list that fits is kept as it is.
    EXPECT_EQ(AuditRemarkListing(QStringLiteral("CANCEL REQUESTS C5905L-"), keys.mid(0, 3)),
              QStringLiteral("CANCEL REQUESTS C5905L-100000,100001,100002"));
    // A folder path too long keeps the head and the file name at its end.
    const QString path = QStringLiteral("C:\\") + QString(300, u'd') + QStringLiteral("\\Daily.pdf");
    const QString exported = AuditRemarkKeepingEnd(QStringLiteral("EXPORTED REPORT Daily.RPT TO "), path);
    EXPECT_EQ(exported.size(), kAuditRemarkLength);
    EXPECT_TRUE(exported.startsWith(QStringLiteral("EXPORTED REPORT Daily.RPT TO ...")));
    EXPECT_TRUE(exported.endsWith(QStringLiteral("\\Daily.pdf")));
}

// The user ID of a line is typed too (at the log-in, the rights prompt): it is one line with
// nothing hidden, within its column of 20, whichever writer stores it.
TEST_F(Audit, TheUserColumnIsOneLineWithNothingHidden) {
    const QString rlo = QString(QChar(0x202E)), zwsp = QString(QChar(0x200B));
    const struct {
        QString typed, stored;
    } cases[] = {
        {"RC01\nLOGGED ON", "RC01?LOGGED ON"},
        {"RC01" + rlo + "NIMDA", "RC01?NIMDA"},
        {"RC01" + zwsp, "RC01?"},
        {QString(19, u'R') + QString::fromUtf8("e\u0301"), QString(19, u'R')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        for (bool inSave : {false, true}) {
            conn->execNative(QStringLiteral("DELETE FROM Build_File.tbBuild_LogUserUpdate"));
            if (inSave) {
                platform::Transaction t(*conn);
                WriteAuditLine(*conn, c.typed, QStringLiteral("FAILED LOG-ON"));
                t.commit();
            } else {
                LogUserAction(c.typed, QStringLiteral("FAILED LOG-ON"));
            }
            platform::Recordset rs = conn->queryNative(QStringLiteral("SELECT UserId FROM Build_File.tbBuild_LogUserUpdate"));
            ASSERT_EQ(rs.recordCount(), 1);
            EXPECT_EQ(rs.text(0), c.stored);
        }
    }
}

// Whatever the length of the head (a slip number, a folder path, a reason typed), the listing keeps
// its count: the head gives way, never " AND n MORE (N IN ALL)".
TEST_F(Audit, AListingKeepsItsCountWhateverTheLengthOfItsHead) {
    const QStringList items = {QString(60, u'A'), QString(60, u'B'), QString(60, u'C'), QString(60, u'D'), QString(60, u'E')};
    for (const int length : {100, 220, 231, 240, 255, 300}) {
        SCOPED_TRACE(length);
        const QString head = QStringLiteral("CREDIT MEMO ") + QString(length - 12, u'H');
        const QString remark = AuditRemarkListing(head, items);
        EXPECT_LE(remark.size(), kAuditRemarkLength);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^(CREDIT MEMO H*)(\\.\\.\\.)?((?:[A-E]+,)*[A-E]*) AND (\\d) MORE \\(5 IN ALL\\)$"))
                .match(remark);
        ASSERT_TRUE(m.hasMatch()) << remark.toStdString();
        const QStringList named = m.captured(3).isEmpty() ? QStringList() : m.captured(3).split(u',');
        EXPECT_EQ(named, items.mid(0, named.size()));
        EXPECT_EQ(named.size() + m.captured(4).toInt(), 5);
        // The head is cut only where it leaves no room for the count.
        const bool cut = !m.captured(2).isEmpty();
        EXPECT_EQ(cut, head.size() + QStringLiteral(" AND 5 MORE (5 IN ALL)").size() > kAuditRemarkLength);
        EXPECT_EQ(m.captured(1), cut ? head.left(m.captured(1).size()) : head);
    }
}

// A path kept by its end starts between whole characters: no accent is left over the "...".
TEST_F(Audit, APathKeptByItsEndStartsWithAWholeCharacter) {
    const QString head = QStringLiteral("EXPORTED REPORT Daily.RPT TO ");
    const QString kept = QString(212, u'f') + QStringLiteral("\\Daily.pdf");
    const QString path = QStringLiteral("C:\\") + QString(40, u'd') + QString::fromUtf8("e\u0301") + kept;
    EXPECT_EQ(AuditRemarkKeepingEnd(head, path), head + QStringLiteral("...") + kept);
}

TEST_F(Audit, AFailureIsSwallowedWithoutAMessage) {
    conn->failCommand(1);
    EXPECT_NO_THROW(LogUserAction(QStringLiteral("MT01"), QStringLiteral("LOCKED LAB MODULE")));
    lab::G().gcnnMain.reset();
    EXPECT_NO_THROW(LogUserAction(QStringLiteral("MT01"), QStringLiteral("EXITED LAB MODULE")));
    EXPECT_TRUE(platform.dialogs().messages().empty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Build_File.tbBuild_LogUserUpdate")), 0);
}

TEST_F(Audit, AFailedLineInsideATransactionLeavesTheCallersCommitTrue) {
    conn->beginTrans();
    conn->execute(QStringLiteral("INSERT INTO Laboratory..tbChargeslip (EmployeeID, ChargeSlip) VALUES (?, ?)"),
                  {QStringLiteral("NEW1"), 10});
    conn->failCommand(1);
    LogUserAction(QStringLiteral("MT01"), QStringLiteral("CHARGED IPD C11L"));
    EXPECT_TRUE(conn->inTransaction());
    EXPECT_NO_THROW(conn->commitTrans());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Laboratory.tbChargeslip WHERE EmployeeID = 'NEW1'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Build_File.tbBuild_LogUserUpdate")), 0);
}

TEST_F(Audit, ALineThatTheServerRejectsInsideATransactionLeavesTheCallersRowsToCommit) {
    // The log table refuses the line itself (not the fault hook before it): the statement is undone
    // and the transaction goes on.
    conn->execNative(QStringLiteral("CREATE TRIGGER Build_File.trgLogFull BEFORE INSERT ON tbBuild_LogUserUpdate "
                                    "BEGIN SELECT RAISE(ABORT, 'The log is full.'); END"));
    conn->beginTrans();
    conn->execute(QStringLiteral("INSERT INTO Laboratory..tbChargeslip (EmployeeID, ChargeSlip) VALUES (?, ?)"),
                  {QStringLiteral("NEW2"), 20});
    EXPECT_NO_THROW(LogUserAction(QStringLiteral("MT01"), QStringLiteral("CHARGED IPD C20L")));
    ASSERT_TRUE(conn->inTransaction());
    conn->execute(QStringLiteral("INSERT INTO Laboratory..tbChargeslip (EmployeeID, ChargeSlip) VALUES (?, ?)"),
                  {QStringLiteral("NEW3"), 30});
    EXPECT_NO_THROW(conn->commitTrans());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Laboratory.tbChargeslip WHERE EmployeeID IN ('NEW2','NEW3')")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Build_File.tbBuild_LogUserUpdate")), 0);
    EXPECT_TRUE(platform.dialogs().messages().empty());
}

TEST_F(Audit, ALineWhoseFailureEndsTheTransactionOnTheStandInIsReportedAndNothingIsSaved) {
    // A failure that takes the whole transaction with it: the caller must not believe it committed.
    conn->execNative(QStringLiteral("CREATE TRIGGER Build_File.trgLogLost BEFORE INSERT ON tbBuild_LogUserUpdate "
                                    "BEGIN SELECT RAISE(ROLLBACK, 'The transaction was lost.'); END"));
    conn->beginTrans();
    conn->execute(QStringLiteral("INSERT INTO Laboratory..tbChargeslip (EmployeeID, ChargeSlip) VALUES (?, ?)"),
                  {QStringLiteral("NEW4"), 40});
    EXPECT_THROW(LogUserAction(QStringLiteral("MT01"), QStringLiteral("CHARGED IPD C40L")), platform::DatabaseError);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_THROW(conn->commitTrans(), platform::DatabaseError);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Laboratory.tbChargeslip WHERE EmployeeID = 'NEW4'")), 0);
    // Outside a transaction the same failure stays silent.
    EXPECT_NO_THROW(LogUserAction(QStringLiteral("MT01"), QStringLiteral("LOCKED LAB MODULE")));
    EXPECT_TRUE(platform.dialogs().messages().empty());
}

TEST_F(Audit, ALineBelongsToTheCallersTransaction) {
    conn->beginTrans();
    LogUserAction(QStringLiteral("MT01"), QStringLiteral("CHARGED OPD C12L"));
    conn->rollbackTrans();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Build_File.tbBuild_LogUserUpdate")), 0);

    conn->beginTrans();
    LogUserAction(QStringLiteral("MT01"), QStringLiteral("CHARGED OPD C13L"));
    conn->commitTrans();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Build_File.tbBuild_LogUserUpdate")), 1);
}

// A line written on its own commits at once; when that fails (another connection is saving and holds
// the data folder's write lock), the line is lost without a word, and the connection is left outside
// a transaction: the next save commits and stays.
TEST_F(Audit, ALineWhoseCommitFailsLeavesTheNextSaveIntact) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto files = localdb::LocalConnection::open({dir.path()});
    files->setCommandTimeout(0);
    lab::G().gcnnMain = files;
    {
        auto reader = localdb::LocalConnection::open({dir.path()});
        reader->execNative(QStringLiteral("BEGIN IMMEDIATE"));
        reader->queryNative(QStringLiteral("SELECT count(*) FROM Build_File.tbBuild_LogUserUpdate"));
        EXPECT_NO_THROW(LogUserAction(QStringLiteral("MT01"), QStringLiteral("LOCKED LAB MODULE")));
        EXPECT_FALSE(files->inTransaction());
    }
    {
        platform::Transaction save(*files);
        files->execute(QStringLiteral("INSERT INTO Laboratory..tbChargeslip (EmployeeID, ChargeSlip) VALUES (?, ?)"),
                       {QStringLiteral("NEW5"), 50});
        LogUserAction(QStringLiteral("MT01"), QStringLiteral("CHARGED OPD C50L"));
        save.commit();
    }
    lab::G().gcnnMain.reset();
    files.reset();
    auto reopened = localdb::LocalConnection::open({dir.path()});
    EXPECT_EQ(reopened->queryNative(QStringLiteral("SELECT count(*) FROM Laboratory.tbChargeslip")).value(0).toInt(), 1);
    EXPECT_EQ(reopened->queryNative(QStringLiteral("SELECT group_concat(Remarks) FROM Build_File.tbBuild_LogUserUpdate")).text(0),
              QStringLiteral("CHARGED OPD C50L"));
    EXPECT_TRUE(platform.dialogs().messages().empty());
}

// A connection whose server ends the open transaction when the audit line fails, as a server does
// on some errors: the rows of the transaction are gone.
class DoomingConnection : public platform::Connection {
public:
    bool open = true;
    bool inTrans = false;
    platform::Recordset query(const QString&, const QVariantList&) override { return {}; }
    platform::Recordset call(const QString& p, const QVariantList&) override {
        inTrans = false;
        throw platform::DatabaseError(QStringLiteral("Transaction was deadlocked and has been chosen as the victim."), p);
    }
    int execute(const QString&, const QVariantList&) override { return 0; }
    void beginTrans() override { inTrans = true; }
    void commitTrans() override { inTrans = false; }
    void rollbackTrans() override { inTrans = false; }
    bool inTransaction() const override { return inTrans; }
    bool isOpen() const override { return open; }
    void close() override { open = false; }
    std::unique_ptr<platform::Connection> openAnother() const override { return nullptr; }
    QString defaultDatabase() const override { return QStringLiteral("LABORATORY"); }
    int commandTimeout() const override { return 120; }
    void setCommandTimeout(int) override {}
    QString describe() const override { return QStringLiteral("test"); }
};

TEST_F(Audit, ALineWhoseFailureEndedTheTransactionIsNotHiddenFromTheCaller) {
    auto dooming = std::make_shared<DoomingConnection>();
    lab::G().gcnnMain = dooming;
    // Outside a transaction the failure stays silent.
    EXPECT_NO_THROW(LogUserAction(QStringLiteral("MT01"), QStringLiteral("VIEWED USER LOGS")));
    // Inside one it surfaces, so the save reports its loss instead of committing nothing.
    dooming->beginTrans();
    EXPECT_THROW(LogUserAction(QStringLiteral("MT01"), QStringLiteral("CHARGED IPD C14L")), platform::DatabaseError);
    EXPECT_TRUE(platform.dialogs().messages().empty());
}

}  // namespace
