// The patient result inquiry in its four uses, its logbooks and the request form of a chosen visit.
#include "lab/requests/frmRequestForm.h"
#include "lab/results/frmEditResult.h"
#include "lab/results/frmPatientResultInquiry.h"
#include "lab/shared/frmDateEntry.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/frmReportViewer.h"
#include "tests/lab/results/results_fixture.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace resultstest {
namespace {

using W = lab::frmPatientResultInquiry;

// Each test opens the inquiry window W through open. open sets the two properties that select its
// use, then runs drive inside the modal callback.
class InquiryTest : public ResultsTest {
protected:
    // Per the first test's cases, an empty searchType without examMode is the inquiry, and with
    // examMode it is editing. "A" is the LRA logbook and "B" the crossmatch logbook.
    void open(const QString& searchType, bool examMode, std::function<void(W&)> drive) {
        W& w = W::instance();
        w.setSearchType(searchType);
        w.setExamMode(examMode);
        platform.dialogs().onModal(QStringLiteral("lab::frmPatientResultInquiry"), [drive](QWidget* window) {
            drive(static_cast<W&>(*window));
            // Hiding ends the modal show, so showModal returns once drive has finished, as if the
            // user had closed the window.
            window->hide();  // as if closed after the question
        });
        platform::showModal(&w);
    }
    // Records each report preview: file, caption, parameters and the first page's text.
    struct Preview {
        QString file, caption;
        QVariantList params;
        QString page;
    };
    // Each report viewer shown modally is recorded instead of displayed. The rendered first page
    // lets tests check the printed content as well as the parameters.
    void recordPreviews() {
        platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [this](QWidget* viewer) {
            auto report = reportOf(viewer);
            previews.push_back({report->fileName(), viewer->windowTitle(), parametersOf(*report), report->renderedText(1)});
        });
    }
    std::vector<Preview> previews;
    // Types into a search box as a user does: the box gets the focus (which empties all five) first.
    static void enter(W& w, int box, const QString& text) {
        w.txtSearchCategory_GotFocus(box);
        w.txtSearchCategory[box]->setText(text);
    }
};

