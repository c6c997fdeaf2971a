// The admission search: an exact admission number answers at once; anything else opens the search
// window over the admissions still in the hospital; a look-up that finds nothing changes nothing.
#include "components_fixture.h"

#include "backends/components/admission_search.h"

#include <QHeaderView>
#include <QTreeView>

using namespace componentstest;

namespace {

// The class name the scripted dialogs know the search window by: each onModal handler is keyed on
// it, and modalCount counts the openings under it.
const QString kWindow = QStringLiteral("components::frmAdmissionSearch");

// Casts the modal window to the search window, which the handlers rely on, and returns one
// column's texts for the rows the current filter leaves.
QStringList visibleColumn(QWidget* w, int column) {
    return static_cast<components::SearchWindow*>(w)->visibleColumn(column);
}

// Selects the visible row whose first column equals the admission number. Indexes count only the
// rows the filter leaves, so call it after typing the filter. If no row matches, nothing changes;
// if two match, the later one is left selected.
void chooseRow(QWidget* w, const QString& admissionNumber) {
    auto* window = static_cast<components::SearchWindow*>(w);
    const QStringList numbers = window->visibleColumn(0);
    for (int i = 0; i < numbers.size(); ++i)
        if (numbers[i] == admissionNumber) window->setCurrentRow(i);
}

}  // namespace

// The rows cover four cases: a ward patient paying himself, a private room on an HMO account, a
// discharged and billed stay, and a stay whose room and doctor are missing from their masters.
// Only 2612007 has a discharge date, so the window over current admissions can offer only the
// other three.
class AdmissionSearchTest : public ComponentsTest {
protected:
    void SetUp() override {
        ComponentsTest::SetUp();
        support::insertRows(db, "Build_File.tbCoRoomClass", {"RoomClassID", "RoomClass"},
                            {{"A", "WARD"}, {"C", "PRIVATE"}});
        support::insertRows(db, "Build_File.tbCoRoom", {"RoomID", "RoomDescription", "StationID", "RoomClassID"},
                            {{"MED101", "MEDICAL WARD 101", "MED", "A"}, {"PRV301", "PRIVATE ROOM 301", "PRV", "C"}});
        support::insertRows(db, "Build_File.tbCoCompany", {"AccountNum", "Company", "IsHMO"},
                            {{"HMO01", "HEALTHWAY CARE PLANS, INC.", 1}});
        support::insertRows(db, "Build_File.tbCoDoctor", {"DoctorID", "LastName", "FirstName", "MiddleName"},
                            {{"8201", "DELA PAZ", "ANTONIO", "RAMOS"}, {"8202", "LIM", "CATHERINE", ""}});
        support::insertRows(db, "Patient_Data.tbMaster",
                            {"HospNum", "LastName", "FirstName", "MiddleName", "Sex", "BirthDate", "CivilStatus",
                             "BloodType", "Age"},
                            {{"0010001", "DE LEON", "RICARDO", "MANALO", "M", "1958-03-14 00:00:00", "2", "O+", QVariant()},
                             {"0010002", "GARCIA", "LUZVIMINDA", "SORIANO", "F", "1975-08-02 00:00:00", "4", "A+", QVariant()},
                             {"0010005", "CORPUZ", "BENJAMIN", "", "M", QVariant(), "", "", "57"},
                             {"0010006", "GARCIANO", "MARIBEL", "FLORES", "F", "1990-06-25 00:00:00", "9", "O+", QVariant()}});
        support::insertRows(
            db, "Patient_Data.tbPatient",
            {"IDNum", "HospNum", "AdmDate", "DcrDate", "RoomID", "AttendingDr1", "AccountNum", "BillingDate", "OkeyLab"},
            {// in the ward, self-pay, not billed
             {"2612015", "0010001", "2026-12-04 14:00:00", QVariant(), "MED101", "8201", "", QVariant(), 1},
             // private room, HMO account, not billed
             {"2612004", "0010002", "2026-12-02 09:00:00", QVariant(), "PRV301", "8202", "HMO01", QVariant(), 1},
             // discharged and billed: the bill is closed
             {"2612007", "0010005", "2026-11-25 10:00:00", "2026-12-05 11:00:00", "MED101", "8201", "", "2026-12-05 10:00:00", 1},
             // cash-basis account; room and doctor not in the masters
             {"2612012", "0010006", "2026-12-06 03:00:00", QVariant(), "OB205", "D999", "", QVariant(), 0}});
        // The ASSERT stops every test here if the factory gives no search.
        search = factory->createAdmissionSearch();
        ASSERT_NE(search, nullptr);
    }

