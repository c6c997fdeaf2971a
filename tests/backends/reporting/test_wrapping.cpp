// A column that wraps holds free texts a reader must read whole (a remark, a reason, a path): each
// is drawn whole on as many lines as it needs within its column, never cut with "…"; the row grows
// to its tallest cell, the rows below move down, and the pages break where the taller rows no longer
// fit, losing and repeating no row. A row taller than a page's body runs on over the pages below,
// each line whole on one page, nothing drawn over a page's footer.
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

// Where a page's footer starts: nothing but the footer is drawn from there down.
double footerTop(platform::Report& report) {
    return report.pageSize().height() - reporting::kMargin - reporting::kPageFooterHeight;
}

// The texts page `page` draws over or below its footer's top, other than the footer's own (the
// report's title and "Page N"), one a line.
std::string pastTheFooter(platform::Report& report, int page, const QVector<support::DrawnText>& texts) {
    const double top = footerTop(report);
    QStringList past;
    for (const support::DrawnText& t : texts) {
        const bool footer = t.box.top() >= top && (t.text == report.title() || t.text == QStringLiteral("Page %1").arg(page));
        if (!footer && t.box.bottom() > top + 0.05) past << t.text;
    }
    return past.join(u'\n').toStdString();
}

// Remarks of whole words, numbered so that a word lost, repeated or out of order shows.
QString numberedWords(int count) {
    QStringList words;
    for (int i = 1; i <= count; ++i) words << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
    return words.join(u' ');
}

// One word of `length` characters, numbered within: a path or a code the column must break anywhere.
QString oneLongWord(int length) {
    QString word;
    for (int i = 0; word.size() < length; ++i) word += QStringLiteral("x%1").arg(i, 4, 10, QLatin1Char('0'));
    return word.left(length);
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

    // A note taller than a page body runs on over the pages below it (its reference on its first
    // part only) and the layout goes on past it.
    auto huge = openNotes({noteRow(1, QStringLiteral("short")), noteRow(2, phrase.repeated(400)), noteRow(3, QStringLiteral("after"))});
    EXPECT_GE(huge->pageCount(), 2);
    QStringList hugeRefs;
    for (const auto& row : body(*huge))
        if (row.kind == Kind::Detail && !row.cells.value(0).isEmpty()) hugeRefs << row.cells.value(0);
    EXPECT_EQ(hugeRefs, (QStringList{"N1", "N2", "N3"}));
}