// For each use, the test checks the stored procedure, its arguments, the column count and the row
// icon. It then checks where a double-click on the chosen visit leads: the viewer, the edit
// window, a dated LRA logbook preview, or the crossmatch logbook preview.
TEST_F(InquiryTest, TheFourUsesSearchTheirWayAndHandTheChosenVisitOn) {
    recordPreviews();
    // The date dialog is answered with a wide range and button 0. The cancel test uses button 1
    // instead.
    platform.dialogs().onModal(QStringLiteral("lab::frmDateEntry"), [](QWidget* window) {
        auto& d = static_cast<lab::frmDateEntry&>(*window);
        d.dtStart->setDate(QDate(2000, 1, 1));
        d.dtEnd->setDate(QDate(2099, 12, 31));
        d.cmdDate_Click(0);
    });
    QString editShown;
    platform.dialogs().onModal(QStringLiteral("lab::frmEditResult"), [&](QWidget* window) {
        auto& e = static_cast<lab::frmEditResult&>(*window);
        // Joined with '|' so that one comparison checks all eight fields. The age is reduced to
        // "age" or empty, so only its presence is checked.
        editShown = QStringList{e.txtHospNum->text(), e.txtPatientName->text(), e.txtAccountNum->text(), e.txtAge->text().isEmpty() ? "" : "age",
                                e.txtSex->text(), e.Status(), e.Idnumber(), e.CSNumber()}
                        .join(QLatin1Char('|'));
    });
    const QString crossmatch = labNumber("C7203L", "5002");
    struct Case {
        const char* name;
        QString searchType;
        bool examMode;
        // Index into optPatientType. The inquiry and editing searches pass 1 as the fourth
        // argument.
        int option;  // patient type chosen
        int box;
        QString text;
        const char* procedure;
        QVariantList args;
        // The crossmatch logbook's list has six columns and the other uses five. Its sixth column,
        // index 5, holds the lab number checked below.
        int columns;
        QString admission, icon;
    } cases[] = {
        {"inquiry", "", false, 1, W::LastName, "VILLAFUERTE", "sp_LabLoadPatients_WithExam2", {"VILLAFUERTE", "", "", "1", ""}, 5,
         "2612028B", "Out"},
        {"editing", "", true, 1, W::HospitalNumber, "0010010", "sp_LabLoadPatients_WithExam2", {"", "0010010", "", "1", ""}, 5,
         "2612033B", "Out"},
        {"LRA logbook", "A", false, 0, W::ChargeSlip, "C7203L", "sp_LabLoadPatients_Logbook", {"C7203L", "", "", "", "", "3"}, 5,
         "2612009", "In"},
        {"crossmatch logbook", "B", false, 0, W::AdmissionNumberBox, "2612009", "sp_LabLoadPatients_WithCrossmatch",
         {"", "", "2612009", "0", ""}, 6, "2612009", "In"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls->calls.clear();
        previews.clear();
        conn->clearCommandLog();
        // Each use must send exactly one call of its own procedure. For example, the LRA logbook
        // searched by charge slip C7203L sends six arguments, the last being "3".
        open(c.searchType, c.examMode, [&](W& w) {
            w.optPatientType[c.option]->setChecked(true);
            enter(w, c.box, c.text);
            w.SearchPatients();
            const auto sent = support::loggedCalls(conn, c.procedure);
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(sent[0].params, c.args);
            EXPECT_EQ(w.lvwLookUp->columnCount(), c.columns);
            ASSERT_TRUE(w.lvwLookUp->isEnabled());
            const auto found = w.lvwLookUp->findItems(c.admission, Qt::MatchExactly, 0);
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(w.rowIconOf(found[0]), c.icon);
            w.lvwLookUp->setCurrentItem(found[0]);
            if (c.searchType == QLatin1String("B")) {
                EXPECT_EQ(found[0]->text(5), crossmatch);
            }
            w.lvwLookUp_DblClick();
        });
        // The inquiry use: the viewer receives these six calls in this order. ViewMode is 0 and
        // CSNumber is empty.
        if (c.searchType.isEmpty() && !c.examMode) {
            EXPECT_EQ(calls->calls, (QStringList{"Mirrovane.Idnumber(2612028B)", "Mirrovane.UserId(MT01)",
                                                 "Mirrovane.HospitalNumber(0010009)", "Mirrovane.CSNumber()",
                                                 "Mirrovane.ViewMode(0)", "Mirrovane.Show_Results()"}));
            EXPECT_TRUE(W::instance().Valid());
        } else if (c.examMode) {
            EXPECT_EQ(editShown, "0010010|ESTRELLA, CARMELA IGNACIO||age|F|1|2612033B|");
            EXPECT_TRUE(calls->calls.isEmpty());  // the viewer is made but not used
            EXPECT_EQ(calls->viewersCreated, 2);
        } else if (c.searchType == QLatin1String("A")) {
            ASSERT_EQ(previews.size(), 1u);
            EXPECT_EQ(previews[0].file, "LRA_Logbook_PerPatient.RPT");
            EXPECT_EQ(previews[0].caption, "LRA Logbook");
            EXPECT_EQ(previews[0].params, (QVariantList{lab::G().gstrAddress, "0010003", "01/01/2000", "12/31/2099"}));
            EXPECT_TRUE(previews[0].page.contains(crossmatch)) << previews[0].page.toStdString();
            EXPECT_TRUE(previews[0].page.contains("CROSSMATCHING"));
        } else {
            ASSERT_EQ(previews.size(), 1u);
            EXPECT_EQ(previews[0].file, "Lab_LogbookCrossmatch.RPT");
            EXPECT_EQ(previews[0].caption, "LRA Logbook");
            EXPECT_EQ(previews[0].params, (QVariantList{crossmatch, lab::G().gstrAddress}));
            EXPECT_TRUE(previews[0].page.contains("COMPATIBLE - DONOR UNIT BB-2612-0031")) << previews[0].page.toStdString();
            EXPECT_TRUE(previews[0].page.contains("BAUTISTA, EMMANUEL REYES"));
        }
    }
    // Only the LRA logbook asked for dates.
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmDateEntry")), 1);
}

// Leaving the last-name box for the charge-slip box empties it. A search by charge slip sends
// patient type "3" although option 2 was chosen. Checking a patient type afterwards empties the
// boxes and the list.
TEST_F(InquiryTest, OneCriterionAtATimeAndAChargeSlipMakesTheTypeThree) {
    open(QString(), false, [&](W& w) {
        w.optPatientType[2]->setChecked(true);
        enter(w, W::LastName, QStringLiteral("MORALES"));
        w.txtSearchCategory_GotFocus(W::ChargeSlip);  // moving to another box empties all five
        EXPECT_EQ(w.txtSearchCategory[W::LastName]->text(), "");
        enter(w, W::ChargeSlip, QStringLiteral("C7208L"));
        // Return in the box starts the search through the window's key handling; SearchPatients is
        // not called directly.
        pressKey(w.txtSearchCategory[W::ChargeSlip], Qt::Key_Return);
        const auto sent = support::loggedCalls(conn, "sp_LabLoadPatients_WithExam2");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].params, (QVariantList{"", "", "", "3", "C7208L"}));
        ASSERT_EQ(w.lvwLookUp->topLevelItemCount(), 1);
        EXPECT_EQ(w.lvwLookUp->topLevelItem(0)->text(0), "TW1001C");
        // A click on a patient type empties the boxes and the list.
        w.optPatientType[0]->setChecked(true);
        EXPECT_EQ(w.txtSearchCategory[W::ChargeSlip]->text(), "");
        EXPECT_EQ(w.lvwLookUp->topLevelItemCount(), 0);
    });
}

