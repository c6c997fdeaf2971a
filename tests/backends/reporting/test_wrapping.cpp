// A column that wraps holds free texts a reader must read whole (a remark, a reason, a path): each
// is drawn whole on as many lines as it needs within its column, never cut with "…"; the row grows
// to its tallest cell, the rows below move down, and the pages break where the taller rows no longer
// fit, losing and repeating no row.
#include "report_fixture.h"

#include "tests/support/drawn_text.h"
#include "tests/support/localdb_fixture.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

using namespace reporting_test;

namespace {

// Notes beside a reference and a workstation; the note wraps within its 150 points.
const char* kNotes = R"({
  "title": "Notes",
  "data": {"sql": "select Ref, Note, Host from {db}..tbLabMaster", "args": []},
  "columns": [
    {"field": "Ref", "heading": "Ref", "width": 60},
    {"field": "Note", "heading": "Note", "width": 150, "wrap": true},
    {"field": "Host", "heading": "Host", "width": 60}
  ],
  "grandTotal": "{count} notes"
})";

// Where the note column's text stands on the page: the left margin, the reference's column, two
// points within the column on either side.
constexpr double kNoteLeft = 36 + 60 + 2, kNoteRight = 36 + 60 + 150 - 2;

// One detail row as the page draws it: its reference, the lines of its note, its workstation.
struct DrawnRow {
    QString ref;
    QVector<support::DrawnText> note;
    support::DrawnText host;
    QRectF box;  // the whole row's texts
};

// The rows of a page, from the texts drawn between a reference ("N…") and its workstation ("H…").
QVector<DrawnRow> drawnRows(const QVector<support::DrawnText>& texts) {
    static const QRegularExpression ref(QStringLiteral("^N\\d+$"));
    QVector<DrawnRow> rows;
    bool open = false;
    for (const support::DrawnText& t : texts) {
        if (!open && ref.match(t.text).hasMatch()) {
            rows.push_back({t.text, {}, {}, t.box});
            open = true;
        } else if (open && t.text == QStringLiteral("H") + rows.last().ref.mid(1)) {
            rows.last().host = t;
            rows.last().box |= t.box;
            open = false;
        } else if (open) {
            rows.last().note << t;
            rows.last().box |= t.box;
        }
    }
    return rows;
}

QString spaceless(QString text) { return text.remove(u' '); }

QVector<QVariant> noteRow(int n, const QString& note) {
    return {QStringLiteral("N%1").arg(n), note, QStringLiteral("H%1").arg(n)};
}

}  // namespace

class WrapFixture : public ReportFixture {
protected:
    std::shared_ptr<platform::Report> openNotes(const QVector<QVector<QVariant>>& rows) {
        define(QStringLiteral("Notes.json"), kNotes);
        db->respond = [rows](const Command&) {
            return table({QStringLiteral("Ref"), QStringLiteral("Note"), QStringLiteral("Host")}, rows);
        };
        return engine->open(QStringLiteral("Notes.rpt"));
    }

    // Every page's rows as drawn, each checked: its note whole within its column, its other cells on
    // its first line, below the row before it and above the page's footer.
    QVector<DrawnRow> checkedRows(platform::Report& report) {
        QVector<DrawnRow> all;
        const double footer = report.pageSize().height() - reporting::kMargin - reporting::kPageFooterHeight;
        for (int p = 1; p <= report.pageCount(); ++p) {
            const QVector<DrawnRow> rows = drawnRows(support::drawnTexts(report, p));
            for (int i = 0; i < rows.size(); ++i) {
                const DrawnRow& r = rows[i];
                SCOPED_TRACE(QStringLiteral("page %1, %2").arg(p).arg(r.ref).toStdString());
                for (const support::DrawnText& line : r.note) {
                    EXPECT_GE(line.box.left(), kNoteLeft - 0.5) << line.text.toStdString();
                    EXPECT_LE(line.box.right(), kNoteRight + 0.5) << line.text.toStdString();
                }
                if (!r.note.isEmpty()) {
                    EXPECT_NEAR(r.note.first().box.top(), r.box.top(), 0.05) << "the note starts on the row's first line";
                }
                EXPECT_NEAR(r.host.box.top(), r.box.top(), 0.05) << "the workstation stands on the row's first line";
                if (i > 0) {
                    EXPECT_GE(r.box.top(), rows[i - 1].box.bottom()) << "below " << rows[i - 1].ref.toStdString();
                }
                EXPECT_LE(r.box.bottom(), footer) << "above the page's footer";
            }
            all += rows;
        }
        return all;
    }
};

