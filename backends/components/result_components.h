// The stand-ins of the result components, as small windows over the program's connection: result
// entry (also in verify mode), the instrument's result entry and the result viewer. Entry shows the
// request under its laboratory number and stores the result typed (the exam then has a result:
// it leaves the worklist and joins the editing list); verify mode marks an entered result verified;
// the viewer lists a visit's results. Each Show_* returns when its window closes.
#pragma once

#include "backends/components/stand_in_components.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace components {

// Stores the result of the request `requestNumber` typed by `employeeCode`: the text, and the exam's
// state "result entered" at the server's time (an edited verified result waits for verification
// again). One transaction; a failure leaves nothing changed and raises DatabaseError.
void StoreResult(platform::Connection& c, const QString& requestNumber, const QString& result, const QString& employeeCode);
// Marks the entered result of the request verified by `employeeCode`. False when there was no
// entered result waiting for verification (nothing changed).
bool VerifyResult(platform::Connection& c, const QString& requestNumber, const QString& employeeCode);

// How a result entry window was asked for.
struct ResultEntryRequest {
    QString requestNumber, employeeCode, employeeName, supervisorId;
    bool editMode = false, clerk = false, canVerify = false, verifyMode = false, instrument = false;
    int entryMode = 0;
};

class ResultEntryWindow : public QDialog {
    Q_OBJECT
public:
    ResultEntryWindow(platform::Connection& connection, ResultEntryRequest request);
    // Stores the result typed (entry) and closes; says what is missing and stays open otherwise.
    void cmdSave_Click();
    // Marks the result verified (verify mode) and closes.
    void cmdVerify_Click();
    bool found() const { return m_found; }

    QLabel* lblHeading = nullptr;
    QLabel *lblLabNum = nullptr, *lblPatient = nullptr, *lblExam = nullptr, *lblSection = nullptr, *lblStatus = nullptr,
           *lblInstrument = nullptr;
    QPlainTextEdit* txtResult = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdVerify = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void load();
    platform::Connection& m_connection;
    ResultEntryRequest m_request;
    bool m_found = false;
    QString m_status;
};

class StandInResultEntry : public platform::ResultEntry {
public:
    explicit StandInResultEntry(ConnectionSource source) : m_source(std::move(source)) {}
    void setEmployeecode(const QString& code) override { m_request.employeeCode = code; }
    void setEmployeeName(const QString& name) override { m_request.employeeName = name; }
    void setEditMode(bool edit) override { m_request.editMode = edit; }
    void setEntryMode(int mode) override { m_request.entryMode = mode; }
    void setClerk(bool clerk) override { m_request.clerk = clerk; }
    void setCanVerify(bool canVerify) override { m_request.canVerify = canVerify; }
    void setVerifyMode(bool verify) override { m_request.verifyMode = verify; }
    void Show_ResultEntry(const QString& requestNumber, std::optional<int> option) override;

private:
    ConnectionSource m_source;
    std::shared_ptr<platform::Connection> m_connection;
    ResultEntryRequest m_request;
};

class StandInLISResultEntry : public platform::LISResultEntry {
public:
    explicit StandInLISResultEntry(ConnectionSource source) : m_source(std::move(source)) { m_request.instrument = true; }
    void setSupervisorId(const QString& code) override { m_request.supervisorId = code; }
    void setEmployeecode(const QString& code) override { m_request.employeeCode = code; }
    void setEmployeeName(const QString& name) override { m_request.employeeName = name; }
    void setEditMode(bool edit) override { m_request.editMode = edit; }
    void setEntryMode(int mode) override { m_request.entryMode = mode; }
    void setClerk(bool clerk) override { m_request.clerk = clerk; }
    void Show_ResultEntry(const QString& requestNumber) override;

private:
    ConnectionSource m_source;
    std::shared_ptr<platform::Connection> m_connection;
    ResultEntryRequest m_request;
};

class ResultViewerWindow : public QDialog {
    Q_OBJECT
public:
    // The results of the visit `idNumber` (of one charge slip when given; blood bank only in view
    // mode "2").
    ResultViewerWindow(platform::Connection& connection, const QString& idNumber, const QString& hospitalNumber,
                       const QString& chargeSlip, const QString& viewMode);
    QLabel* lblHeading = nullptr;
    QTableWidget* grdResults = nullptr;
};

class StandInResultViewer : public platform::ResultViewer {
public:
    explicit StandInResultViewer(ConnectionSource source) : m_source(std::move(source)) {}
    void setIdnumber(const QString& v) override { m_idNumber = v; }
    void setUserId(const QString& v) override { m_userId = v; }
    void setHospitalNumber(const QString& v) override { m_hospitalNumber = v; }
    void setCSNumber(const QString& v) override { m_chargeSlip = v; }
    void setViewMode(const QString& v) override { m_viewMode = v; }
    void Show_Results() override;

private:
    ConnectionSource m_source;
    std::shared_ptr<platform::Connection> m_connection;
    QString m_idNumber, m_userId, m_hospitalNumber, m_chargeSlip, m_viewMode;
};

}  // namespace components
