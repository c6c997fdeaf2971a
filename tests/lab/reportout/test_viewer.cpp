// The report viewer window: printing, exporting, the options panel, closing; and the unreachable
// second viewer.
#include "lab/shared/frmReportViewer.h"
#include "lab/shared/frmViewReport.h"
#include "reportout_fixture.h"
#include "tests/support/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace reportout_test {
namespace {

class ReportViewerWindowTest : public ReportOutTest {
protected:
    // Opens the four-field report and previews it; `inside` runs while the viewer is shown.
    void preview(const std::function<void(lab::frmReportViewer&)>& inside) {
        ASSERT_TRUE(modGlobal::OpenCrystalReport(QStringLiteral("x\\FourFields.RPT"), QStringLiteral("Laboratory"),
                                                 {QStringLiteral("A")}));
        dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* w) { inside(static_cast<lab::frmReportViewer&>(*w)); });
        modGlobal::ShowCrystalReport(false, QStringLiteral("Four Fields"), false);
    }

    static QByteArray head(const QString& path, int n) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.read(n);
    }

    QTemporaryDir out;
};

// The file takes the chosen format's extension when the name typed has none, and the panel says
// where it was written.
TEST_F(ReportViewerWindowTest, ExportWritesTheChosenFormatUnderAFilterThatNamesIt) {
    struct Case {
        void (lab::frmReportViewer::*click)();
        QString typed, written, filter;
        QByteArray magic;
    };
    const QVector<Case> cases = {
        {&lab::frmReportViewer::imgExcel_Click, QStringLiteral("report.xlsx"), QStringLiteral("report.xlsx"),
         QStringLiteral("Microsoft Excel Workbook (*.xlsx)"), QByteArray("PK")},
        {&lab::frmReportViewer::imgRTF_Click, QStringLiteral("report.rtf"), QStringLiteral("report.rtf"),
         QStringLiteral("Rich Text Format (*.rtf)"), QByteArray("{\\rtf")},
        {&lab::frmReportViewer::imgExcel_Click, QStringLiteral("monthly"), QStringLiteral("monthly.xlsx"),
         QStringLiteral("Microsoft Excel Workbook (*.xlsx)"), QByteArray("PK")},
        {&lab::frmReportViewer::imgRTF_Click, QStringLiteral("monthly"), QStringLiteral("monthly.rtf"),
         QStringLiteral("Rich Text Format (*.rtf)"), QByteArray("{\\rtf")},
        {&lab::frmReportViewer::imgPDF_Click, QStringLiteral("slip"), QStringLiteral("slip.pdf"),
         platform::exportFilter(platform::ExportFormat::Pdf), QByteArray("%PDF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        dialogs().answerSaveFile(out.filePath(c.typed));
        bool stillOpen = false;
        QString said;
        preview([&](lab::frmReportViewer& viewer) {
            viewer.cmdMore->click();
            (viewer.*c.click)();
            stillOpen = viewer.isVisible();
            // The label says where; its tip holds the whole name, which a narrow panel may shorten.
            if (viewer.lblExported->isVisibleTo(&viewer))
                said = viewer.lblExported->text() + QLatin1Char('|') + viewer.lblExported->toolTip();
        });
        EXPECT_TRUE(stillOpen);
        ASSERT_FALSE(dialogs().fileDialogs().empty());
        EXPECT_TRUE(dialogs().fileDialogs().back().save);
        EXPECT_EQ(dialogs().fileDialogs().back().filter, c.filter);
        EXPECT_EQ(head(out.filePath(c.written), c.magic.size()), c.magic);
        EXPECT_TRUE(said.startsWith(QStringLiteral("Written to\n"))) << said.toStdString();
        EXPECT_TRUE(said.endsWith(QLatin1Char('|') + QDir::toNativeSeparators(out.filePath(c.written)))) << said.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("monthly"))));
    EXPECT_TRUE(dialogs().messages().empty());
    // Each export done is a line of the audit trail, naming the report and the file.
    QStringList lines;
    for (const Case& c : cases)
        lines << QStringLiteral("EXPORTED REPORT FourFields.RPT TO ") + QDir::toNativeSeparators(out.filePath(c.written));
    EXPECT_EQ(auditRemarks().filter(QStringLiteral("EXPORTED REPORT")), lines);
}

