// The demo hospital with the stand-in components, a signed-in medical technologist, a scripted rights
// prompt and result components that record every call (or refuse to be created), for the tests of
// the result hand-off windows.
#pragma once

#include "lab/shared/globals.h"
#include "tests/lab/charging/entry_fixture.h"
#include "tests/support/forwarding_factory.h"
#include "tests/support/localdb_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>

#include <functional>
#include <ostream>
#include <memory>

// Readable values in assertion messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariant& v, std::ostream* os) { *os << '"' << v.toString().toStdString() << '"'; }

namespace resultstest {

// The calls the result components received, in order, each "<component>.<member>(<value>)".
struct ComponentCalls {
    QStringList calls;
    // Runs inside Show_ResultEntry / Show_Results, as the user working in the component's window.
    std::function<void(const QString& requestNumber)> onShow;
    int entriesCreated = 0, instrumentEntriesCreated = 0, viewersCreated = 0;
    QStringList of(const QString& component) const {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(component + QLatin1Char('.'))) out << c.mid(component.size() + 1);
        return out;
    }
};

// A key pressed in a control, as a user presses it (the window's key handling sees it first).
inline void pressKey(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}
// Text typed into a control one key at a time.
inline void typeKeys(QWidget* w, const QString& text) {
    for (const QChar c : text) pressKey(w, c.toUpper().unicode(), QString(c));
}

