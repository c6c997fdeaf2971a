// "Save and Print": each form stored with a new control number in one transaction, a failure at any
// command leaving nothing stored, no number used and the window open with what was typed; a form
// stored again under its own number in edit mode; the print-out with its six parameters showing the
// stored form; control numbers unique between workstations.
#include "tests/lab/results/histopath/histopath_fixture.h"
#include "tests/support/typed_dates.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace histopathtest {
namespace {

struct FormCase {
    int type;
    const char* formType;  // the number procedure's argument
    const char* table;
    const char* numberColumn;
    const char* newNumber;
    const char* report;
    const char* shown;  // a line of the print-out
};

const FormCase kForms[] = {
    {0, "0", "tbLabCytologyRequest", "CytologyNum", "CY-000003", "LabRequestForm_Cytology", "Bronchial washing, O'Hara"},
    {1, "1", "tbLabSurgicalRequest", "SurgicalNum", "SP-000003", "LabRequestForm_Surgical", "Thyroid, left lobe, O'Hara"},
    {2, "2", "tbLabRenalRequest", "RenalNum", "RB-000002", "LabRequestForm_Renal", "Kidney, right, O'Hara"},
};

class SaveTest : public HistopathTest {
protected:
    // The walk-in patient and one form of the type typed in (text pasted with an apostrophe).
    void fill(const FormCase& f) {
        w().cboFormType->setCurrentIndex(f.type);
        w().txtIdNum->setText("W1002");
        w().txtIdNum_Enter();
        w().txtdrID->setText("0");
        w().txtDRName->setText("DR. RAMON O'HARA");
        const QString shown = QString::fromLatin1(f.shown);
        if (f.type == 0) {
            w().txtSpecimen->setPlainText(shown);
            w().txtHistory->setPlainText("Chronic cough for 3 months.\nWeight loss.");
            w().PreCytology->setChecked(true);
            w().dtpPreCytology->setDate(QDate(2026, 3, 15));
        } else if (f.type == 1) {
            w().txtTissue->setPlainText(shown);
            w().txtQuestions->setPlainText("Benign or malignant?");
        } else {
            w().txtRenalTissue->setPlainText(shown);
            w().txtDonorName->setPlainText("Pedro Flores");
        }
    }
    int stored(const FormCase& f) { return rows(f.table); }

public:
    void lookUpConfined(const QString& admission) {
        w().cboPatientType->setCurrentIndex(2);
        w().txtIdNum->setText(admission);
        w().txtIdNum_Enter();
    }
    using HistopathTest::pickerChooses;
    using HistopathTest::w;
    using HistopathTest::rows;
};

TEST_F(SaveTest, EachFormIsStoredUnderANewNumberAndPrintedWithItsSixParameters) {
    for (const FormCase& f : kForms) {
        SCOPED_TRACE(f.report);
        platform.dialogs().clearMessages();
        const int before = stored(f);
        const int counter = lastNumber(f.formType);
        QVariantList params;
        QString caption, printed;
        platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [&](QWidget* v) {
            caption = v->windowTitle();
            auto report = reportOf(v);
            params = parametersOf(*report);
            for (int p = 1; p <= report->pageCount(); ++p) printed += report->renderedText(p);
        });
        open(false, [&] {
            fill(f);
            w().cmdSave->click();
            EXPECT_FALSE(w().isVisible()) << "a saved form closes the window without asking";
        });
        EXPECT_EQ(stored(f), before + 1);
        EXPECT_EQ(lastNumber(f.formType), counter + 1);
        EXPECT_EQ(rows(f.table, QStringLiteral("%1 = ?1 AND IdNum = 'W1002' AND HospNum = 'W1002'").arg(f.numberColumn),
                       {f.newNumber}),
                  1);
        ASSERT_EQ(params.size(), 6);
        EXPECT_EQ(params, (QVariantList{"Maria Santos", lab::G().gstrAddress, "000-123-456-000", lab::G().gstrCompany,
                                        "DR. RAMON O'HARA", f.newNumber}));
        EXPECT_EQ(caption, "Cytology Request Form");
        EXPECT_TRUE(printed.contains(QString::fromLatin1(f.shown))) << printed.toStdString();
        EXPECT_TRUE(printed.contains("FLORES, ANNA MARIE CRUZ")) << printed.toStdString();
        EXPECT_FALSE(platform.dialogs().shown("Are you sure"));
        TearDown();
        SetUp();
    }
}

