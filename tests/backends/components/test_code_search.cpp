// The code search: an exact code answers at once without a window (also inside a transaction);
// anything else opens the search window, pre-filtered with the text.
#include "components_fixture.h"

#include "backends/components/search_window.h"

#include <QRegularExpression>
#include <QTreeView>

using namespace componentstest;

namespace {
// The class name the scripted dialogs know the code search window by; handlers and modalCount are
// keyed on it.
const char* kCodeWindow = "components::frmCodeSearch";
}

// Each master gets one inactive row, which must never be offered in the window but can still be
// found by exact code. The doctors' is D003, the lab exams' is OLD and the sections' is OLDS.
// Search mode is set on here so that inexact text opens the window; one test turns it off.
class CodeSearchTest : public ComponentsTest {
protected:
    void SetUp() override {
        ComponentsTest::SetUp();
        db->execNative(QStringLiteral(
            "INSERT INTO Build_File.tbCoAddress (ZipCode, Town, Province) VALUES "
            "('1100', 'Quezon City', 'Metro Manila'), ('4000', 'Calamba', 'Laguna')"));
        db->execNative(QStringLiteral(
            "INSERT INTO Build_File.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Active) VALUES "
            "('D001', 'Santos', 'Ramon', 'Cruz', 1), ('D002', 'Smith', 'Alma', '', 1), ('D003', 'Samonte', 'Luz', '', 0)"));
        db->execNative(QStringLiteral(
            "INSERT INTO Build_File.tbCoLabExam (LabExamID, LabExam, SectionID, RateA, RateB, RateC, RateD, RateE, RateF, Form, Status) VALUES "
            "('CBC', 'Complete Blood Count', 'HEM', 250, 260, 270, 280, 290, 300, 'A', 'Active'), "
            "('FBS', 'Fasting Blood Sugar', 'CHE', 150, 150, 150, 150, 150, 150, 'A', 'Active'), "
            "('OLD', 'Bleeding Time', 'HEM', 90, 90, 90, 90, 90, 90, 'A', 'Inactive')"));
        db->execNative(QStringLiteral(
            "INSERT INTO Build_File.tbCoLabSection (LabSectionID, LabSection, Active) VALUES "
            "('HEM', 'Hematology', 1), ('CHE', 'Clinical Chemistry', 1), ('OLDS', 'Old Section', 0)"));
        search = factory->createCodeSearch();
        search->setMTS_Server(QStringLiteral("LABSERVER"));
        search->Initialize_Classes();
        search->setCompanyName(QStringLiteral("Demo Hospital"));
        search->setSearchMode(true);
        search->setConnection(db);
    }
    std::unique_ptr<platform::CodeSearch> search;
};

