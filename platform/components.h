// The outside components, by role. The program creates them through a ComponentFactory; the
// embedded stand-ins live in backends/components, and tests install doubles.
//
// Member names follow the names the laboratory's code uses for them (Employeecode, Have_Rights,
// SearchListing ...), so that a reader can match each call with the component it stands for.
#pragma once

#include "platform/database.h"
#include "platform/record.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform {

// The signed-in user, the user's right letters and the program's one database connection.
class CurrentUser {
public:
    virtual ~CurrentUser() = default;
    virtual void setPasswordDeptCode(const QString& code) = 0;
    virtual QString PasswordDeptCode() const = 0;
    virtual void setHwndParentForm(QWidget* parent) = 0;
    // The log-in; returns when the log-in window closes. A log-on the database refused until the
    // program starts again (DatabaseError::Kind::RestartNeeded) is thrown, for the caller to say.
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

// ---------------------------------------------------------------------------------------------
// Admission search: in-patient admissions and the hospital's patient master records.

// The values of an admitted person (the admission's `Patient`) or of the current person of the
// patient master. A date that the record does not hold is a null date ("equals 0").
struct CivilStatusValue {
    QString Description;  // the civil status word shown
};
struct PersonValues {
    QString LastName, FirstName, MiddleName, Sex, BloodType, Age;
    QDate BirthDate;  // null: none recorded
    CivilStatusValue CivilStatus;
};
// The room of an admission; `Name` is the text the room shows as (the object's default value).
struct AdmissionRoom {
    QString Name;
    QString RoomClassID;  // room class letter, "A" to "H"
};
// The account of an admission; `Name` is the text it shows as.
struct AdmissionAccount {
    QString Name;
    QString Company;
};
struct AdmissionDoctor {
    QString Code;
    QString CompleteName;
};

// The current admission of an admission search. Reading it never fails: before any admission was
// chosen or opened every value is empty (null dates, OkeyLab false).
class AdmissionRecord {
public:
    virtual ~AdmissionRecord() = default;
    // Makes the admission with that ID number current; false (and nothing changes) when unknown.
    virtual bool openadmission(const QString& idNumber) = 0;

