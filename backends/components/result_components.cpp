/*
 * Backs the result entry, instrument result entry and result viewer windows with the laboratory
 * tables. StoreResult writes the result text to the log-book row and sets the master row to 'R';
 * VerifyResult moves a master row from 'R' to 'V'. ResultEntryWindow loads its request in the
 * constructor, shows Save or Verify by mode, and its click handlers call those two functions and
 * close with accept only on success. Each Show_* method copies the request its setters filled,
 * resolves a connection and runs a stack window modally. ResultViewerWindow queries a visit's
 * non-cancelled requests once, in its constructor, into a read-only table.
 */
#include "backends/components/result_components.h"

#include "platform/dialogs.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace components {

namespace {

// Passed to every m_source.resolve call below as the text for the case where no connection can be
// had.
const QString kNoConnection = QStringLiteral("The result entry has no connection to the database.");

// Navy band with white bold text, named lblHeading, used as the heading of both windows.
QLabel* headerBand(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblHeading"));
    label->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: white; font-weight: bold; padding: 6px; }"));
    return label;
}

// Builds "Last, First Middle"; an empty last name gives an empty result even when a first name
// exists. For LastName "Cruz", FirstName "Ana" and an empty MiddleName the result is "Cruz, Ana "
// with a trailing space.
QString personName(const platform::Recordset& rs) {
    const QString last = rs.text(QStringLiteral("LastName"));
    if (last.isEmpty()) return {};
    return last + QStringLiteral(", ") + rs.text(QStringLiteral("FirstName")) + QLatin1Char(' ') +
           rs.text(QStringLiteral("MiddleName"));
}

// The person of a hospital number: an admitted or out-patient, else a walk-in patient.
QString patientNameOf(platform::Connection& c, const QString& hospitalNumber) {
    // The walk-in table is read only when tbMaster has no row at all; a tbMaster row with an empty
    // last name returns empty without looking there.
    platform::Recordset m = c.query(
        QStringLiteral("SELECT LastName, FirstName, MiddleName FROM Patient_Data..tbMaster WHERE HospNum = ?"), {hospitalNumber});
    if (!m.eof()) return personName(m);
    platform::Recordset w = c.query(
        QStringLiteral("SELECT LastName, FirstName, MiddleName FROM Patient_Data..tbCashPatient WHERE HospNum = ?"),
        {hospitalNumber});
    return w.eof() ? QString() : personName(w);
}

// Any code other than "V" or "R", including an empty status, reads as having no result.
QString statusText(const QString& status) {
    if (status == QLatin1String("V")) return QStringLiteral("VERIFIED");
    if (status == QLatin1String("R")) return QStringLiteral("RESULT ENTERED, NOT YET VERIFIED");
    return QStringLiteral("NO RESULT YET");
}

}  // namespace

// The log-book text is written first and the master row second, because the master update's row
// count is the check that the request still exists and is not cancelled. Throwing skips
// t.commit(), so the log-book update made above is not committed.
void StoreResult(platform::Connection& c, const QString& requestNumber, const QString& result, const QString& employeeCode) {
    platform::Transaction t(c);
    c.execute(QStringLiteral("UPDATE Laboratory..tbLabLogBook SET Result = ?, ResultBy = ? WHERE RequestNum = ?"),
              {result, employeeCode, requestNumber});
    // Clearing VerifiedBy and VerifiedDate sends a re-saved verified result back to 'R'. The count
    // is 0 when no log-book row has this request number or its master row is cancelled.
    const int changed = c.execute(
        QStringLiteral("UPDATE Laboratory..tbLabMaster SET ResultStatus = 'R', ResultDate = getdate(), VerifiedBy = NULL, "
                       "VerifiedDate = NULL WHERE LabMasterID = (SELECT LabMasterID FROM Laboratory..tbLabLogBook "
                       "WHERE RequestNum = ?) AND Cancelled = 0"),
        {requestNumber});
    if (changed != 1)
        throw platform::DatabaseError(QStringLiteral("Lab # %1 is no longer a request of the laboratory.").arg(requestNumber));
    t.commit();
}