    std::unique_ptr<platform::AdmissionSearch> search;
};

// Each case goes through ValidateAdmission and checks every field it fills. " 2612004 " shows the
// text is trimmed before matching. 2612012 shows that a room or doctor missing from its master
// leaves the class and the name empty but keeps the stored codes. Its civil status code "9" is
// expected back as stored, not as a description.
TEST_F(AdmissionSearchTest, ExactAdmissionNumberAnswersWithoutAWindow) {
    struct Case {
        QString text;
        QString id, hospNum;
        QDateTime billing;
        bool okeyLab;
        QDateTime admitted, discharged;
        QString room, roomClass, account, company, doctorCode, doctorName;
        QString last, first, middle, sex, blood, age, civil;
        QDate birth;
    };
    // Expected times are parsed from ISO text; a default QDateTime {} stands for a date the row
    // leaves null.
    const auto at = [](const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate); };
    const Case cases[] = {
        {"2612015", "2612015", "0010001", {}, true, at("2026-12-04T14:00:00"), {}, "MED101", "A", "", "",
         "8201", "DELA PAZ, ANTONIO RAMOS", "DE LEON", "RICARDO", "MANALO", "M", "O+", "", "Married", QDate(1958, 3, 14)},
        {" 2612004 ", "2612004", "0010002", {}, true, at("2026-12-02T09:00:00"), {}, "PRV301", "C", "HMO01",
         "HEALTHWAY CARE PLANS, INC.", "8202", "LIM, CATHERINE", "GARCIA", "LUZVIMINDA", "SORIANO", "F", "A+", "",
         "Separated", QDate(1975, 8, 2)},
        // billed and discharged; a person without a birth date keeps the recorded age
        {"2612007", "2612007", "0010005", at("2026-12-05T10:00:00"), true, at("2026-11-25T10:00:00"),
         at("2026-12-05T11:00:00"), "MED101", "A", "", "", "8201", "DELA PAZ, ANTONIO RAMOS", "CORPUZ", "BENJAMIN", "",
         "M", "", "57", "Single", QDate()},
        {"2612012", "2612012", "0010006", {}, false, at("2026-12-06T03:00:00"), {}, "OB205", "", "", "", "D999", "",
         "GARCIANO", "MARIBEL", "FLORES", "F", "O+", "", "9", QDate(1990, 6, 25)},
    };
    // SCOPED_TRACE labels every failure inside the loop with the case's admission number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        ASSERT_TRUE(search->ValidateAdmission(c.text));
        const platform::AdmissionRecord& a = search->Admission();
        EXPECT_EQ(a.Idnumber, c.id);
        EXPECT_EQ(a.HospitalNumber, c.hospNum);
        // The isNull check comes before the equality one, so an absent date must read null and not
        // only invalid.
        EXPECT_EQ(a.BillingDate.isNull(), c.billing.isNull());
        EXPECT_EQ(a.BillingDate, c.billing);
        EXPECT_EQ(a.OkeyLab, c.okeyLab);
        EXPECT_EQ(a.AdmissionDate, c.admitted);
        EXPECT_EQ(a.DischargeDate.isNull(), c.discharged.isNull());
        EXPECT_EQ(a.DischargeDate, c.discharged);
        EXPECT_EQ(a.Room.Name, c.room);
        EXPECT_EQ(a.Room.RoomClassID, c.roomClass);
        EXPECT_EQ(a.Account.Name, c.account);
        EXPECT_EQ(a.Account.Company, c.company);
        EXPECT_EQ(a.AttendingDoctor1.Code, c.doctorCode);
        EXPECT_EQ(a.AttendingDoctor1.CompleteName, c.doctorName);
        EXPECT_EQ(a.Patient.LastName, c.last);
        EXPECT_EQ(a.Patient.FirstName, c.first);
        EXPECT_EQ(a.Patient.MiddleName, c.middle);
        EXPECT_EQ(a.Patient.Sex, c.sex);
        EXPECT_EQ(a.Patient.BloodType, c.blood);
        // Age is expected empty whenever a birth date is stored; only 0010005, who has none, keeps
        // the recorded "57".
        EXPECT_EQ(a.Patient.Age, c.age);
        EXPECT_EQ(a.Patient.CivilStatus.Description, c.civil);
        EXPECT_EQ(a.Patient.BirthDate, c.birth);
        EXPECT_EQ(a.Patient.BirthDate.isNull(), c.birth.isNull());
    }
    // All four lookups were exact, so none of them may have opened a window.
    EXPECT_TRUE(platform.dialogs().modalWindows().isEmpty());
}