// A name with a wildcard character names no file: the export says so and writes nothing, neither
// under that name nor with the format's extension added.
TEST_F(ReportViewerWindowTest, AnExportNameWithAWildcardIsRefused) {
    for (const QString& typed : {QStringLiteral("*"), QStringLiteral("*.pdf"), QStringLiteral("slip?")}) {
        SCOPED_TRACE(typed.toStdString());
        dialogs().clearMessages();
        dialogs().answerSaveFile(out.filePath(typed));
        bool stillOpen = false;
        preview([&](lab::frmReportViewer& viewer) {
            viewer.imgPDF_Click();
            stillOpen = viewer.isVisible() && !viewer.lblExported->isVisibleTo(&viewer);
        });
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(dialogs().prompts(), QStringList{QStringLiteral("\"%1\" is not a name a file can be given: it holds a "
                                                                  "wildcard character (* or ?). Type the name without it.")
                                                       .arg(typed)});
    }
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    EXPECT_TRUE(auditRemarks().filter(QStringLiteral("EXPORTED")).isEmpty());
}

// A name with a control character (a line break, a tab, escape ...) or an invisible one that turns
// the text around (U+202E and its kin) is refused as a wildcard is: no file is written and no audit
// line, so neither the "Written to" label nor User Logs can show a second, forged line.
TEST_F(ReportViewerWindowTest, AnExportNameWithAControlOrDirectionCharacterIsRefused) {
    const QString forged = QStringLiteral("a\nEXPORTED REPORT Forged.rpt TO x") + QChar(0x01) + QChar(0x1b) + QStringLiteral(".pdf");
    const QStringList typed = {forged,
                               QStringLiteral("a\rb.pdf"),
                               QStringLiteral("a\tb.pdf"),
                               QStringLiteral("a") + QChar(0x7f) + QStringLiteral("b"),
                               QStringLiteral("slip") + QChar(0x202e) + QStringLiteral("fdp.exe"),
                               QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b"),
                               QStringLiteral("a") + QChar(0x200b) + QStringLiteral("b.pdf")};
    for (const QString& name : typed) {
        SCOPED_TRACE(name.toStdString());
        dialogs().clearMessages();
        dialogs().answerSaveFile(out.filePath(name));
        bool stillOpen = false;
        preview([&](lab::frmReportViewer& viewer) {
            viewer.cmdMore->click();
            viewer.imgPDF_Click();
            stillOpen = viewer.isVisible() && !viewer.lblExported->isVisibleTo(&viewer);
        });
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(dialogs().messages().size(), 1u);
        const QString said = dialogs().lastMessage().prompt;
        EXPECT_TRUE(said.endsWith(QStringLiteral("Type the name without it."))) << said.toStdString();
        // The message itself shows the name on one line, each such character as its code.
        for (const QChar c : said) EXPECT_FALSE(c.category() == QChar::Other_Control || c.category() == QChar::Other_Format);
    }
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    EXPECT_TRUE(auditRemarks().filter(QStringLiteral("EXPORTED")).isEmpty());
}

// The forged name of the first case, as the message shows it.
TEST_F(ReportViewerWindowTest, TheRefusalOfAForgedNameShowsItOnOneLine) {
    const QString forged = QStringLiteral("a\nEXPORTED REPORT Forged.rpt TO x") + QChar(0x01) + QChar(0x1b) + QStringLiteral(".pdf");
    const QString path = out.filePath(forged);
    dialogs().answerSaveFile(path);
    preview([&](lab::frmReportViewer& viewer) { viewer.imgPDF_Click(); });
    QString shown = path;
    shown.replace(QStringLiteral("\n"), QStringLiteral("<U+000A>"))
        .replace(QChar(0x01), QStringLiteral("<U+0001>"))
        .replace(QChar(0x1b), QStringLiteral("<U+001B>"));
    EXPECT_EQ(dialogs().prompts(),
              QStringList{QStringLiteral("\"%1\" is not a name a file can be given: it holds a line break, a tab or another "
                                         "control or invisible character (shown here as <U+...>). Type the name without it.")
                              .arg(shown)});
}

