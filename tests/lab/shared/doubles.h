// Test doubles of the outside components the shared services talk to.
#pragma once

#include "platform/components.h"

#include <QStringList>

#include <deque>
#include <memory>

namespace sharedtest {

// Stands in for the signed-in user: it counts as connected only while connection is non-null, and
// grants rights for the letter A alone.
class FakeCurrentUser : public platform::CurrentUser {
public:
    QString employeeCode = QStringLiteral("MT01");
    // Returned by SQLConnection; DbTest points it at the fresh database before making this user
    // the current one.
    std::shared_ptr<platform::Connection> connection;
    // Empty until setPasswordDeptCode stores a code; PasswordDeptCode reads it back unchanged.
    QString deptCode;

    void setPasswordDeptCode(const QString& code) override { deptCode = code; }
    QString PasswordDeptCode() const override { return deptCode; }
    void setHwndParentForm(QWidget*) override {}
    void ShowMain() override {}
    bool Connected() const override { return connection != nullptr; }
    std::shared_ptr<platform::Connection> SQLConnection() const override { return connection; }
    QString Employeecode() const override { return employeeCode; }
    QString EmployeeName() const override { return QStringLiteral("Maria Santos"); }
    QString Initial() const override { return QStringLiteral("MS"); }
    QString UserId() const override { return QStringLiteral("labuser"); }
    QString station() const override { return QStringLiteral("3"); }
    QString servername() const override { return QStringLiteral("LABSERVER"); }
    bool Have_Rights(const QString& letter) const override { return letter == QLatin1String("A"); }
};

// Records the calls it gets, in order, as "member(value)".
class RecordingCodeSearch : public platform::CodeSearch {
public:
    // Each setter appends one entry, so the list's order is the order of the calls; for example,
    // setSearchMode(true) adds "SearchMode(True)".
    QStringList calls;
    std::shared_ptr<platform::Connection> connection;
    // Kept so that SearchMode returns the last value set; it is false until a value is set.
    bool mode = false;
    // The four record getters return this member by reference, so the reference stays valid as
    // long as the double does.
    platform::Record empty;

    void setMTS_Server(const QString& s) override { calls << QStringLiteral("MTS_Server(%1)").arg(s); }
    void Initialize_Classes() override { calls << QStringLiteral("Initialize_Classes()"); }
    void setCompanyName(const QString& n) override { calls << QStringLiteral("CompanyName(%1)").arg(n); }
    void setSearchMode(bool m) override {
        mode = m;
        calls << QStringLiteral("SearchMode(%1)").arg(m ? "True" : "False");
    }
    bool SearchMode() const override { return mode; }
    void setConnection(std::shared_ptr<platform::Connection> c) override {
        connection = std::move(c);
        calls << QStringLiteral("Connection()");
    }
    // Searches never find anything and never report a cancel, and these calls are not recorded.
    bool SearchListing(const QString&, long) override { return false; }
    bool Cancelled() const override { return false; }
    const platform::Record& AddressRecord() const override { return empty; }
    const platform::Record& DoctorRecord() const override { return empty; }
    const platform::Record& LABExamRecord() const override { return empty; }
    const platform::Record& LABSectionRecord() const override { return empty; }
};

// Answers showSearchForm with the queued records (an empty record when the queue is empty) and
// records the arguments it was given.
class ScriptedLabSearch : public platform::LabCodeSearch {
public:
    struct Call {
        long kind;
        QString text;
        QString filter;
    };
    // Consumed front first, one answer per call to showSearchForm.
    std::deque<platform::Record> answers;
    std::vector<Call> calls;

    void setConnection(std::shared_ptr<platform::Connection>) override {}
    // With two answers queued and three calls, the first two calls get them in order and the third
    // gets an empty record, while calls holds all three argument sets.
    platform::Record showSearchForm(long kind, const QString& text, const QString& filter) override {
        calls.push_back({kind, text, filter});
        if (answers.empty()) return {};
        platform::Record r = answers.front();
        answers.pop_front();
        return r;
    }
};

// Builds a record by setting each name and value in the order listed.
inline platform::Record record(std::initializer_list<std::pair<QString, QVariant>> fields) {
    platform::Record r;
    for (const auto& [name, value] : fields) r.set(name, value);
    return r;
}

}  // namespace sharedtest