// Before any lookup, the record and the patient master read as empty strings, null dates and
// false, not as leftovers from elsewhere.
TEST_F(AdmissionSearchTest, NothingChosenYetReadsEmpty) {
    const platform::AdmissionRecord& a = search->Admission();
    EXPECT_TRUE(a.Idnumber.isEmpty());
    EXPECT_TRUE(a.Room.RoomClassID.isEmpty());
    EXPECT_TRUE(a.BillingDate.isNull());
    EXPECT_FALSE(a.OkeyLab);
    EXPECT_TRUE(a.Patient.BirthDate.isNull());
    EXPECT_TRUE(search->PatientMaster().LastName.isEmpty());
}

// "GARCIA " arrives in the filter box trimmed and in capitals. The list holds GARCIA (2612004) and
// GARCIANO (2612012), because the name is matched as a prefix. Clearing the filter brings back the
// same two, so the window holds only the rows loaded for the name. Lower-case "garcia" still keeps
// both, which shows the filter ignores case.
TEST_F(AdmissionSearchTest, LastNameOpensTheWindowOverCurrentAdmissions) {
    QString filter, title;
    QStringList headings, allCurrent, shown;
    platform.dialogs().onModal(kWindow, [&](QWidget* w) {
        title = w->windowTitle();
        filter = boxText(w, "txtFilter");
        auto* list = w->findChild<QTreeView*>(QStringLiteral("lstResults"));
        // The headings are read from the model's horizontal header, one per column.
        for (int c = 0; c < list->model()->columnCount(); ++c) headings << list->model()->headerData(c, Qt::Horizontal).toString();
        shown = visibleColumn(w, 0);
        type(w, "txtFilter", QString());
        allCurrent = visibleColumn(w, 0);
        type(w, "txtFilter", QStringLiteral("garcia"));
        chooseRow(w, QStringLiteral("2612012"));
        press(w, "cmdOK");
    });
    ASSERT_TRUE(search->ValidateAdmission(QStringLiteral("GARCIA ")));
    EXPECT_EQ(title, QStringLiteral("Search Admission"));
    EXPECT_EQ(filter, QStringLiteral("GARCIA"));
    EXPECT_EQ(headings, (QStringList{"Admission #", "Hospital #", "Patient Name", "Room", "Admission Date"}));
    EXPECT_EQ(shown, (QStringList{"2612004", "2612012"}));
    EXPECT_EQ(allCurrent, (QStringList{"2612004", "2612012"}))
        << "the window holds the current admissions the name names (by name): not DE LEON, nor the discharged one";
    EXPECT_EQ(search->Admission().Idnumber, QStringLiteral("2612012"));
    EXPECT_EQ(search->Admission().Patient.FirstName, QStringLiteral("MARIBEL"));
    // OkeyLab comes from the 0 stored for 2612012.
    EXPECT_FALSE(search->Admission().OkeyLab);
}

// "de leon" leaves a single row, and OK without any choice takes the current row. Its five texts
// are: admission number, hospital number, "LAST, FIRST MIDDLE", room ID, and the admission date as
// MM/DD/YYYY.
TEST_F(AdmissionSearchTest, WindowRowShowsNameRoomAndDate) {
    QStringList row;
    platform.dialogs().onModal(kWindow, [&](QWidget* w) {
        for (int c = 0; c < 5; ++c) row << static_cast<components::SearchWindow*>(w)->currentText(c);
        press(w, "cmdOK");
    });
    ASSERT_TRUE(search->ValidateAdmission(QStringLiteral("de leon")));
    EXPECT_EQ(row, (QStringList{"2612015", "0010001", "DE LEON, RICARDO MANALO", "MED101", "12/04/2026"}));
    EXPECT_EQ(search->Admission().Room.RoomClassID, QStringLiteral("A"));
}

