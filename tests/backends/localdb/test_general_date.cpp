// The stand-in's lists give a date with its time in the general date form the program shows
// everywhere ("12/13/2026 1:42:30 PM", the date alone at midnight), and order their lines by the
// date itself, never by its text.
#include "backends/localdb/localdb.h"
#include "tests/support/localdb_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(GeneralDate, StoredDatesReadInTheGeneralDateForm) {
    auto db = support::freshDatabase();
    const QVector<QPair<QVariant, QVariant>> cases = {
        {"2026-12-13 13:42:30", "12/13/2026 1:42:30 PM"},
        {"2026-12-13 09:05:00", "12/13/2026 9:05:00 AM"},
        {"2026-12-13 00:05:00", "12/13/2026 12:05:00 AM"},
        {"2026-12-13 12:00:00", "12/13/2026 12:00:00 PM"},
        {"2026-12-13 00:00:00", "12/13/2026"},  // midnight: the date alone
        {"2026-12-13", "12/13/2026"},
        {"2026-12-13 23:59:59.500", "12/13/2026 11:59:59 PM"},
        {"not a date", "not a date"},
        {QVariant(), QVariant()},
    };
    for (const auto& [stored, shown] : cases) {
        SCOPED_TRACE(stored.toString().toStdString());
        const QVariant got = db->queryNative(QStringLiteral("SELECT general_date(?1)"), {stored}).value(0);
        EXPECT_EQ(got.isNull(), shown.isNull());
        EXPECT_EQ(got.toString(), shown.toString());
    }
}

// The lists of the pending requests, of a visit's charge slips and of the processed requests show
// the request's date and time in the general date form.
TEST(GeneralDate, ListsShowTheRequestsDateAndTime) {
    auto db = support::freshDatabase();
    support::insertRow(db, "Station.tbNurseCommunicationFile",
                       {{"IDNum", "2612015"}, {"HospNum", "0010001"}, {"RequestNum", "RQ-1"}, {"RevenueID", "LB"},
                        {"ItemID", "1001"}, {"Quantity", 1}, {"Amount", 350}, {"Stat", "N"}, {"PatientType", "I"},
                        {"StationID", "MED"}, {"RoomID", "MED101"}, {"RequestDate", "2026-12-07 13:42:30"}});
    support::insertRow(db, "Laboratory.tbLabMaster",
                       {{"HospNum", "0010001"}, {"IDNum", "2612015"}, {"ItemID", "1001"}, {"Amount", 350},
                        {"RefNum", "C30001L"}, {"RequestDate", "2026-12-07 13:42:30"}, {"PatientType", "I"}});
    struct Case {
        const char* procedure;
        QVariantList args;
        const char* column;
    } cases[] = {
        {"Laboratory..LAB_Get_NursingRequests", {"1", ""}, "Requested"},
        {"Laboratory..lab_getchargeslip", {"2612015"}, "Trans. Date"},
        {"Laboratory..Lab_RequestStatus", {"12/07/2026", "12/07/2026", "", ""}, "TransDate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        const platform::Recordset rs = db->call(QString::fromLatin1(c.procedure), c.args);
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.text(QString::fromLatin1(c.column)), "12/07/2026 1:42:30 PM");
    }
}

// The out-patient print list of the day runs from the morning on: 9:00 AM, 10:00 AM, 1:00 PM, not
// in the order of their texts.
TEST(GeneralDate, TheOutPatientPrintListRunsInTheOrderOfTheDay) {
    auto db = support::freshDatabase();
    const QDate today = support::fixedNow().date();
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    int n = 0;
    for (const char* time : {"13:00:00", "09:00:00", "10:00:00"})
        support::insertRow(db, "Laboratory.tbLabMaster",
                           {{"HospNum", "0010007"}, {"IDNum", "2612031B"}, {"ItemID", "1001"}, {"Amount", 280},
                            {"RefNum", QStringLiteral("C3000%1L").arg(++n)}, {"RequestDate", day + u' ' + time},
                            {"PatientType", "O"}});
    QStringList listed;
    for (platform::Recordset rs = db->call(QStringLiteral("Laboratory..Lab_SearchOPDRequest"), {QString()}); !rs.eof();
         rs.moveNext())
        listed << rs.text(QStringLiteral("TransDate"));
    const QString shownDay = today.toString(QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(listed, (QStringList{shownDay + " 9:00:00 AM", shownDay + " 10:00:00 AM", shownDay + " 1:00:00 PM"}));
}

}  // namespace