// Another user's unlock while the print-out of a stored form is shown ends the save there: the form
// stays stored, and nothing more is done or asked in the window, which the unlock closes.
TEST_F(SaveTest, AnUnlockDuringThePrintOutEndsTheSaveThere) {
    const FormCase& f = kForms[0];
    const int before = stored(f);
    platform.dialogs().onModal(QStringLiteral("lab::frmReportViewer"), [](QWidget*) { platform::endSession(); });
    // The window was opened in the session that ends: its opening ends there too, as the menu's would.
    platform::runInSession([&] {
        open(false, [&] {
            fill(f);
            platform.dialogs().clearMessages();
            w().cmdSave->click();
            EXPECT_TRUE(w().isVisible()) << "the save went on to close the window after the unlock";
            EXPECT_TRUE(platform.dialogs().messages().empty())
                << platform.dialogs().prompts().join(QLatin1Char('|')).toStdString();
        });
    });
    EXPECT_EQ(stored(f), before + 1);
    EXPECT_EQ(platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")), 1);
}

TEST_F(SaveTest, TheStoredValuesAreWhatWasTyped) {
    open(false, [&] {
        fill(kForms[0]);
        w().cmdSave->click();
    });
    const platform::Recordset rs = conn->queryNative(
        "SELECT RoomID, Specimen, ClincalHistory, PrevCytology, PrevCDate FROM Laboratory.tbLabCytologyRequest "
        "WHERE CytologyNum = 'CY-000003'");
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("RoomID"), "OPD");
    EXPECT_EQ(rs.text("Specimen"), "Bronchial washing, O'Hara");
    EXPECT_EQ(rs.text("ClincalHistory"), "Chronic cough for 3 months.\nWeight loss.");
    EXPECT_EQ(rs.value("PrevCytology").toInt(), 1);
    EXPECT_TRUE(rs.text("PrevCDate").startsWith("2026-03-15")) << rs.text("PrevCDate").toStdString();
    const auto call = support::loggedCalls(conn, "Lab_RequestForm_Cytology_SaveRequest").last();
    ASSERT_EQ(call.params.size(), 11);
    EXPECT_EQ(call.params.value(9).toString(), "1");
    EXPECT_EQ(call.params.value(10).toString(), "03/15/2026");
    // The surgical date of operation goes with its time of day.
    open(false, [&] {
        fill(kForms[1]);
        w().dtpDateOfOperation->setDateTime(QDateTime(QDate(2026, 12, 6), QTime(14, 5)));
        w().cmdSave->click();
    });
    const auto surgical = support::loggedCalls(conn, "Lab_RequestForm_Surgical_SaveRequest").last();
    ASSERT_EQ(surgical.params.size(), 14);
    EXPECT_EQ(surgical.params.value(13).toString(), "12/06/2026 2:05:00 PM");
    EXPECT_EQ(surgical.params.value(12).toString(), "Benign or malignant?");
}

