// Printing through a real print queue: CI's own print server (scripts/ci-printer) has a PDF queue as
// the default and a queue that refuses every job. A report printed directly comes out of the default
// queue as a PDF holding its text; a refusing queue is said. Without that server these tests skip.
#include "report_fixture.h"

#include "backends/reporting/DefinitionReport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <chrono>
#include <utility>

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

// A job the test sent to the print server: waits until the server reports the job finished (its
// state, asked by the job's id) and gives the file the queue wrote for that job alone. The queue
// names each file after its job's title and id (scripts/ci-printer), so the print tests may run in
// parallel processes. The file is taken away when the test ends: whatever a run leaves in the
// queue's folder was printed by some other test, which CI reports.
class PrintedJob {
public:
    PrintedJob(const QString& folder, const QString& title, int job)
        : m_job(job),
          m_path(QDir(folder).filePath(QString(title).replace(QLatin1Char(' '), QLatin1Char('_')) +
                                       QStringLiteral("-job_%1.pdf").arg(job))) {}
    ~PrintedJob() { QFile::remove(m_path); }
    PrintedJob(const PrintedJob&) = delete;
    PrintedJob& operator=(const PrintedJob&) = delete;

    // Empty once the job has completed and its file is there; otherwise why not.
    QString waitUntilPrinted() const {
        if (m_job <= 0) return QStringLiteral("the print sent no job to the server");
        // A job the server never finishes would otherwise hold the test until CTest's own limit.
        QDeadlineTimer stuck(std::chrono::minutes(5));
        for (;;) {
            const auto [state, message] = jobState();
            if (state == 0) return QStringLiteral("the print server does not answer for job %1: %2").arg(m_job).arg(message);
            if (state == IPP_JSTATE_COMPLETED) break;
            if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)
                return QStringLiteral("the print server ended job %1 unprinted: %2").arg(m_job).arg(message);
            if (stuck.hasExpired())
                return QStringLiteral("job %1 is still in state %2 (%3)").arg(m_job).arg(state).arg(message);
            QThread::msleep(100);
        }
        if (!QFileInfo::exists(m_path))
            return QStringLiteral("job %1 completed but %2 is not there; the folder holds: %3")
                .arg(m_job)
                .arg(m_path, QDir(QFileInfo(m_path).path()).entryList(QDir::Files).join(QStringLiteral(", ")));
        return {};
    }
    QString path() const { return m_path; }

private:
    // The job's state as the print server reports it (0 when it cannot be asked), and its message.
    std::pair<int, QString> jobState() const {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", m_job);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        static const char* const wanted[] = {"job-state", "job-state-message"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        if (!response) return {0, QString::fromUtf8(cupsLastErrorString())};
        int state = 0;
        QString message = QString::fromUtf8(cupsLastErrorString());
        if (ipp_attribute_t* a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) state = ippGetInteger(a, 0);
        if (ipp_attribute_t* a = ippFindAttribute(response, "job-state-message", IPP_TAG_TEXT))
            message = QString::fromUtf8(ippGetString(a, 0, nullptr));
        ippDelete(response);
        return {state, message};
    }

    int m_job;
    QString m_path;
};

QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(-1)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST_F(ReportFixture, ADirectPrintComesOutOfTheDefaultQueueWithTheReportsText) {
    if (const QString why = printServerMissing(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    auto report = openLogbook(manyRows(45, 20));
    report->print();

    const PrintedJob job(qEnvironmentVariable("LAB_TEST_PRINT_FOLDER"), QStringLiteral("Laboratory Logbook"),
                         static_cast<reporting::DefinitionReport&>(*report).lastPrintJob());
    const QString why = job.waitUntilPrinted();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString text = pdfText(job.path());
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
    report->printPages(3, 4);
    EXPECT_LE(db->rowsFetched, throughPage4 + 1);

    const PrintedJob job(qEnvironmentVariable("LAB_TEST_PRINT_FOLDER"), QStringLiteral("Laboratory Logbook"),
                         static_cast<reporting::DefinitionReport&>(*report).lastPrintJob());
    const QString why = job.waitUntilPrinted();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString text = pdfText(job.path());
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2) << text.toStdString();
    for (const char* expected : {"Page 3", "Page 4"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << " not in:\n" << text.toStdString();
    for (const char* unexpected : {"Page 2", "Page 5"})
        EXPECT_FALSE(text.contains(QLatin1String(unexpected))) << unexpected << " in:\n" << text.toStdString();
}