// Only a master row still in 'R' changes, so a result already verified, or one never entered,
// changes nothing and gives false. True needs exactly one changed row.
bool VerifyResult(platform::Connection& c, const QString& requestNumber, const QString& employeeCode) {
    return c.execute(QStringLiteral("UPDATE Laboratory..tbLabMaster SET ResultStatus = 'V', VerifiedBy = ?, "
                                    "VerifiedDate = getdate() WHERE LabMasterID = (SELECT LabMasterID FROM "
                                    "Laboratory..tbLabLogBook WHERE RequestNum = ?) AND ResultStatus = 'R'"),
                     {employeeCode, requestNumber}) == 1;
}

// The title is chosen with verify mode first: verifyMode and instrument both set give "Result
// Verification", instrument alone gives "Instrument Result Entry".
ResultEntryWindow::ResultEntryWindow(platform::Connection& connection, ResultEntryRequest request)
    : m_connection(connection), m_request(std::move(request)) {
    setObjectName(QStringLiteral("frmStandInResultEntry"));
    setWindowTitle(m_request.verifyMode ? QStringLiteral("Result Verification")
                   : m_request.instrument ? QStringLiteral("Instrument Result Entry")
                                          : QStringLiteral("Result Entry"));
    resize(640, 420);
    auto* root = new QVBoxLayout(this);
    lblHeading = headerBand(this, windowTitle());
    root->addWidget(lblHeading);
    auto* grid = new QGridLayout;
    int row = 0;
    // Adds a bold caption in column 0 and a selectable value label in column 1 of the next grid
    // row, storing the value label through the reference so the member pointer is set. The six
    // calls below fill rows 0 to 5.
    auto field = [&](QLabel*& value, const char* name, const char* caption) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setStyleSheet(QStringLiteral("font-weight: bold"));
        value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(name));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    };
    field(lblLabNum, "lblLabNum", "Lab #");
    field(lblPatient, "lblPatient", "Patient");
    field(lblExam, "lblExam", "Exam");
    field(lblSection, "lblSection", "Section");
    field(lblStatus, "lblStatus", "Status");
    field(lblInstrument, "lblInstrument", "Instrument");
    grid->setColumnStretch(1, 1);
    root->addLayout(grid);
    root->addWidget(new QLabel(QStringLiteral("Result:"), this));
    txtResult = new QPlainTextEdit(this);
    txtResult->setObjectName(QStringLiteral("txtResult"));
    root->addWidget(txtResult, 1);
    auto* buttons = new QHBoxLayout;
    cmdSave = new QPushButton(QStringLiteral("&Save Result"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdVerify = new QPushButton(QStringLiteral("&Verify Result"), this);
    cmdVerify->setObjectName(QStringLiteral("cmdVerify"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdVerify);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdVerify, &QPushButton::clicked, this, platform::inSession([this] { cmdVerify_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
    // Save exists only outside verify mode, Verify only inside it, and the text cannot be edited
    // while verifying. load() comes last because it sets these buttons' enabled state and fills
    // labels that must already exist.
    cmdSave->setVisible(!m_request.verifyMode);
    cmdVerify->setVisible(m_request.verifyMode);
    txtResult->setReadOnly(m_request.verifyMode);
    load();
}

// Reads one row joining log book and master, skipping cancelled requests; isnull falls back to the
// raw exam and section IDs when the build-file tables have no match.
void ResultEntryWindow::load() {
    platform::Recordset rs = m_connection.query(
        QStringLiteral("SELECT lb.RequestNum, lb.Result, lb.LabExamID, lm.ResultStatus, lm.HospNum, lm.Stat, "
                       "isnull(e.LabExam, lm.ItemID) AS Exam, isnull(s.LabSection, lm.SectionID) AS Section "
                       "FROM Laboratory..tbLabLogBook lb JOIN Laboratory..tbLabMaster lm ON lm.LabMasterID = lb.LabMasterID "
                       "LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = lm.ItemID "
                       "LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = lm.SectionID "
                       "WHERE lb.RequestNum = ? AND lm.Cancelled = 0"),
        {m_request.requestNumber.trimmed()});
    lblLabNum->setText(m_request.requestNumber.trimmed());
    // When no row is found, only the lab number and "NOT FOUND" are shown and both action buttons
    // are disabled; Close still works.
    m_found = !rs.eof();
    if (!m_found) {
        lblStatus->setText(QStringLiteral("NOT FOUND"));
        cmdSave->setEnabled(false);
        cmdVerify->setEnabled(false);
        return;
    }
    m_status = rs.text(QStringLiteral("ResultStatus"));
    // The hospital number is followed by the name, which is empty when neither patient table has
    // the number.
    lblPatient->setText(rs.text(QStringLiteral("HospNum")) + QStringLiteral("  ") +
                        patientNameOf(m_connection, rs.text(QStringLiteral("HospNum"))));
    // A Stat value of exactly "Y" appends the STAT marker.
    lblExam->setText(rs.text(QStringLiteral("Exam")) +
                     (rs.text(QStringLiteral("Stat")) == QLatin1String("Y") ? QStringLiteral("  (STAT)") : QString()));
    // No suffix in verify mode; entryMode 1 reads "per Exam" and every other value, including the
    // default 0, reads "per Batch".
    lblSection->setText(rs.text(QStringLiteral("Section")) +
                        (m_request.verifyMode ? QString()
                         : m_request.entryMode == 1 ? QStringLiteral("  - Random Result Entry (per Exam)")
                                                    : QStringLiteral("  - Random Result Entry (per Batch)")));
    lblStatus->setText(statusText(m_status));
    txtResult->setPlainText(rs.text(QStringLiteral("Result")));
    // The instrument line lists every instrument linked to the exam, joined by ", ". Instruments
    // "A" and "B" with supervisor "S1" give "A, B   (cleared by S1)".
    if (m_request.instrument) {
        platform::Recordset instruments = m_connection.query(
            QStringLiteral("SELECT i.Description FROM Laboratory..tbLabInstrumentExam ie JOIN Laboratory..tbLabInstrumentname i "
                           "ON i.Code = ie.InstrumentID WHERE ie.ExamID = ?"),
            {rs.text(QStringLiteral("LabExamID"))});
        QStringList names;
        for (; !instruments.eof(); instruments.moveNext()) names << instruments.text(0);
        QString text = names.join(QStringLiteral(", "));
        if (!m_request.supervisorId.isEmpty()) text += QStringLiteral("   (cleared by %1)").arg(m_request.supervisorId);
        lblInstrument->setText(text);
    } else {
        lblInstrument->setText(QStringLiteral("(entered by hand)"));
    }
    // Verify is allowed only for an entered, unverified result; in entry mode the button is
    // hidden, and Save stays enabled whatever the status.
    cmdVerify->setEnabled(m_status == QLatin1String("R"));
}

// An empty or all-blank result is refused before any database work and focus returns to the text.
// On a DatabaseError the window stays open with the typed text kept; other exceptions are not
// caught here.
void ResultEntryWindow::cmdSave_Click() {
    const QString result = txtResult->toPlainText().trimmed();
    if (result.isEmpty()) {
        platform::msgBox(QStringLiteral("Please enter the result first."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, windowTitle());
        txtResult->setFocus();
        return;
    }
    try {
        StoreResult(m_connection, m_request.requestNumber.trimmed(), result, m_request.employeeCode);
        accept();
    } catch (const platform::DatabaseError& e) {
        platform::msgBox(QStringLiteral("The result was not saved: %1").arg(e.description()), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, windowTitle());
    }
}

// A false from VerifyResult means the result was not in 'R' when the update ran; the window stays
// open after the message.
void ResultEntryWindow::cmdVerify_Click() {
    try {
        if (!VerifyResult(m_connection, m_request.requestNumber.trimmed(), m_request.employeeCode)) {
            platform::msgBox(QStringLiteral("There is no entered result of Lab # %1 to verify.").arg(m_request.requestNumber.trimmed()),
                             platform::MsgButtons::OK, platform::MsgIcon::Information, windowTitle());
            return;
        }
        accept();
    } catch (const platform::DatabaseError& e) {
        platform::msgBox(QStringLiteral("The result was not verified: %1").arg(e.description()), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation, windowTitle());
    }
}

// The request is copied so this call's request number does not stay in m_request for later calls;
// the window lives on the stack until showModal returns.
void StandInResultEntry::Show_ResultEntry(const QString& requestNumber, std::optional<int>) {
    ResultEntryRequest request = m_request;
    request.requestNumber = requestNumber;
    ResultEntryWindow window(m_source.resolve(m_connection, kNoConnection), request);
    platform::showModal(&window);
}

// The copied request has instrument set by the constructor, so the window shows the instrument
// list and its instrument title.
void StandInLISResultEntry::Show_ResultEntry(const QString& requestNumber) {
    ResultEntryRequest request = m_request;
    request.requestNumber = requestNumber;
    ResultEntryWindow window(m_source.resolve(m_connection, kNoConnection), request);
    platform::showModal(&window);
}

// The connection is used only here and not kept; the table is filled once and never refreshed.
ResultViewerWindow::ResultViewerWindow(platform::Connection& c, const QString& idNumber, const QString& hospitalNumber,
                                       const QString& chargeSlip, const QString& viewMode) {
    setObjectName(QStringLiteral("frmStandInResultViewer"));
    setWindowTitle(QStringLiteral("Results"));
    resize(900, 460);
    auto* root = new QVBoxLayout(this);
    // Hospital number "H1", name "Cruz, Ana B", visit "V9" and charge slip " CS5 " give "H1  Cruz,
    // Ana B  -  visit V9, charge slip CS5". Only a view mode of exactly "2" adds the blood-bank
    // note.
    QString heading = hospitalNumber + QStringLiteral("  ") + patientNameOf(c, hospitalNumber) +
                      QStringLiteral("  -  visit ") + idNumber;
    if (!chargeSlip.trimmed().isEmpty()) heading += QStringLiteral(", charge slip ") + chargeSlip.trimmed();
    if (viewMode == QLatin1String("2")) heading += QStringLiteral("  (blood bank)");
    lblHeading = headerBand(this, heading);
    root->addWidget(lblHeading);
    grdResults = new QTableWidget(this);
    grdResults->setObjectName(QStringLiteral("grdResults"));
    grdResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResults->verticalHeader()->hide();
    grdResults->horizontalHeader()->setStretchLastSection(true);
    root->addWidget(grdResults, 1);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    root->addWidget(close, 0, Qt::AlignRight);

    // The charge slip is bound twice: an empty slip matches every RefNum, otherwise only that one.
    // View mode "2" keeps only section BBNK; any other value keeps all sections. Rows come oldest
    // request first, then by lab number.
    platform::Recordset rs = c.query(
        QStringLiteral("SELECT lb.RequestNum, lm.RequestDate, isnull(e.LabExam, lm.ItemID) AS Exam, lm.SectionID, "
                       "lm.ResultStatus, lb.Result, lm.VerifiedBy FROM Laboratory..tbLabMaster lm "
                       "JOIN Laboratory..tbLabLogBook lb ON lb.LabMasterID = lm.LabMasterID "
                       "LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = lm.ItemID "
                       "WHERE lm.IDNum = ? AND lm.Cancelled = 0 AND (? = '' OR lm.RefNum = ?) "
                       "AND (? <> '2' OR lm.SectionID = 'BBNK') ORDER BY lm.RequestDate, lb.RequestNum"),
        {idNumber.trimmed(), chargeSlip.trimmed(), chargeSlip.trimmed(), viewMode});
    const QStringList headings{QStringLiteral("Lab #"),   QStringLiteral("Requested"), QStringLiteral("Examination"),
                               QStringLiteral("Section"), QStringLiteral("Status"),    QStringLiteral("Verified By"),
                               QStringLiteral("Result")};
    grdResults->setColumnCount(int(headings.size()));
    grdResults->setHorizontalHeaderLabels(headings);
    // Each row is appended at the end; a request with an empty status shows a blank Result column
    // even if the log book holds text.
    for (; !rs.eof(); rs.moveNext()) {
        const int r = grdResults->rowCount();
        grdResults->insertRow(r);
        const QString status = rs.text(QStringLiteral("ResultStatus"));
        const QString values[] = {rs.text(QStringLiteral("RequestNum")), labDateTime(rs.value(QStringLiteral("RequestDate"))),
                                  rs.text(QStringLiteral("Exam")),       rs.text(QStringLiteral("SectionID")),
                                  statusText(status),                    rs.text(QStringLiteral("VerifiedBy")),
                                  status.isEmpty() ? QString() : rs.text(QStringLiteral("Result"))};
        // Seven columns, matching both the headings list and the values array.
        for (int col = 0; col < 7; ++col) grdResults->setItem(r, col, new QTableWidgetItem(values[col]));
    }
    grdResults->resizeColumnsToContents();
}

// The viewer is built from the values the setters stored and returns once its window closes.
void StandInResultViewer::Show_Results() {
    ResultViewerWindow window(m_source.resolve(m_connection, kNoConnection), m_idNumber, m_hospitalNumber, m_chargeSlip,
                              m_viewMode);
    platform::showModal(&window);
}

}  // namespace components
