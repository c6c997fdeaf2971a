// The charge-slip re-printing window: the charge patient's look-up, the civil status it prints,
// and the list of the visit's slips.
#include "backends/components/search_window.h"
#include "lab/cash/frmRePrinting.h"
#include "lab/shared/modGlobal.h"
#include "tests/lab/cash/lists_fixture.h"
#include "tests/support/menu_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cashlists {
namespace {

using lab::frmRePrinting;

class RePrintingTest : public ListsTest {
protected:
    frmRePrinting& w() { return frmRePrinting::instance(); }
    void lookUpChargePatient(const QString& typed) {
        w().cboPatientType->setCurrentIndex(1);
        w().txtRequestEntry[0]->setText(typed);
        w().LoadPatientCharges(typed);
    }
    QString header() const {
        const auto& f = frmRePrinting::instance();
        return f.lblRequestEntry[5]->text() + "|" + f.lblRequestEntry[0]->text() + "|" + f.lblRequestEntry[4]->text() + "|" +
               f.lblRequestEntry[6]->text();
    }
};

TEST_F(RePrintingTest, CivilStatusWordsOfTheRecordCodes) {
    const struct {
        const char *code, *word;
    } cases[] = {{"0", "Child"},     {"1", "Single"},   {"2", "Married"}, {"3", "Widow"}, {"4", "Separated"},
                 {"5", "Divorced"},  {"6", ""},         {"9", ""},        {"", ""},       {"M", ""},
                 {"12", ""},         {" 2 ", "Married"}};
    for (const auto& c : cases) EXPECT_EQ(frmRePrinting::CivilStatusOfCode(c.code), c.word) << c.code;
}

// A charge patient is found by the visit's number: the header, the slips of the visit and the civil
// status of the record; a code the records do not know prints no civil status, not the one of the
// patient found before.
TEST_F(RePrintingTest, AChargePatientsHeaderSlipsAndCivilStatus) {
    conn->execNative("UPDATE Patient_Data.tbMaster SET CivilStatus = '2' WHERE HospNum = '0010007'");
    conn->execNative("UPDATE Patient_Data.tbMaster SET CivilStatus = '9' WHERE HospNum = '0010009'");
    support::showAsMenuWindow(w());
    EXPECT_EQ(w().cboPatientType->currentText(), "Inpatient");
    EXPECT_TRUE(w().txtRequestEntry[0]->isEnabled());
    EXPECT_FALSE(w().cmdRePrint->isEnabled());

    lookUpChargePatient("2612031B");
    EXPECT_EQ(header(), "AGUILAR, FERNANDO DIZON|0010007|OPD|HMO03");
    EXPECT_EQ(w().CivilStatus(), "Married");
    QStringList slips = column(w().grdInput, 1);
    slips.sort();
    EXPECT_EQ(slips, QStringList{"C2101L"});
    EXPECT_EQ(support::loggedCalls(conn, "lab_getchargeslip").last().params, QVariantList{"2612031B"});

    lookUpChargePatient("2612028B");
    EXPECT_EQ(header(), "VILLAFUERTE, GREGORIO LAZARO|0010009|OPD|CO001");
    EXPECT_EQ(w().CivilStatus(), "");
    EXPECT_TRUE(column(w().grdInput, 1).contains("C1003L"));
    EXPECT_TRUE(column(w().grdInput, 1).contains("C5902L"));
    w().hide();
}

// An in-patient is found through the admission search, by number or by a name picked in its list:
// the admission's header, the age of the birth date (or the one recorded when there is none), the
// civil status word, the admission's slips, and the re-print carries that patient. A search left
// without a choice says nothing and changes nothing.
TEST_F(RePrintingTest, AnInPatientIsFoundThroughTheAdmissionSearchAndHisSlipRePrinted) {
    auto& g = lab::G();
    g.gobjPatientSearch = std::shared_ptr<platform::AdmissionSearch>(g.components->createAdmissionSearch());
    conn->execNative("UPDATE Patient_Data.tbMaster SET BirthDate = NULL, Age = '67' WHERE HospNum = '0010001'");
    QString pick;  // the admission picked in the search window; empty: the user leaves it
    int searches = 0;
    platform.dialogs().onModal(QStringLiteral("components::frmAdmissionSearch"), [&](QWidget* s) {
        ++searches;
        auto& list = static_cast<components::SearchWindow&>(*s);
        if (pick.isEmpty()) return qobject_cast<QDialog*>(s)->reject();
        list.selectWhere(QStringLiteral("IDNum"), pick);
        list.cmdOK_Click();
    });
    support::showAsMenuWindow(w());
    ASSERT_EQ(w().cboPatientType->currentText(), "Inpatient");

    // An exact admission number needs no search window.
    w().txtRequestEntry[0]->setText("2612004");
    w().cmdBrowse->click();
    EXPECT_EQ(searches, 0);
    EXPECT_EQ(header(), "GARCIA, LUZVIMINDA|0010002|PRV301|HMO01");
    EXPECT_EQ(w().Sex(), "F");
    EXPECT_EQ(w().Age(), modGlobal::ComputeAge("08/02/1975"));
    EXPECT_EQ(w().CivilStatus(), "Married");
    EXPECT_TRUE(column(w().grdInput, 1).contains("C2002L"));
    EXPECT_EQ(support::loggedCalls(conn, "lab_getchargeslip").last().params, QVariantList{"2612004"});

    // A name: picked in the search list, the box then holds the admission's number.
    pick = "2612015";
    w().txtRequestEntry[0]->setText("DE LEON");
    w().cmdBrowse->click();
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(w().txtRequestEntry[0]->text(), "2612015");
    EXPECT_EQ(header(), "DE LEON, RICARDO|0010001|MED101|");
    EXPECT_EQ(w().Age(), "67");
    EXPECT_TRUE(column(w().grdInput, 1).contains("C2001L"));

    // Left without a choice: no message, no listing, the patient found before stays.
    pick.clear();
    platform.dialogs().clearMessages();
    const auto listings = support::loggedCalls(conn, "lab_getchargeslip").size();
    w().txtRequestEntry[0]->setText("NOBODY");
    w().cmdBrowse->click();
    EXPECT_EQ(searches, 2);
    EXPECT_TRUE(platform.dialogs().prompts().isEmpty()) << platform.dialogs().prompts().join('|').toStdString();
    EXPECT_EQ(support::loggedCalls(conn, "lab_getchargeslip").size(), listings);
    EXPECT_EQ(header(), "DE LEON, RICARDO|0010001|MED101|");

    // The re-print of the in-patient's slip names him, his room and his admission.
    QVector<QVariantList> slips;
    platform.dialogs().onModal("lab::frmReportViewer", [&](QWidget* v) { slips << parametersOf(*reportOf(v)); });
    w().grdInput->setCurrentCell(rowOf(w().grdInput, 1, "C2001L"), 0);
    w().cmdRePrint_Click();
    ASSERT_EQ(slips.size(), 1);
    const QVariantList& p = slips[0];
    ASSERT_EQ(p.size(), 21);
    EXPECT_EQ((QVariantList{p[0], p[1], p[2], p[3], p[4], p[6], p[7], p[12], p[13], p[14]}),
              (QVariantList{"DE LEON, RICARDO", "", "0010001", "C2001L", "MED101", "67", "2612015", "Duplicate Copy", "M",
                            "Married"}));
    w().hide();
}

// Without an admission search component the in-patient look-up says so instead of failing.
TEST_F(RePrintingTest, WithoutTheAdmissionSearchTheInPatientLookUpSaysSo) {
    lab::G().gobjPatientSearch.reset();
    support::showAsMenuWindow(w());
    w().txtRequestEntry[0]->setText("2612004");
    w().cmdBrowse->click();
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "The admission search is not available.");
    EXPECT_EQ(header(), "|||");
    w().hide();
}