// A form's date typed key by key is stored as the box shows it (a time box with its time); a date
// that is no possible one is named, and the form is not stored and no number used.
TEST_F(SaveTest, AFormsDateIsStoredAsTypedOrNamedAndNothingStored) {
    struct Case {
        int form;
        const char* keys;
        const char* argument;  // the date the save sends; none: refused
    };
    const Case cases[] = {
        {0, "3/15/2026", "03/15/2026"},
        {0, "99/99/9999", nullptr},
        {1, "12/06/2026 2:05 PM", "12/06/2026 2:05:00 PM"},
        {1, "12062026 14:05", "12/06/2026 2:05:00 PM"},
        {1, "12/31/2025 2", nullptr},
        {1, "02302025", nullptr},
        {2, "1-1-2026", "01/01/2026"},
        {2, "01/01/1899", nullptr},
    };
    for (const Case& c : cases) {
        const FormCase& f = kForms[c.form];
        SCOPED_TRACE(std::string(f.report) + " " + c.keys);
        platform.dialogs().clearMessages();
        const int before = stored(f);
        const int counter = lastNumber(f.formType);
        const char* procedure[] = {"Lab_RequestForm_Cytology_SaveRequest", "Lab_RequestForm_Surgical_SaveRequest",
                                   "Lab_RequestForm_Renal_SaveRequest"};
        const auto saves = support::loggedCalls(conn, procedure[c.form]).size();
        bool waited = false;
        QString boxShows;
        open(false, [&] {
            fill(f);
            lab::DateBox* box = c.form == 0 ? w().dtpPreCytology : c.form == 1 ? w().dtpDateOfOperation : w().dtpTransplantDate;
            if (c.form == 2) w().sstbRenal->setCurrentIndex(5);
            typeddates::type(box, {"", QString::fromLatin1(c.keys), true, std::nullopt});
            boxShows = box->text();
            if (c.form == 2) w().sstbRenal->setCurrentIndex(0);
            w().cmdSave->click();
            waited = w().isVisible();
            if (waited) {
                // The box is in front again, with the keyboard and its text selected.
                EXPECT_TRUE(box->isVisible());
                EXPECT_EQ(box->selectedText(), boxShows);
            }
        });
        EXPECT_EQ(boxShows, QString::fromLatin1(c.keys));
        const auto calls = support::loggedCalls(conn, procedure[c.form]);
        if (c.argument) {
            EXPECT_FALSE(waited);
            ASSERT_EQ(calls.size(), saves + 1);
            EXPECT_TRUE(calls.last().params.contains(QString::fromLatin1(c.argument)))
                << QVariant(calls.last().params).toStringList().join('|').toStdString();
            EXPECT_EQ(stored(f), before + 1);
        } else {
            EXPECT_TRUE(waited);
            EXPECT_EQ(calls.size(), saves);
            ASSERT_FALSE(platform.dialogs().messages().empty());
            EXPECT_EQ(platform.dialogs().messages().front().prompt,
                      QString::fromLatin1(c.keys) + QStringLiteral(" is not a possible date. Type a date from 01/01/1900 "
                                                                   "to 12/31/2099, or pick one in the calendar."));
            EXPECT_EQ(stored(f), before);
            EXPECT_EQ(lastNumber(f.formType), counter);
        }
        TearDown();
        SetUp();
    }
}

// Begin, the number, the form, commit: whichever fails, no form is stored, no number is used, nothing
// is printed and the window stays open with the form as typed.
TEST_F(SaveTest, AFailureAtAnyCommandStoresNothingAndKeepsTheWindowOpen) {
    for (const FormCase& f : kForms) {
        for (int failing = 1; failing <= 4; ++failing) {
            SCOPED_TRACE(std::string(f.report) + " command " + std::to_string(failing));
            platform.dialogs().clearMessages();
            const int viewers = platform.dialogs().modalCount("lab::frmReportViewer");
            const int before = stored(f);
            const int counter = lastNumber(f.formType);
            open(false, [&] {
                fill(f);
                conn->failCommand(failing, QStringLiteral("Simulated failure"));
                w().cmdSave->click();
                EXPECT_TRUE(w().isVisible());
                EXPECT_EQ(w().txtControlNum->text(), "");
                EXPECT_EQ(w().txtHospNum->text(), "W1002");
                const QString kept = f.type == 0 ? text(w().txtSpecimen) : f.type == 1 ? text(w().txtTissue) : text(w().txtRenalTissue);
                EXPECT_EQ(kept, QString::fromLatin1(f.shown));
            });
            EXPECT_EQ(stored(f), before);
            EXPECT_EQ(lastNumber(f.formType), counter);
            EXPECT_EQ(platform.dialogs().modalCount("lab::frmReportViewer"), viewers);
            int errors = 0;
            for (const auto& m : platform.dialogs().messages()) errors += m.prompt == "Error: Simulated failure";
            EXPECT_EQ(errors, 1);
            TearDown();
            SetUp();
        }
    }
}

