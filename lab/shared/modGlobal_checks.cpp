// The audit trail, the patient and billing checks, the stock-card line, the laboratory code look-up
// and the pricing helpers that need no exam record.
#include "lab/shared/modGlobal.h"

#include "lab/shared/globals.h"
#include "platform/audittext.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QButtonGroup>
#include <QCheckBox>
#include <QMouseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimerEvent>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <optional>
#include <stdexcept>

namespace modGlobal {

using lab::db;
using lab::G;

// ---- Audit trail -----------------------------------------------------------------------------------

namespace {

const QString kCut = QStringLiteral("...");

}  // namespace

QString AuditRemark(const QString& remarks) { return platform::auditColumn(remarks, kAuditRemarkLength, kCut); }

QString AuditRemarkKeepingEnd(const QString& head, const QString& tail) {
    const QString h = platform::auditShown(head), t = platform::auditShown(tail);
    if (h.size() + t.size() <= kAuditRemarkLength) return h + t;
    const qsizetype room = std::max<qsizetype>(0, kAuditRemarkLength - h.size() - kCut.size());
    return AuditRemark(h + kCut + t.mid(platform::wholeCharactersFrom(t, t.size() - room)));
}

QString AuditRemarkListing(const QString& head, const QStringList& items) {
    const QString all = platform::auditShown(head + items.join(QLatin1Char(',')));
    if (all.size() <= kAuditRemarkLength) return all;
    // The most items that fit with the count after them; the count's text is at most as long as
    // the one for no item shown.
    const QString rest = QStringLiteral(" AND %1 MORE (%2 IN ALL)");
    const QString widest = rest.arg(items.size()).arg(items.size());
    QString shown = platform::auditShown(head);
    // A head too long to leave room for the count gives way, never the count: the line must still
    // say how many there were.
    if (shown.size() + widest.size() > kAuditRemarkLength)
        return platform::auditColumn(shown, kAuditRemarkLength - widest.size(), kCut) + widest;
    qsizetype count = 0;
    for (const QString& item : items) {
        const QString next = shown + (count ? QStringLiteral(",") : QString()) + platform::auditShown(item);
        if (next.size() + widest.size() > kAuditRemarkLength) break;
        shown = next;
        ++count;
    }
    return shown + rest.arg(items.size() - count).arg(items.size());
}

QVariantList AuditArguments(const QString& employeeCode, const QString& remarks) {
    return {platform::auditColumn(employeeCode, platform::kAuditUserWidth), QStringLiteral("LB"), AuditRemark(remarks)};
}

void WriteAuditLine(platform::Connection& connection, const QString& employeeCode, const QString& remarks) {
    try {
        connection.call(QString::fromLatin1(kAuditProcedure), AuditArguments(employeeCode, remarks));
    } catch (const platform::DatabaseError& e) {
        throw AuditLineError(e.description(), e.command(), e.kind());
    }
}

QString AuditLineFailureText(const std::exception& failure) {
    if (!dynamic_cast<const AuditLineError*>(&failure)) return {};
    return QStringLiteral("Its line in the audit trail could not be written, and nothing is saved without its line.");
}

QString ActionableReason(const QString& error) {
    const QString e = error.toLower();
    const auto any = [&](std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (e.contains(QLatin1String(w))) return true;
        return false;
    };
    if (any({"database is locked", "database is busy", "lock request time out", "deadlock"}))
        return QStringLiteral("The database is busy with another workstation's save. Wait a moment, then save again.");
    if (any({"disk is full", "no room left", "could not allocate space", "is full due to"}))
        return QStringLiteral("The disk that holds the database is full. Free some space on it (or ask the system "
                              "administrator to), then save again.");
    return {};
}

QString RolledBackText(const QString& nothingDone, const std::exception& failure) {
    if (const QString restart = platform::restartNeededText(failure); !restart.isEmpty()) return restart;
    const auto* d = dynamic_cast<const platform::DatabaseError*>(&failure);
    const QString error = d ? d->description() : QString::fromUtf8(failure.what());
    QString text = nothingDone;
    if (const QString line = AuditLineFailureText(failure); !line.isEmpty()) text += QLatin1Char(' ') + line;
    const QString reason = ActionableReason(error);
    text += QStringLiteral("\n\n") +
            (reason.isEmpty() ? QStringLiteral("The database said: %1\n\nTry again; if it fails again, call the "
                                               "system administrator.")
                                    .arg(error)
                              : reason);
    return text;
}

QString NotRefreshedText(const QString& saved, const QString& readAgain, const std::exception& failure) {
    const auto* d = dynamic_cast<const platform::DatabaseError*>(&failure);
    const QString error = d ? d->description() : QString::fromUtf8(failure.what());
    QString text = saved.isEmpty() ? QString() : saved + QLatin1Char(' ');
    text += QStringLiteral("The list could not be read again, so it was cleared: %1\n\nThe database said: %2")
                .arg(readAgain, error);
    return text;
}

namespace {

// Notes that a window was closed: hidden by the program (a window the window system hides as it is
// minimized is not closed). It watches the window's own events, so that a window closed and opened
// again in one run of the events is still seen closed.
class CloseWatch : public QObject {
public:
    explicit CloseWatch(QWidget* window) : m_window(window), m_watching(window != nullptr) {
        if (window) window->installEventFilter(this);
    }
    bool closed() const { return m_closed || (m_watching && !m_window); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide && !event->spontaneous()) m_closed = true;
        return false;
    }

private:
    QPointer<QWidget> m_window;
    const bool m_watching;
    bool m_closed = false;
};

}  // namespace

