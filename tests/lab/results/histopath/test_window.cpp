// The request window as a user drives it: each patient type and what the band shows, what typing
// empties, the hospital number's switches, retrieval in edit mode (a choice, Close, no form of the
// type, a form stored without its dates) and the exit question.
#include "lab/results/histopath/clsSearchRequests.h"
#include "lab/results/histopath/frmSearchRequests.h"
#include "platform/settings.h"
#include "tests/lab/results/histopath/histopath_fixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>

namespace histopathtest {
namespace {

using platform::MsgResult;

// Gathers the patient band's seven boxes into one value, so that a case can state everything the
// band should show in a single braced list.
struct Band {
    QString id, hospNum, name, room, ward, drID, drName;
};

// Reads each box's text at the moment of the call, so it has to come after txtIdNum_Enter for the
// look-up's result to show.
Band bandOf(lab::frmCytology& w) {
    return {w.txtIdNum->text(), w.txtHospNum->text(), w.txtName->text(), w.txtRoom->text(),
            w.txtWard->text(),  w.txtdrID->text(),    w.txtDRName->text()};
}

// With open(false), Save stays off until a patient is taken and the control number box is
// disabled; the date of operation starts at the fixture's fixed clock, not at the real time.
TEST_F(HistopathTest, OpensOnTheCytologyFormWithNothingToSave) {
    open(false, [&] {
        EXPECT_EQ(w().windowTitle(), " ");
        EXPECT_EQ(w().cboFormType->count(), 3);
        EXPECT_EQ(w().cboFormType->currentText(), "Cytology Examination Request");
        EXPECT_EQ(w().cboPatientType->currentText(), "Walk In Patients");
        EXPECT_TRUE(w().fraCytology->isVisible());
        EXPECT_FALSE(w().fraSurgical->isVisible());
        EXPECT_FALSE(w().fraRenalBiopsy->isVisible());
        EXPECT_FALSE(w().cmdSave->isEnabled());
        EXPECT_FALSE(w().txtControlNum->isEnabled());
        EXPECT_EQ(w().dtpDateOfOperation->dateTime(), support::fixedNow());
        EXPECT_EQ(w().SSTab1->count(), 3);
        EXPECT_EQ(w().sstbRenal->count(), 7);
    });
}

// Each case picks a patient type and types the ID that type's look-up accepts; the band then shows
// what that look-up found, or stays empty when the visit is refused.
TEST_F(HistopathTest, EachPatientTypeFillsTheBandFromItsLookUp) {
    struct Case {
        const char* what;
        int type;
        const char* typed;
        bool taken;
        Band band;
    } cases[] = {
        {"walk-in", 0, "W1002", true, {"W1002", "W1002", "FLORES, ANNA MARIE CRUZ", "OPD", "", "", ""}},
        {"out-patient visit, not billed", 1, "2612031B", true,
         {"2612031B", "0010007", "AGUILAR, FERNANDO DIZON", "OPD", "OPD", "8206", "GUEVARA, LOURDES"}},
        {"admission, open for the laboratory", 2, "2612015", true,
         {"2612015", "0010001", "DE LEON, RICARDO MANALO", "MED101", "", "8201", "DELA PAZ, ANTONIO"}},
        {"admission, billed", 2, "2612007", false, {}},
        {"regular patient", 3, "0010001", true, {"T0010001C", "0010001", "DE LEON, RICARDO MANALO", "", "", "", ""}},
    };
    // Each case ends with TearDown and SetUp, so every case opens a fresh window on a fresh
    // fixture and one case's taken patient cannot carry into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(false, [&] {
            // The patient type is set before the ID is typed because its index decides which
            // look-up txtIdNum_Enter runs. For example, index 3 with "0010001" gives the ID
            // "T0010001C", not the typed text.
            w().cboPatientType->setCurrentIndex(c.type);
            w().txtIdNum->setText(QString::fromLatin1(c.typed));
            w().txtIdNum_Enter();
            const Band b = bandOf(w());
            // A refused visit keeps the typed ID but leaves the hospital number empty and Save
            // disabled; the early return skips the band checks, which only apply to a taken
            // patient.
            if (!c.taken) {
                EXPECT_EQ(b.id, QString::fromLatin1(c.typed));
                EXPECT_EQ(b.hospNum, "");
                EXPECT_FALSE(w().cmdSave->isEnabled());
                return;
            }
            EXPECT_EQ(b.id, c.band.id);
            EXPECT_EQ(b.hospNum, c.band.hospNum);
            EXPECT_EQ(b.name, c.band.name);
            EXPECT_EQ(b.room, c.band.room);
            // The ward is compared only for types other than 2, so the admission case's listed
            // empty ward is not checked.
            if (c.type != 2) {
                EXPECT_EQ(b.ward, c.band.ward);
            }
            EXPECT_EQ(b.drID, c.band.drID);
            EXPECT_EQ(b.drName, c.band.drName);
            EXPECT_TRUE(w().cmdSave->isEnabled());
            EXPECT_TRUE(w().fraSurgical->isEnabled());
        });
        // After open returns, the exit question has been recorded for each taken or refused case;
        // the message list is emptied before the reset.
        EXPECT_TRUE(platform.dialogs().shown("Are you sure you want to exit without saving?"));
        platform.dialogs().clearMessages();
        TearDown();
        SetUp();
    }
}

