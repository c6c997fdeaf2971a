// The cash window driven as the cash desk drives it: each patient type, the doctor "0" with a typed
// name and a found doctor, exam rows typed into the grid, and Save/Next or Save/Print: the lines
// stored and the slip (the staged slip for BXGH, else the new-format slip) with its parameters.
#include "tests/lab/cash/assessment_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace cashtest {
namespace {

using platform::MsgResult;

// Adds two read-back helpers to the assessment fixture: one lists the staged slip lines a user
// left in the charge-slip table, the other lists the parameters a report was opened with.
class AssessmentWindow : public AssessmentTest {
protected:
    // Each row of Laboratory.tbLabChargeSlip for the user, taken in LineID order, becomes one
    // string "ItemID|Description|Quantity|Amount|Remarks". The amount is always written with two
    // decimals by SQLite's printf, so the tests can match a line's start or end without a stray
    // float tail.
    QStringList stagedLines(const QString& user) {
        QStringList out;
        for (platform::Recordset rs = conn->queryNative(
                 "SELECT ItemID, Description, Quantity, printf('%.2f', Amount), Remarks FROM Laboratory.tbLabChargeSlip "
                 "WHERE UserId = ?1 ORDER BY LineID",
                 {user});
             !rs.eof(); rs.moveNext())
            out << QStringList{rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4)}.join(u'|');
        return out;
    }
    // Copies the parameters in index order into one list, so a whole parameter set can be checked
    // with one comparison or picked by position.
    static QVariantList parameters(const platform::Report& r) {
        QVariantList out;
        for (int i = 0; i < r.parameterCount(); ++i) out << r.parameter(i);
        return out;
    }
};

TEST_F(AssessmentWindow, OpensWaitingForAnOutPatientWithTheTableClosed) {
    // With walk-in entry switched off, the test expects the walk-in option to be hidden and the
    // out-patient option to be the one checked.
    lab::G().gstrAllowWalkInEntry = QStringLiteral("False");
    run([&] {
        EXPECT_EQ(w().windowTitle(), "Assessment Entry");
        EXPECT_TRUE(w().optPatientType[1]->isChecked());
        EXPECT_FALSE(w().optPatientType[0]->isVisible());
        EXPECT_FALSE(w().fraTable->isEnabled());
        EXPECT_FALSE(w().grdInput->widget()->isVisible());
        EXPECT_FALSE(w().cmdSave[0]->isEnabled());
        EXPECT_FALSE(w().chkAMPickup->isVisible());
        EXPECT_FALSE(w().txtDoctorID->isEnabled());
        EXPECT_EQ(w().lblBatchTotal->text(), "0.00");
        // Markup Options shows and hides the mark-up boxes.
        w().cmdMarkUpOption->click();
        EXPECT_TRUE(w().fraMarkups->isVisible());
        w().cmdMarkUpOption->click();
        EXPECT_FALSE(w().fraMarkups->isVisible());
        // The answer is queued before the click: the exit button asks its question at once, and No
        // must leave the window open.
        platform.dialogs().answer(MsgResult::No);
        w().cmdSave[4]->click();
        EXPECT_TRUE(w().isVisible()) << "No to the exit question keeps the window";
        platform.dialogs().answer(MsgResult::Yes);
        w().cmdSave[4]->click();
    });
    // Both exit clicks asked the same question, yet the window was shown modally only once, since
    // the first answer did not close it.
    EXPECT_EQ(platform.dialogs().modalCount("lab::frmAssessmentEntry"), 1);
    EXPECT_EQ(platform.dialogs().prompts(), (QStringList{"Are you sure you want to exit without saving?",
                                                          "Are you sure you want to exit without saving?"}));
}

