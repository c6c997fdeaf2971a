// The corrections of posted charge slips on the demo hospital: the stand-in components, scripted
// dialogs and approvals, the report definitions of the source tree, and the command log on.
#pragma once

#include "lab/corrections/ChargeSlipPanel.h"
#include "tests/lab/charging/entry_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace correctionstest {

// The supervisor's approval as a script: each prompt is recorded ("dept/right/title") and answered
// from `answers` (true when empty).
class ScriptedRights : public platform::RightsPrompt {
public:
    QStringList asked;
    QVector<bool> answers;
    void setConnection(std::shared_ptr<platform::Connection>) override {}
    void setPasswordDeptCode(const QString& c) override { m_dept = c; }
    void setPasswordRightCode(const QString& c) override { m_right = c; }
    void setPasswordtitle(const QString& t) override { m_title = t; }
    void ShowMain() override {
        asked << m_dept + QLatin1Char('/') + m_right + QLatin1Char('/') + m_title;
        m_valid = answers.isEmpty() ? true : answers.takeFirst();
    }
    bool Valid() const override { return m_valid; }
    QString Employeecode() const override { return m_valid ? QStringLiteral("SUP01") : QString(); }

private:
    QString m_dept, m_right, m_title;
    bool m_valid = false;
};

class CorrectionsTest : public requeststest::EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        conn->setClock(QDateTime::currentDateTime());
        conn->setCommandLogging(true);
        user->employeeCode = QStringLiteral("MT01");
        auto& g = lab::G();
        g.gobjRights = rights;
        g.gstrTitle = QStringLiteral("DEPARTMENT OF LABORATORY");
        g.gstrTinNo = QStringLiteral("000-123-456-000");
    }

    // Types a charge-slip number into the panel's box and presses Enter.
    static void enterSlip(lab::corrections::ChargeSlipPanel& p, const QString& number) {
        p.txtCSNum->setText(number);
        p.SearchAndLoad();
    }
    static int rowOfCode(const lab::corrections::ChargeSlipPanel& p, const QString& code) {
        for (int r = 1; r <= p.DataRows(); ++r)
            if (p.Cell(r, 2) == code) return r;
        return -1;
    }
    // The column of every data row, top to bottom.
    static QStringList column(const lab::corrections::ChargeSlipPanel& p, int c) {
        QStringList out;
        for (int r = 1; r <= p.DataRows(); ++r) out << p.Cell(r, c);
        return out;
    }
    QStringList auditLines() const {
        QStringList out;
        for (const auto& e : support::loggedCalls(conn, "BUILD_FILE..spBuild_LogUserUpdate")) out << e.params.value(2).toString();
        return out;
    }
    QString scalar(const QString& sql, const QVariantList& params = {}) {
        platform::Recordset rs = conn->queryNative(sql, params);
        return rs.eof() ? QStringLiteral("<none>") : rs.text(0);
    }
    // What the tables a cancellation touches hold: master rows, bill lines, assessment lines and reasons.
    QStringList snapshot() {
        QStringList out;
        for (const char* sql : {"SELECT group_concat(LabMasterID || ':' || Cancelled || ':' || coalesce(CancelledBy, ''), ',') FROM "
                                "(SELECT * FROM Laboratory.tbLabMaster ORDER BY LabMasterID)",
                                "SELECT group_concat(BillID || ':' || Cancelled, ',') FROM (SELECT * FROM Billing.tbBillDailyBill ORDER BY BillID)",
                                "SELECT group_concat(BillID || ':' || Cancelled, ',') FROM (SELECT * FROM Billing.tbBillOPDailyOut ORDER BY BillID)",
                                "SELECT group_concat(AssessmentID || ':' || Cancelled, ',') FROM (SELECT * FROM Billing.tbCashAssessment ORDER BY AssessmentID)",
                                "SELECT count(*) FROM Laboratory.tbLabCancelReason",
                                "SELECT group_concat(LabMasterID || ':' || coalesce(SpecimenID, '') || ':' || coalesce(DoctorID, '') || ':' || "
                                "coalesce(DoctorName, ''), ',') FROM (SELECT * FROM Laboratory.tbLabMaster ORDER BY LabMasterID)"})
            out << scalar(QString::fromLatin1(sql));
        return out;
    }

    std::shared_ptr<ScriptedRights> rights = std::make_shared<ScriptedRights>();
};

}  // namespace correctionstest
