// The charge slips and the refund form on the demo hospital: given the values their windows hand
// them, each prints the date of its charges and, on a charge slip, the doctor who requested them.
#include "report_fixture.h"

#include "tests/support/localdb_fixture.h"

#include <QLocale>

using namespace reporting_test;

namespace {

// The general date form ("12/13/2026 1:42:30 PM"), written out here rather than through the
// formatter the reports use, from the date as the stand-in stores it.
QString generalDate(const QVariant& stored) {
    const QDateTime at = QDateTime::fromString(stored.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return QLocale::c().toString(at, QStringLiteral("MM/dd/yyyy h:mm:ss AP"));
}

}  // namespace

TEST(SlipsOnTheDemo, EachShowsTheDateOfItsChargesAndTheDoctorOfItsRequest) {
    auto db = support::demoDatabase();
    reporting::DefinitionEngine engine(db, QStringLiteral(LAB_SOURCE_DIR "/reports"));
    const QString address = QStringLiteral("415 Rizal Avenue, Santa Lucia City");
    struct Case {
        const char* what;
        const char* file;
        QVariantList params;
        const char* storedDate;  // the date the slip's rows carry
        QString shown;           // what follows the date on its line
    };
    const QVector<Case> cases = {
        // The reader's fee line names its reader; the slip names the doctor who asked for the exams.
        {"ward slip with a reader's fee", "LabChargeslip_NewFormat.rpt", {address, "Original Copy", "2612007", "C1001L"},
         "SELECT max(TransDate) FROM Billing.tbBillDailyBill WHERE RefNum = 'C1001L'", "   Requesting Doctor: MERCADO, JOSE"},
        {"profile on a ward slip", "LabChargeslip_NewFormat.rpt", {address, "Duplicate Copy", "2612004", "C2002L"},
         "SELECT max(TransDate) FROM Billing.tbBillDailyBill WHERE RefNum = 'C2002L'", "   Requesting Doctor: DELA PAZ, ANTONIO"},
        {"out-patient slip", "LabChargeslip_NewFormat.rpt", {address, "Original Copy", "2612028B", "C1003L"},
         "SELECT max(TransDate) FROM Billing.tbBillOPDailyOut WHERE RefNum = 'C1003L'", "   Requesting Doctor: DELA PAZ, ANTONIO"},
        {"blood-bank slip of the series for all", "LabChargeslip_NewFormat.rpt", {address, "Original Copy", "2612009", "C5004L"},
         "SELECT max(TransDate) FROM Billing.tbBillDailyBill WHERE RefNum = 'C5004L'", "   Requesting Doctor: DELA PAZ, ANTONIO"},
        {"cash slip", "LabChargeslip_NewFormat.rpt", {address, "Original Copy", "TW1001C", "LB701"},
         "SELECT max(TransDate) FROM Billing.tbCashAssessment WHERE RefNum = 'LB701'", "   Requesting Doctor: GUEVARA, LOURDES"},
        // The paid cash list hands the hospital number where the others hand the ID number.
        {"paid cash list's slip", "LabChargeslip_NewFormat.rpt", {address, "Original Copy", "W1002", "LB704"},
         "SELECT max(TransDate) FROM Billing.tbCashAssessment WHERE RefNum = 'LB704'", "   Requesting Doctor: CASTILLO, ELENA"},
        {"cancellation window's reprint of a ward slip", "ChargeSlip_Formatted.rpt", {"LABORATORY CHARGE SLIPC1001L", "2612007", "C1001L"},
         "SELECT max(RequestDate) FROM Laboratory.tbLabMaster WHERE RefNum = 'C1001L'", "   Requesting Doctor: MERCADO, JOSE"},
        {"assessment slip", "Chargeslip.rpt", {"LABORATORY ASSESSMENT SLIP LB704", "TW1002C", "LB704"},
         "SELECT max(TransDate) FROM Billing.tbCashAssessment WHERE RefNum = 'LB704'", "   Requesting Doctor: CASTILLO, ELENA"},
        {"out-patient request list's slip", "LabChargeslip_REQUESTFormat.rpt", {address, "Original Copy", "0010009", "C1003L"},
         "SELECT max(RequestDate) FROM Laboratory.tbLabMaster WHERE RefNum = 'C1003L'", "   Requesting Doctor: DELA PAZ, ANTONIO"},
        {"refund form", "LabFormRefund.rpt",
         {"MORALES, JUAN PEREZ", "Amelia Dalisay", "", "ADMIN", "CASHIER", "LABORATORY RECEPTION AREA", "LB40"},
         "SELECT max(AdviseDate) FROM Billing.tbCashCMAdvise WHERE AdviseNum = 'LB40'", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto report = engine.open(QString::fromLatin1(c.file));
        ASSERT_TRUE(report);
        ASSERT_EQ(report->parameterCount(), c.params.size());
        report->setDatabase(QStringLiteral("Laboratory"));
        for (int i = 0; i < c.params.size(); ++i) report->setParameter(i, c.params[i]);
        const QVariant stored = db->queryNative(QString::fromLatin1(c.storedDate)).value(0);
        ASSERT_FALSE(stored.isNull());
        const QString line = QStringLiteral("Date: ") + generalDate(stored) + c.shown;
        const QString text = report->renderedText(1);
        EXPECT_TRUE(text.contains(line + QLatin1Char('\n'))) << line.toStdString() << "\n" << text.toStdString();
    }
}
