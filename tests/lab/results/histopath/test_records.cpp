// The request records: each form type read back from the stored demo forms, the fields of the other
// type kept, numbers trimmed (cytology, surgical) or sent as they are (renal), stored forms without
// a previous-cytology answer or a date of operation, and the renal save's arguments in order.
#include "lab/results/histopath/clsHistopathRequest.h"
#include "lab/results/histopath/clsRenalBiopsyRequest.h"
#include "platform/vb.h"
#include "tests/lab/results/histopath/histopath_fixture.h"

namespace histopathtest {
namespace {

using lab::clsHistopathRequest;
using lab::clsRenalBiopsyRequest;

TEST_F(HistopathTest, CytologyAfterSurgicalKeepsTheSurgicalFieldsAndTrimsTheNumber) {
    clsHistopathRequest r;
    EXPECT_EQ(r.OperationDate(), clsHistopathRequest::zeroDate());
    ASSERT_TRUE(r.GetRequest_Surgical(QStringLiteral("SP-000002")));
    EXPECT_EQ(r.Idnumber(), "2612015");
    EXPECT_EQ(r.SourceOfTissue(), "Lung, right lower lobe, wedge");
    EXPECT_EQ(r.Questions(), "Malignant or granulomatous? Margins?");
    EXPECT_EQ(r.OperationDate().time(), QTime(13, 30));
    const QDateTime operation = r.OperationDate();

    ASSERT_TRUE(r.GetRequest_Cytology(QStringLiteral("  CY-000001 ")));
    EXPECT_EQ(support::loggedCalls(conn, "Lab_RequestForm_Cytology_RetrieveRequest").last().params,
              QVariantList{"CY-000001"});
    EXPECT_EQ(r.Idnumber(), "W1002");
    EXPECT_EQ(r.Specimen(), "Cervicovaginal smear (Pap smear), 2 slides");
    EXPECT_TRUE(r.ClincalHistory().startsWith("G2P2"));
    EXPECT_TRUE(r.PreCytology());
    EXPECT_EQ(r.PreCytologyDate(), QDateTime(QDate(2025, 6, 10), QTime(0, 0)));
    EXPECT_TRUE(vb::CDate(r.RequestDate()).isValid()) << r.RequestDate().toStdString();
    // The surgical request's own fields stay.
    EXPECT_EQ(r.SourceOfTissue(), "Lung, right lower lobe, wedge");
    EXPECT_EQ(r.OperationDate(), operation);

    // A number nobody stored changes nothing.
    EXPECT_FALSE(r.GetRequest_Cytology(QStringLiteral("CY-999999")));
    EXPECT_FALSE(r.GetRequest_Surgical(QStringLiteral("SP-999999")));
    EXPECT_EQ(r.Idnumber(), "W1002");
    EXPECT_EQ(r.Specimen(), "Cervicovaginal smear (Pap smear), 2 slides");
    EXPECT_EQ(r.SourceOfTissue(), "Lung, right lower lobe, wedge");
}

// Forms stored without the previous-cytology answer or the date of operation open: the box reads
// unticked and the date reads as none, instead of the load failing half-way.
TEST_F(HistopathTest, FormsStoredWithoutTheirDatesLoadWithNoneInsteadOfFailing) {
    clsHistopathRequest r;
    ASSERT_TRUE(r.GetRequest_Cytology(QStringLiteral("CY-000002")));
    EXPECT_EQ(r.Specimen(), "Pleural fluid, 50 mL");
    EXPECT_FALSE(r.PreCytology());
    EXPECT_FALSE(r.PreCytologyDate().isValid());

    ASSERT_TRUE(r.GetRequest_Surgical(QStringLiteral("SP-000001")));
    EXPECT_EQ(r.SourceOfTissue(), "Pleural biopsy, right");
    EXPECT_EQ(r.Questions(), "Malignancy? Tuberculosis?");
    EXPECT_FALSE(r.OperationDate().isValid());
}

TEST_F(HistopathTest, AFailingLoadReachesTheCaller) {
    clsHistopathRequest r;
    conn->failCommand(1, QStringLiteral("Connection lost"));
    EXPECT_THROW(r.GetRequest_Cytology(QStringLiteral("CY-000001")), platform::DatabaseError);
    clsRenalBiopsyRequest renal;
    conn->failCommand(1, QStringLiteral("Connection lost"));
    EXPECT_THROW(renal.Get_Renal(QStringLiteral("RB-000001")), platform::DatabaseError);
}

// Each property set to its own name: the save sends the 33 values in the procedure's order, each a
// bound value whatever it holds, and a load gives every one of them back.
TEST_F(HistopathTest, RenalSaveSendsTheThirtyThreeValuesInTheProceduresOrderAndLoadsThemBack) {
    clsRenalBiopsyRequest r;
    const QStringList properties = {
        "IdNum", "HospNum", "DonorAge", "DonorRelationship", "CYALevel", "ReasonForBiopsy", "RenalQuestions",
        "DateOfOperation", "DateOfTransplant", "RenalNum", "RoomID", "RenalOperationFindings", "RenalOperationType",
        "RenalPreOperation", "RenalTissue", "ClinicalHistory", "ClinicalImpression", "Hypertensive",
        "HypertensiveDuration", "Diabetic", "DiabeticDuration", "OtherPastIllnesses", "UrinalysisResult", "SerumCrea",
        "UrineProtein", "AsoTiter", "ANA", "HepBsAg", "HCV", "OtherLabs", "PresentMedications", "PreviousBiopsies",
        "DonorName"};
    auto value = [](const QString& p) { return p == "RenalNum" ? QStringLiteral("RB-TEST") : p + QStringLiteral(" 'x', '"); };
    r.setIdNum(value("IdNum"));
    r.setHospNum(value("HospNum"));
    r.setDonorAge(value("DonorAge"));
    r.setDonorRelationship(value("DonorRelationship"));
    r.setCYALevel(value("CYALevel"));
    r.setReasonForBiopsy(value("ReasonForBiopsy"));
    r.setRenalQuestions(value("RenalQuestions"));
    r.setDateOfOperation(value("DateOfOperation"));
    r.setDateOfTransplant(value("DateOfTransplant"));
    r.setRenalNum(value("RenalNum"));
    r.setRoomID(value("RoomID"));
    r.setRenalOperationFindings(value("RenalOperationFindings"));
    r.setRenalOperationType(value("RenalOperationType"));
    r.setRenalPreOperation(value("RenalPreOperation"));
    r.setRenalTissue(value("RenalTissue"));
    r.setClinicalHistory(value("ClinicalHistory"));
    r.setClinicalImpression(value("ClinicalImpression"));
    r.setHypertensive(value("Hypertensive"));
    r.setHypertensiveDuration(value("HypertensiveDuration"));
    r.setDiabetic(value("Diabetic"));
    r.setDiabeticDuration(value("DiabeticDuration"));
    r.setOtherPastIllnesses(value("OtherPastIllnesses"));
    r.setUrinalysisResult(value("UrinalysisResult"));
    r.setSerumCrea(value("SerumCrea"));
    r.setUrineProtein(value("UrineProtein"));
    r.setAsoTiter(value("AsoTiter"));
    r.setANA(value("ANA"));
    r.setHepBsAg(value("HepBsAg"));
    r.setHCV(value("HCV"));
    r.setOtherLabs(value("OtherLabs"));
    r.setPresentMedications(value("PresentMedications"));
    r.setPreviousBiopsies(value("PreviousBiopsies"));
    r.setDonorName(value("DonorName"));
    ASSERT_NO_THROW(r.Save_Renal());

    const auto calls = support::loggedCalls(conn, "Lab_RequestForm_Renal_SaveRequest");
    ASSERT_EQ(calls.size(), 1);
    QStringList sent;
    for (const QVariant& v : calls.last().params) sent << v.toString();
    QStringList expected = {value("IdNum"), value("HospNum"), value("RenalNum"), value("RoomID")};
    for (const QString& p : properties.mid(2, 7)) expected << value(p);  // DonorAge ... DateOfTransplant
    for (const QString& p : properties.mid(11)) expected << value(p);    // RenalOperationFindings ... DonorName
    EXPECT_EQ(sent, expected);

    clsRenalBiopsyRequest back;
    ASSERT_TRUE(back.Get_Renal(QStringLiteral("RB-TEST")));
    EXPECT_EQ(back.IdNum(), value("IdNum"));
    EXPECT_EQ(back.RoomID(), value("RoomID"));
    EXPECT_EQ(back.RenalNum(), "RB-TEST");
    EXPECT_EQ(back.DonorAge(), value("DonorAge"));
    EXPECT_EQ(back.DateOfTransplant(), value("DateOfTransplant"));
    EXPECT_EQ(back.UrineProtein(), value("UrineProtein"));
    EXPECT_EQ(back.DonorName(), value("DonorName"));
}

TEST_F(HistopathTest, RenalLoadSendsTheNumberAsItIsAndKeepsTheValuesWhenNotFound) {
    clsRenalBiopsyRequest r;
    ASSERT_TRUE(r.Get_Renal(QStringLiteral("RB-000001")));
    EXPECT_EQ(r.IdNum(), "2612009");
    EXPECT_EQ(r.RoomID(), "ICU01");
    EXPECT_EQ(r.RenalTissue(), "Kidney, left, needle biopsy");
    EXPECT_EQ(r.DonorName(), "");
    for (const QString& number : {QStringLiteral("RB-000001 "), QStringLiteral(" RB-000001"), QStringLiteral("RB-404")}) {
        SCOPED_TRACE(number.toStdString());
        EXPECT_FALSE(r.Get_Renal(number));
        EXPECT_EQ(support::loggedCalls(conn, "Lab_RequestForm_Renal_RetrieveRequest").last().params, QVariantList{number});
        EXPECT_EQ(r.RenalTissue(), "Kidney, left, needle biopsy");
        EXPECT_EQ(r.RenalNum(), "RB-000001");
    }
}

// A refused save reaches the caller unsaid: the caller's transaction is still open, and it says the
// failure once that is rolled back (the window's save).
TEST_F(HistopathTest, ARefusedRenalSaveReachesTheCallerUnsaid) {
    clsRenalBiopsyRequest r;
    r.setRenalNum(QStringLiteral("RB-TEST"));
    conn->failCommand(1, QStringLiteral("The disk is full."));
    EXPECT_THROW(r.Save_Renal(), platform::DatabaseError);
    EXPECT_TRUE(platform.dialogs().messages().empty());
    EXPECT_EQ(rows("tbLabRenalRequest", "RenalNum = 'RB-TEST'"), 0);
}

}  // namespace
}  // namespace histopathtest