// Only a move from box to box empties the five: the window getting the focus back (after another
// program or a message box) keeps what was typed, so the search carries it.
TEST_F(InquiryTest, ComingBackToTheWindowKeepsWhatWasTyped) {
    open(QString(), false, [&](W& w) {
        enter(w, W::ChargeSlip, QStringLiteral("C7208L"));
        // Regaining focus through window activation or a closed popup must not empty the boxes.
        // Only the tab into another box, below, still does.
        for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
            QFocusEvent back(QEvent::FocusIn, reason);
            QApplication::sendEvent(w.txtSearchCategory[W::ChargeSlip], &back);
        }
        EXPECT_EQ(w.txtSearchCategory[W::ChargeSlip]->text(), "C7208L");
        pressKey(w.txtSearchCategory[W::ChargeSlip], Qt::Key_Return);
        ASSERT_EQ(w.lvwLookUp->topLevelItemCount(), 1);
        EXPECT_EQ(w.lvwLookUp->topLevelItem(0)->text(0), "TW1001C");
        // A tab into another box still empties all five.
        QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w.txtSearchCategory[W::LastName], &tab);
        EXPECT_EQ(w.txtSearchCategory[W::ChargeSlip]->text(), "");
    });
    // After the window closes, the logged search still carried C7208L as its fifth argument.
    EXPECT_EQ(support::loggedCalls(conn, "sp_LabLoadPatients_WithExam2").value(0).params.value(4), "C7208L");
}

