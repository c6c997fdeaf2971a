#include "shell_fixture.h"


namespace shelltest {

std::unique_ptr<platform::CurrentUser> FakeFactory::createCurrentUser() {
    // The queue's users are shared with the test; the program gets a forwarding object.
    struct Forward : platform::CurrentUser {
        std::shared_ptr<FakeUser> u;
        void setPasswordDeptCode(const QString& c) override { u->setPasswordDeptCode(c); }
        QString PasswordDeptCode() const override { return u->PasswordDeptCode(); }
        void setHwndParentForm(QWidget* p) override { u->setHwndParentForm(p); }
        void ShowMain() override { u->ShowMain(); }
        bool Connected() const override { return u->Connected(); }
        std::shared_ptr<platform::Connection> SQLConnection() const override { return u->SQLConnection(); }
        QString Employeecode() const override { return u->Employeecode(); }
        QString EmployeeName() const override { return u->EmployeeName(); }
        QString Initial() const override { return u->Initial(); }
        QString UserId() const override { return u->UserId(); }
        QString station() const override { return u->station(); }
        QString servername() const override { return u->servername(); }
        bool Have_Rights(const QString& l) const override { return u->Have_Rights(l); }
    };
    auto f = std::make_unique<Forward>();
    f->u = users.size() > 1 ? users.front() : users.back();
    if (users.size() > 1) users.pop_front();
    f->u->showMainCalls = 0;
    created.push_back(f->u);
    return f;
}

void ShellTest::SetUp() {
    lab::resetGlobals();
    conn = support::freshDatabase();
    platform.environment().setUserName(QStringLiteral("labuser"));
    lab::G().components = factory;
    shell::setInstanceLock(lock);
    shell::setProgramEnd([this] { ++programEnds; });
}

void ShellTest::TearDown() {
    shell::clearWindowRegistry();
    shell::clearActionRegistry();
    shell::setInstanceLock(nullptr);
    shell::setProgramEnd(nullptr);
    lab::resetGlobals();
}

std::shared_ptr<FakeUser> ShellTest::signIn(const QSet<QString>& letters, const QString& station) {
    auto user = std::make_shared<FakeUser>();
    user->letters = letters;
    user->stationCode = station;
    user->connection = conn;
    user->showMainCalls = 1;
    auto& g = lab::G();
    g.gobjCurrentUser = user;
    g.gcnnMain = conn;
    g.gobjRights = rights;
    g.gobjCodeSearch = codeSearch;
    factory->users = {user};
    return user;
}

frmLABMain& ShellTest::loadMain(bool activate) {
    frmLABMain& w = frmLABMain::instance();
    w.Form_Load();
    if (activate) w.Form_Activate();
    return w;
}

QStringList ShellTest::auditRemarks() const {
    QStringList r;
    for (const auto& c : support::loggedCalls(conn, QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate")))
        r << c.params.value(2).toString();
    return r;
}

QStringList ShellTest::auditEmployees() const {
    QStringList r;
    for (const auto& c : support::loggedCalls(conn, QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate")))
        r << c.params.value(0).toString();
    return r;
}

void ShellTest::grantFinancialRight(const QString& employee, bool active) {
    conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabPasswordMain WHERE EmployeeID = ? AND RightCode = 12"),
                     {employee});
    support::insertRow(conn, QStringLiteral("Laboratory.tbLabPasswordMain"),
                       {{QStringLiteral("EmployeeID"), employee},
                        {QStringLiteral("RightCode"), 12},
                        {QStringLiteral("Active"), active ? 1 : 0}});
}

void ShellTest::registerEverything() {
    for (const SubMenuEntry& e : frmLABMain::EntryTable()) {
        for (const QString& need : e.needs) {
            if (need.startsWith(QLatin1String("frm"))) {
                shell::registerWindowFactory(need, [this, need] {
                    opened << need;
                    static QMap<QString, QPointer<FakeWindow>> windows;
                    auto& w = windows[need];
                    if (!w) w = new FakeWindow;
                    return static_cast<QWidget*>(w.data());
                });
            } else {
                shell::registerAction(need, [this, need] { opened << need; });
            }
        }
    }
}

}  // namespace shelltest