// A number query that gives no row stores and prints nothing: no form without a number.
TEST_F(SaveTest, NoControlNumberMeansNoFormAndAMessage) {
    for (const FormCase& f : kForms) {
        SCOPED_TRACE(f.report);
        platform.dialogs().clearMessages();
        const int viewers = platform.dialogs().modalCount("lab::frmReportViewer");
        conn->execNative("DELETE FROM Laboratory.tbLabHistopathControlNum WHERE FormType = ?1", {f.formType});
        const int before = stored(f);
        open(false, [&] {
            fill(f);
            w().cmdSave->click();
            EXPECT_TRUE(w().isVisible());
        });
        EXPECT_EQ(stored(f), before);
        EXPECT_EQ(platform.dialogs().modalCount("lab::frmReportViewer"), viewers);
        EXPECT_TRUE(platform.dialogs().shown("Error: No control number was given for this request form, so it was not saved."));
        TearDown();
        SetUp();
    }
}

// A form shown in edit mode is stored again under its own number: no new number is taken.
TEST_F(SaveTest, EditModeStoresTheFormAgainUnderItsNumber) {
    const int counter = lastNumber("1");
    pickerChooses("SP-000002");
    open(true, [&] {
        w().cboFormType->setCurrentIndex(1);
        w().cboPatientType->setCurrentIndex(2);
        w().txtIdNum->setText("2612015");
        w().txtIdNum_Enter();
        w().txtControlNum_Enter();
        w().txtQuestions->setPlainText("Margins? Lymph nodes?");
        w().cmdSave->click();
    });
    EXPECT_EQ(lastNumber("1"), counter);
    EXPECT_EQ(rows("tbLabSurgicalRequest", "SurgicalNum = 'SP-000002' AND Questions = 'Margins? Lymph nodes?' "
                                           "AND SourceOfTissue = 'Lung, right lower lobe, wedge'"),
              1);
    EXPECT_EQ(rows("tbLabSurgicalRequest"), 2);
    EXPECT_TRUE(support::loggedCalls(conn, "Lab_RequestForm_GenerateControlNumber").isEmpty());
}

// Every stored cytology and surgical form, column by column, keyed by its number.
QMap<QString, QStringList> storedForms(localdb::LocalConnection& c) {
    QMap<QString, QStringList> forms;
    for (const char* table : {"tbLabCytologyRequest", "tbLabSurgicalRequest"}) {
        platform::Recordset rs = c.queryNative(QStringLiteral("SELECT * FROM Laboratory.%1").arg(QLatin1String(table)));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i) row << rs.text(i);
            forms.insert(QLatin1String(table) + QLatin1Char(' ') + rs.text(0), row);
        }
    }
    return forms;
}

void typeInto(QWidget* box, const QString& text) {
    box->setFocus();
    for (const QChar ch : text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &key);
    }
}

void pressEnter(QWidget* box) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
}