// Three combinations of BillingDate and OkeyLab on admission 2612004; only the unbilled one with
// OkeyLab 1 fills the hospital number and enables Save.
TEST_F(HistopathTest, AnAdmissionIsTakenOnlyWhileOpenForTheLaboratory) {
    struct Case {
        const char* what;
        const char* billingDate;  // nullptr: not billed
        int okeyLab;
        bool taken;
    } cases[] = {
        {"not billed, open", nullptr, 1, true},
        {"not billed, closed for the laboratory", nullptr, 0, false},
        {"billed, open", "2026-12-06 10:00:00", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's values are written into the patient row before the window opens. A nullptr
        // billing date becomes a null QVariant, so the column holds NULL rather than text.
        conn->execNative("UPDATE Patient_Data.tbPatient SET BillingDate = ?1, OkeyLab = ?2 WHERE IDNum = '2612004'",
                         {c.billingDate ? QVariant(c.billingDate) : QVariant(), c.okeyLab});
        open(false, [&] {
            w().cboPatientType->setCurrentIndex(2);
            w().txtIdNum->setText("2612004");
            w().txtIdNum_Enter();
            EXPECT_EQ(w().txtHospNum->text(), c.taken ? "0010002" : "");
            EXPECT_EQ(w().cmdSave->isEnabled(), c.taken);
        });
        // A refused admission is turned away without the "Closed Bill" message, unlike the
        // out-patient rule in the next test.
        EXPECT_FALSE(platform.dialogs().shown("Closed Bill"));
        TearDown();
        SetUp();
    }
}

// An out-patient visit billed today is closed; one billed on another day is still taken. (The
// registered-visit look-up itself refuses billed visits except in its cash-search mode, which lets
// them through to this rule.)
TEST_F(HistopathTest, AnOutPatientVisitBilledTodayGetsTheClosedBillMessage) {
    struct Case {
        const char* what;
        const char* billingDate;
        bool closed;
    } cases[] = {
        {"billed today", "2026-12-07 08:15:00", true},
        {"billed another day", "2026-12-04 16:00:00", false},
    };
    // Cash-search mode lets the billed visit through the look-up to the billed-today rule; the
    // flag is set again after each reset below.
    lab::G().gblnCashSearch = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that m.front() is the first message of this case alone.
        platform.dialogs().clearMessages();
        conn->execNative("UPDATE Patient_Data.tbOutPatient SET BillingDate = ?1 WHERE IDNum = '2612031B'", {c.billingDate});
        open(false, [&] {
            w().cboPatientType->setCurrentIndex(1);
            w().txtIdNum->setText("2612031B");
            w().txtIdNum_Enter();
            EXPECT_EQ(w().txtHospNum->text(), c.closed ? "" : "0010007");
        });
        // Both cases record at least one message; only in the closed case is the first one titled
        // "Closed Bill".
        const auto& m = platform.dialogs().messages();
        ASSERT_FALSE(m.empty());
        EXPECT_EQ(m.front().title == "Closed Bill", c.closed);
        if (c.closed) {
            EXPECT_EQ(m.front().prompt, "Cannot post charges because the patient's account has already been closed. "
                                        "\r\nPlease contact BILLING DEPARTMENT for further instructions.");
        }
        TearDown();
        SetUp();
        // Set again after SetUp, so that the next case also runs in cash-search mode.
        lab::G().gblnCashSearch = true;
    }
}

