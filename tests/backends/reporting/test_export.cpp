// Exports write a file of the kind asked for, with the report's content.
#include "report_fixture.h"

#include <QProcess>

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