// In edit mode a save stores the form again only under the number of the form chosen in the picker
// for the patient and the form type on screen. A number typed into the box, a form chosen for another
// patient or of another type never has this form stored over it: the save stores a new form, or,
// when the box holds a number that was not chosen, says so and stores nothing.
TEST_F(SaveTest, EditModeNeverStoresOverAFormNotChosenForThePatientAndTypeOnScreen) {
    struct Road {
        const char* name;
        std::function<void(SaveTest&)> drive;  // up to the click on "Save and Print"
        const char* table;                     // where the save stores, when it does
        const char* numberColumn;
        const char* newNumber;                 // empty: the save is refused
        const char* idNum;
    } roads[] = {
        {"a typed number, Enter, the picker closed",
         [](SaveTest& t) {
             t.lookUpConfined("2612004");
             typeInto(t.w().txtControlNum, "cy-000001");
             t.pickerChooses(QString());
             pressEnter(t.w().txtControlNum);
             t.w().txtSpecimen->setPlainText("Ascitic fluid");
         },
         "tbLabCytologyRequest", "CytologyNum", "CY-000003", "2612004"},
        {"a typed number without Enter",
         [](SaveTest& t) {
             t.lookUpConfined("2612004");
             typeInto(t.w().txtControlNum, "cy-000001");
             t.w().txtSpecimen->setPlainText("Ascitic fluid");
         },
         "tbLabCytologyRequest", "CytologyNum", "", "2612004"},
        {"a form chosen for another patient",
         [](SaveTest& t) {
             t.lookUpConfined("2612004");
             t.pickerChooses("CY-000002");
             pressEnter(t.w().txtControlNum);
             t.lookUpConfined("2612015");
             t.w().txtSpecimen->setPlainText("Ascitic fluid");
         },
         "tbLabCytologyRequest", "CytologyNum", "CY-000003", "2612015"},
        {"a surgical form chosen, then the cytology form",
         [](SaveTest& t) {
             t.w().cboFormType->setCurrentIndex(1);
             t.lookUpConfined("2612015");
             t.pickerChooses("SP-000002");
             pressEnter(t.w().txtControlNum);
             t.w().cboFormType->setCurrentIndex(0);
             t.w().txtSpecimen->setPlainText("Ascitic fluid");
         },
         "tbLabCytologyRequest", "CytologyNum", "CY-000003", "2612015"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        platform.dialogs().clearMessages();
        const QMap<QString, QStringList> before = storedForms(*conn);
        const bool refused = *road.newNumber == 0;
        open(true, [&] {
            road.drive(*this);
            w().cmdSave->click();
            EXPECT_EQ(w().isVisible(), refused);
            if (refused) {
                EXPECT_TRUE(platform.dialogs().shown(
                    "CY-000001 was typed in Control No., not chosen from the patient's stored forms"));
                platform.dialogs().answer(platform::MsgResult::Yes);
                w().cmdClose->click();
            }
        });
        const QMap<QString, QStringList> after = storedForms(*conn);
        for (auto it = before.begin(); it != before.end(); ++it)
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString() << " was changed";
        EXPECT_EQ(after.size(), before.size() + (refused ? 0 : 1));
        if (!refused) {
            EXPECT_EQ(rows(road.table, QStringLiteral("%1 = ?1 AND IdNum = ?2 AND Specimen = 'Ascitic fluid'").arg(road.numberColumn),
                           {road.newNumber, road.idNum}),
                      1);
        }
        TearDown();
        SetUp();
    }
}

// A walk-in's stored form shown in edit mode when the look-up did not find the walk-in: the patient
// boxes are empty, and a save is refused before anything is stored, so the form keeps its hospital
// number and room; the window stays open with the form. Looked up as a walk-in, the same form is
// stored again with them.
TEST_F(SaveTest, EditModeWithoutAPatientFoundRefusesTheSaveAndTheStoredFormKeepsItsPatient) {
    struct Road {
        const char* name;
        int patientType;
        const char* removedWalkIn;  // a walk-in no longer in the walk-in master file
        bool refused;
    } roads[] = {
        {"a walk-in no longer in the master file", 0, "W1002", true},
        {"a walk-in looked for among the out-patient visits", 1, "", true},
        {"the walk-in found", 0, "", false},
    };
    const QString stored = "CytologyNum = 'CY-000001' AND IdNum = 'W1002' AND HospNum = 'W1002' AND RoomID = 'OPD'";
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        if (*road.removedWalkIn)
            conn->execNative("DELETE FROM Patient_Data.tbCashPatient WHERE HospNum = ?1", {QString::fromLatin1(road.removedWalkIn)});
        const QMap<QString, QStringList> before = storedForms(*conn);
        const int counter = lastNumber("0");
        platform.dialogs().clearMessages();
        pickerChooses("CY-000001");
        open(true, [&] {
            w().cboPatientType->setCurrentIndex(road.patientType);
            typeInto(w().txtIdNum, "W1002");
            pressEnter(w().txtIdNum);
            pressEnter(w().txtControlNum);
            ASSERT_EQ(w().txtControlNum->text(), "CY-000001");
            EXPECT_EQ(text(w().txtSpecimen), "Cervicovaginal smear (Pap smear), 2 slides");
            EXPECT_EQ(w().txtHospNum->text().isEmpty(), road.refused);
            w().txtRemarks->setPlainText("Second set of slides");
            w().cmdSave->click();
            EXPECT_EQ(w().isVisible(), road.refused);
            if (!road.refused) return;
            EXPECT_EQ(platform.dialogs().lastMessage().title, "No Patient");
            EXPECT_EQ(platform.dialogs().lastMessage().prompt,
                      "There is no patient for this form: the hospital number or the ID number is empty. Nothing was "
                      "saved. Look the patient up again, then save.");
            EXPECT_EQ(text(w().txtRemarks), "Second set of slides");
            platform.dialogs().answer(platform::MsgResult::Yes);
            w().cmdClose->click();
        });
        EXPECT_EQ(lastNumber("0"), counter);
        EXPECT_TRUE(support::loggedCalls(conn, "Lab_RequestForm_GenerateControlNumber").isEmpty());
        EXPECT_EQ(rows("tbLabCytologyRequest", stored), 1) << "the form keeps its patient";
        EXPECT_EQ(rows("tbLabCytologyRequest", "CytologyNum = 'CY-000001' AND Remarks = 'Second set of slides'"),
                  road.refused ? 0 : 1);
        if (road.refused) {
            EXPECT_EQ(storedForms(*conn), before);
        }
        TearDown();
        SetUp();
    }
}