// A visit without slips says so and empties the header.
TEST_F(RePrintingTest, AVisitWithoutSlipsSaysSo) {
    conn->execNative("UPDATE Laboratory.tbLabMaster SET Cancelled = 1 WHERE IDNum = '2612040B'");
    support::showAsMenuWindow(w());
    lookUpChargePatient("2612040B");  // the ER visit's slips were all cancelled
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "No Charges.");
    EXPECT_EQ(header(), "|||");
    EXPECT_EQ(w().txtRequestEntry[0]->text(), "");

    EXPECT_EQ(w().lblRequestEntry[5]->text(), "");
    w().hide();
}

// The re-print stages the slip's lines in place of the user's earlier ones and shows the staged slip
// as a duplicate with the patient found and the values of the slip's last line.
TEST_F(RePrintingTest, TheRePrintStagesTheSlipsLinesAndShowsTheDuplicate) {
    conn->execNative("UPDATE Patient_Data.tbMaster SET CivilStatus = '2' WHERE HospNum = '0010007'");
    conn->execNative("UPDATE Laboratory.tbLabMaster SET Remarks = 'Midstream' WHERE RefNum = 'C2101L' AND ItemID = '3001'");
    QVector<QVariantList> slips;
    QStringList staged;
    platform.dialogs().onModal("lab::frmReportViewer", [&](QWidget* v) {
        slips << parametersOf(*reportOf(v));
        platform::Recordset rs = conn->queryNative(
            "SELECT group_concat(ItemID || '/' || Description || '/' || Remarks, ',') FROM (SELECT * FROM Laboratory.tbLabChargeSlip "
            "WHERE UserId = 'RC01' ORDER BY LineID)");
        staged << rs.text(0);
    });
    support::showAsMenuWindow(w());
    lookUpChargePatient("2612031B");
    w().grdInput->setCurrentCell(rowOf(w().grdInput, 1, "C2101L"), 0);
    w().cmdRePrint_Click();
    ASSERT_EQ(slips.size(), 1);
    EXPECT_EQ(staged[0], "1001/COMPLETE BLOOD COUNT (CBC)/,3001/URINALYSIS/Midstream");
    QVariantList p = slips[0];
    ASSERT_EQ(p.size(), 21);
    const auto& g = lab::G();
    EXPECT_EQ(p[9].toString().size(), 10);   // the charge's date, "mm/dd/yyyy"
    EXPECT_TRUE(p[15].toString().endsWith("M"));  // and its time, "hh:mm:ss AM/PM"
    p[8] = p[9] = p[15] = QVariant();
    EXPECT_EQ(p, (QVariantList{"AGUILAR, FERNANDO DIZON", "HMO03", "0010007", "C2101L", "OPD", p[5], w().Age(), "2612031B",
                               QVariant(), QVariant(), g.gstrTitle, g.gstrAddress, "Duplicate Copy", w().Sex(), "Married",
                               QVariant(), "", "", "RC01", g.gstrTinNo, ""}));
    EXPECT_TRUE(p[5].toString().startsWith("DR. ")) << p[5].toString().toStdString();
    w().hide();
}

}  // namespace
}  // namespace cashlists