// A path without spaces, a sentence with a path, a long sentence and a short one: each drawn whole,
// on as many lines as it needs, the rows one under the other.
TEST_F(WrapFixture, AWrappedColumnDrawsEachTextWholeOnTheLinesItNeeds) {
    struct Case {
        QString note;
        bool oneLine;
    };
    const QVector<Case> cases = {
        {QStringLiteral("/home/laboratory/exports/2026/december/logbooks/microbiology/LabExamWithSpecimen-second-copy.pdf"), false},
        {QStringLiteral("EXPORTED REPORT LabExamWithSpecimen.rpt TO /tmp/lw/extra/second.pdf"), false},
        {QStringLiteral("LOGGED ON"), true},
        {QStringLiteral("Charged twice: the slip was posted at the ward and again at the counter, so the second "
                        "posting is reversed and the patient's account shows the examination once."),
         false},
        {QString(), true},
        {QStringLiteral("SIGNED RESULT"), true},
    };
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < cases.size(); ++i) rows << noteRow(i + 1, cases[i].note);
    auto report = openNotes(rows);
    ASSERT_EQ(report->pageCount(), 1);

    const QVector<DrawnRow> drawn = checkedRows(*report);
    ASSERT_EQ(drawn.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].note.toStdString());
        QVector<support::DrawnText> note = drawn[i].note;
        EXPECT_EQ(support::drawnRun(note), spaceless(cases[i].note)) << "the note is drawn whole, in order";
        if (cases[i].oneLine) {
            EXPECT_LE(note.size(), 1);
            // A row whose note fits on a line stays a detail line high, as a row without a wrapped column.
            if (i + 1 < cases.size()) {
                EXPECT_NEAR(drawn[i + 1].box.top() - drawn[i].box.top(), reporting::kDetailLineHeight, 0.05);
            }
        } else {
            EXPECT_GT(note.size(), 1);
            for (int l = 1; l < note.size(); ++l) EXPECT_GE(note[l].box.top(), note[l - 1].box.bottom() - 0.01);
        }
    }
}

// The PDF, printed or exported, reads each note whole: what the page measured is what it draws.
TEST_F(WrapFixture, ThePdfHoldsEachWrappedTextWhole) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const QStringList notes = {
        QStringLiteral("EXPORTED REPORT LabExamWithSpecimen.rpt TO /tmp/lw/extra/second.pdf"),
        QStringLiteral("/home/laboratory/exports/2026/december/logbooks/microbiology/LabExamWithSpecimen-second-copy.pdf"),
        QStringLiteral("Senior citizen discount applied after the charge was posted; the difference is refunded."),
    };
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < notes.size(); ++i) rows << noteRow(i + 1, notes[i]);
    auto report = openNotes(rows);
    const QString path = folder.filePath(QStringLiteral("notes.pdf"));
    report->exportTo(path, platform::ExportFormat::Pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(-1));
    // The PDF's ligatures ("ﬀ") read as their letters.
    QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    for (const QString& note : notes) EXPECT_TRUE(text.contains(spaceless(note))) << note.toStdString() << "\n" << text.toStdString();
}