// An export is done only with its audit line. It is written beside the file it is for and put in
// place once its line is written: when the line cannot be written, what was written goes, an earlier
// file of that name stays as it was, and the user is told so, with the reason; nothing says where it
// was written. Once the line is written, the export takes the earlier file's place, the user's alone.
TEST_F(ReportViewerWindowTest, AnExportWhoseAuditLineFailsLeavesTheFolderAsItWasAndSaysSo) {
    const QString path = out.filePath(QStringLiteral("slip.pdf"));
    const auto exportPdf = [&](bool lineFails, bool* saidWritten, const QString& why = QStringLiteral("audit refused")) {
        dialogs().clearMessages();
        dialogs().answerSaveFile(path);
        bool stillOpen = false;
        preview([&](lab::frmReportViewer& viewer) {
            viewer.cmdMore->click();
            // The report reads nothing: the next commands are the beginning of the line's save and
            // the audit line.
            if (lineFails) conn->failCommand(2, why);
            viewer.imgPDF_Click();
            stillOpen = viewer.isVisible();
            *saidWritten = viewer.lblExported->isVisibleTo(&viewer);
        });
        EXPECT_TRUE(stillOpen);
    };
    // The database's words stand as sentences of their own after the message's first.
    const QString refused = QStringLiteral("The report was not exported: its line in the audit trail could not be written. "
                                           "Audit refused. %1; export the report again.");
    bool saidWritten = true;

    // No file of the name before: none after.
    exportPdf(true, &saidWritten);
    EXPECT_FALSE(saidWritten);
    EXPECT_TRUE(QDir(out.path()).isEmpty()) << QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
    EXPECT_EQ(dialogs().prompts(),
              QStringList{refused.arg(QStringLiteral("Nothing was written to %1").arg(QDir::toNativeSeparators(path)))});
    EXPECT_EQ(dialogs().lastMessage().icon, platform::MsgIcon::Exclamation);

    // An earlier export of the name: kept whole.
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier export");
    }
    exportPdf(true, &saidWritten);
    EXPECT_FALSE(saidWritten);
    EXPECT_EQ(head(path, 100), QByteArray("the earlier export"));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"slip.pdf"});
    EXPECT_EQ(dialogs().prompts(),
              QStringList{refused.arg(QStringLiteral("The earlier file %1 is kept as it was").arg(QDir::toNativeSeparators(path)))});
    // Another workstation holding the database: its description, two sentences, is not put inside
    // the message's sentence.
    exportPdf(true, &saidWritten,
              QStringLiteral("database is locked. Another workstation is saving to the database and has held it for "
                             "longer than the command may wait: wait a moment, then try again."));
    EXPECT_EQ(dialogs().prompts(),
              QStringList{QStringLiteral("The report was not exported: its line in the audit trail could not be written. "
                                         "Database is locked. Another workstation is saving to the database and has held "
                                         "it for longer than the command may wait: wait a moment, then try again. The "
                                         "earlier file %1 is kept as it was; export the report again.")
                              .arg(QDir::toNativeSeparators(path))});
    EXPECT_EQ(head(path, 100), QByteArray("the earlier export"));
    // The commands refused were the export's lines.
    EXPECT_EQ(auditRemarks().filter(QStringLiteral("EXPORTED REPORT FourFields.RPT")).size(), 3);

    // With its line written, the export replaces it.
    exportPdf(false, &saidWritten);
    EXPECT_TRUE(saidWritten);
    EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join('|').toStdString();
    EXPECT_EQ(head(path, 4), QByteArray("%PDF"));
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                          QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"slip.pdf"});
}