// A form chosen, another type looked at and the first type again: the chosen form is stored again.
TEST_F(SaveTest, EditModeKeepsTheChosenFormOfEachTypeForThePatient) {
    const int counter = lastNumber("1");
    open(true, [&] {
        w().cboFormType->setCurrentIndex(1);
        lookUpConfined("2612015");
        pickerChooses("SP-000002");
        pressEnter(w().txtControlNum);
        w().cboFormType->setCurrentIndex(0);
        EXPECT_EQ(w().txtControlNum->text(), "");
        w().cboFormType->setCurrentIndex(1);
        EXPECT_EQ(w().txtControlNum->text(), "SP-000002");
        w().txtQuestions->setPlainText("Margins?");
        w().cmdSave->click();
    });
    EXPECT_EQ(lastNumber("1"), counter);
    EXPECT_EQ(rows("tbLabSurgicalRequest", "SurgicalNum = 'SP-000002' AND IdNum = '2612015' AND Questions = 'Margins?'"), 1);
}

// Two workstations taking numbers in turn never get the same one.
TEST_F(SaveTest, ControlNumbersAreUniqueBetweenWorkstations) {
    std::shared_ptr<localdb::LocalConnection> other(static_cast<localdb::LocalConnection*>(conn->openAnother().release()));
    other->setHostName(QStringLiteral("LAB-WS2"));
    QStringList numbers;
    for (int i = 0; i < 3; ++i)
        for (localdb::LocalConnection* c : {conn.get(), other.get()}) {
            platform::Transaction tx(*c);
            numbers << c->call(QStringLiteral("LABORATORY..Lab_RequestForm_GenerateControlNumber"), {"0"}).text("CNumber");
            tx.commit();
        }
    EXPECT_EQ(numbers, (QStringList{"CY-000003", "CY-000004", "CY-000005", "CY-000006", "CY-000007", "CY-000008"}));
}

