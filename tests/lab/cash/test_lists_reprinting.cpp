// The charge-slip re-printing window: the charge patient's look-up, the civil status it prints,
// and the list of the visit's slips.
#include "lab/cash/frmRePrinting.h"
#include "tests/lab/cash/lists_fixture.h"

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
    w().show();
    EXPECT_FALSE(w().cboPatientType->isEnabled());
    EXPECT_TRUE(w().txtRequestEntry[0]->isEnabled());
    EXPECT_FALSE(w().cmdRePrint->isEnabled());

    lookUpChargePatient("2612031B");
    EXPECT_EQ(header(), "AGUILAR, FERNANDO DIZON|0010007|OPD|HMO03");
    EXPECT_EQ(w().CivilStatus(), "Married");
    QStringList slips = column(w().grdInput, 1);
    slips.sort();
    EXPECT_EQ(slips, (QStringList{"C2101L", "C5006L"}));
    EXPECT_EQ(support::loggedCalls(conn, "lab_getchargeslip").last().params, QVariantList{"2612031B"});

    lookUpChargePatient("2612028B");
    EXPECT_EQ(header(), "VILLAFUERTE, GREGORIO LAZARO|0010009|OPD|CO001");
    EXPECT_EQ(w().CivilStatus(), "");
    EXPECT_TRUE(column(w().grdInput, 1).contains("C1003L"));
    w().hide();
}

// A visit without slips says so and empties the header; one billed today is refused with the
// closed-bill warning and fills no header.
TEST_F(RePrintingTest, NoChargesAndAClosedBill) {
    w().show();
    lookUpChargePatient("2612040B");  // the ER visit has no laboratory slip
    EXPECT_EQ(platform.dialogs().lastMessage().prompt, "No Charges.");
    EXPECT_EQ(header(), "|||");
    EXPECT_EQ(w().txtRequestEntry[0]->text(), "");

    conn->execNative("UPDATE Patient_Data.tbOutPatient SET BillingDate = ?1 WHERE IDNum = '2612031B'",
                     {QDateTime::currentDateTime().toString("yyyy-MM-dd 08:00:00")});
    platform.dialogs().clearMessages();
    lookUpChargePatient("2612031B");
    ASSERT_FALSE(platform.dialogs().messages().empty());
    EXPECT_EQ(platform.dialogs().messages().front().title, "Closed Bill");
    EXPECT_TRUE(platform.dialogs().messages().front().prompt.startsWith(
        "Cannot post charges because the patient's account has already been closed. "));
    EXPECT_EQ(w().lblRequestEntry[5]->text(), "");
    w().hide();
}

}  // namespace
}  // namespace cashlists