// Above the viewer, neither the More button nor the key tips cover the group tree or the page, and
// the tips are shown whole.
TEST_F(ReportViewerWindowTest, TheMoreButtonAndTheTipsLeaveTheViewerUncovered) {
    ASSERT_TRUE(modGlobal::OpenCrystalReport(QStringLiteral("x\\FourFields.RPT"), QStringLiteral("Laboratory"),
                                             {QStringLiteral("A")}));
    bool checked = false;
    dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* w) {
        auto& viewer = static_cast<lab::frmReportViewer&>(*w);
        for (QSize size : {QSize(1024, 768), QSize(800, 600)}) {
            viewer.resize(size);
            QApplication::processEvents();
            QWidget* client = viewer.centralWidget();
            auto* tree = viewer.crViewer1->findChild<QTreeWidget*>(QStringLiteral("groupTree"));
            ASSERT_NE(tree, nullptr);
            ASSERT_TRUE(tree->isVisibleTo(&viewer));
            const QRect viewerRect = viewer.crViewer1->geometry();
            EXPECT_FALSE(viewerRect.intersects(viewer.cmdMore->geometry()));
            EXPECT_FALSE(viewerRect.intersects(viewer.pctTips->geometry()));
            EXPECT_TRUE(client->rect().contains(viewer.pctTips->geometry()));
            EXPECT_GE(viewer.lblTips->width(), viewer.lblTips->sizeHint().width());
            EXPECT_EQ(viewer.pctTips->geometry().right(), viewerRect.right());
        }
        checked = true;
    });
    modGlobal::ShowCrystalReport(true, QStringLiteral("Four Fields"), false);
    EXPECT_TRUE(checked);
}

// The More panel's buttons stay where the user saw them whatever "Written to" says under them: before
// any export, after one, after an export that failed (the line gone) and after a name refused (the
// line kept). A click where the PDF button showed, after an export, writes a PDF.
TEST_F(ReportViewerWindowTest, TheMorePanelsButtonsStayWhereTheyAreWhateverItsLineShows) {
    const QString mine = out.filePath(QStringLiteral("mine.pdf"));
    QPoint pdfAt;
    preview([&](lab::frmReportViewer& viewer) {
        viewer.resize(1280, 900);
        viewer.cmdMore->click();
        // Where each button and its caption show in the window once the window has taken in what
        // changed (its layout's pending requests).
        const auto places = [&viewer] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QList<QRect> at;
            for (QWidget* w : std::initializer_list<QWidget*>{viewer.imgPrint, viewer.imgExcel, viewer.imgRTF, viewer.imgPDF,
                                                              viewer.lblPrint, viewer.lblExcel, viewer.lblRTF, viewer.lblPDF})
                at << QRect(w->mapTo(&viewer, QPoint(0, 0)), w->size());
            return at;
        };
        const QList<QRect> before = places();
        pdfAt = viewer.imgPDF->mapTo(&viewer, viewer.imgPDF->rect().center());
        struct Step {
            const char* what;
            QString typed;
            bool lineShown;
        };
        const Step steps[] = {
            {"an export written", out.filePath(QStringLiteral("daily-statistics-december-fifteen.rtf")), true},
            {"an export that failed", out.filePath(QStringLiteral("no/such/folder/report.rtf")), false},
            {"an export written again", out.filePath(QStringLiteral("first.rtf")), true},
            {"a name refused", out.filePath(QStringLiteral("*.rtf")), true},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            dialogs().answerSaveFile(step.typed);
            viewer.imgRTF_Click();
            EXPECT_EQ(viewer.lblExported->isVisibleTo(&viewer), step.lineShown);
            EXPECT_EQ(places(), before);
            // The panel shows whole what it holds.
            EXPECT_GE(viewer.pctMore->height(), viewer.pctMore->layout()->totalHeightForWidth(viewer.pctMore->width()));
        }
        dialogs().clearMessages();
        // Where the PDF button was seen, after the exports: it writes a PDF.
        dialogs().answerSaveFile(mine);
        support::clickOnScreen(&viewer, pdfAt);
    });
    EXPECT_EQ(head(mine, 4), QByteArray("%PDF"));
    EXPECT_TRUE(dialogs().messages().empty()) << dialogs().prompts().join('|').toStdString();
    EXPECT_EQ(auditRemarks().filter(QStringLiteral("EXPORTED REPORT")).last(),
              QStringLiteral("EXPORTED REPORT FourFields.RPT TO ") + QDir::toNativeSeparators(mine));
}