void DoEvents(QWidget* window) {
    const std::shared_ptr<platform::Connection>& shared = G().gcnnMain;
    if (shared && shared->inTransaction()) return;
    const quint64 session = platform::sessionNumber();
    const CloseWatch watch(window);
    QCoreApplication::processEvents();
    if (platform::sessionNumber() != session) throw platform::SessionEnded{};
    if (watch.closed()) throw WindowClosed{};
}

namespace {

// The click that Qt's own windows set off by a key comes a moment after the key, from a timer of the
// button's own of this length (QAbstractButton::animateClick), which only that click ends: a
// message box's button by its letter typed alone. An access key of the program's windows clicks at
// once (lab::WatchButtonPresses).
constexpr int kDelayedClickMs = 100;

// A button of a window that closed while a press held it down comes up without acting: drawn up,
// with no auto-repeat, so that a mouse button or key let go on it afterwards clicks nothing; and a
// click that a key set off a moment after it is let come now, unheard and changing no tick, which
// ends its timer.
void letUpUnheard(QAbstractButton* button) {
    button->setDown(false);
    // The button also remembers a mouse press until a release reaches it: without one, the mouse
    // moved over it in the window opened again would draw it down again and its release would click.
    // A release away from the button forgets the press and clicks nothing.
    QMouseEvent away(QEvent::MouseButtonRelease, QPointF(-1, -1), button->mapToGlobal(QPointF(-1, -1)), Qt::LeftButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &away);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(button->thread());
    if (!dispatcher) return;
    for (const QAbstractEventDispatcher::TimerInfo& timer : dispatcher->registeredTimers(button)) {
        if (timer.interval != kDelayedClickMs) continue;
        auto* box = qobject_cast<QCheckBox*>(button);
        const Qt::CheckState boxState = box ? box->checkState() : Qt::Unchecked;
        const bool checkable = button->isCheckable(), checked = button->isChecked();
        const QSignalBlocker unheard(button);
        std::optional<QSignalBlocker> groupUnheard;
        if (button->group()) groupUnheard.emplace(button->group());
        button->setCheckable(false);  // the click ticks nothing, in the button or beside it
        QTimerEvent due(timer.timerId);
        QCoreApplication::sendEvent(button, &due);
        if (checkable) {
            button->setCheckable(true);
            if (box) box->setCheckState(boxState);
            else button->setChecked(checked);
        }
    }
}

// The window system's input: what the user gave a window with the mouse or the keyboard.
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

// A list or menu that the toolkit shows over a window for a moment (a completer's list, a menu, a
// combo box's list). The toolkit routes the input given to it itself, also once it has closed: the
// keys typed while a completer's list came and went are handed on to the box being typed in.
bool isToolkitPopup(const QWidget* window) { return window->windowType() == Qt::Popup; }

// Sees every window of the program close (hidden by the program, not minimized by the window
// system) before the window's own handlers hear of it, and the window system's input that was given
// to a window before it closed and comes only after: that goes nowhere. The toolkit's own popups
// are none of its business.
class ClosedWindowPresses : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->spontaneous() && isUserInput(event->type()) && watched->isWidgetType()) {
            const QWidget* window = static_cast<QWidget*>(watched)->window();
            if (!window->isVisible() && !isToolkitPopup(window)) return true;
        }
        if (event->type() != QEvent::Hide || event->spontaneous() || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || isToolkitPopup(window)) return false;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->isDown() && button->window() == window) letUpUnheard(button);
        return false;
    }
};

}  // namespace