TEST_F(AssessmentWindow, EachPatientTypeFillsTheHeaderAndOpensTheDoctorStep) {
    // type indexes optPatientType; text is what is typed for the patient; the other strings are
    // the header values expected after the look-up, with an empty one meaning "not checked";
    // browse is the expected enabled state of the doctor browse button.
    struct Case {
        int type;
        QString text, label, hospNum, idNumber, name, status, roomClass;
        bool browse;
    };
    // Type 0 takes a walk-in transaction number, type 1 an out-patient ID and type 2 a confined
    // patient, whose room class comes from the admission and is only checked for being non-empty.
    const Case cases[] = {
        {0, "W1001", "Transaction No. :", "W1001", "TW1001C", "MORALES, JUAN PEREZ", "Married", "A", true},
        {1, "2612033B", "Hospital No. :", "0010010", "2612033B", "", "", "", false},
        {2, "2612015", "Hospital No. :", "0010001", "2612015", "", "", "", true},
    };
    run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            patient(c.type, c.text);
            EXPECT_EQ(w().lblRequest13->text(), c.label);
            EXPECT_EQ(w().txtHospNum->text(), c.hospNum);
            EXPECT_EQ(w().txtIdNumber->text(), c.idNumber);
            if (!c.name.isEmpty()) {
                EXPECT_EQ(w().txtLName->text(), c.name);
            }
            if (!c.status.isEmpty()) {
                EXPECT_EQ(w().txtStatus->text(), c.status);
            }
            if (c.type != 2) {
                EXPECT_EQ(w().txtRoomClassId->text(), c.roomClass);
            } else {
                EXPECT_FALSE(w().txtRoomClassId->text().isEmpty()) << "the admission room's class";
            }
            EXPECT_TRUE(w().txtLName->isReadOnly());
            EXPECT_TRUE(w().txtDoctorID->isEnabled());
            EXPECT_EQ(w().cmdBrowseDoctor->isEnabled(), c.browse);
            EXPECT_FALSE(w().cmdSave[0]->isEnabled());
            // Cancel must clear the header and make the name box writable again, ready for a new
            // patient.
            w().cmdCancel->click();
            EXPECT_TRUE(w().txtLName->text().isEmpty());
            EXPECT_FALSE(w().txtLName->isReadOnly());
            EXPECT_TRUE(w().txtHospNum->text().isEmpty());
            // The browse button stays as the last walk-in or confined look-up left it.
            w().cmdBrowseDoctor->setEnabled(false);
        }
        // An apostrophe typed in the patient box arrives as a backtick, letters in upper case.
        w().optPatientType[0]->click();
        // Keys are sent as typed events, so the window's key handling runs, which a plain setText
        // would skip.
        key(w().txtLName, Qt::Key_O, "o");
        key(w().txtLName, Qt::Key_Apostrophe, "'");
        EXPECT_EQ(w().txtLName->text(), "O`");
        platform.dialogs().answer(MsgResult::Yes);
        w().cmdSave[4]->click();
    });
}