// An exact number sets the admission first. Then three windows each end without a choice: Cancel,
// a filter that leaves no row, and a row whose admission is deleted before OK. Each returns false.
// The first lookup opened no window, which is why modalCount reads 3. The earlier admission stays
// whole throughout.
TEST_F(AdmissionSearchTest, CancelOrNoChoiceKeepsThePreviousAdmission) {
    ASSERT_TRUE(search->ValidateAdmission(QStringLiteral("2612004")));
    platform.dialogs().onModal(kWindow, [](QWidget* w) { press(w, "cmdCancel"); });
    // An empty text is never an exact number, so it opens the window.
    EXPECT_FALSE(search->ValidateAdmission(QString()));
    // A filter that leaves no row: OK chooses nothing; the window is then closed.
    platform.dialogs().onModal(kWindow, [](QWidget* w) {
        type(w, "txtFilter", QStringLiteral("zzz"));
        press(w, "cmdOK");
    });
    EXPECT_FALSE(search->ValidateAdmission(QStringLiteral("NOBODY")));
    // The chosen admission is gone by the time OK is pressed.
    platform.dialogs().onModal(kWindow, [this](QWidget* w) {
        chooseRow(w, QStringLiteral("2612015"));
        // The row is deleted while the window is still open. OK has to read the admission again,
        // finds nothing and chooses nothing.
        db->execNative(QStringLiteral("DELETE FROM Patient_Data.tbPatient WHERE IDNum = '2612015'"));
        press(w, "cmdOK");
    });
    EXPECT_FALSE(search->ValidateAdmission(QString()));
    EXPECT_EQ(platform.dialogs().modalCount(kWindow), 3);
    EXPECT_EQ(search->Admission().Idnumber, QStringLiteral("2612004"));
    EXPECT_EQ(search->Admission().Patient.LastName, QStringLiteral("GARCIA"));
    EXPECT_EQ(search->Admission().Room.RoomClassID, QStringLiteral("C"));
}

// openadmission and LoadPatient read one record directly and never open a window. A failed call
// returns false and leaves the values already loaded. Unknown input includes an unknown number, an
// empty text and a hospital number, which is not an admission number. LoadPatient trims "0010002 "
// and refuses the admission number 2612004. Loading a patient does not touch the admission.
TEST_F(AdmissionSearchTest, OpenAndLoadWithoutAWindowAndUnknownKeepsValues) {
    platform::AdmissionRecord& a = search->Admission();
    ASSERT_TRUE(a.openadmission(QStringLiteral("2612007")));
    EXPECT_EQ(a.HospitalNumber, QStringLiteral("0010005"));
    EXPECT_TRUE(a.BillingDate.isValid());
    for (const QString& unknown : {QStringLiteral("2699999"), QString(), QStringLiteral("0010001")})
        EXPECT_FALSE(a.openadmission(unknown)) << unknown.toStdString();
    EXPECT_EQ(a.Idnumber, QStringLiteral("2612007"));
    EXPECT_EQ(a.Patient.Age, QStringLiteral("57"));

    platform::PatientMasterRecord& m = search->PatientMaster();
    ASSERT_TRUE(m.LoadPatient(QStringLiteral("0010002 ")));
    EXPECT_EQ(m.LastName, QStringLiteral("GARCIA"));
    EXPECT_EQ(m.MiddleName, QStringLiteral("SORIANO"));
    EXPECT_EQ(m.Sex, QStringLiteral("F"));
    EXPECT_EQ(m.BirthDate, QDate(1975, 8, 2));
    EXPECT_EQ(m.CivilStatus.Description, QStringLiteral("Separated"));
    for (const QString& unknown : {QStringLiteral("9999999"), QString(), QStringLiteral("2612004")})
        EXPECT_FALSE(m.LoadPatient(unknown)) << unknown.toStdString();
    EXPECT_EQ(m.FirstName, QStringLiteral("LUZVIMINDA"));
    EXPECT_EQ(a.Idnumber, QStringLiteral("2612007")) << "the patient master is apart from the admission";
    ASSERT_TRUE(m.LoadPatient(QStringLiteral("0010005")));
    EXPECT_TRUE(m.BirthDate.isNull());
    EXPECT_EQ(m.Age, QStringLiteral("57"));
    EXPECT_TRUE(platform.dialogs().modalWindows().isEmpty());
}