// Many rows of one to four lines: the pages break where the next row no longer fits, every row once
// and in order, none over the footer; a note longer than a page still ends the layout.
TEST_F(WrapFixture, TallRowsBreakThePagesWhereTheyNoLongerFitAndNoneIsLostOrRepeated) {
    const QString phrase = QStringLiteral("the specimen was received haemolysed and collected again; ");
    QVector<QVector<QVariant>> rows;
    QStringList notes;
    for (int i = 1; i <= 240; ++i) {
        notes << QStringLiteral("NOTE %1: ").arg(i) + phrase.repeated(i % 4);
        rows << noteRow(i, notes.last());
    }
    auto report = openNotes(rows);
    const int pages = report->pageCount();
    // As one-line rows the 240 fit on 5 pages; each page here holds fewer, taller rows.
    EXPECT_GT(pages, 7);

    QStringList refs;
    for (const auto& row : body(*report))
        if (row.kind == Kind::Detail) refs << row.cells.value(0);
    QStringList expected;
    for (int i = 1; i <= 240; ++i) expected << QStringLiteral("N%1").arg(i);
    EXPECT_EQ(refs, expected) << "every row once, in order";

    const QVector<DrawnRow> drawn = checkedRows(*report);
    ASSERT_EQ(drawn.size(), 240);
    for (int i = 0; i < drawn.size(); ++i) EXPECT_EQ(support::drawnRun(drawn[i].note), spaceless(notes[i])) << drawn[i].ref.toStdString();

    // A note taller than a page body takes a page of its own and the layout goes on past it.
    auto huge = openNotes({noteRow(1, QStringLiteral("short")), noteRow(2, phrase.repeated(400)), noteRow(3, QStringLiteral("after"))});
    EXPECT_GE(huge->pageCount(), 2);
    QStringList hugeRefs;
    for (const auto& row : body(*huge))
        if (row.kind == Kind::Detail) hugeRefs << row.cells.value(0);
    EXPECT_EQ(hugeRefs, (QStringList{"N1", "N2", "N3"}));
}

// The text document carries each note whole in a row of its own, which grows with it: no row height.
TEST_F(WrapFixture, TheTextDocumentCarriesEachWrappedTextWholeInARowThatGrows) {
    const QString note = QStringLiteral("EXPORTED REPORT LabExamWithSpecimen.rpt TO /tmp/lw/extra/second.pdf");
    auto report = openNotes({noteRow(1, note), noteRow(2, QStringLiteral("LOGGED ON"))});
    const QString path = folder.filePath(QStringLiteral("notes.rtf"));
    report->exportTo(path, platform::ExportFormat::Rtf);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_TRUE(rtf.contains(note.toLatin1()));
    EXPECT_FALSE(rtf.contains("\\trrh")) << "a row of fixed height would cut the note";
}