TEST_F(AssessmentWindow, WalkInWithDoctorZeroSavePrintStoresTheAssessmentAndShowsTheCashSlip) {
    QString caption;
    QVariantList params;
    QString firstPage;
    // The viewer is a modal dialog, so its caption, parameters and first page are captured inside
    // the handler while it is still open.
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
        caption = v->windowTitle();
        params = parametersOf(*reportOf(v));
        firstPage = reportOf(v)->renderedText(1);
    });
    // The reference number the save will use is taken before the run, since a save advances the
    // counter: a counter of 41 gives "LB42".
    const QString number = QStringLiteral("LB%1").arg(counter() + 1);
    run([&] {
        patient(0, "W1001");
        doctor("0", "DR. JUAN SANTOS");
        EXPECT_TRUE(w().cmdSave[3]->isEnabled());
        EXPECT_TRUE(w().grdInput->widget()->isVisible());
        addCode("1001");
        addCode("3001");
        EXPECT_EQ(cell(1, 2), "COMPLETE BLOOD COUNT (CBC)");
        EXPECT_EQ(cell(2, 1), "3001");
        // Two exams give four grid rows, so the grid holds two rows besides the exam lines.
        EXPECT_EQ(w().grdInput->Rows(), 4);
        w().cmdSave[3]->click();
        // Saved and printed: the window waits for the next patient.
        EXPECT_TRUE(w().txtLName->text().isEmpty());
        EXPECT_TRUE(cell(1, 1).isEmpty());
        EXPECT_FALSE(w().cmdSave[3]->isEnabled());
        w().cmdSave[4]->click();  // no question after a save
    });
    EXPECT_FALSE(w().isVisible());
    EXPECT_FALSE(platform.dialogs().shown("Are you sure you want to exit without saving?"));
    EXPECT_EQ(caption, "CASH PATIENT CHARGESLIP");
    // The new-format slip takes four parameters: an address, the copy label, the patient's ID
    // number and the reference number.
    EXPECT_EQ(params, (QVariantList{"415 Rizal Avenue, Santa Lucia City", "Original Copy", "TW1001C", number}));
    EXPECT_TRUE(firstPage.contains("COMPLETE BLOOD COUNT (CBC)")) << firstPage.toStdString();
    EXPECT_TRUE(platform.dialogs().prompts().isEmpty()) << platform.dialogs().prompts().join('\n').toStdString();
    EXPECT_TRUE(firstPage.contains("URINALYSIS"));
    // The inner ORDER BY puts the lines in LineNo order before group_concat joins them, so the
    // string can be compared exactly. Doctor "0" is stored with the typed name on each line.
    const auto stored = conn->queryNative(
        "SELECT group_concat(ItemID || ':' || DoctorID || ':' || DoctorName || ':' || IDNum, ',') FROM "
        "(SELECT * FROM Billing.tbCashAssessment WHERE RefNum = ?1 ORDER BY LineNo)",
        {number});
    EXPECT_EQ(stored.text(0), "1001:0:DR. JUAN SANTOS:TW1001C,3001:0:DR. JUAN SANTOS:TW1001C");
}

TEST_F(AssessmentWindow, OutPatientWithAFoundDoctorSaveNextStoresWithoutPrinting) {
    const QString number = QStringLiteral("LB%1").arg(counter() + 1);
    run([&] {
        patient(1, "2612033B");
        doctor("8201");
        EXPECT_EQ(w().txtDoctorName->text(), "DR. ANTONIO DELA PAZ");
        addCode("2001");
        w().cmdSave[0]->click();
        EXPECT_TRUE(w().txtIdNumber->text().isEmpty());
        w().cmdSave[4]->click();
    });
    // engine->opened stays empty, so no report was opened at all.
    EXPECT_TRUE(engine->opened.empty()) << "Save/Next prints nothing";
    EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessment", "RefNum = ?1 AND IDNum = '2612033B' AND DoctorID = '8201'",
                                {number}),
              1);
}

// A STAT patient saved, the next one starts with the Stat box clear: his exam is not made STAT and
// is charged without the STAT mark-up. The mark-up boxes keep their size while the table is hidden.
TEST_F(AssessmentWindow, TheNextPatientStartsWithTheStatBoxClear) {
    // The clock is pinned so the run does not depend on the hour at which it happens.
    setClock(9, 30);
    run([&] {
        w().cmdMarkUpOption->click();
        patient(1, "2612033B");
        doctor("8201");
        // Pending layout events are handled first, so the height measured is the laid-out height
        // of the mark-up boxes.
        QApplication::processEvents();
        const int boxes = w().fraMarkups->height();
        w().chkStat->setChecked(true);
        addCode("4001");
        ASSERT_EQ(cell(1, 3), "STAT");
        // The STAT amount is kept to show that the next patient's same exam is charged
        // differently.
        const QString statAmount = cell(1, 9);
        w().cmdSave[0]->click();
        EXPECT_FALSE(w().chkStat->isChecked());
        QApplication::processEvents();
        EXPECT_FALSE(w().grdInput->widget()->isVisible());
        EXPECT_EQ(w().fraMarkups->height(), boxes);
        EXPECT_EQ(w().lblBatchTotal->text(), "0.00");

        patient(1, "2612033B");
        doctor("8201");
        addCode("4001");
        EXPECT_NE(cell(1, 3), "STAT");
        EXPECT_NE(cell(1, 9), statAmount);
        platform.dialogs().answer(MsgResult::Yes);
        w().cmdSave[4]->click();
    });
}