// Typing into the ID box empties the band and the cytology and surgical forms; the renal form keeps
// its text. Choosing another form type keeps every form's text; another patient type empties the ID
// box and so the same boxes.
TEST_F(HistopathTest, TypingEmptiesTheBandAndTwoFormsButNeverTheRenalForm) {
    // act is the one change applied after the window is filled; emptied says whether the band, the
    // cytology and surgical forms and Save are lost.
    struct Case {
        const char* what;
        std::function<void(lab::frmCytology&)> act;
        bool emptied;
    } cases[] = {
        {"a character typed into the ID box", [](lab::frmCytology& w) { w.txtIdNum->insert("X"); }, true},
        {"another patient type", [](lab::frmCytology& w) { w.cboPatientType->setCurrentIndex(3); }, true},
        {"another form type", [](lab::frmCytology& w) { w.cboFormType->setCurrentIndex(2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(false, [&] {
            // A walk-in is taken first, so the band, Save and the forms have something to lose.
            w().txtIdNum->setText("W1002");
            w().txtIdNum_Enter();
            w().txtSpecimen->setPlainText("Sputum");
            w().txtTissue->setPlainText("Breast mass");
            w().txtRenalTissue->setPlainText("Kidney, right");
            // The box is ticked so that its unticking shows the cytology form was emptied.
            w().PreCytology->setChecked(true);
            c.act(w());
            EXPECT_EQ(w().txtHospNum->text().isEmpty(), c.emptied);
            EXPECT_EQ(w().txtName->text().isEmpty(), c.emptied);
            EXPECT_EQ(text(w().txtSpecimen).isEmpty(), c.emptied);
            EXPECT_EQ(text(w().txtTissue).isEmpty(), c.emptied);
            EXPECT_EQ(w().PreCytology->isChecked(), !c.emptied);
            // Holds in all three cases: none of the changes touches the renal form.
            EXPECT_EQ(text(w().txtRenalTissue), "Kidney, right");
            EXPECT_EQ(w().cmdSave->isEnabled(), !c.emptied);
        });
        TearDown();
        SetUp();
    }
}

// A hospital number that is only blank counts as emptied. It turns off Save and the surgical
// frame, leaves the cytology and renal frames enabled, and still empties the specimen and the
// name.
TEST_F(HistopathTest, AnEmptiedHospitalNumberDisablesSaveAndTheSurgicalFormOnly) {
    open(false, [&] {
        w().txtIdNum->setText("W1002");
        w().txtIdNum_Enter();
        ASSERT_TRUE(w().cmdSave->isEnabled());
        w().txtSpecimen->setPlainText("Sputum");
        // A single space rather than an empty string, so the check covers blank text as well as no
        // text.
        w().txtHospNum->setText(" ");
        EXPECT_FALSE(w().cmdSave->isEnabled());
        EXPECT_FALSE(w().fraSurgical->isEnabled());
        EXPECT_TRUE(w().fraCytology->isEnabled());
        EXPECT_TRUE(w().fraRenalBiopsy->isEnabled());
        EXPECT_EQ(text(w().txtSpecimen), "");
        EXPECT_EQ(w().txtName->text(), "");
    });
}

TEST_F(HistopathTest, APhysicianCodeOfZeroOpensTheNameForTyping) {
    open(false, [&] {
        w().txtDRName->setText("DR. SOMEONE");
        // Code 0 clears the physician name that was set just before and enables the box for
        // typing.
        w().txtdrID->setText("0");
        EXPECT_EQ(w().txtDRName->text(), "");
        EXPECT_TRUE(w().txtDRName->isEnabled());
        // The user types the name in.
        for (const QChar ch : QStringLiteral("DR. CRUZ")) {
            // Real key presses rather than setText, so the box's own key handling must accept the
            // text now that it is enabled.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w().txtDRName, &press);
        }
        EXPECT_EQ(w().txtDRName->text(), "DR. CRUZ");
        // Yes is queued before Close so the exit question lets the window go; the ASSERT makes
        // sure the second open starts from a closed window.
        platform.dialogs().answer(MsgResult::Yes);
        w().cmdClose->click();
        ASSERT_FALSE(w().isVisible());
    });
    // The next showing starts with the name box closed again.
    open(false, [&] {
        // The enabling done at code 0 lasts only for that showing: the box is disabled and
        // read-only again.
        EXPECT_FALSE(w().txtDRName->isEnabled());
        EXPECT_TRUE(w().txtDRName->isReadOnly());
    });
}

TEST_F(HistopathTest, TypedApostrophesArriveAsBackticksAndTheIdIsUpperCase) {
    open(false, [&] {
        // The ID box first: typing there empties the cytology form.
        for (QWidget* box : std::initializer_list<QWidget*>{w().txtIdNum, w().txtSpecimen}) {
            box->setFocus();
            for (const QChar ch : QStringLiteral("o'b")) {
                // The apostrophe is sent with Key_Apostrophe and the other characters with
                // Key_unknown, each carrying its text, so the boxes see the key the way a user's
                // press gives it.
                QKeyEvent press(QEvent::KeyPress, ch == u'\'' ? Qt::Key_Apostrophe : Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(box, &press);
            }
        }
        EXPECT_EQ(text(w().txtSpecimen), "o`b");
        // The specimen keeps its letter case, but the ID is raised: "o'b" arrives as "o`b" in the
        // specimen and "O`B" in the ID.
        EXPECT_EQ(w().txtIdNum->text(), "O`B");
    });
}

// Pasted text reaches the ID and control number boxes and the picker's search box in capitals, as
// typed text does; the search finds the pasted number.
TEST_F(HistopathTest, PastedTextIsUpperCaseInTheIdControlNumberAndSearchBoxes) {
    QApplication::clipboard()->setText(QStringLiteral("cy-000002"));
    // An empty choice means any picker shown during this open closes without picking anything.
    pickerChooses(QString());
    open(true, [&] {
        w().cboPatientType->setCurrentIndex(2);
        // Each box is cleared and then pasted into, so the text passes through the box's input
        // handling rather than being set directly.
        for (QLineEdit* box : {w().txtIdNum, w().txtControlNum}) {
            box->clear();
            box->paste();
            EXPECT_EQ(box->text(), "CY-000002") << box->objectName().toStdString();
        }
        platform.dialogs().answer(MsgResult::Yes);
        w().cmdClose->click();
    });
    // Drives the picker that is shown directly at the end of this test, not one opened by the
    // window.
    platform.dialogs().onModal(QStringLiteral("lab::frmSearchRequests"), [](QWidget* window) {
        auto& picker = static_cast<lab::frmSearchRequests&>(*window);
        QApplication::clipboard()->setText(QStringLiteral("sp-000001"));
        picker.txtSearch->paste();
        EXPECT_EQ(picker.txtSearch->text(), "SP-000001");
        QApplication::clipboard()->setText(QStringLiteral("cy-000002"));
        // The text is selected first, so the second paste replaces "SP-000001" instead of being
        // appended to it.
        picker.txtSearch->selectAll();
        picker.txtSearch->paste();
        EXPECT_EQ(picker.txtSearch->text(), "CY-000002");
        // Visit 2612004 lists only CY-000002 among its cytology forms, so the find lands on row 0.
        EXPECT_EQ(picker.grdTable->currentRow(), 0);
    });
    lab::frmSearchRequests picker;
    picker.setFormType(QStringLiteral("0"));
    picker.setIdNum(QStringLiteral("2612004"));
    platform::showModal(&picker);
}

TEST_F(HistopathTest, ClickingARenalTabPutsTheFocusInItsFirstBox) {
    open(false, [&] {
        w().cboFormType->setCurrentIndex(2);
        const QStringList first = {"txtRenalTissue", "txtClinicalHistory", "txtClinicalImpression", "txtUrinalysisResult",
                                   "txtOtherLabs",   "txtDonorName",       "txtRenalQuestions"};
        // The tabs are visited out of order, so each focus must come from that tab's own change
        // rather than from the tab before it.
        for (int tab : {3, 1, 6, 5, 2, 4, 0}) {
            w().sstbRenal->setCurrentIndex(tab);
            ASSERT_TRUE(w().focusWidget());
            // The tab index picks the expected box; for example, tab 3 should focus
            // txtUrinalysisResult.
            EXPECT_EQ(w().focusWidget()->objectName(), first[tab]) << tab;
        }
    });
}

// A renal date picker holds no date until one is picked; its calendar opens on this month, where the
// user picks the date, not on the lowest date that stands for none.
TEST_F(HistopathTest, TheCalendarOfAnEmptyDatePickerOpensOnThisMonth) {
    open(false, [&] {
        w().cboFormType->setCurrentIndex(2);
        for (lab::DateBox* picker : {w().dtpRenalDateOfOperation, w().dtpTransplantDate}) {
            SCOPED_TRACE(picker->objectName().toStdString());
            // The transplant date sits on tab 5 and the operation date on tab 0; each picker must
            // be visible before its arrow can be clicked.
            w().sstbRenal->setCurrentIndex(picker == w().dtpTransplantDate ? 5 : 0);
            ASSERT_TRUE(picker->isVisible());
            EXPECT_EQ(picker->text().trimmed(), "");
            // The arrow at the box's right end.
            auto* arrow = picker->findChild<QToolButton*>();
            ASSERT_TRUE(arrow && arrow->isVisible());
            arrow->click();
            QCalendarWidget* calendar = picker->calendarWidget();
            ASSERT_TRUE(calendar->isVisible()) << "the calendar did not open";
            const QDate today = platform::environment().now().date();
            EXPECT_EQ(calendar->yearShown(), today.year());
            EXPECT_EQ(calendar->monthShown(), today.month());
            // The popup is hidden so that the next picker's calendar is checked from a closed
            // state.
            calendar->window()->hide();
        }
    });
}

// ---- Retrieval in edit mode ----------------------------------------------------------------------

TEST_F(HistopathTest, EditModeShowsTheChosenFormOfEachType) {
    struct Case {
        int formType;
        const char* visit;
        const char* number;
        std::function<void(lab::frmCytology&)> check;
    } cases[] = {
        {0, "W1002", "CY-000001",
         [](lab::frmCytology& w) {
             EXPECT_EQ(w.txtSpecimen->toPlainText(), "Cervicovaginal smear (Pap smear), 2 slides");
             EXPECT_EQ(w.txtRemarks->toPlainText(), "Slides fixed in 95% alcohol");
             EXPECT_TRUE(w.PreCytology->isChecked());
             EXPECT_TRUE(w.dtpPreCytology->isEnabled());
             EXPECT_EQ(w.dtpPreCytology->date(), QDate(2025, 6, 10));
         }},
        {1, "2612015", "SP-000002",
         [](lab::frmCytology& w) {
             EXPECT_EQ(w.txtTissue->toPlainText(), "Lung, right lower lobe, wedge");
             EXPECT_EQ(w.txtOperationType->toPlainText(), "Video-assisted wedge resection");
             EXPECT_EQ(w.txtOperationFindings->toPlainText(), "Firm 2 cm nodule, right lower lobe, subpleural");
             EXPECT_EQ(w.txtPreOperation->toPlainText(), "Appendectomy (1980)");
             EXPECT_EQ(w.txtPastDiseases->toPlainText(), "Smoker for 40 years; pneumonia not resolving on antibiotics");
             EXPECT_EQ(w.txtPrexDate->toPlainText(), "None");
             EXPECT_EQ(w.txtMenstrualHistory->toPlainText(), "Not applicable");
             EXPECT_EQ(w.txtClinicalDiag->toPlainText(), "Lung nodule, right lower lobe");
             EXPECT_EQ(w.txtQuestions->toPlainText(), "Malignant or granulomatous? Margins?");
             EXPECT_EQ(w.dtpDateOfOperation->time(), QTime(13, 30));
             EXPECT_EQ(w.txtHospNum->text(), "0010001");
             EXPECT_EQ(w.txtRoom->text(), "MED101");
         }},
        {2, "2612009", "RB-000001",
         [](lab::frmCytology& w) {
             EXPECT_EQ(w.txtRenalTissue->toPlainText(), "Kidney, left, needle biopsy");
             EXPECT_EQ(w.txtSerumCrea->toPlainText(), "4.2 mg/dL");
             EXPECT_EQ(w.txt24HrUrineProtein->toPlainText(), "3.1 g/day");
             EXPECT_EQ(w.txtRenalQuestions->toPlainText(), "Type of glomerular disease? Chronicity?");
             EXPECT_TRUE(w.dtpRenalDateOfOperation->date().isValid());
             EXPECT_EQ(w.txtHospNum->text(), "0010003");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The picker count is taken before the case, so the check at the end shows that exactly
        // one picker opened for this retrieval.
        const int pickers = platform.dialogs().modalCount("lab::frmSearchRequests");
        pickerChooses(QString::fromLatin1(c.number));
        open(true, [&] {
            EXPECT_TRUE(w().txtControlNum->isEnabled());
            w().cboFormType->setCurrentIndex(c.formType);
            // The cytology case uses walk-in W1002; the surgical and renal cases use admissions,
            // patient type 2.
            w().cboPatientType->setCurrentIndex(c.formType == 0 ? 0 : 2);
            w().txtIdNum->setText(QString::fromLatin1(c.visit));
            w().txtIdNum_Enter();
            // In edit mode this shows the picker; pickerChooses above decides the number it hands
            // back.
            w().txtControlNum_Enter();
            // After loading, the control box holds the chosen number and the ID box still holds
            // the visit that was typed.
            EXPECT_EQ(w().txtControlNum->text(), c.number);
            EXPECT_EQ(w().txtIdNum->text(), c.visit);
            c.check(w());
        });
        EXPECT_EQ(platform.dialogs().modalCount("lab::frmSearchRequests"), pickers + 1);
        TearDown();
        SetUp();
    }
}

// A form stored without the previous-cytology answer or the date of operation opens with the box
// unticked and the date empty.
TEST_F(HistopathTest, EditModeOpensAFormStoredWithoutItsDates) {
    // CY-000002 is visit 2612004's form stored without its dates.
    pickerChooses("CY-000002");
    open(true, [&] {
        w().cboPatientType->setCurrentIndex(2);
        w().txtIdNum->setText("2612004");
        w().txtIdNum_Enter();
        w().txtControlNum_Enter();
        EXPECT_EQ(text(w().txtSpecimen), "Pleural fluid, 50 mL");
        EXPECT_FALSE(w().PreCytology->isChecked());
        // An empty text, not the lowest date that stands for none.
        EXPECT_EQ(w().dtpPreCytology->text().trimmed(), "");
        // The second choice is set before switching to the surgical form, so the next Enter loads
        // SP-000001.
        pickerChooses("SP-000001");
        w().cboFormType->setCurrentIndex(1);
        w().txtControlNum_Enter();
        EXPECT_EQ(text(w().txtTissue), "Pleural biopsy, right");
        EXPECT_EQ(w().dtpDateOfOperation->text().trimmed(), "");
    });
    // Loading the missing dates must not raise a type error message.
    EXPECT_FALSE(platform.dialogs().shown("Type mismatch"));
}

// Closing the picker is a cancel: an earlier pick, of another patient's form, is neither shown, nor
// moved under this patient, nor saved over by the next save.
TEST_F(HistopathTest, ClosingThePickerLoadsNothingEvenAfterAnEarlierPick) {
    // Stands for a pick of the walk-in's form that remains from earlier.
    lab::gstrHistopathRequestNum() = QStringLiteral("CY-000001");  // the walk-in's form, picked earlier
    pickerChooses(QString());
    open(true, [&] {
        w().cboPatientType->setCurrentIndex(2);
        w().txtIdNum->setText("2612004");
        w().txtIdNum_Enter();
        // Typed before the picker opens, so the test shows that a close leaves the form as it was.
        w().txtSpecimen->setPlainText("Ascitic fluid");
        w().txtControlNum_Enter();
        EXPECT_EQ(w().txtIdNum->text(), "2612004");
        EXPECT_EQ(w().txtHospNum->text(), "0010002");
        EXPECT_EQ(w().txtControlNum->text(), "");
        EXPECT_EQ(text(w().txtSpecimen), "Ascitic fluid");
        EXPECT_TRUE(w().isVisible());
    });
    EXPECT_EQ(platform.dialogs().modalCount("lab::frmSearchRequests"), 1);
    // The close empties the global number, so the earlier pick cannot be loaded or saved over
    // later.
    EXPECT_EQ(lab::gstrHistopathRequestNum(), "");
    // The log holds no call of the retrieve procedure, so nothing was fetched.
    EXPECT_TRUE(support::loggedCalls(conn, "Lab_RequestForm_Cytology_RetrieveRequest").isEmpty());
}

TEST_F(HistopathTest, EditModeWithoutAFormOfTheTypeSaysSoAndClosesAfterTheQuestion) {
    struct Case {
        MsgResult answer;
        bool closed;
    } cases[] = {{MsgResult::No, false}, {MsgResult::Yes, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closed);
        platform.dialogs().clearMessages();
        open(true, [&] {
            // Visit 2612004 has no renal form, so the search finds nothing.
            w().cboFormType->setCurrentIndex(2);
            w().cboPatientType->setCurrentIndex(2);
            w().txtIdNum->setText("2612004");
            w().txtIdNum_Enter();
            // Two answers are queued in order: OK for the "No items found" notice, then the case's
            // answer to the exit question.
            platform.dialogs().answer({MsgResult::OK, c.answer});
            w().txtControlNum_Enter();
            EXPECT_EQ(w().isVisible(), !c.closed);
        });
        const auto& m = platform.dialogs().messages();
        ASSERT_GE(m.size(), 2u);
        EXPECT_EQ(m[0].prompt, "There are no existing Request For Renal Biopsy Consultation yet. \r\nClick go to Data Entry "
                               "Menu then Click '*Histopath Request Form Entry*' button to generate new request.");
        EXPECT_EQ(m[0].title, "No items found");
        EXPECT_EQ(m[1].prompt, "Are you sure you want to exit without saving?");
        EXPECT_EQ(m[1].title, "Exit without saving");
        EXPECT_EQ(m[1].defaultButton, 2);
        // Because nothing was found, the picker never opens.
        EXPECT_EQ(platform.dialogs().modalCount("lab::frmSearchRequests"), 0);
        TearDown();
        SetUp();
    }
}

// Close asks first: No keeps the window open, and a second Close answered Yes hides it.
TEST_F(HistopathTest, CloseAsksBeforeLeavingAndNoKeepsTheWindow) {
    open(false, [&] {
        platform.dialogs().answer(MsgResult::No);
        w().cmdClose->click();
        EXPECT_TRUE(w().isVisible());
        platform.dialogs().answer(MsgResult::Yes);
        w().cmdClose->click();
        EXPECT_FALSE(w().isVisible());
    });
}

}  // namespace
}  // namespace histopathtest