// With all boxes empty, SearchPatients only shows a message. A search that finds nothing disables
// the list silently. A double-click on that list then shows "No records found!".
TEST_F(InquiryTest, NothingToSearchForSaysSoAndSendsNothing) {
    open(QStringLiteral("A"), false, [&](W& w) {
        for (QLineEdit* e : w.txtSearchCategory) e->clear();
        w.SearchPatients();
        // A search that finds nothing empties and disables the list without a word.
        enter(w, W::HospitalNumber, QStringLiteral("NOSUCH"));
        w.SearchPatients();
        EXPECT_FALSE(w.lvwLookUp->isEnabled());
        w.lvwLookUp_DblClick();
    });
    EXPECT_EQ(platform.dialogs().prompts(), (QStringList{"Please fill in one of the Search Categories first!",
                                                         "No records found!\nSorry you can't proceed!"}));
    EXPECT_EQ(platform.dialogs().messages()[0].icon, platform::MsgIcon::Exclamation);
    // One call, from the NOSUCH search. The search with empty boxes was stopped before it sent
    // anything.
    EXPECT_EQ(support::loggedCalls(conn, "sp_LabLoadPatients_Logbook").size(), 1);
}

// RowIcon works from the admission and hospital numbers alone. Spaces inside " 26120 15 " still
// give In, as 2612015 does. A first header click sorts ascending and a second click descending. A
// click on another column resets the previous header to Blank.
TEST_F(InquiryTest, RowIconsAndHeaderSorting) {
    struct Case {
        const char* adm;
        const char* hosp;
        const char* icon;
    } cases[] = {{"2612015", "T001", "In"}, {"TW1001C", "w1001t", "Cash"}, {"2612028B", "0010009", "Out"}, {" 26120 15 ", "", "In"}};
    for (const Case& c : cases) EXPECT_EQ(W::RowIcon(c.adm, c.hosp), c.icon) << c.adm;
    open(QString(), false, [&](W& w) {
        w.optPatientType[1]->setChecked(true);  // an out-patient
        enter(w, W::HospitalNumber, QStringLiteral("0010010"));
        w.SearchPatients();
        w.lvwLookUp_ColumnClick(2);
        EXPECT_EQ(w.headerIconOf(2), "ArrowUp");
        EXPECT_EQ(w.headerIconOf(0), "Blank");
        w.lvwLookUp_ColumnClick(2);
        EXPECT_EQ(w.headerIconOf(2), "ArrowDown");
        w.lvwLookUp_ColumnClick(0);
        EXPECT_EQ(w.headerIconOf(0), "ArrowUp");
        EXPECT_EQ(w.headerIconOf(2), "Blank");
    });
}

// On a BBK workstation the viewer receives ViewMode(2), and CSNumber carries the searched charge
// slip. The inquiry case above sends ViewMode(0) and an empty CSNumber.
TEST_F(InquiryTest, ABloodBankWorkstationAsksTheViewerForViewModeTwo) {
    lab::G().gstrDeptCode = QStringLiteral("BBK");
    open(QString(), false, [&](W& w) {
        enter(w, W::ChargeSlip, QStringLiteral("C7203L"));
        w.SearchPatients();
        // KeyEnter on the chosen row hands it on the same way a double-click does.
        w.lvwLookUp_KeyEnter();
    });
    EXPECT_TRUE(calls->calls.contains("Mirrovane.ViewMode(2)"));
    EXPECT_TRUE(calls->calls.contains("Mirrovane.CSNumber(C7203L)"));
}

// With the viewer refused, both the inquiry and the editing use show only the Mirrovane install
// message. The edit window is never opened, so editing also needs the viewer to be created.
TEST_F(InquiryTest, WithoutTheViewerNeitherTheViewerNorResultEditingOpens) {
    factory->refuseViewer = true;
    for (bool examMode : {false, true}) {
        platform.dialogs().clearMessages();
        open(QString(), examMode, [&](W& w) {
            w.optPatientType[1]->setChecked(true);  // an out-patient
        enter(w, W::HospitalNumber, QStringLiteral("0010010"));
            w.SearchPatients();
            w.lvwLookUp_DblClick();
        });
        EXPECT_EQ(platform.dialogs().prompts(), QStringList{"Please install 'Mirrovane.dll'."});
        EXPECT_EQ(platform.dialogs().lastMessage().icon, platform::MsgIcon::Exclamation);
    }
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmEditResult")), 0);
}