TEST_F(AssessmentWindow, TheSlipOfEachClientIsRequestedWithItsParameters) {
    // The histopathology exam carries its pathologist's fee: a reader line on the staged slip.
    conn->execNative("UPDATE Build_File.tbCoLabExam SET PathoSelection = 'N' WHERE LabExamID = '6001'");
    // prints is how many times the slip is expected to be printed: once for the staged slip, never
    // for the new-format one.
    struct Case {
        QString client;
        int type;
        QString patientText;
        QString report;
        int prints;
    };
    const Case cases[] = {
        {"BXGH", 0, "W1002", "LabChargeSlip.RPT", 1},
        {"BXGH", 2, "2612015", "LabChargeSlip.RPT", 1},
        {"KQZLH", 0, "W1002", "LabChargeslip_NewFormat.rpt", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.client + " " + c.patientText).toStdString());
        // Each case runs on a fresh fixture, so the client name, counter and opened reports of one
        // case cannot leak into the next.
        SetUp();
        lab::G().gstrClientName = c.client;
        // An empty handler lets the viewer's modal return, and the report is then read from
        // engine->opened.
        platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [](QWidget*) {});
        const QString number = QStringLiteral("LB%1").arg(counter() + 1);
        QString room, hospNum;
        run([&] {
            patient(c.type, c.patientText);
            // The header is read inside the run because saving clears it.
            hospNum = w().txtHospNum->text();
            room = w().txtRoom->text();
            doctor("8204");
            addCode("2001");
            addCode("6001");
            w().cmdSave[3]->click();
            w().cmdSave[4]->click();
        });
        ASSERT_EQ(engine->opened.size(), 1u);
        const support::PrintKeepingReport& r = *engine->opened[0];
        EXPECT_TRUE(r.fileName().endsWith(c.report, Qt::CaseInsensitive)) << r.fileName().toStdString();
        EXPECT_EQ(r.prints, c.prints);
        const QVariantList p = parameters(r);
        if (c.client == "BXGH") {
            ASSERT_EQ(p.size(), 21);
            EXPECT_EQ(p[2], hospNum);
            EXPECT_EQ(p[3], number);
            // The staged slip's fifth parameter is the room for a confined patient and "OPD-PAY"
            // for the others.
            EXPECT_EQ(p[4], c.type == 2 ? room : QStringLiteral("OPD-PAY"));
            EXPECT_EQ(p[5], "DR. ELENA CASTILLO");
            EXPECT_EQ(p[7], hospNum);
            EXPECT_EQ(p[9], "12/07/2026");
            EXPECT_EQ(p[10], "SAN ISIDRO MEDICAL CENTER, INC.");
            EXPECT_EQ(p[12], "Original Copy");
            EXPECT_EQ(p[15], "09:30:00 AM");
            // "RC01" is the user whose staged lines are read back below.
            EXPECT_EQ(p[18], "RC01");
            EXPECT_EQ(p[19], "000-123-456-000");
            EXPECT_EQ(p[20], "");
            // Every saved line is staged, the reader's fee included.
            const QStringList staged = stagedLines("RC01");
            // Three lines are expected: the two exams plus the pathologist's fee line that exam
            // 6001 brings.
            ASSERT_EQ(staged.size(), 3) << staged.join('\n').toStdString();
            EXPECT_TRUE(staged[0].startsWith("2001|FASTING BLOOD SUGAR (FBS)|1|"));
            EXPECT_TRUE(staged[1].startsWith("6001|HISTOPATHOLOGY (SMALL SPECIMEN)|1|"));
            EXPECT_TRUE(staged[2].startsWith("8102J|SALAZAR,RENATO|1|")) << staged[2].toStdString();
            EXPECT_TRUE(staged[2].endsWith("|Professional Fee"));
            EXPECT_EQ(support::rowCount(conn, "Billing.tbCashAssessment", "RefNum = ?1", {number}), 3);
        } else {
            EXPECT_EQ(p, (QVariantList{"415 Rizal Avenue, Santa Lucia City", "Original Copy", "TW1002C", number}));
        }
        // Each case's fixture is torn down before the next case sets up a new one.
        TearDown();
    }
    // The fixture is set up once more, so the framework's own TearDown, which runs after the test
    // body, has a fixture to tear down.
    SetUp();
}