    QString Idnumber;        // ID number of the visit (admission number)
    QString HospitalNumber;  // the person
    QDateTime BillingDate;   // null ("0") while the account has not been billed
    bool OkeyLab = false;    // the account may take laboratory charges
    QDateTime AdmissionDate;
    QDateTime DischargeDate;  // null while not discharged
    AdmissionRoom Room;
    AdmissionAccount Account;
    AdmissionDoctor AttendingDoctor1;
    PersonValues Patient;
};

// The current person of the patient master, by hospital number.
class PatientMasterRecord : public PersonValues {
public:
    virtual ~PatientMasterRecord() = default;
    // Makes the person with that hospital number current; false (and nothing changes) when unknown.
    virtual bool LoadPatient(const QString& hospitalNumber) = 0;
};

class AdmissionSearch {
public:
    virtual ~AdmissionSearch() = default;
    // Gives the object the database to work on and the hospital's server name. An instance that was
    // never given one works on the program's shared connection, as the factory made it.
    virtual void InitConnection(std::shared_ptr<Connection> connection, const QString& serverName) = 0;
    // Lets the user find and settle on one admission from an empty text, a last name or an admission
    // number; returns only then. True: that admission is now `Admission()`.
    virtual bool ValidateAdmission(const QString& searchText) = 0;
    virtual AdmissionRecord& Admission() = 0;
    virtual PatientMasterRecord& PatientMaster() = 0;
};

// ---------------------------------------------------------------------------------------------
// Result components. Properties are only written; each Show_* returns when the user has finished
// with the component's window.

// Result entry and verification.
class ResultEntry {
public:
    virtual ~ResultEntry() = default;
    virtual void setEmployeecode(const QString& code) = 0;
    virtual void setEmployeeName(const QString& name) = 0;
    virtual void setEditMode(bool edit) = 0;
    // 0 per batch, 1 per exam (the worklist's mode).
    virtual void setEntryMode(int mode) = 0;
    virtual void setClerk(bool clerk) = 0;
    virtual void setCanVerify(bool canVerify) = 0;
    virtual void setVerifyMode(bool verify) = 0;
    // Opens result entry for the request number. Verification passes the second argument 0; the
    // hand-off of a new or edited result passes none.
    virtual void Show_ResultEntry(const QString& requestNumber, std::optional<int> option = std::nullopt) = 0;
};

// Result entry for exams that an instrument reports.
class LISResultEntry {
public:
    virtual ~LISResultEntry() = default;
    virtual void setSupervisorId(const QString& employeeCode) = 0;
    virtual void setEmployeecode(const QString& code) = 0;
    virtual void setEmployeeName(const QString& name) = 0;
    virtual void setEditMode(bool edit) = 0;
    virtual void setEntryMode(int mode) = 0;
    virtual void setClerk(bool clerk) = 0;
    virtual void Show_ResultEntry(const QString& requestNumber) = 0;
};

// The result viewer of one patient.
class ResultViewer {
public:
    virtual ~ResultViewer() = default;
    virtual void setIdnumber(const QString& idNumber) = 0;
    virtual void setUserId(const QString& employeeCode) = 0;
    virtual void setHospitalNumber(const QString& hospitalNumber) = 0;
    virtual void setCSNumber(const QString& chargeSlipNumber) = 0;
    // "2" on a blood-bank workstation, otherwise "0".
    virtual void setViewMode(const QString& mode) = 0;
    virtual void Show_Results() = 0;
};

// The instrument worklist.
class Worklist {
public:
    virtual ~Worklist() = default;
    virtual void setSupervisorId(const QString& employeeCode) = 0;
    virtual void setEmployeecode(const QString& code) = 0;
    virtual void setEmployeeName(const QString& name) = 0;
    virtual void setClerk(bool clerk) = 0;
    // Returns when the worklist closes.
    virtual void Show_Worklist() = 0;
};

// ---------------------------------------------------------------------------------------------
// Supplies: the inventory's item list and item record.

class SuppliesList {
public:
    virtual ~SuppliesList() = default;
    // True when the list can work with that connection.
    virtual bool InitConnection(std::shared_ptr<Connection> connection) = 0;
    virtual void setListTitle(const QString& title) = 0;
    virtual void setDrugsORCSR(bool drugs) = 0;
    // Shows the item list starting from `searchText`; returns the chosen item's code, or empty text
    // when nothing was chosen.
    virtual QString ShowList(const QString& searchText, bool flag, const QString& code) = 0;
};

// The item of a supply record (its `Drug` object).
class DrugItem {
public:
    virtual ~DrugItem() = default;
    // True when the item exists; then DrugName holds its name.
    virtual bool SearchDrug(const QString& itemCode, const QString& code) = 0;
    QString DrugName;
};

class SupplyRecord {
public:
    virtual ~SupplyRecord() = default;
    // True when the record can work with that connection.
    virtual bool InitConnect(std::shared_ptr<Connection> connection) = 0;
    virtual DrugItem& Drug() = 0;
};

// ---------------------------------------------------------------------------------------------
// Desktop agent: animated characters that speak notices. Every operation may raise
// std::runtime_error (a missing animation, a character that cannot show); callers ignore those.

class AgentCharacter {
public:
    virtual ~AgentCharacter() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Screen pixels.
    virtual void setLeft(int x) = 0;
    virtual void setSoundEffectsOn(bool on) = 0;
    virtual void Play(const QString& animation) = 0;
    // Shows the text in the character's speech balloon.
    virtual void Speak(const QString& text) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void setIdleOn(bool on) = 0;
};

class DesktopAgent {
public:
    // Arguments: the character's id, mouse button, shift state, x, y.
    using DblClickHandler = std::function<void(const QString& characterId, int button, int shift, int x, int y)>;
    virtual ~DesktopAgent() = default;
    // Loads a character file under an id; raises std::runtime_error when the file cannot be loaded.
    virtual void Load(const QString& characterId, const QString& filePath) = 0;
    // The loaded character of that id, or nullptr.
    virtual AgentCharacter* Character(const QString& characterId) = 0;
    virtual void setDblClickHandler(DblClickHandler handler) = 0;
};

// ---------------------------------------------------------------------------------------------
// Screen design: an optional arrangement of the main window.

class ScreenDesign {
public:
    virtual ~ScreenDesign() = default;
    virtual void ArrangeControls(QWidget* window) = 0;
};

// ---------------------------------------------------------------------------------------------
// Creates the components by role. Each create* call gives a fresh object; a component that is not
// available on this workstation gives nullptr (optional components are then skipped; a caller that
// needs one says it cannot be loaded, as it would for a failed creation).
class ComponentFactory {
public:
    virtual ~ComponentFactory() = default;
    virtual std::unique_ptr<CurrentUser> createCurrentUser() = 0;
    virtual std::unique_ptr<CodeSearch> createCodeSearch() = 0;
    virtual std::unique_ptr<LabCodeSearch> createLabCodeSearch() = 0;
    virtual std::unique_ptr<RightsPrompt> createRightsPrompt() = 0;
    virtual std::unique_ptr<AdmissionSearch> createAdmissionSearch() = 0;
    virtual std::unique_ptr<ResultEntry> createResultEntry() = 0;
    virtual std::unique_ptr<LISResultEntry> createLISResultEntry() = 0;
    virtual std::unique_ptr<ResultViewer> createResultViewer() = 0;
    virtual std::unique_ptr<Worklist> createWorklist() = 0;
    virtual std::unique_ptr<SuppliesList> createSuppliesList() = 0;
    virtual std::unique_ptr<SupplyRecord> createSupplyRecord() = 0;
    virtual std::unique_ptr<DesktopAgent> createDesktopAgent() = 0;
    virtual std::unique_ptr<ScreenDesign> createScreenDesign() = 0;
};

}  // namespace platform