// A visit whose details are not found is handed on with no earlier visit's details.
TEST_F(InquiryTest, AVisitWhoseDetailsAreNotFoundIsNotHandedOn) {
    open(QStringLiteral("A"), false, [&](W& w) {
        w.optPatientType[1]->setChecked(true);  // an out-patient
        enter(w, W::HospitalNumber, QStringLiteral("0010010"));
        w.SearchPatients();
        // The first ShowRequestForm finds the visit and opens the form, which fills the window's
        // details.
        w.ShowRequestForm();  // a visit that is found first
        ASSERT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmRequestForm")), 1);
        // Deleting the visit's row makes the next look-up miss while the window still holds the
        // earlier details.
        conn->execNative(QStringLiteral("DELETE FROM Patient_Data.tbOutPatient WHERE IDNum = '2612033B'"));
        w.ShowRequestForm();
        // The failed look-up empties the details instead of keeping the earlier visit's values,
        // and no second form opens.
        EXPECT_EQ(w.detail(QStringLiteral("PatientName")), "");
    });
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmRequestForm")), 1);
    EXPECT_TRUE(platform.dialogs().shown("The visit 2612033B was not found"));
    // In both uses, a double-click on that visit then hands nothing on, so no viewer call is made
    // and no edit window opens.
    for (bool examMode : {false, true}) {
        calls->calls.clear();
        open(QString(), examMode, [&](W& w) {
            w.optPatientType[1]->setChecked(true);  // an out-patient
        enter(w, W::HospitalNumber, QStringLiteral("0010010"));
            w.SearchPatients();
            w.lvwLookUp_DblClick();
        });
        EXPECT_TRUE(calls->calls.isEmpty());
    }
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmEditResult")), 0);
}

// The second parameter of Lab_Get_RequestFormInfo is the typed charge slip when that box was used.
// Otherwise it is the visit's last charge slip, C7207L in the demo data.
TEST_F(InquiryTest, TheRequestFormGetsTheTypedChargeSlipOrElseTheVisitsLast) {
    struct Case {
        QString typed;
        int box;
        QString expected;
    } cases[] = {{"C7206L", W::ChargeSlip, "C7206L"}, {"0010010", W::HospitalNumber, "C7207L"}};
    // Set on the shared instance before the window opens; drive does not change it.
    W::instance().optPatientType[1]->setChecked(true);  // an out-patient
    for (const Case& c : cases) {
        QString shown;
        platform.dialogs().onModal(QStringLiteral("lab::frmRequestForm"), [&](QWidget*) {
            auto& f = lab::frmRequestForm::instance();
            shown = f.txtHospNum->text() + QLatin1Char('|') + f.txtAdmNum->text() + QLatin1Char('|') + f.txtPatientName->text() +
                    QLatin1Char('|') + f.txtTown->text();
        });
        open(QStringLiteral("A"), false, [&](W& w) {
            enter(w, c.box, c.typed);
            w.SearchPatients();
            w.lvwLookUp->setCurrentItem(w.lvwLookUp->topLevelItem(0));
            w.ShowRequestForm();
        });
        EXPECT_TRUE(shown.startsWith("0010010|2612033B|ESTRELLA, CARMELA IGNACIO|")) << shown.toStdString();
        // The address ends with the province, so a trailing separator would mean the town field
        // came back empty.
        EXPECT_FALSE(shown.endsWith(QLatin1Char('|')));  // the province of the address
        EXPECT_EQ(support::loggedCalls(conn, "Lab_Get_RequestFormInfo").last().params.value(1), c.expected);
    }
}