TEST_F(AssessmentWindow, ASaveThatFailsPrintsNothingAndKeepsTheRows) {
    lab::G().gstrClientName = QStringLiteral("BXGH");
    // The trigger aborts every insert into tbCashAssessment, so the save fails at its first line.
    conn->execNative("CREATE TRIGGER Billing.trRefuse BEFORE INSERT ON tbCashAssessment "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    run([&] {
        patient(0, "W1001");
        doctor("8206");
        addCode("1001");
        w().cmdSave[3]->click();
        // After the failed save the exam row and the patient header are still there, so the entry
        // can be retried.
        EXPECT_EQ(cell(1, 1), "1001");
        EXPECT_EQ(w().txtHospNum->text(), "W1001");
        platform.dialogs().answer(MsgResult::Yes);
        w().cmdSave[4]->click();
    });
    EXPECT_TRUE(engine->opened.empty());
    EXPECT_TRUE(platform.dialogs().shown("Unable to Save Data!"));
}

// The code "0" puts the cursor in the name box, so the Enter typed after it lands there: with the
// name still empty it is refused and the table stays closed; with a name the table opens.
TEST_F(AssessmentWindow, EnterInTheEmptyDoctorNameIsRefusedAndTheTableStaysClosed) {
    run([&] {
        patient(1, "2612033B");
        ASSERT_FALSE(w().fraTable->isEnabled());
        w().txtDoctorID->setText("0");
        // Old messages are cleared, so the message read next can only come from this Enter.
        platform.dialogs().clearMessages();
        key(w().txtDoctorName, Qt::Key_Return, "\r");
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "You have to fill-up doctor name first.");
        EXPECT_FALSE(w().fraTable->isEnabled());
        EXPECT_FALSE(w().cmdSave[3]->isEnabled());
        // A name with an apostrophe is accepted, and the Enter then opens the table.
        w().txtDoctorName->setText("DR. O'NEIL SANTOS");
        key(w().txtDoctorName, Qt::Key_Return, "\r");
        EXPECT_TRUE(w().fraTable->isEnabled());
        EXPECT_TRUE(w().cmdSave[3]->isEnabled());
        platform.dialogs().answer(MsgResult::Yes);
        w().cmdSave[4]->click();
    });
}

TEST_F(AssessmentWindow, AnEmptyDoctorNameIsRefusedOnLeavingAndAnInvalidRowBlocksTheSave) {
    run([&] {
        patient(0, "W1001");
        w().txtDoctorID->setText("0");
        EXPECT_TRUE(w().txtDoctorName->isEnabled());
        // The validator is called directly, as leaving the box would call it, and it refuses the
        // empty name.
        EXPECT_FALSE(w().txtDoctorName_Validate());
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "You have to fill-up doctor name first.");
        w().txtDoctorName->setText("DR. X");
        key(w().txtDoctorName, Qt::Key_Return, "\r");
        addCode("1001");
        // Blanking the amount of the only row makes it invalid, which is what must stop the save.
        w().grdInput->setCellText(1, 9, QString());  // an amount gone from a row
        // The counter is read before the save to prove that a refused save does not use up a
        // reference number.
        const int before = counter();
        w().cmdSave[0]->click();
        EXPECT_EQ(platform.dialogs().lastMessage().prompt, "Please fill-in valid Exam Codes.");
        EXPECT_EQ(counter(), before);
        EXPECT_EQ(cell(1, 1), "1001");
        platform.dialogs().answer(MsgResult::Yes);
        w().cmdSave[4]->click();
    });
}

}  // namespace
}  // namespace cashtest