inline QString yesNo(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

class RecordingResultEntry : public platform::ResultEntry {
public:
    explicit RecordingResultEntry(std::shared_ptr<ComponentCalls> log) : m_log(std::move(log)) {}
    void setEmployeecode(const QString& v) override { add("Employeecode", v); }
    void setEmployeeName(const QString& v) override { add("EmployeeName", v); }
    void setEditMode(bool v) override { add("EditMode", yesNo(v)); }
    void setEntryMode(int v) override { add("EntryMode", QString::number(v)); }
    void setClerk(bool v) override { add("Clerk", yesNo(v)); }
    void setCanVerify(bool v) override { add("CanVerify", yesNo(v)); }
    void setVerifyMode(bool v) override { add("VerifyMode", yesNo(v)); }
    void Show_ResultEntry(const QString& number, std::optional<int> option) override {
        add("Show_ResultEntry", option ? number + QStringLiteral(", ") + QString::number(*option) : number);
        if (m_log->onShow) m_log->onShow(number);
    }

private:
    void add(const char* member, const QString& v) {
        m_log->calls << QStringLiteral("Vantrelle.%1(%2)").arg(QString::fromLatin1(member), v);
    }
    std::shared_ptr<ComponentCalls> m_log;
};

class RecordingLISResultEntry : public platform::LISResultEntry {
public:
    explicit RecordingLISResultEntry(std::shared_ptr<ComponentCalls> log) : m_log(std::move(log)) {}
    void setSupervisorId(const QString& v) override { add("SupervisorId", v); }
    void setEmployeecode(const QString& v) override { add("Employeecode", v); }
    void setEmployeeName(const QString& v) override { add("EmployeeName", v); }
    void setEditMode(bool v) override { add("EditMode", yesNo(v)); }
    void setEntryMode(int v) override { add("EntryMode", QString::number(v)); }
    void setClerk(bool v) override { add("Clerk", yesNo(v)); }
    void Show_ResultEntry(const QString& number) override {
        add("Show_ResultEntry", number);
        if (m_log->onShow) m_log->onShow(number);
    }

private:
    void add(const char* member, const QString& v) {
        m_log->calls << QStringLiteral("Ostravelle.%1(%2)").arg(QString::fromLatin1(member), v);
    }
    std::shared_ptr<ComponentCalls> m_log;
};

class RecordingResultViewer : public platform::ResultViewer {
public:
    explicit RecordingResultViewer(std::shared_ptr<ComponentCalls> log) : m_log(std::move(log)) {}
    void setIdnumber(const QString& v) override { add("Idnumber", v); }
    void setUserId(const QString& v) override { add("UserId", v); }
    void setHospitalNumber(const QString& v) override { add("HospitalNumber", v); }
    void setCSNumber(const QString& v) override { add("CSNumber", v); }
    void setViewMode(const QString& v) override { add("ViewMode", v); }
    void Show_Results() override {
        add("Show_Results", QString());
        if (m_log->onShow) m_log->onShow(QString());
    }

private:
    void add(const char* member, const QString& v) {
        m_log->calls << QStringLiteral("Mirrovane.%1(%2)").arg(QString::fromLatin1(member), v);
    }
    std::shared_ptr<ComponentCalls> m_log;
};

// The program's stand-ins for every role, except that the result components record their calls,
// or are refused when a test says so (as on a workstation where they are not installed).
class RecordingFactory : public support::ForwardingFactory {
public:
    RecordingFactory(std::shared_ptr<platform::ComponentFactory> inner, std::shared_ptr<ComponentCalls> log)
        : ForwardingFactory(std::move(inner)), m_log(std::move(log)) {}
    bool refuseEntry = false, refuseInstrumentEntry = false, refuseViewer = false;
    // Hands out the program's own stand-ins of the result components instead of the recorders.
    bool useStandIns = false;

    std::unique_ptr<platform::ResultEntry> createResultEntry() override {
        ++m_log->entriesCreated;
        if (refuseEntry) return nullptr;
        if (useStandIns) return inner().createResultEntry();
        return std::make_unique<RecordingResultEntry>(m_log);
    }
    std::unique_ptr<platform::LISResultEntry> createLISResultEntry() override {
        ++m_log->instrumentEntriesCreated;
        if (refuseInstrumentEntry) return nullptr;
        if (useStandIns) return inner().createLISResultEntry();
        return std::make_unique<RecordingLISResultEntry>(m_log);
    }
    std::unique_ptr<platform::ResultViewer> createResultViewer() override {
        ++m_log->viewersCreated;
        if (refuseViewer) return nullptr;
        if (useStandIns) return inner().createResultViewer();
        return std::make_unique<RecordingResultViewer>(m_log);
    }

private:
    std::shared_ptr<ComponentCalls> m_log;
};

// The supervisor's clearance as a script: it answers Valid as told and keeps the employee code of
// whoever passed it last, as the real prompt does.
class ScriptedRights : public platform::RightsPrompt {
public:
    bool answerValid = true;
    QString approver = QStringLiteral("SUP01");
    QString lastApprover;  // what Employeecode gives: the last one who passed
    QStringList asked;     // "dept/right/title" of each prompt
    bool valid = false;
    void setConnection(std::shared_ptr<platform::Connection>) override {}
    void setPasswordDeptCode(const QString& c) override { m_dept = c; }
    void setPasswordRightCode(const QString& c) override { m_right = c; }
    void setPasswordtitle(const QString& t) override { m_title = t; }
    void ShowMain() override {
        asked << m_dept + QLatin1Char('/') + m_right + QLatin1Char('/') + m_title;
        valid = answerValid;
        if (valid) lastApprover = approver;
    }
    bool Valid() const override { return valid; }
    QString Employeecode() const override { return lastApprover; }

private:
    QString m_dept, m_right, m_title;
};

class ResultsTest : public requeststest::EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        user->employeeCode = QStringLiteral("MT01");
        auto& g = lab::G();
        factory = std::make_shared<RecordingFactory>(g.components, calls);
        g.components = factory;
        g.gobjRights = rights;
        g.gblnCanVerify = true;
        conn->setCommandLogging(true);
    }

    // The laboratory number of the exam `item` of charge slip `slip` in the demo hospital.
    QString labNumber(const QString& slip, const QString& item, int nth = 0) {
        platform::Recordset rs = conn->queryNative(
            QStringLiteral("SELECT lb.RequestNum FROM Laboratory.tbLabLogBook lb JOIN Laboratory.tbLabMaster lm "
                           "ON lm.LabMasterID = lb.LabMasterID WHERE lm.RefNum = ?1 AND lm.ItemID = ?2 ORDER BY lb.RequestNum"),
            {slip, item});
        for (int i = 0; i < nth && !rs.eof(); ++i) rs.moveNext();
        return rs.eof() ? QString() : rs.text(0);
    }
    QString resultStatus(const QString& labNum) {
        platform::Recordset rs = conn->queryNative(
            QStringLiteral("SELECT coalesce(lm.ResultStatus, '') FROM Laboratory.tbLabLogBook lb JOIN Laboratory.tbLabMaster lm "
                           "ON lm.LabMasterID = lb.LabMasterID WHERE lb.RequestNum = ?1"),
            {labNum});
        return rs.eof() ? QStringLiteral("<none>") : rs.text(0);
    }
    // Stores a result as the result-entry component would.
    void storeResult(const QString& labNum, const QString& text = QStringLiteral("RESULT")) {
        conn->execNative(QStringLiteral("UPDATE Laboratory.tbLabLogBook SET Result = ?1 WHERE RequestNum = ?2"), {text, labNum});
        conn->execNative(QStringLiteral("UPDATE Laboratory.tbLabMaster SET ResultStatus = 'R', ResultDate = ?1 WHERE LabMasterID = "
                                        "(SELECT LabMasterID FROM Laboratory.tbLabLogBook WHERE RequestNum = ?2)"),
                         {support::fixedNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), labNum});
    }

    std::shared_ptr<ComponentCalls> calls = std::make_shared<ComponentCalls>();
    std::shared_ptr<RecordingFactory> factory;
    std::shared_ptr<ScriptedRights> rights = std::make_shared<ScriptedRights>();
};

}  // namespace resultstest