// kind picks the table: 0 address, 1 doctor, 18 lab exam, 19 lab section. A member-function
// pointer picks the record each kind fills. "d001" finding D001 shows the code is matched without
// case, and " CBC " shows it is trimmed. The regular expression strips a trailing ".0…" so a
// stored rate such as "250.00" compares as "250".
TEST_F(CodeSearchTest, ExactCodeAnswersWithoutAWindow) {
    struct Case {
        QString text;
        long kind;
        const platform::Record& (platform::CodeSearch::*record)() const;
        QStringList fields;
        QStringList values;
    };
    const Case cases[] = {
        {QStringLiteral("4000"), 0, &platform::CodeSearch::AddressRecord, {"ResultCode", "Town", "Province"}, {"4000", "Calamba", "Laguna"}},
        {QStringLiteral("d001"), 1, &platform::CodeSearch::DoctorRecord, {"ResultCode", "LastName", "FirstName", "MiddleName"}, {"D001", "Santos", "Ramon", "Cruz"}},
        {QStringLiteral("D003"), 1, &platform::CodeSearch::DoctorRecord, {"ResultCode", "LastName"}, {"D003", "Samonte"}},  // exists, though inactive
        {QStringLiteral(" CBC "), 18, &platform::CodeSearch::LABExamRecord,
         {"ResultCode", "LabExam", "RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "Form"},
         {"CBC", "Complete Blood Count", "250", "260", "270", "280", "290", "300", "A"}},
        {QStringLiteral("CHE"), 19, &platform::CodeSearch::LABSectionRecord, {"ResultCode", "LabSection"}, {"CHE", "Clinical Chemistry"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(search->SearchListing(c.text, c.kind)) << c.text.toStdString();
        const platform::Record& r = (search.get()->*c.record)();
        for (int i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(r.text(c.fields[i]).remove(QRegularExpression(QStringLiteral("\\.0+$"))), c.values[i])
                << c.text.toStdString() << " " << c.fields[i].toStdString();
    }
    EXPECT_TRUE(platform.dialogs().modalWindows().isEmpty());
}

// Exact lookups inside an open transaction still answer without any window. The record from the
// last lookup, CBC, outlives the rollback.
TEST_F(CodeSearchTest, ExactCodeInsideASaveTransactionAsksNothing) {
    db->beginTrans();
    EXPECT_TRUE(search->SearchListing(QStringLiteral("FBS"), 18));
    EXPECT_TRUE(search->SearchListing(QStringLiteral("CBC"), 18));
    db->rollbackTrans();
    EXPECT_TRUE(platform.dialogs().modalWindows().isEmpty());
    EXPECT_EQ(search->LABExamRecord().text(QStringLiteral("LabExam")), QStringLiteral("Complete Blood Count"));
}

// The typed "S" is put into the filter box. Santos, Smith and Samonte all start with S, but D003
// is inactive, so only D001 and D002 are listed. Typing "smith" leaves D002 alone as the current
// row, and OK takes it.
TEST_F(CodeSearchTest, PartialTextOpensTheWindowFilteredWithIt) {
    QStringList shown;
    QString filter;
    platform.dialogs().onModal(QString::fromLatin1(kCodeWindow), [&](QWidget* w) {
        filter = boxText(w, "txtFilter");
        shown = static_cast<components::SearchWindow*>(w)->visibleColumn(0);
        // The user narrows the list and picks the first row.
        type(w, "txtFilter", QStringLiteral("smith"));
        press(w, "cmdOK");
    });
    ASSERT_TRUE(search->SearchListing(QStringLiteral("S"), 1));
    EXPECT_EQ(filter, QStringLiteral("S"));
    EXPECT_EQ(shown, (QStringList{"D001", "D002"})) << "inactive doctors are not offered";
    EXPECT_EQ(search->DoctorRecord().text(QStringLiteral("ResultCode")), QStringLiteral("D002"));
    EXPECT_EQ(search->DoctorRecord().text(QStringLiteral("FirstName")), QStringLiteral("Alma"));
}

// An empty text lists both active sections sorted by name: Clinical Chemistry, then Hematology.
// Row 1 is therefore Hematology.
TEST_F(CodeSearchTest, EmptyTextListsEverySectionStillInUse) {
    int rows = -1;
    platform.dialogs().onModal(QString::fromLatin1(kCodeWindow), [&](QWidget* w) {
        rows = static_cast<components::SearchWindow*>(w)->visibleCount();
        static_cast<components::SearchWindow*>(w)->setCurrentRow(1);
        press(w, "cmdOK");
    });
    ASSERT_TRUE(search->SearchListing(QString(), 19));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(search->LABSectionRecord().text(QStringLiteral("LabSection")), QStringLiteral("Hematology"));  // sorted by name
}

// Cancel, and OK over a filter that leaves no row, both return false and set Cancelled. The doctor
// from the earlier exact lookup stays. That lookup opened no window, which is why modalCount reads
// 2.
TEST_F(CodeSearchTest, CancelOrNoChoiceAnswersFalseAndKeepsTheLastRecord) {
    ASSERT_TRUE(search->SearchListing(QStringLiteral("D001"), 1));
    platform.dialogs().onModal(QString::fromLatin1(kCodeWindow), [](QWidget* w) { press(w, "cmdCancel"); });
    EXPECT_FALSE(search->SearchListing(QStringLiteral("X9"), 1));
    EXPECT_TRUE(search->Cancelled());
    // A filter that leaves no row: OK chooses nothing and the window stays until closed.
    platform.dialogs().onModal(QString::fromLatin1(kCodeWindow), [](QWidget* w) {
        type(w, "txtFilter", QStringLiteral("zzz"));
        press(w, "cmdOK");
    });
    EXPECT_FALSE(search->SearchListing(QString(), 1));
    EXPECT_TRUE(search->Cancelled());
    EXPECT_EQ(search->DoctorRecord().text(QStringLiteral("ResultCode")), QStringLiteral("D001"));
    EXPECT_EQ(platform.dialogs().modalCount(QString::fromLatin1(kCodeWindow)), 2);
}

// With search mode off, "FB" returns false and sets Cancelled without opening a window. The last
// exact record, FBS, stays.
TEST_F(CodeSearchTest, WithoutSearchModeOnlyExactCodesAnswer) {
    search->setSearchMode(false);
    EXPECT_TRUE(search->SearchListing(QStringLiteral("FBS"), 18));
    EXPECT_FALSE(search->SearchListing(QStringLiteral("FB"), 18));
    EXPECT_TRUE(search->Cancelled());
    EXPECT_TRUE(platform.dialogs().modalWindows().isEmpty());
    EXPECT_EQ(search->LABExamRecord().text(QStringLiteral("ResultCode")), QStringLiteral("FBS"));
}

// Kind 2 is not one this search serves: it answers false with Cancelled left false, unlike a
// user's cancel.
TEST_F(CodeSearchTest, KindItDoesNotSearchAnswersFalse) {
    EXPECT_FALSE(search->SearchListing(QStringLiteral("CBC"), 2));
    EXPECT_FALSE(search->Cancelled());
    EXPECT_TRUE(platform.dialogs().modalWindows().isEmpty());
}

// The quoted text matches no code, so the window opens exactly once and is cancelled.
TEST_F(CodeSearchTest, TypedQuotesAreValuesNotCommandText) {
    platform.dialogs().onModal(QString::fromLatin1(kCodeWindow), [](QWidget* w) { press(w, "cmdCancel"); });
    EXPECT_FALSE(search->SearchListing(QStringLiteral("x' OR '1'='1"), 1));
    EXPECT_EQ(platform.dialogs().modalCount(QString::fromLatin1(kCodeWindow)), 1) << "no row matched the quoted text";
}