// mnuPrint opens only in use "A" and only on the right button. It is hidden inside drive so that
// every case starts with it closed.
TEST_F(InquiryTest, ThePopUpMenuOpensOnlyInTheLogbookUseAndOnlyOnTheRightButton) {
    struct Case {
        const char* type;
        Qt::MouseButton button;
        bool opens;
    } cases[] = {{"A", Qt::RightButton, true}, {"A", Qt::LeftButton, false}, {"", Qt::RightButton, false}, {"B", Qt::RightButton, false}};
    for (const Case& c : cases) {
        bool shown = false;
        open(QString::fromLatin1(c.type), false, [&](W& w) {
            w.lvwLookUp_MouseUp(c.button);
            shown = w.mnuPrint->isVisible();
            w.mnuPrint->hide();
        });
        EXPECT_EQ(shown, c.opens) << c.type << " " << int(c.button);
    }
    EXPECT_EQ(W::instance().mnuRequestForm->text(), "&Request Form");
}

// Button 1 in the date dialog produces no preview, and spBuild_LogUserUpdate is not sent either.
TEST_F(InquiryTest, CancelInTheDateDialogPrintsNothing) {
    recordPreviews();
    platform.dialogs().onModal(QStringLiteral("lab::frmDateEntry"), [](QWidget* window) {
        static_cast<lab::frmDateEntry&>(*window).cmdDate_Click(1);
    });
    open(QStringLiteral("A"), false, [&](W& w) { w.PrintLRALogbook(QStringLiteral("0010003")); });
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(support::loggedCalls(conn, "spBuild_LogUserUpdate").isEmpty());
}

// reject asks with default button 2. No keeps search type "B". Yes clears it, and the list returns
// to five columns.
TEST_F(InquiryTest, ClosingAsksAndYesForgetsTheSearchType) {
    W& w = W::instance();
    w.setSearchType(QStringLiteral("B"));
    platform.dialogs().answer(platform::MsgResult::No);
    w.reject();
    EXPECT_EQ(w.SearchType(), "B");
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Are you sure you want to exit?");
    EXPECT_EQ(platform.dialogs().lastMessage().defaultButton, 2);
    platform.dialogs().answer(platform::MsgResult::Yes);
    w.reject();
    EXPECT_EQ(w.SearchType(), "");
    EXPECT_EQ(w.lvwLookUp->columnCount(), 5);
}

// Typed keys go through the window's key handling, which drops the apostrophe and upper-cases
// letters. setText bypasses that handling, so O'NEIL reaches the procedure unchanged as a
// parameter.
TEST_F(InquiryTest, AnApostropheTypedAnywhereIsDroppedAndLettersAreUpperCase) {
    open(QString(), false, [&](W& w) {
        w.txtSearchCategory[W::LastName]->setFocus();
        typeKeys(w.txtSearchCategory[W::LastName], QStringLiteral("o'neil"));
        EXPECT_EQ(w.txtSearchCategory[W::LastName]->text(), "ONEIL");
        // Pasted, the apostrophe stays a value.
        w.txtSearchCategory[W::LastName]->setText(QStringLiteral("O'NEIL"));
        w.SearchPatients();
    });
    EXPECT_EQ(support::loggedCalls(conn, "sp_LabLoadPatients_WithExam2").value(0).params.value(0), "O'NEIL");
}

// SizeControls holds the splitter away from both edges. A request of 100 twips rises to 750, while
// 5000 is kept and sets the left pane's width. 999999 is brought back under the 12000-twip width
// less 750, with 20 twips of slack. The right pane always starts after the left one.
TEST_F(InquiryTest, TheSplitterIsHeldAwayFromTheEdges) {
    W& w = W::instance();
    w.resize(modGlobal::TwipsToPixels(12000), modGlobal::TwipsToPixels(8000));
    w.SizeControls(100);
    EXPECT_EQ(w.SplitterTwips(), 750);
    w.SizeControls(5000);
    EXPECT_EQ(w.SplitterTwips(), 5000);
    EXPECT_EQ(w.picLeft->width(), modGlobal::TwipsToPixels(5000));
    w.SizeControls(999999);
    EXPECT_LE(w.SplitterTwips(), 12000 - 750 + 20);
    EXPECT_GT(w.picRight->x(), w.picLeft->width());
}

}  // namespace
}  // namespace resultstest