// Notes taller than a page's body, one after the other between short ones: a remark of 1,667 words
// (10,001 characters), a word of 3,000 characters and 300 typed lines. Each starts where it stands,
// right under the row before it, and runs on over the pages below, every line whole on one page,
// nothing drawn over a page's footer; each page is full before the next begins; the reference and
// the workstation stand on the note's first line only. The pages are read from the last back to the
// first, so that the early ones are laid out again by a second run, as the viewer lays them out.
TEST_F(WrapFixture, ARowTallerThanAPageRunsOnOverThePagesBelowItAboveEachFooter) {
    QStringList typedLines;
    for (int i = 1; i <= 300; ++i) typedLines << QStringLiteral("line %1 of the typed note").arg(i);
    const QStringList notes = {
        QStringLiteral("LOGGED ON"),
        numberedWords(1667),
        oneLongWord(3000),
        typedLines.join(u'\n'),
        QStringLiteral("LOGGED OFF"),
    };
    ASSERT_EQ(notes[1].size(), 10001);
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < notes.size(); ++i) rows << noteRow(i + 1, notes[i]);
    auto report = openNotes(rows);
    const int pages = report->pageCount();
    EXPECT_GT(pages, reporting::DefinitionReport::kPagesHeld);
    EXPECT_FALSE(report->hasPage(pages + 1));

    const double footer = footerTop(*report);
    QVector<QVector<support::DrawnText>> drawn(pages + 1);
    for (int p = pages; p >= 1; --p) drawn[p] = support::drawnTexts(*report, p);

    QString noteRun;  // the note column's texts, page after page
    QMap<QString, QVector<int>> drawnOn;  // each reference and workstation: the pages it is drawn on
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(QStringLiteral("page %1").arg(p).toStdString());
        const QVector<support::DrawnText>& texts = drawn[p];
        EXPECT_EQ(pastTheFooter(*report, p, texts), "") << "nothing runs over the footer";
        double lowest = 0;
        const support::DrawnText* previous = nullptr;
        for (int i = 0; i < texts.size(); ++i) {
            const support::DrawnText& t = texts[i];
            if (t.box.top() >= footer) continue;
            if (QRegularExpression(QStringLiteral("^[NH]\\d$")).match(t.text).hasMatch()) {
                drawnOn[t.text] << p;
                if (t.text.startsWith(u'N')) {
                    // The note's first line stands beside its reference.
                    ASSERT_LT(i + 1, texts.size());
                    EXPECT_NEAR(texts[i + 1].box.top(), t.box.top(), 0.05) << t.text.toStdString();
                }
            }
            const bool inNote = t.box.left() >= kNoteLeft - 0.5 && t.box.right() <= kNoteRight + 0.5;
            if (!inNote || t.text == QStringLiteral("Note")) continue;
            noteRun += t.text;
            if (previous && std::abs(t.box.top() - previous->box.top()) > 0.05) {
                EXPECT_GE(t.box.top(), previous->box.bottom() - 0.01) << "no line over the one above it: " << t.text.toStdString();
            }
            previous = &t;
            lowest = std::max(lowest, t.box.bottom());
        }
        if (p < pages) {
            EXPECT_GT(lowest, footer - 2 * reporting::kDetailLineHeight) << "the page is full before the next begins";
        }
    }
    // Read as the paper reads, without the spaces and line breaks.
    const QRegularExpression blank(QStringLiteral("\\s"));
    EXPECT_EQ(noteRun.remove(blank).toStdString(), notes.join(QString()).remove(blank).toStdString())
        << "every note whole, once, in order";
    for (int n = 1; n <= notes.size(); ++n) {
        const QString ref = QStringLiteral("N%1").arg(n), host = QStringLiteral("H%1").arg(n);
        EXPECT_EQ(drawnOn.value(ref).size(), 1) << ref.toStdString();
        EXPECT_EQ(drawnOn.value(host), drawnOn.value(ref)) << host.toStdString();
    }
    // The 10,001 characters start on the first page, under the first note.
    EXPECT_EQ(drawnOn.value(QStringLiteral("N2")), QVector<int>{1});

    // The rows as the pages give them: each part holds the text drawn on its page.
    QString rendered;
    for (const auto& row : body(*report))
        if (row.kind == Kind::Detail) rendered += row.cells.value(1);
    EXPECT_EQ(rendered.toStdString(), notes.join(QString()).toStdString());
}

// A sub-report's row taller than a page runs on the same way, under the sub-report's own headings on
// each page it continues on, and the report's own rows follow it.
TEST_F(WrapFixture, ASubreportsRowTallerThanAPageRunsOnUnderItsOwnHeadings) {
    define(QStringLiteral("Summary.json"), R"({
      "title": "Summary",
      "data": {"sql": "select Exam from {db}..x"},
      "columns": [{"field": "Exam", "heading": "Exam"}],
      "subreports": [{"name": "Notes", "title": "Notes", "placement": "start",
                      "data": {"sql": "select Note from {db}..y"},
                      "columns": [{"field": "Note", "heading": "Note", "width": 150, "wrap": true}]}]
    })");
    const QString note = numberedWords(1667);
    db->respond = [note](const Command& c) {
        if (c.text.contains(QStringLiteral("..y"))) return table({QStringLiteral("Note")}, {{note}});
        return table({QStringLiteral("Exam")}, {{QStringLiteral("FBS")}, {QStringLiteral("CBC")}});
    };
    auto report = engine->open(QStringLiteral("Summary.rpt"));
    const int pages = report->pageCount();
    ASSERT_GT(pages, 2);
    // The note's lines, drawn in one piece or more each.
    static const QRegularExpression word(QStringLiteral("^[w\\d ]+$"));
    QString run;
    QStringList after;  // what the pages draw below the note's last line
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(QStringLiteral("page %1").arg(p).toStdString());
        const QVector<support::DrawnText> texts = support::drawnTexts(*report, p);
        EXPECT_EQ(pastTheFooter(*report, p, texts), "");
        bool headings = false, noteHere = false;
        for (const support::DrawnText& t : texts) {
            if (word.match(t.text).hasMatch()) {
                EXPECT_TRUE(headings || p == 1) << "the note's headings above its continued lines";
                noteHere = true;
                run += t.text;
            } else if (t.text == QStringLiteral("Note")) {
                headings = true;
            } else if (noteHere && (t.text == QStringLiteral("FBS") || t.text == QStringLiteral("CBC"))) {
                after << t.text;
            }
        }
        if (p < pages) {
            EXPECT_TRUE(noteHere);
        }
    }
    EXPECT_EQ(run.remove(u' ').toStdString(), spaceless(note).toStdString());
    EXPECT_EQ(after, (QStringList{QStringLiteral("FBS"), QStringLiteral("CBC")}));
}