void DropPressesOfClosedWindows() {
    static QPointer<ClosedWindowPresses> rule;
    QCoreApplication* application = QCoreApplication::instance();
    if (rule || !application) return;
    rule = new ClosedWindowPresses(application);
    application->installEventFilter(rule);
}

namespace {

// Writes one line of the user-action log; the failure of a line not written (null when written).
// Raises only when the failure ended the caller's transaction on the server (see LogUserAction).
std::exception_ptr writeUserAction(const QString& employeeCode, const QString& remarks) {
    platform::Connection* connection = G().gcnnMain.get();
    if (!connection) {
        qDebug() << "LogUserAction: no connection";
        return std::make_exception_ptr(platform::DatabaseError(QStringLiteral("Not connected to the database.")));
    }
    bool inTransaction = false;
    try {
        inTransaction = connection->inTransaction();
        connection->call(QString::fromLatin1(kAuditProcedure), AuditArguments(employeeCode, remarks));
        return {};
    } catch (const std::exception& e) {
        // The line is lost, the caller goes on. Only the description is noted: the remarks may
        // name a patient's slip.
        qDebug() << "LogUserAction failed:" << e.what();
        bool stillInTransaction = true;
        try {
            stillInTransaction = connection->inTransaction();
        } catch (...) {
        }
        if (inTransaction && !stillInTransaction)
            throw platform::DatabaseError(
                QStringLiteral("The transaction was ended by the server while writing the audit line; "
                               "nothing of it was saved."),
                QString::fromLatin1(kAuditProcedure));
        return std::current_exception();
    }
}

}  // namespace

void LogUserAction(const QString& employeeCode, const QString& remarks) { writeUserAction(employeeCode, remarks); }

std::exception_ptr LogUserActionKept(const QString& employeeCode, const QString& remarks) {
    const std::exception_ptr lost = writeUserAction(employeeCode, remarks);
    if (!lost) return {};
    const platform::Connection* connection = G().gcnnMain.get();
    bool inTransaction = false;
    try {
        inTransaction = connection && connection->inTransaction();
    } catch (...) {
    }
    return inTransaction ? std::exception_ptr() : lost;
}

