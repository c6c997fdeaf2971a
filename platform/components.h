// The outside components, by role. The program creates them through a ComponentFactory; the
// embedded stand-ins live in backends/components, and tests install doubles.
//
// Member names follow the names the laboratory's code uses for them (Employeecode, Have_Rights,
// SearchListing ...), so that a reader can match each call with the component it stands for.
#pragma once

#include "platform/database.h"
#include "platform/record.h"

#include <QString>
#include <memory>

class QWidget;

namespace platform {

// The signed-in user, the user's right letters and the program's one database connection.
class CurrentUser {
public:
    virtual ~CurrentUser() = default;
    virtual void setPasswordDeptCode(const QString& code) = 0;
    virtual QString PasswordDeptCode() const = 0;
    virtual void setHwndParentForm(QWidget* parent) = 0;
    // The log-in; returns when the log-in window closes.
    virtual void ShowMain() = 0;
    // True when a user signed in and SQLConnection is open.
    virtual bool Connected() const = 0;
    virtual std::shared_ptr<Connection> SQLConnection() const = 0;

    virtual QString Employeecode() const = 0;
    virtual QString EmployeeName() const = 0;
    virtual QString Initial() const = 0;
    virtual QString UserId() const = 0;
    virtual QString station() const = 0;
    virtual QString servername() const = 0;
    virtual bool Have_Rights(const QString& letter) const = 0;
    // The database password is deliberately not exposed: whoever needs a second connection asks
    // the connection itself (Connection::openAnother), so the password never leaves the backend.
};

// Look-up windows for addresses (0), doctors (1), laboratory exams (18) and sections (19).
class CodeSearch {
public:
    enum Kind : long { Address = 0, Doctor = 1, LabExam = 18, LabSection = 19 };
    virtual ~CodeSearch() = default;
    virtual void setMTS_Server(const QString& server) = 0;
    virtual void Initialize_Classes() = 0;
    virtual void setCompanyName(const QString& name) = 0;
    virtual void setSearchMode(bool interactive) = 0;
    virtual bool SearchMode() const = 0;
    virtual void setConnection(std::shared_ptr<Connection> connection) = 0;

    // True when a record was found (an exact code answers without asking) or picked by the user.
    virtual bool SearchListing(const QString& text, long kind) = 0;
    // After a false answer: the user cancelled (or the code was not found and nothing was picked).
    virtual bool Cancelled() const = 0;

    // The record of the last successful search of each kind; fields by name (ResultCode, ...).
    virtual const Record& AddressRecord() const = 0;
    virtual const Record& DoctorRecord() const = 0;
    virtual const Record& LABExamRecord() const = 0;
    virtual const Record& LABSectionRecord() const = 0;
};

// The laboratory's own code lists: exams (1), specimens (2), companies (3), specimens of an exam (5),
// result form formats (7), reagents (8), age groups (10), machines (27).
class LabCodeSearch {
public:
    virtual ~LabCodeSearch() = default;
    virtual void setConnection(std::shared_ptr<Connection> connection) = 0;
    // Shows the search window for `kind`, starting from `text`; `filter` is a mode letter or an exam
    // code. Returns the chosen record, or an empty record when nothing was chosen.
    virtual Record showSearchForm(long kind, const QString& text, const QString& filter) = 0;
};

// The password prompt that guards a function with a department code and a right code.
class RightsPrompt {
public:
    virtual ~RightsPrompt() = default;
    virtual void setConnection(std::shared_ptr<Connection> connection) = 0;
    virtual void setPasswordDeptCode(const QString& code) = 0;
    virtual void setPasswordRightCode(const QString& code) = 0;
    virtual void setPasswordtitle(const QString& title) = 0;
    // Shows the modal prompt; returns when it closes.
    virtual void ShowMain() = 0;
    virtual bool Valid() const = 0;
    // The employee code of whoever passed the last prompt.
    virtual QString Employeecode() const = 0;
};

// Creates the components by role. Each create* call gives a fresh object; a component that is not
// available on this workstation gives nullptr (optional components are then skipped).
class ComponentFactory {
public:
    virtual ~ComponentFactory() = default;
    virtual std::unique_ptr<CurrentUser> createCurrentUser() = 0;
    virtual std::unique_ptr<CodeSearch> createCodeSearch() = 0;
    virtual std::unique_ptr<LabCodeSearch> createLabCodeSearch() = 0;
    virtual std::unique_ptr<RightsPrompt> createRightsPrompt() = 0;
};

}  // namespace platform