// The audit list as printed, through the PDF a print sends: a remark of 10,001 characters and a word
// of 3,000 read whole, every word once and in order, and no word of any page below its footer's top
// but the footer's own.
TEST(TallRowsOnTheDemo, TheAuditListsPdfHoldsEveryWordOfARemarkTallerThanAPage) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    for (const QString& remark : {numberedWords(1667), oneLongWord(3000)}) {
        SCOPED_TRACE(remark.left(20).toStdString());
        QTemporaryDir folder;
        auto db = support::demoDatabase();
        // A day of its own, far from the demo hospital's audit lines.
        for (const QString& at : {QStringLiteral("2031-01-15 09:00:00"), QStringLiteral("2031-01-15 09:01:00")})
            support::insertRow(db, QStringLiteral("Build_File.tbBuild_LogUserUpdate"),
                               {{QStringLiteral("TransDate"), at}, {QStringLiteral("UserId"), QStringLiteral("MT01")},
                                {QStringLiteral("Department"), QStringLiteral("LB")},
                                {QStringLiteral("Remarks"), at.endsWith(QStringLiteral("09:00:00")) ? remark : QStringLiteral("LOGGED OFF")},
                                {QStringLiteral("HostName"), QStringLiteral("LAB-PC01")}});
        reporting::DefinitionEngine engine(db, QStringLiteral(LAB_SOURCE_DIR "/reports"));
        auto report = engine.open(QStringLiteral("Laboratory_Audit.rpt"));
        const QStringList values = {QStringLiteral("St. Example General Hospital"), QStringLiteral("12 Main Street"),
                                    QStringLiteral("Laboratory Audit Report"), QStringLiteral("LB"),
                                    QStringLiteral("01/15/2031"), QStringLiteral("01/15/2031")};
        for (int i = 0; i < values.size(); ++i) report->setParameter(i, values[i]);
        const QString path = folder.filePath(QStringLiteral("audit.pdf"));
        report->exportTo(path, platform::ExportFormat::Pdf);
        const int pages = report->pageCount();
        ASSERT_GT(pages, 1);

        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(-1));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        // <page width=".." height=".."> and <word xMin=".." yMin=".." xMax=".." yMax="..">text</word>, in points.
        static const QRegularExpression item(QStringLiteral(
            "<page width=\"[\\d.]+\" height=\"([\\d.]+)\">|"
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        struct Word {
            int page;
            double x0, y0, x1, y1;
            QString text;
        };
        QVector<Word> words;
        QVector<double> footers{0};  // each page's footer top, by page number
        for (auto it = item.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!m.captured(1).isEmpty())
                footers << m.captured(1).toDouble() - reporting::kMargin - reporting::kPageFooterHeight;
            else
                words.push_back({int(footers.size()) - 1, m.captured(2).toDouble(), m.captured(3).toDouble(),
                                 m.captured(4).toDouble(), m.captured(5).toDouble(), m.captured(6)});
        }
        const int page = int(footers.size()) - 1;
        // The remarks' column, right of the date's 116 points and the user's 60, below its heading.
        const double left = reporting::kMargin + 116 + 60, right = left + 360;
        QVector<double> headings(footers.size(), 0);
        for (const Word& w : words)
            if (w.text == QStringLiteral("Remarks") && w.x0 >= left - 0.5) headings[w.page] = w.y1;
        QString column;
        QStringList past;
        for (const Word& w : words) {
            const double footer = footers[w.page];
            const bool footerWord = w.y0 >= footer - 0.5 && (QStringLiteral("Laboratory Audit Report Page").split(u' ').contains(w.text) ||
                                                            w.text == QString::number(w.page));
            if (w.y1 > footer + 0.5 && !footerWord) past << QStringLiteral("page %1: %2").arg(w.page).arg(w.text);
            if (w.x0 >= left - 0.5 && w.x1 <= right + 0.5 && w.y0 >= headings[w.page] && w.y1 <= footer) column += w.text;
        }
        EXPECT_EQ(page, pages);
        EXPECT_EQ(past.join(u'\n').toStdString(), "") << "no word below a footer's top";
        EXPECT_EQ(column.toStdString(), (spaceless(remark) + QStringLiteral("LOGGEDOFF")).toStdString())
            << "every word of the remark once, in order";
    }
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