void LogUserActionSaid(const QString& employeeCode, const QString& remarks, const QString& done) {
    const std::exception_ptr lost = LogUserActionKept(employeeCode, remarks);
    if (!lost) return;
    try {
        std::rethrow_exception(lost);
    } catch (const std::exception& e) {
        platform::msgBox(AuditLineLostText(done, e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
}

QString AuditLineLostText(const QString& done, const std::exception& failure) {
    if (const QString restart = platform::restartNeededText(failure); !restart.isEmpty()) return restart;
    const auto* d = dynamic_cast<const platform::DatabaseError*>(&failure);
    const QString error = d ? d->description() : QString::fromUtf8(failure.what());
    return QStringLiteral("%1 Its line in the audit trail could not be written.\n\nThe database said: %2\n\nIf it happens "
                          "again, call the system administrator.")
        .arg(done, error);
}

// ---- Patient and billing checks ----------------------------------------------------------------------

bool IsPatientCleared(const QString& idNumber) {
    platform::Recordset rs = db().call(QStringLiteral("Laboratory..Lab_CheckClearance"), {idNumber, G().gstrDeptCode});
    return !rs.eof();
}

bool HasPendingRequests(const QString& idNumber) {
    platform::Recordset rs =
        db().call(QStringLiteral("LABORATORY..Lab_CheckWithPending"), {vb::Trim(idNumber), QStringLiteral("LB")});
    if (rs.eof()) return false;
    return vb::Val(rs.text(QStringLiteral("Total"))) > 0;
}

QString GetHmoClass(const QString& idNumber) {
    platform::Recordset rs = db().call(QStringLiteral("LABORATORY..Lab_CheckIfHMO_New"), {vb::Trim(idNumber)});
    if (rs.eof()) return {};
    return rs.text(QStringLiteral("Class"));
}

void ShowOldAccountBalance(const QString& hospitalNumber) {
    platform::Recordset rs =
        db().call(QStringLiteral("PATIENT_DATA..sp_Adm_ComputePatientsOldAccounts"), {hospitalNumber});
    if (rs.eof()) return;
    platform::msgBox(QStringLiteral("The patient has unpaid bill of ") + rs.text(QStringLiteral("Amount")),
                     platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Message"));
}

bool IsERPatient(const QString& idNumber) {
    platform::Recordset rs =
        db().query(QStringLiteral("Select * from Patient_Data..tboutPatient where IDNum = ? "), {idNumber});
    if (rs.eof()) return false;
    return !rs.isNull(QStringLiteral("ERNum"));
}

bool IsICURoom(const QString& roomId) {
    platform::Recordset rs = db().query(
        QStringLiteral("Select isnull(A.StationID,'') as StationID, a.* From Build_File..tbCoRoom A  "
                       "Left Outer Join Build_File..tbCoStation B  On A.StationId = B.StationID Where A.Roomid = ?"),
        {roomId});
    if (rs.eof()) return false;
    const QString station = vb::Trim(rs.text(QStringLiteral("StationID")));
    if (station == QLatin1String("ICU") || station == QLatin1String("PICU")) return true;
    return station == QLatin1String("NUR") && vb::Like(rs.text(QStringLiteral("RoomID")), QStringLiteral("*NICU*"));
}

platform::Money GetICURate(const QString& itemId, const QString& revenueId) {
    platform::Recordset rs = db().query(
        QStringLiteral("Select Isnull(ICURate,0)Rate from Billing..tbBillExamListing where RevenueID = ? and ItemId = ?"),
        {revenueId, itemId});
    if (rs.eof()) return {};
    return platform::Money::fromVariant(rs.value(QStringLiteral("Rate")));
}

QString GetSpecialHmoCode(const QString& idNumber) {
    if (HasNumericSuffix(idNumber)) return {};
    platform::Recordset rs = db().query(QStringLiteral("select Radiology.dbo.fn_Radio_CheckIfSpecialHMO (?) as HMO"),
                                        {vb::Trim(idNumber)});
    if (rs.eof()) return {};
    return rs.text(QStringLiteral("HMO"));
}

platform::Money GetSpecialHmoRate(const QString& examId, const QString& hmoCode) {
    platform::Recordset rs =
        db().call(QStringLiteral("Radiology..Radio_SpecialHMORates"), {examId, QStringLiteral("LB"), hmoCode});
    if (rs.eof()) return {};
    return platform::Money::fromVariant(rs.value(QStringLiteral("Rate")));
}

bool IsChargeSlipUsed(const QString& chargeSlipNumber) {
    platform::Recordset rs = db().call(QStringLiteral("Verifiy_Chargeslip"), {vb::Trim(chargeSlipNumber)});
    return !rs.eof();
}

QString GetClientName() {
    try {
        platform::Recordset rs = db().query(QStringLiteral("select top 1 clientName from patient_data..tbhospitalinfo"));
        if (rs.eof()) return {};
        return rs.text(QStringLiteral("ClientName"));
    } catch (const std::exception& e) {
        qDebug() << "GetClientName:" << e.what();
        return {};
    }
}

bool CanVerify(platform::Connection& connection, const QString& employeeCode) {
    return !connection
                .query(QStringLiteral(
                           "Select 1 From Laboratory..tbLabPasswordMain Where EmployeeID = ? and RightCode = 11 and Active = '1'"),
                       {employeeCode})
                .eof();
}

void LoadCanVerifyRight(const QString& employeeCode) { G().gblnCanVerify = CanVerify(db(), employeeCode); }

bool HasNumericSuffix(const QString& text) {
    const QString trimmed = vb::Trim(text);
    if (trimmed.isEmpty()) return false;
    return vb::IsNumeric(vb::Right(trimmed, 2));
}

QString GetBarcodePrefix(const QString& sectionId) {
    platform::Recordset rs = db().call(QStringLiteral("Laboratory..Lab_Barcode_GetPrefix"), {sectionId});
    if (rs.eof()) return {};
    return rs.text(QStringLiteral("BarcodeID"));
}

QVariantList StockCardArguments(const StockCardArgs& args) {
    QVariantList params;
    params.reserve(int(kStockCardOrder.size()));
    for (int argument : kStockCardOrder) params.append(args[std::size_t(argument - 1)]);
    return params;
}

void AddStockCardEntry(const StockCardArgs& args) {
    db().call(QString::fromLatin1(kStockCardProcedure), StockCardArguments(args));
}

// ---- Laboratory code look-up ------------------------------------------------------------------------

QString LabCodeKeyField(long kind) {
    switch (kind) {
    case 1: return QStringLiteral("LabExam");
    case 2: return QStringLiteral("Specimen");
    case 3: return QStringLiteral("Company");
    case 5: return QStringLiteral("ExamSpecimen");
    case 7: return QStringLiteral("Description");
    case 8: return QStringLiteral("reagent");
    case 10: return QStringLiteral("Age");
    case 27: return QStringLiteral("Code");
    default: return {};
    }
}

platform::Record SearchLabCode(long kind, const QString& text, const QString& filter) {
    auto& g = G();
    g.gblnSearchFound = true;
    if (!g.gobjLabSearch) throw std::runtime_error("Object variable or With block variable not set");
    platform::Record record = g.gobjLabSearch->showSearchForm(kind, text, filter);
    const QString key = LabCodeKeyField(kind);
    // Emptiness, not trimmed text: a key of blanks counts as chosen.
    if (key.isEmpty() || record.text(key).isEmpty()) {
        g.gblnSearchFound = false;
        return {};
    }
    return record;
}

// ---- Pricing helpers and the assessment command -----------------------------------------------------

QString GetExamBillingFlag(const QString&, const QString&) { return QStringLiteral("False"); }

bool IsHemoSurchargeExempted(const QString& examId) {
    try {
        platform::Recordset rs = db().query(
            QStringLiteral("SELECT isnull(hemosurchargeexempted,0) as SurchargeExempted FROM Build_file..tbcolabexam "
                           "WHERE LabexamId = ?"),
            {examId});
        if (rs.eof()) return false;
        return vb::CBool(rs.value(QStringLiteral("SurchargeExempted")));
    } catch (const std::exception& e) {
        qDebug() << "IsHemoSurchargeExempted:" << e.what();
        return false;
    }
}

bool IsStatOnSurcharge() {
    try {
        platform::Recordset rs = db().query(QStringLiteral("select StatonSurcharge from Laboratory..tblabsetup"));
        if (rs.eof()) return true;
        if (rs.isNull(QStringLiteral("StatOnSurcharge"))) return false;
        return vb::CBool(rs.value(QStringLiteral("StatOnSurcharge")));
    } catch (const std::exception& e) {
        qDebug() << "IsStatOnSurcharge:" << e.what();
        return true;
    }
}

ProcedureCall BuildAssessmentEntryCommand(const AssessmentEntry& e) {
    const QVariant examCode = e.examCode.isNull() ? QString() : vb::Trim(e.examCode.toString());
    ProcedureCall call;
    call.procedure = QString::fromLatin1(kAssessmentProcedure);
    call.params = {
        e.patientName,                  // 1
        examCode,                       // 2
        QVariant::fromValue(e.amount),  // 3
        e.employeeCode,                 // 4
        RequireDate(e.date),            // 5
        e.lineNumber,                   // 6
        e.quantity,                     // 7
        vb::Trim(e.doctorCode),         // 8
        QString(),                      // 9
        QString(),                      // 10
        e.specimenId,                   // 11
        e.statText,                     // 12
        e.transplantText,               // 13
        e.dialysisText,                 // 14
        vb::Trim(e.hospitalNumber),     // 15
        e.assessmentNumber,             // 16
        vb::Trim(e.idNumber),           // 17
        QStringLiteral("LB"),           // 18
        e.doctorName,                   // 19
        vb::Trim(e.readerCode),         // 20
        QVariant::fromValue(e.readerFee),  // 21
        e.forwardResult,                // 22
        e.barcode,                      // 23
        e.remarks,                      // 24
    };
    return call;
}

}  // namespace modGlobal
