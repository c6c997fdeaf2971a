// The laboratory code look-up: each kind gives the fields its callers read, an exact code answers
// at once, the window lists what the kind and filter allow, and nothing chosen is an empty record.
#include "components_fixture.h"

#include "backends/components/search_window.h"

#include <QTreeView>

using namespace componentstest;

namespace {
// Class name of the look-up window as the scripted dialogs know it. Every onModal handler below is
// registered under this name, so a handler runs only when the look-up opens that window.
const char* kLabWindow = "components::frmLabCodeSearch";

// Returns the first column of the rows the window shows now, in display order. The cast holds
// because the window opened under kLabWindow is a components::SearchWindow.
QStringList visibleCodes(QWidget* w) { return static_cast<components::SearchWindow*>(w)->visibleColumn(0); }
}  // namespace

// Before each test, seeds a few rows into each code table the kinds read, so every expected list
// and record below can be traced back to these inserts.
class LabCodeSearchTest : public ComponentsTest {
protected:
    void SetUp() override {
        ComponentsTest::SetUp();
        // CBC is Active with rates A to H rising by ten from 250 to 320. BT is Inactive at 90
        // throughout. That Status is what separates filter "B" from filter "C" in the tests below.
        db->execNative(QStringLiteral(
            "INSERT INTO Build_File.tbCoLabExam (LabExamID, LabExam, SectionID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) VALUES "
            "('CBC', 'Complete Blood Count', 'HEM', 250, 260, 270, 280, 290, 300, 310, 320, 'Active'), "
            "('BT', 'Bleeding Time', 'HEM', 90, 90, 90, 90, 90, 90, 90, 90, 'Inactive')"));
        // OLD has Active 0 and appears in no expected list for kind 2.
        db->execNative(QStringLiteral(
            "INSERT INTO Build_File.tbCoLabSpecimen (SpecimenID, Specimen, Active) VALUES "
            "('BLD', 'Whole Blood', 1), ('SER', 'Serum', 1), ('URN', 'Urine', 1), ('OLD', 'Old Swab', 0)"));
        // Only CBC has specimens, BLD and SER. Kind 5 with filter "CBC" lists those two, and with
        // "FBS", which has no links, lists nothing.
        db->execNative(QStringLiteral(
            "INSERT INTO Build_File.tbCoLabExamSpecimen (LabExamID, SpecimenID) VALUES ('CBC', 'BLD'), ('CBC', 'SER')"));
        // Only RS01 has IsResearch 1. Kind 3 keeps it alone under filter "V", while an empty
        // filter lists both companies.
        db->execNative(QStringLiteral(
            "INSERT INTO Build_File.tbCoCompany (AccountNum, Company, IsResearch, Active) VALUES "
            "('RS01', 'Dengue Vaccine Study', 1, 1), ('HMO1', 'Healthway Care', 0, 1)"));
        db->execNative(QStringLiteral(
            "INSERT INTO Laboratory.tbLab_BuildFormFormats (Code, ValueType, FormType, Description) VALUES "
            "(1, 'N', 'A', 'Numeric Result'), (2, 'D', 'A', 'Descriptive Result')"));
        // Reagent 11 has Status 0, so the kind 8 list shows 10 alone.
        db->execNative(QStringLiteral(
            "INSERT INTO Build_File.tbCoLabReagents (ReagentCode, Reagent, Status) VALUES (10, 'Drabkin Reagent', 1), (11, 'Old Reagent', 0)"));
        db->execNative(QStringLiteral(
            "INSERT INTO Laboratory.tbLabAgeGroup (AgeCode, Age) VALUES ('A1', 'Newborn'), ('A2', 'Child'), ('A3', 'Adult')"));
        look = factory->createLabCodeSearch();  // no connection set: it works on the program's own
    }
    // Built fresh by SetUp for each test and shared by all calls in it.
    std::unique_ptr<platform::LabCodeSearch> look;
};