// The histopathology form with a gross description of 2,600 characters: the description starts on
// the first page under its heading (the heading is not left alone at the page's foot) and runs on
// over the next, whole, nothing over either page's footer, the microscopic description and the
// diagnosis after it.
TEST(TallRowsOnTheDemo, TheHistopathologyFormsLongDescriptionRunsOnUnderItsHeadingAboveTheFooters) {
    auto db = support::demoDatabase();
    QStringList sentences;
    for (int i = 1; sentences.join(u' ').size() < 2600; ++i)
        sentences << QStringLiteral("Section %1 shows a fibrotic wall with chronic inflammatory cells.").arg(i);
    const QString description = sentences.join(u' ').left(2600);
    db->execNative(QStringLiteral("UPDATE \"Laboratory.tbLab_SampleFormLines\" SET Result = ?1 "
                                  "WHERE Report = 'HISTOPATH' AND Part = 'GROSS DESCRIPTION'"),
                   {description});
    reporting::DefinitionEngine engine(db, QStringLiteral(LAB_SOURCE_DIR "/reports"));
    auto report = engine.open(QStringLiteral("LabPrint_Histopath.rpt"));
    report->setDocumentText(QStringLiteral("St. Example General Hospital"));
    const QStringList fields = report->parameterNames();
    for (int i = 0; i < fields.size(); ++i) report->setParameter(i, QStringLiteral("x"));
    const int pages = report->pageCount();
    ASSERT_GE(pages, 2);

    // The result column: right of the examination's 170 points, 170 wide.
    const double left = reporting::kMargin + 170, right = left + 170;
    QString column;
    int headingPage = 0, descriptionPage = 0;
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(QStringLiteral("page %1").arg(p).toStdString());
        const QVector<support::DrawnText> texts = support::drawnTexts(*report, p);
        EXPECT_EQ(pastTheFooter(*report, p, texts), "");
        bool below = false;  // below the column headings, drawn after the page header
        for (const support::DrawnText& t : texts) {
            if (t.text == QStringLiteral("GROSS DESCRIPTION")) headingPage = p;
            if (t.box.left() < left || t.box.right() > right) continue;
            if (t.text == QStringLiteral("Result")) below = true;
            if (!below || t.text == QStringLiteral("Result")) continue;
            if (t.text.startsWith(QStringLiteral("Section 1 "))) descriptionPage = p;
            column += t.text;
        }
    }
    EXPECT_EQ(headingPage, 1);
    EXPECT_EQ(descriptionPage, 1) << "the description starts under its heading";
    column.remove(u' ');
    const QString whole = spaceless(description);
    EXPECT_EQ(column.count(whole), 1) << column.toStdString();
    EXPECT_GT(column.indexOf(QStringLiteral("CHRONICCHOLECYSTITIS")), column.indexOf(whole)) << "the diagnosis after the description";
}