// The quoted text is not an exact number, so a Cancel handler is registered for the window it
// opens. The command log must never hold the typed text. The statement with the "?" placeholder
// must receive it as its only bound parameter. Since nothing matches, the admission stays empty.
TEST_F(AdmissionSearchTest, TypedTextIsABoundValueNeverCommandText) {
    platform.dialogs().onModal(kWindow, [](QWidget* w) { press(w, "cmdCancel"); });
    const QString typed = QStringLiteral("2612004' OR '1'='1");
    EXPECT_FALSE(search->ValidateAdmission(typed));
    EXPECT_FALSE(search->Admission().openadmission(typed));
    EXPECT_FALSE(search->PatientMaster().LoadPatient(QStringLiteral("x' OR '1'='1")));
    for (const auto& entry : db->commandLog()) EXPECT_FALSE(entry.text.contains(QStringLiteral("OR '1'"))) << entry.text.toStdString();
    const auto lookups = support::loggedStatements(db, QStringLiteral("WHERE p.IDNum = ?"));
    ASSERT_FALSE(lookups.isEmpty());
    EXPECT_EQ(lookups.first().params, QVariantList{typed});
    EXPECT_TRUE(search->Admission().Idnumber.isEmpty());
}

// A second database holds one admission that the fixture's database lacks. InitConnection points
// only the new instance at it, so each instance finds only its own database's admissions.
TEST_F(AdmissionSearchTest, InitConnectionPointsTheInstanceAtThatDatabase) {
    auto other = support::freshDatabase();
    support::insertRow(other, "Patient_Data.tbMaster", {{"HospNum", "0020001"}, {"LastName", "OTHER"}, {"FirstName", "ONE"}});
    support::insertRow(other, "Patient_Data.tbPatient",
                       {{"IDNum", "2612099"}, {"HospNum", "0020001"}, {"AdmDate", "2026-12-01 08:00:00"}, {"RoomID", "X1"}});
    auto own = factory->createAdmissionSearch();
    own->InitConnection(other, QStringLiteral("LABSERVER"));
    EXPECT_TRUE(own->ValidateAdmission(QStringLiteral("2612099")));
    EXPECT_FALSE(own->Admission().openadmission(QStringLiteral("2612015")));
    // The instance that was never given a connection works on the program's.
    EXPECT_TRUE(search->ValidateAdmission(QStringLiteral("2612015")));
    EXPECT_FALSE(search->Admission().openadmission(QStringLiteral("2612099")));
}

// Uses the demo database, with a factory built without a server name. An empty text opens the
// window; the count it offers must equal the tbPatient rows with no discharge date. OK is clicked
// through the window's own button. The exact numbers checked afterwards must exist in the demo
// data.
TEST(AdmissionSearchDemo, TheDemoHospitalOffersItsCurrentAdmissions) {
    support::PlatformScope platform;
    const auto demo = support::demoDatabase();
    components::StandInComponents factory(demo);
    auto search = factory.createAdmissionSearch();
    int offered = -1;
    platform.dialogs().onModal(kWindow, [&](QWidget* w) {
        auto* window = static_cast<components::SearchWindow*>(w);
        offered = window->visibleCount();
        window->cmdOK->click();
    });
    ASSERT_TRUE(search->ValidateAdmission(QString()));
    EXPECT_EQ(offered, support::rowCount(demo, "Patient_Data.tbPatient", "DcrDate IS NULL"))
        << "an empty text offers every admission still in the hospital, and only those";
    ASSERT_TRUE(search->ValidateAdmission(QStringLiteral("2612004")));
    EXPECT_EQ(search->Admission().Account.Company, QStringLiteral("HEALTHWAY CARE PLANS, INC."));
    EXPECT_EQ(search->Admission().Room.RoomClassID, QStringLiteral("C"));
    EXPECT_TRUE(search->Admission().BillingDate.isNull());
    ASSERT_TRUE(search->ValidateAdmission(QStringLiteral("2612007")));
    EXPECT_TRUE(search->Admission().BillingDate.isValid());
}
