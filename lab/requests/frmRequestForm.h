// "Request Form": the laboratory request form of one charge slip. Lists the visit's charge slips,
// shows the request rows of the chosen one, and on print stages those rows for the current user in
// one transaction and opens the form's report with them.
//
// A caller sets `Idnumber` and `CSNumber`, writes the patient boxes, sets the two dates and shows
// the window modally.
#pragma once

#include <QDate>
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace platform {
class Recordset;
}

namespace lab {

class DateBox;

class frmRequestForm : public QDialog {
    Q_OBJECT
public:
    static frmRequestForm& instance();

    void setIdnumber(const QString& v) { m_idNumber = v; }
    // A new slip: none of its request rows read yet.
    void setCSNumber(const QString& v) {
        m_csNumber = v;
        m_requestRowsAsked = m_requestRowsRead = false;
        m_unreadReason.clear();
    }
    void setBirthDate(const QDate& v) { m_birthDate = v; }
    void setAdmDate(const QDate& v) { m_admDate = v; }

    // The patient type text of an ID number, as the form prints it.
    static QString PatientTypeText(const QString& idNumber);

    void LoadRequestDetails();
    // Whether the request rows of the slip were asked for and every reading of them failed (the
    // user was told why), so that the form showed none of them. A caller that acknowledges the form
    // as seen asks.
    bool RequestRowsUnread() const { return m_requestRowsAsked && !m_requestRowsRead; }
    // The database's words for the last failed reading of the request rows.
    const QString& RequestRowsUnreadReason() const { return m_unreadReason; }
    // For a caller that says itself, in its own one message, what a form it opens could not read (a
    // list that then does not mark it printed): a failed reading of the request rows shows no box
    // of its own, and the form, with nothing to show, closes. Until the form is shown again.
    void setCallerSaysUnread(bool v) { m_callerSaysUnread = v; }
    void grdExams_DblClick(int row);
    void cmdPrint_Click();
    // Stages the request rows and prints; false when the staging failed (nothing staged).
    bool StageRequestForm();
    // The slip's charge slip, shown under "Outpatient Chargeslip"; no control of the window calls it.
    void PrintChargeSlip();
    // The report's 22 parameters for the given request type and request date.
    QVariantList ReportParameters(const QString& requestType, const QString& requestDate) const;

    QLineEdit *txtAdmNum = nullptr, *txtHospNum = nullptr, *txtPatientName = nullptr, *txtAge = nullptr,
              *txtSex = nullptr, *txtRoomNum = nullptr, *txtRoomClass = nullptr, *txtCSNum = nullptr,
              *txtRefNum = nullptr, *txtPhysician = nullptr, *txtCivilStatus = nullptr, *txtHouse = nullptr,
              *txtBarangay = nullptr, *txtTown = nullptr, *txtZipCode = nullptr;
    QComboBox* cboDialysis = nullptr;
    QComboBox* cboTransplant = nullptr;
    QTabWidget* tabMain = nullptr;
    QTableWidget* grdExams = nullptr;
    // The date and time of the opening, on the charge-slip tab; the form neither reads nor prints them.
    DateBox* dtpDate = nullptr;
    DateBox* dtpTime = nullptr;
    QTableWidget* grdRequests = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

    // Closing forgets the caller's dates, so that a caller that sets none prints none of another
    // patient's.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    // Each time the user comes back to the window from another window of the program (not from a
    // message box, nor from another program), the request rows are read again.
    void changeEvent(QEvent* event) override;

private:
    frmRequestForm();
    void Form_Load();
    void PrintRequestForm(const QString& requestType, const QString& requestDate);
    void FormatRequestGrid();
    bool duplicate() const;
    QString cell(int row, int col) const;

    void Form_Activate();

    QString m_idNumber, m_csNumber, m_diagnosis;
    QDate m_birthDate, m_admDate;
    // Another window of the program has been active since the last activation read.
    bool m_awaitingActivation = false;
    // The window is being shown: a close now would leave its native window mapped and modal.
    bool m_showing = false;
    int m_openings = 0;
    bool m_requestRowsAsked = false;
    bool m_requestRowsRead = false;
    bool m_callerSaysUnread = false;
    QString m_unreadReason;
    // Closes the window once its showing has ended (closed while it is being shown, it would stay on
    // screen unpainted, holding every window of the program).
    void closeOnceShown();
};

}  // namespace lab