TEST_F(LabCodeSearchTest, ExactCodeGivesTheFieldsOfItsKindWithoutAWindow) {
    // fields[i] is checked against values[i], so both lists must stay the same length and order.
    struct Case {
        long kind;
        QString text, filter;
        QStringList fields, values;
    };
    // "bt" finding BT shows the code is matched regardless of case. BT is taken under filter "C"
    // though inactive. Kind 5 answers under ExamSpecimen names, kind 8 under lower-case names.
    // Kind 10 takes text "A2" even with filter "A1".
    const Case cases[] = {
        {1, "CBC", "B", {"LabExamID", "LabExam", "SectionID", "RateA", "RateH"}, {"CBC", "Complete Blood Count", "HEM", "250", "320"}},
        {1, "bt", "C", {"LabExamID", "LabExam"}, {"BT", "Bleeding Time"}},
        {2, "SER", "A", {"SpecimenID", "Specimen"}, {"SER", "Serum"}},
        {3, "RS01", "V", {"AccountNum", "Company"}, {"RS01", "Dengue Vaccine Study"}},
        {5, "BLD", "CBC", {"ExamSpecimenID", "ExamSpecimen"}, {"BLD", "Whole Blood"}},
        {7, "2", "", {"ValueType", "Description"}, {"D", "Descriptive Result"}},
        {8, "10", "", {"reagentcode", "reagent"}, {"10", "Drabkin Reagent"}},
        {10, "A2", "A1", {"AgeCode", "Age"}, {"A2", "Child"}},
    };
    for (const Case& c : cases) {
        // No handler is registered in this test, so a case that opened a window would show up in
        // the check after the loop.
        const platform::Record r = look->showSearchForm(c.kind, c.text, c.filter);
        ASSERT_FALSE(r.isEmpty()) << c.kind;
        for (int i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(r.text(c.fields[i]).section(QLatin1Char('.'), 0, 0), c.values[i]) << c.kind << " " << c.fields[i].toStdString();
    }
    // An empty list of modal windows proves that every case answered without opening one.
    EXPECT_TRUE(platform.dialogs().modalWindows().isEmpty());
}

TEST_F(LabCodeSearchTest, WindowListsWhatTheKindAndFilterAllow) {
    struct Case {
        long kind;
        QString filter;
        QStringList codes;
    };
    // Each expected list is in the order of the names: Serum, Urine, Whole Blood for kind 2, and
    // Bleeding Time before Complete Blood Count for kind 1 with "C".
    const Case cases[] = {
        {1, "B", {"CBC"}},             // only exams that may be charged
        {1, "C", {"BT", "CBC"}},       // the build files see every exam
        {2, "A", {"SER", "URN", "BLD"}},  // active specimens, by name
        {3, "V", {"RS01"}},            // research studies only
        {3, "", {"RS01", "HMO1"}},
        {5, "CBC", {"SER", "BLD"}},    // the specimens of that exam
        {5, "FBS", {}},
        {8, "", {"10"}},
    };
    for (const Case& c : cases) {
        // The sentinel makes a case that never opens the window fail its comparison. Without it,
        // kind 5 with "FBS", which expects {}, would pass on an empty default.
        QStringList shown = {QStringLiteral("<not shown>")};
        platform.dialogs().onModal(QString::fromLatin1(kLabWindow), [&](QWidget* w) {
            shown = visibleCodes(w);
            press(w, "cmdCancel");
        });
        // Empty text forces the window. The handler cancels, so every case must also give an empty
        // record.
        EXPECT_TRUE(look->showSearchForm(c.kind, QString(), c.filter).isEmpty()) << c.kind;
        EXPECT_EQ(shown, c.codes) << c.kind << " " << c.filter.toStdString();
    }
}

// The machines are those the machines-and-reagents build file keeps (its items are saved under
// their codes), with the classification digit it selects by; the reagents of the same table and
// the instruments of the interfaces are no machines, and a machine is no reagent.
TEST_F(LabCodeSearchTest, MachinesAndReagentsOfTheSharedTableAreLookedUpApart) {
    // Two rows of the reagent table with a Classification: 20 with '0' and 21 with '1'. The checks
    // below never accept either as a reagent.
    db->execNative(QStringLiteral(
        "INSERT INTO Build_File.tbCoLabReagents (ReagentCode, Reagent, Classification, Status, InvItemID) VALUES "
        "(20, 'Microscopy', '0', 1, ''), (21, 'Coagulation Analyser', '1', 1, 'PT')"));
    // M1 lives in the instrument table. Kind 27 must not take its code.
    db->execNative(QStringLiteral(
        "INSERT INTO Laboratory.tbLabInstrumentname (Code, Description, Classification, SectionID, Active) VALUES "
        "('M1', 'Hematology Analyser', 'Automated', 'HEM', 1)"));

    // Nor are the machines reagents: the reagent look-up neither takes a machine's code nor lists it.
    QStringList reagents;
    platform.dialogs().onModal(QString::fromLatin1(kLabWindow), [&](QWidget* w) {
        reagents = visibleCodes(w);
        press(w, "cmdCancel");
    });
    // "20" belongs to a row of the same reagent table, yet kind 8 does not take it, so the window
    // opens (count 1).
    EXPECT_TRUE(look->showSearchForm(8, QStringLiteral("20"), QString()).isEmpty());
    EXPECT_EQ(platform.dialogs().modalCount(QString::fromLatin1(kLabWindow)), 1) << "not taken at once: the list was offered";
    EXPECT_TRUE(look->showSearchForm(8, QString(), QString()).isEmpty());
    // Lists only 10: the classified rows 20 and 21 are left out, and 11 is inactive.
    EXPECT_EQ(reagents, QStringList({"10"}));

    // Kind 27 takes 21 at once and answers under Code, Description and Classification, not under
    // the reagent field names.
    const platform::Record r = look->showSearchForm(27, QStringLiteral("21"), QString());
    EXPECT_EQ(r.text(QStringLiteral("Code")), QStringLiteral("21"));
    EXPECT_EQ(r.text(QStringLiteral("Description")), QStringLiteral("Coagulation Analyser"));
    EXPECT_EQ(r.text(QStringLiteral("Classification")), QStringLiteral("1"));
    // The count is still two, both from the kind 8 calls above, so this kind 27 call opened no
    // window.
    EXPECT_EQ(platform.dialogs().modalCount(QString::fromLatin1(kLabWindow)), 2) << "taken at once";

    QStringList shown;
    int offered = 0;
    platform.dialogs().onModal(QString::fromLatin1(kLabWindow), [&](QWidget* w) {
        ++offered;
        shown = visibleCodes(w);
        press(w, "cmdCancel");
    });
    // A reagent's code or an instrument's code is not taken as a machine: the list is offered.
    for (const char* text : {"10", "M1"}) EXPECT_TRUE(look->showSearchForm(27, QString::fromLatin1(text), QString()).isEmpty()) << text;
    // Both "10" and "M1" opened the window, one time each.
    EXPECT_EQ(offered, 2);
    EXPECT_TRUE(look->showSearchForm(27, QString(), QString()).isEmpty());
    // Coagulation Analyser sorts before Microscopy. Reagent 10 and instrument M1 are absent.
    EXPECT_EQ(shown, QStringList({"21", "20"})) << "the machines, by name";
}

TEST_F(LabCodeSearchTest, TextThatIsNoCodeOpensTheWindowFilteredAndReturnsTheChosenRow) {
    QString filter;
    QStringList shown;
    platform.dialogs().onModal(QString::fromLatin1(kLabWindow), [&](QWidget* w) {
        // The typed text that is no code arrives as the window's filter text.
        filter = boxText(w, "txtFilter");
        shown = visibleCodes(w);
        press(w, "cmdOK");
    });
    const platform::Record r = look->showSearchForm(1, QStringLiteral("blood"), QStringLiteral("B"));
    EXPECT_EQ(filter, QStringLiteral("blood"));
    // CBC is the only row shown. BT is already kept out by filter "B", as in the next test.
    EXPECT_EQ(shown, QStringList{QStringLiteral("CBC")});
    EXPECT_EQ(r.text(QStringLiteral("LabExam")), QStringLiteral("Complete Blood Count"));
    // Picking CBC gives its full row, including RateB 260 from the seed.
    EXPECT_EQ(r.text(QStringLiteral("RateB")).section(QLatin1Char('.'), 0, 0), QStringLiteral("260"));
}

TEST_F(LabCodeSearchTest, ChargingFilterDoesNotTakeTheCodeOfAnInactiveExam) {
    platform.dialogs().onModal(QString::fromLatin1(kLabWindow), [](QWidget* w) { press(w, "cmdOK"); });
    // The handler presses OK, yet the call gives an empty record. With "B", the inactive exam's
    // code is neither taken at once nor returned from the list.
    EXPECT_TRUE(look->showSearchForm(1, QStringLiteral("BT"), QStringLiteral("B")).isEmpty());
    EXPECT_EQ(platform.dialogs().modalCount(QString::fromLatin1(kLabWindow)), 1) << "not taken at once: the list was offered";
    // Under "C" the same code is taken at once, and the window count stays at one.
    EXPECT_EQ(look->showSearchForm(1, QStringLiteral("BT"), QStringLiteral("C")).text(QStringLiteral("LabExamID")), QStringLiteral("BT"));
    EXPECT_EQ(platform.dialogs().modalCount(QString::fromLatin1(kLabWindow)), 1);
}

TEST_F(LabCodeSearchTest, AgeGroupWindowStartsOnTheGivenGroup) {
    QString current;
    platform.dialogs().onModal(QString::fromLatin1(kLabWindow), [&](QWidget* w) {
        current = static_cast<components::SearchWindow*>(w)->currentText(0);
        press(w, "cmdOK");
    });
    // With empty text, kind 10 uses the filter "A3" as the group to start on. The current row
    // shows A3, and OK returns Adult.
    const platform::Record r = look->showSearchForm(10, QString(), QStringLiteral("A3"));
    EXPECT_EQ(current, QStringLiteral("A3"));
    EXPECT_EQ(r.text(QStringLiteral("Age")), QStringLiteral("Adult"));
}

TEST_F(LabCodeSearchTest, AgeGroupsAskedWithAnExamCodeOpenOnTheGroupGivenAsFilter) {
    QString current, filter;
    platform.dialogs().onModal(QString::fromLatin1(kLabWindow), [&](QWidget* w) {
        current = static_cast<components::SearchWindow*>(w)->currentText(0);
        filter = boxText(w, "txtFilter");
        press(w, "cmdOK");
    });
    // "2001" is no age code. The window opens on A2, taken from the filter, and leaves its filter
    // box empty so no group is hidden.
    const platform::Record r = look->showSearchForm(10, QStringLiteral("2001"), QStringLiteral("A2"));
    EXPECT_EQ(current, QStringLiteral("A2"));
    EXPECT_EQ(filter, QString()) << "the exam's code filters no group out";
    EXPECT_EQ(r.text(QStringLiteral("Age")), QStringLiteral("Child"));
}

TEST_F(LabCodeSearchTest, UnknownKindOrCancelGivesAnEmptyRecord) {
    // None of these kinds is handled. Even a valid kind 1 code gives an empty record without a
    // window.
    for (long kind : {0L, 4L, 6L, 9L, 99L}) {
        EXPECT_TRUE(look->showSearchForm(kind, QStringLiteral("CBC"), QStringLiteral("B")).isEmpty()) << kind;
    }
    EXPECT_TRUE(platform.dialogs().modalWindows().isEmpty());
    platform.dialogs().onModal(QString::fromLatin1(kLabWindow), [](QWidget* w) { press(w, "cmdCancel"); });
    // "xyz" is no specimen code, so kind 2 opens the window once, and cancel gives an empty
    // record.
    EXPECT_TRUE(look->showSearchForm(2, QStringLiteral("xyz"), QStringLiteral("A")).isEmpty());
    EXPECT_EQ(platform.dialogs().modalCount(QString::fromLatin1(kLabWindow)), 1);
}
