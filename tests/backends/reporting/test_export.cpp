// Exports write a file of the kind asked for, with the report's content.
#include "backends/reporting/ExportFile.h"
#include "report_fixture.h"

#include <QProcess>

#include <cerrno>

#include <sys/stat.h>

using namespace reporting_test;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST_F(ReportFixture, ExportsWriteTheirOwnKindOfFile) {
    struct Case {
        platform::ExportFormat format;
        const char* file;
        QByteArray magic;
    };
    const Case cases[] = {
        {platform::ExportFormat::Pdf, "out.pdf", "%PDF-"},
        {platform::ExportFormat::Xlsx, "out.xlsx", QByteArray("PK\x03\x04", 4)},
        {platform::ExportFormat::Rtf, "out.rtf", "{\\rtf1"},
    };
    auto report = openLogbook(manyRows(300, 100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = folder.filePath(c.file);
        report->exportTo(path, c.format);
        const QByteArray bytes = readAll(path);
        ASSERT_GT(bytes.size(), 100);
        EXPECT_TRUE(bytes.startsWith(c.magic));
    }
}

TEST_F(ReportFixture, PdfHasOnePagePerReportPage) {
    auto report = openLogbook(manyRows(300, 100));
    const int pages = report->pageCount();
    ASSERT_GT(pages, 1);
    const QString path = folder.filePath("pages.pdf");
    report->exportTo(path, platform::ExportFormat::Pdf);
    const QByteArray bytes = readAll(path);
    const int pageObjects = int(bytes.count("/Type /Page\n")) + int(bytes.count("/Type /Page ")) + int(bytes.count("/Type /Page/")) +
                            int(bytes.count("/Type /Page>"));
    EXPECT_EQ(pageObjects, pages);
}

TEST_F(ReportFixture, RtfHoldsTheRowsAndTotalsOnce) {
    auto report = openLogbook({{"CHE", "C1", "FBS", 1200.25}, {"CHE", "C2", "BUN {x}", 99.75}});
    const QString path = folder.filePath("out.rtf");
    report->exportTo(path, platform::ExportFormat::Rtf);
    const QByteArray rtf = readAll(path);
    EXPECT_EQ(rtf.count("St. Example General Hospital"), 1);
    EXPECT_TRUE(rtf.contains("Section: CHE"));
    EXPECT_TRUE(rtf.contains("1,200.25"));
    EXPECT_TRUE(rtf.contains("BUN \\{x\\}"));  // braces escaped
    EXPECT_TRUE(rtf.contains("Subtotal CHE"));
    EXPECT_TRUE(rtf.contains("1,300.00"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    EXPECT_EQ(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
}

// The workbook holds numbers as numbers; unzip reads it back when it is installed.
TEST_F(ReportFixture, SpreadsheetHoldsTheRows) {
    auto report = openLogbook({{"CHE", "C1", "FBS", 1200.25}, {"HEM", "C2", "CBC", 99.75}});
    const QString path = folder.filePath("out.xlsx");
    report->exportTo(path, platform::ExportFormat::Xlsx);
    QProcess unzip;
    unzip.start("unzip", {"-p", path, "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"});
    if (!unzip.waitForStarted(-1)) GTEST_SKIP() << "unzip is not installed";
    ASSERT_TRUE(unzip.waitForFinished(-1));
    const QByteArray xml = unzip.readAllStandardOutput();
    EXPECT_TRUE(xml.contains("Section: HEM"));
    EXPECT_TRUE(xml.contains("GRAND TOTAL"));
    EXPECT_TRUE(xml.contains("<v>1200.25</v>"));
    EXPECT_TRUE(xml.contains("<v>1300</v>"));
}

TEST_F(ReportFixture, ExportToAFolderThatDoesNotExistIsAnError) {
    auto report = openLogbook({{"CHE", "C1", "FBS", 1}});
    for (auto format : {platform::ExportFormat::Pdf, platform::ExportFormat::Xlsx, platform::ExportFormat::Rtf})
        EXPECT_THROW(report->exportTo(folder.filePath("missing/out.file"), format), platform::ReportError) << int(format);
}

// An exported report holds patients' data: whatever the user's umask, a new export is his alone
// (0600), and writing over an earlier export that others could read makes it his alone too.
TEST_F(ReportFixture, AnExportIsPrivateToTheUser) {
    auto report = openLogbook({{"CHE", "C1", "FBS", 1}});
    const mode_t before = ::umask(022);
    const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto kinds = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                       QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
                       QFileDevice::ExeOther;
    for (auto [format, name] : {std::pair{platform::ExportFormat::Pdf, "r.pdf"}, std::pair{platform::ExportFormat::Xlsx, "r.xlsx"},
                                std::pair{platform::ExportFormat::Rtf, "r.rtf"}}) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(name);
        report->exportTo(path, format);
        EXPECT_EQ(QFile::permissions(path) & kinds, own);
        ASSERT_TRUE(QFile::setPermissions(path, shared));
        report->exportTo(path, format);
        EXPECT_EQ(QFile::permissions(path) & kinds, own);
        EXPECT_GT(QFileInfo(path).size(), 100);
    }
    ::umask(before);
}

namespace {

// Every file of the folder, hidden ones too.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Stands for a disk that fills up after `room` bytes of the export's file, and goes with the test.
class FullDiskAfter {
public:
    explicit FullDiskAfter(qint64 room) {
        reporting::ExportFile::setFault([room](qint64 bytes) { return bytes > room ? ENOSPC : 0; });
    }
    ~FullDiskAfter() { reporting::ExportFile::setFault({}); }
};

}  // namespace

// A full disk stops an export at the first write it refuses, not after the rest of the report has
// been read and drawn into nothing: the call says that the disk is full, and no half a report is
// left under the name.
TEST_F(ReportFixture, AFullDiskStopsAnExportAtItsFirstRefusedWrite) {
    QTemporaryDir out;
    for (const auto format : {platform::ExportFormat::Pdf, platform::ExportFormat::Rtf}) {
        SCOPED_TRACE(int(format));
        auto report = openLogbook(manyRows(6000, 700));
        int told = 0;
        report->setProgressHandler([&](int done, int) {
            if (done > 0) ++told;
            return true;
        });
        const QString path = out.filePath(QStringLiteral("full") + platform::exportExtension(format));
        // The whole report tells its progress many times over.
        report->exportTo(path, format);
        const int whole = told;
        ASSERT_GT(whole, 10);
        ASSERT_TRUE(QFile::remove(path));

        told = 0;
        FullDiskAfter full(1000);
        try {
            report->exportTo(path, format);
            ADD_FAILURE() << "the export said nothing of the full disk";
        } catch (const platform::ReportError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("The file %1 cannot be written: the disk is full. Free some space on it "
                                                      "(or ask the system administrator to), then export the report again.")
                                           .arg(path));
        }
        EXPECT_LE(told, 2) << "of " << whole;
        EXPECT_TRUE(filesIn(out.path()).isEmpty()) << filesIn(out.path()).join(' ').toStdString();
    }
}

// An export writes into the file it is given and makes no other beside it (a program stopped
// part-way would leave it behind): whoever replaces a user's file places it.
TEST_F(ReportFixture, AnExportMakesNoFileBesideTheOneItIsGiven) {
    QTemporaryDir out;
    for (const auto format : {platform::ExportFormat::Pdf, platform::ExportFormat::Xlsx, platform::ExportFormat::Rtf}) {
        SCOPED_TRACE(int(format));
        auto report = openLogbook(manyRows(3000, 700));
        const QString name = QStringLiteral("out") + platform::exportExtension(format);
        QStringList seen;
        report->setProgressHandler([&](int done, int) {
            if (done > 0 && seen.isEmpty()) seen = filesIn(out.path());
            return true;
        });
        report->exportTo(out.filePath(name), format);
        EXPECT_EQ(seen, QStringList{name});
        EXPECT_EQ(filesIn(out.path()), QStringList{name});
        ASSERT_TRUE(QFile::remove(out.filePath(name)));
    }
}
