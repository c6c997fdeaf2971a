// Printing through a real print queue: CI's own print server (scripts/ci-printer) has a PDF queue as
// the default and a queue that refuses every job. A report printed directly comes out of the default
// queue as a PDF holding its text; a refusing queue is said. Without that server these tests skip.
#include "report_fixture.h"

#include "backends/reporting/DefinitionReport.h"

#include <QDateTime>
#include <QDir>
#include <QLockFile>
#include <QMap>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

using namespace reporting_test;

namespace {

// Why the print server of the tests is not there, or empty text when it is.
QString printServerMissing() {
    if (qEnvironmentVariable("LAB_TEST_PRINT_FOLDER").isEmpty())
        return QStringLiteral("no print server of the tests (CI starts one with scripts/ci-printer and sets "
                              "LAB_TEST_PRINT_FOLDER)");
    if (QPrinterInfo::defaultPrinter().isNull()) return QStringLiteral("the print server has no default queue");
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return QStringLiteral("pdftotext (poppler-utils) is not installed");
    return {};
}

QStringList pdfFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// The print tests run in parallel processes and share the queue's folder. Each takes its turn
// (a lock in that folder) from before it prints until its file is whole, and knows its file as the
// one that was not there, or has changed, since its turn began (a new print server numbers its
// jobs from 1 again, so a name alone does not tell). The queue names a file after its job's title:
// only a file of the report's own title is taken, so a job that some other program sends to the
// same queue meanwhile is never read as this one's.
class QueueTurn {
public:
    explicit QueueTurn(const QString& folder) : m_folder(folder), m_lock(QDir(folder).filePath(QStringLiteral(".print-tests.lock"))) {
        m_lock.setStaleLockTime(0);
        m_lock.lock();
        for (const QString& f : pdfFiles(folder)) m_before.insert(f, QFileInfo(QDir(folder).filePath(f)).lastModified());
    }

    // The PDF of a job titled `title` that the queue wrote in this turn, once it is there and no
    // longer grows (empty after 90 s without one).
    QString printed(const QString& title) const {
        const QString prefix = QString(title).replace(QLatin1Char(' '), QLatin1Char('_')) + QLatin1Char('-');
        QString printed;
        qint64 lastSize = -1;
        const QDateTime giveUp = QDateTime::currentDateTime().addSecs(90);
        while (QDateTime::currentDateTime() < giveUp) {
            for (const QString& f : pdfFiles(m_folder)) {
                const QDateTime written = QFileInfo(QDir(m_folder).filePath(f)).lastModified();
                if (!f.startsWith(prefix)) continue;
                if (!m_before.contains(f) || m_before.value(f) != written) printed = QDir(m_folder).filePath(f);
            }
            if (!printed.isEmpty()) {
                const qint64 size = QFileInfo(printed).size();
                if (size > 0 && size == lastSize) break;
                lastSize = size;
            }
            QThread::msleep(500);
        }
        return printed;
    }

private:
    QString m_folder;
    QLockFile m_lock;
    QMap<QString, QDateTime> m_before;
};

QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST_F(ReportFixture, ADirectPrintComesOutOfTheDefaultQueueWithTheReportsText) {
    if (const QString why = printServerMissing(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString folder = qEnvironmentVariable("LAB_TEST_PRINT_FOLDER");
    const QueueTurn turn(folder);
    auto report = openLogbook(manyRows(45, 20));
    report->print();

    const QString printed = turn.printed(QStringLiteral("Laboratory Logbook"));
    ASSERT_FALSE(printed.isEmpty()) << "the queue wrote no PDF into " << folder.toStdString();
    const QString text = pdfText(printed);
    for (const char* expected : {"Laboratory Logbook", "St. Example General Hospital", "Section: S002", "GRAND"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << " not in:\n" << text.toStdString();
}

TEST_F(ReportFixture, AQueueThatRefusesTheJobIsSaidWithTheServersReason) {
    if (const QString why = printServerMissing(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    if (QPrinterInfo::printerInfo(QStringLiteral("LabRefusing")).isNull())
        GTEST_SKIP() << "the print server has no refusing queue";
    auto report = openLogbook(manyRows(5, 5));
    try {
        static_cast<reporting::DefinitionReport&>(*report).printTo(QStringLiteral("LabRefusing"));
        FAIL() << "a refused job was taken for a print";
    } catch (const platform::ReportError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("LabRefusing"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("not accepting"), Qt::CaseInsensitive))
            << e.description().toStdString();
    }
}

// Pages 3 to 4 of a long report go to the default queue as a two-page document with those pages'
// text, and no row after page 4 is read.
TEST_F(ReportFixture, PrintingPagesThreeToFourSendsThoseTwoPagesOnly) {
    if (const QString why = printServerMissing(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString folder = qEnvironmentVariable("LAB_TEST_PRINT_FOLDER");
    db->streams = true;
    const auto rows = manyRows(5000, 700);
    int throughPage4 = 0;
    {
        auto counted = openLogbook(rows);
        for (int p = 1; p <= 4; ++p)
            for (const auto& row : counted->renderedPage(p).rows) throughPage4 += row.kind == Kind::Detail ? 1 : 0;
    }
    auto report = openLogbook(rows);
    db->rowsFetched = 0;
    const QueueTurn turn(folder);
    report->printPages(3, 4);
    EXPECT_LE(db->rowsFetched, throughPage4 + 1);

    const QString printed = turn.printed(QStringLiteral("Laboratory Logbook"));
    ASSERT_FALSE(printed.isEmpty()) << "the queue wrote no PDF into " << folder.toStdString();
    const QString text = pdfText(printed);
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2) << text.toStdString();
    for (const char* expected : {"Page 3", "Page 4"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << " not in:\n" << text.toStdString();
    for (const char* unexpected : {"Page 2", "Page 5"})
        EXPECT_FALSE(text.contains(QLatin1String(unexpected))) << unexpected << " in:\n" << text.toStdString();
}