// The print-outs of the demo hospital's stored forms: every answer shows, long ones over several lines.
TEST_F(SaveTest, EachReportShowsADemoPatientsStoredForm) {
    struct Case {
        const char* report;
        const char* number;
        QStringList shown;
    } cases[] = {
        {"LabRequestForm_Cytology.rpt", "CY-000001",
         {"CYTOLOGY EXAMINATION REQUEST", "FLORES, ANNA MARIE CRUZ", "Cervicovaginal smear (Pap smear), 2 slides",
          "Yes, dated 06/10/2025"}},
        {"LabRequestForm_Cytology.rpt", "CY-000002", {"GARCIA, LUZVIMINDA SORIANO", "Pleural fluid, 50 mL", "None"}},
        {"LabRequestForm_Surgical.rpt", "SP-000002",
         {"SURGICAL PATHOLOGY CONSULTATION REQUEST", "DE LEON, RICARDO MANALO", "Lung, right lower lobe, wedge",
          "Malignant or granulomatous? Margins?"}},
        {"LabRequestForm_Renal.rpt", "RB-000001",
         {"REQUEST FOR RENAL BIOPSY CONSULTATION", "BAUTISTA, EMMANUEL REYES", "Kidney, left, needle biopsy", "4.2 mg/dL",
          "Amlodipine 10 mg daily, furosemide 40 mg twice daily"}},
    };
    reporting::DefinitionEngine engine(conn, modGlobal::ReportsFolder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        auto report = engine.open(QString::fromLatin1(c.report));
        const QVariantList params = {"Maria Santos", "415 Rizal Avenue", "000-123", "SAN ISIDRO MEDICAL CENTER", "DR. X", c.number};
        for (int i = 0; i < report->parameterCount(); ++i) report->setParameter(i, params.value(i));
        QString printed;
        for (int p = 1; p <= report->pageCount(); ++p) printed += report->renderedText(p);
        for (const QString& s : c.shown) EXPECT_TRUE(printed.contains(s)) << s.toStdString() << "\n" << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("Control No.: ") + c.number)) << printed.toStdString();
    }
}

TEST_F(SaveTest, ALongAnswerPrintsWholeOverSeveralLines) {
    QStringList words;
    for (int i = 1; i <= 60; ++i) words << QStringLiteral("word%1").arg(i);
    conn->execNative("UPDATE Laboratory.tbLabCytologyRequest SET ClincalHistory = ?1 WHERE CytologyNum = 'CY-000001'",
                     {words.join(' ')});
    reporting::DefinitionEngine engine(conn, modGlobal::ReportsFolder());
    auto report = engine.open(QStringLiteral("LabRequestForm_Cytology.rpt"));
    for (int i = 0; i < report->parameterCount(); ++i) report->setParameter(i, i == 5 ? QVariant("CY-000001") : QVariant(""));
    QStringList lines;
    for (const auto& row : report->renderedPage(1).rows)
        if (row.kind == platform::RenderedRow::Kind::Detail) lines << row.cells.value(1);
    const int first = int(lines.indexOf(QRegularExpression("^word1 .*")));
    ASSERT_GE(first, 0) << lines.join('\n').toStdString();
    QStringList printed;
    for (int i = first; i < lines.size() && lines[i].startsWith("word"); ++i) printed << lines[i];
    EXPECT_GT(printed.size(), 1);
    EXPECT_EQ(printed.join(' '), words.join(' '));
}

}  // namespace
}  // namespace histopathtest