// The shipped reports' free texts on the demo hospital, and the longer ones their columns plainly
// hold: a result form's remark, interpretation and findings, an audit line naming an export's file,
// an adjustment's reason, why a result was deleted, a slip line's remark, each drawn whole.
TEST(WrappedTextsOnTheDemo, EachShippedRemarkReasonAndFindingPrintsWhole) {
    auto db = support::demoDatabase();
    const QString exported = QStringLiteral("EXPORTED REPORT LabExamWithSpecimen.rpt TO /tmp/lw/extra/december/ward-copies/second.pdf");
    const QString reason = QStringLiteral("Charged twice: posted at the ward and again at the counter");
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 10:00:00"));
    support::insertRow(db, QStringLiteral("Build_File.tbBuild_LogUserUpdate"),
                       {{QStringLiteral("TransDate"), today}, {QStringLiteral("UserId"), QStringLiteral("MT01")},
                        {QStringLiteral("Department"), QStringLiteral("LB")}, {QStringLiteral("Remarks"), exported},
                        {QStringLiteral("HostName"), QStringLiteral("LAB-PC01")}});
    support::insertRow(db, QStringLiteral("Station.tbStationAdjustment"),
                       {{QStringLiteral("AdjustDate"), today}, {QStringLiteral("DepartmentCode"), QStringLiteral("L")},
                        {QStringLiteral("HospNum"), QStringLiteral("R9399")}, {QStringLiteral("IDNum"), QStringLiteral("R9399")},
                        {QStringLiteral("PatientName"), QStringLiteral("SANTOS, MARIA LOPEZ")},
                        {QStringLiteral("RefNum"), QStringLiteral("C9399L")}, {QStringLiteral("ItemID"), QStringLiteral("1001")},
                        {QStringLiteral("Description"), QStringLiteral("COMPLETE BLOOD COUNT (CBC)")},
                        {QStringLiteral("Amount"), -350.0}, {QStringLiteral("Reason"), reason},
                        {QStringLiteral("UserID"), QStringLiteral("ADMIN")}});
    const QString deleted = QStringLiteral("Result entered under the wrong patient; entered again under LB705");
    support::insertRow(db, QStringLiteral("Laboratory.tbLabDeletedResult"),
                       {{QStringLiteral("RequestNum"), QStringLiteral("LB705")}, {QStringLiteral("Remarks"), deleted},
                        {QStringLiteral("HospNum"), QStringLiteral("0010002")}, {QStringLiteral("UserID"), QStringLiteral("MT01")},
                        {QStringLiteral("LabExamID"), QStringLiteral("1001")}, {QStringLiteral("RefNum"), QStringLiteral("C9399L")},
                        {QStringLiteral("DateDeleted"), today}});
    const QString slipRemark = QStringLiteral("Professional fee of the reading pathologist, billed apart");
    support::insertRow(db, QStringLiteral("Laboratory.tbLabChargeSlip"),
                       {{QStringLiteral("UserId"), QStringLiteral("ADMIN")}, {QStringLiteral("ItemID"), QStringLiteral("8101")},
                        {QStringLiteral("Description"), QStringLiteral("MADRIGAL,TERESITA")}, {QStringLiteral("Amount"), 500.0},
                        {QStringLiteral("Remarks"), slipRemark}});
    reporting::DefinitionEngine engine(db, QStringLiteral(LAB_SOURCE_DIR "/reports"));
    const QString day = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    struct Case {
        const char* file;
        const char* database;
        QMap<QString, QVariant> values;  // the rest of the parameter fields get "x"
        QStringList texts;
    };
    const QVector<Case> cases = {
        {"LabPrint_ShortFormWIthRemark.rpt", "Laboratory", {}, {"Repeat after one week if still suspected."}},
        {"LabPrint_WithInterpretation.rpt", "Laboratory", {}, {"NON-REACTIVE: no recent hepatitis A infection."}},
        {"LabPrint_Histopath.rpt", "Laboratory", {},
         {"Received in formalin a gallbladder, 8 x 3 cm.", "Sections show chronic inflammation of the wall.",
          "CHRONIC CHOLECYSTITIS WITH CHOLELITHIASIS"}},
        {"LabPrint_Papsmear.rpt", "Laboratory", {}, {"NEGATIVE FOR INTRAEPITHELIAL LESION OR MALIGNANCY"}},
        {"Laboratory_Audit.rpt", "Laboratory", {{"Department", "LB"}, {"StartDate", day}, {"EndDate", day}}, {exported}},
        {"AdjustmentReport.rpt", "STATION", {{"Department", "L"}, {"StartDate", day}, {"EndDate", day}}, {reason}},
        {"FinishedResults.RPT", "Laboratory", {{"StartDate", day}, {"EndDate", day}}, {deleted}},
        {"LabChargeSlip.rpt", "Laboratory", {{"UserID", "ADMIN"}}, {slipRemark}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::shared_ptr<platform::Report> report;
        ASSERT_NO_THROW(report = engine.open(QString::fromLatin1(c.file)));
        report->setDocumentText(QStringLiteral("St. Example General Hospital"));
        report->setDatabase(QString::fromLatin1(c.database));
        const QStringList fields = report->parameterNames();
        for (int i = 0; i < fields.size(); ++i) report->setParameter(i, c.values.value(fields[i], QStringLiteral("x")));
        QString drawn;
        for (int p = 1; p <= report->pageCount(); ++p) drawn += support::drawnRun(support::drawnTexts(*report, p));
        for (const QString& text : c.texts) EXPECT_TRUE(drawn.contains(spaceless(text))) << text.toStdString() << "\n" << drawn.toStdString();
    }
}