TEST_F(ReportViewerWindowTest, LeavingTheSaveDialogWithoutANameWritesAndSaysNothing) {
    preview([&](lab::frmReportViewer& viewer) { viewer.imgExcel_Click(); });
    EXPECT_EQ(dialogs().fileDialogs().size(), 1u);
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(ReportViewerWindowTest, AnExportThatCannotBeWrittenIsSaidAndTheWindowStaysOpen) {
    dialogs().answerSaveFile(out.filePath(QStringLiteral("no/such/folder/report.rtf")));
    bool stillOpen = false;
    preview([&](lab::frmReportViewer& viewer) {
        viewer.imgRTF_Click();
        stillOpen = viewer.isVisible();
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_EQ(dialogs().lastMessage().icon, platform::MsgIcon::Exclamation);
}

TEST_F(ReportViewerWindowTest, APrintThatFailsIsSaidAndKeepsTheWindowOpenEvenFromF5) {
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this workstation has a default printer";
    bool openAfterPanelPrint = false, openAfterF5 = false;
    preview([&](lab::frmReportViewer& viewer) {
        viewer.imgPrint_Click();
        openAfterPanelPrint = viewer.isVisible();
        viewer.mnuPrint->trigger();
        openAfterF5 = viewer.isVisible();
    });
    EXPECT_TRUE(openAfterPanelPrint);
    EXPECT_TRUE(openAfterF5);
    EXPECT_EQ(dialogs().messages().size(), 2u);
    EXPECT_TRUE(dialogs().lastMessage().prompt.contains(QStringLiteral("printer")));
}

TEST_F(ReportViewerWindowTest, TheOptionsPanelTogglesAndTheMenuCarriesF5AndF9) {
    preview([&](lab::frmReportViewer& viewer) {
        EXPECT_TRUE(viewer.pctMore->isHidden());
        viewer.cmdMore->click();
        EXPECT_FALSE(viewer.pctMore->isHidden());
        viewer.cmdMore->click();
        EXPECT_TRUE(viewer.pctMore->isHidden());
        EXPECT_EQ(viewer.mnuPrint->shortcut(), QKeySequence(Qt::Key_F5));
        EXPECT_EQ(viewer.mnuExit->shortcut(), QKeySequence(Qt::Key_F9));
        EXPECT_EQ(viewer.lblTips->text(), QStringLiteral("F5 - Print") + QString(40, QLatin1Char(' ')) +
                                              QStringLiteral("F9 - Close this window"));
        // Both tips can be read: the panel is as wide as they need, flush with the viewer's right edge.
        EXPECT_GE(viewer.pctTips->width(), viewer.pctTips->sizeHint().width());
        EXPECT_EQ(viewer.pctTips->geometry().right(), viewer.crViewer1->geometry().right());
    });
}

TEST_F(ReportViewerWindowTest, WhateverClosesTheWindowTheReportIsGoneAfterwards) {
    const QVector<std::function<void(lab::frmReportViewer&)>> closers = {
        [](lab::frmReportViewer& v) { v.mnuExit->trigger(); },
        [](lab::frmReportViewer& v) { v.close(); },
        [](lab::frmReportViewer& v) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&v, &esc);
        },
        [](lab::frmReportViewer&) {},  // the script leaves it open: the user closes it
    };
    for (int i = 0; i < closers.size(); ++i) {
        SCOPED_TRACE(i);
        bool closed = false;
        preview([&](lab::frmReportViewer& viewer) {
            closers[i](viewer);
            closed = !viewer.isVisible() || i == 3;
        });
        EXPECT_TRUE(closed);
        EXPECT_FALSE(lab::G().gobjReport);
    }
}

TEST(ViewReportWindowTest, ClosingAsksAndStaysOpenOnNo) {
    support::PlatformScope platform;
    lab::frmViewReport window;
    window.show();
    platform.dialogs().answer(platform::MsgResult::No);
    window.close();
    EXPECT_TRUE(window.isVisible());
    const auto asked = platform.dialogs().lastMessage();
    EXPECT_EQ(asked.prompt, QStringLiteral("Are you sure you want to exit?"));
    EXPECT_EQ(asked.title, QStringLiteral("Message"));
    EXPECT_EQ(asked.buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(asked.icon, platform::MsgIcon::Question);
    EXPECT_EQ(asked.defaultButton, 2);
    platform.dialogs().answer(platform::MsgResult::Yes);
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("View Report"));
}

}  // namespace
}  // namespace reportout_test
