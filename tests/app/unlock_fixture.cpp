/*
 * Sets up the lock-and-unlock tests. UnlockTest::SetUp installs a component factory that signs in
 * whichever Person the test last named, makes the stand-by confirm at once, and hooks every shown
 * message. The first notice of closed windows then records the screen, the band and the database's
 * change count. Tests call signIn, key entries with the helpers here, name the next user through
 * lockAndUnlock, and read back the windows, audit lines and writes that follow the last log-on in
 * the command log. AsShown and UnlockWithRealDialogs let actions run inside the modal loops of
 * Qt's own dialogs.
 */
#include "tests/app/unlock_fixture.h"

#include "lab/cash/frmAssessmentEntry.h"
#include "lab/corrections/ChargeSlipPanel.h"
#include "lab/latecharges/frmBackLogEntry.h"
#include "lab/requests/frmInpatientRequestEntry.h"
#include "lab/requests/frmOutpatientRequestEntry.h"
#include "lab/shell/frmStandBy.h"
#include "lab/shell/modShell.h"
#include "tests/support/keyboard.h"
#include "tests/support/localdb_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QWidget>

namespace unlocktest {

QString PassingRights::Employeecode() const {
    // Gives an empty code when nobody is signed in.
    const auto& user = lab::G().gobjCurrentUser;
    return user ? user->Employeecode() : QString();
}

void UnlockOnDemoRows::SetUp() {
    UnlockTest::SetUp();
    conn->setClock(QDateTime::currentDateTime());
}

QString UnlockOnDemoRows::scalar(const QString& sql, const QVariantList& params) {
    return conn->queryNative(sql, params).text(0);
}

void selectRow(QTableWidget* grid, int column, const QString& text) {
    // The first row whose trimmed text matches wins. Rows with no item in that column are skipped.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, column) && grid->item(r, column)->text().trimmed() == text) {
            // Column 1 is made current whatever column was searched.
            grid->setCurrentCell(r, 1);
            return;
        }
    // This failure is not fatal: the test goes on with the grid's current cell unchanged.
    ADD_FAILURE() << "no row " << text.toStdString();
}

void keyFbsFor2612033B(lab::frmAssessmentEntry& cash) {
    // Only the patient goes straight to txtLName. The doctor and the exam code are sent to the
    // form itself, so they rely on each preceding Enter having moved the entry on.
    support::typeKeys(cash.txtLName, QStringLiteral("2612033B"));
    support::pressKey(cash.txtLName, Qt::Key_Return);
    support::typeKeys(&cash, QStringLiteral("8201"));
    support::pressKey(&cash, Qt::Key_Return);
    support::typeKeys(&cash, QStringLiteral("2001"));
    support::pressKey(&cash, Qt::Key_Return);
}

void assessFbsFor2612033B(lab::frmAssessmentEntry& cash, Qt::Key saveKey) {
    keyFbsFor2612033B(cash);
    support::pressKey(&cash, saveKey, Qt::AltModifier);
}

void tagSlipLine(QWidget* window, const char* slip, const char* code) {
    lab::corrections::ChargeSlipPanel* panel = window->findChild<lab::corrections::ChargeSlipPanel*>();
    // On failure ASSERT returns from this void helper, so nothing below runs without a panel.
    ASSERT_NE(panel, nullptr);
    panel->txtCSNum->setText(QString::fromLatin1(slip));
    panel->SearchAndLoad();
    // Rows run from 1 to DataRows inclusive. Every row carrying the code is toggled, so two such
    // lines both change state.
    for (int r = 1; r <= panel->DataRows(); ++r)
        if (panel->Cell(r, lab::corrections::kColCode) == QLatin1String(code)) panel->ToggleRow(r);
    ASSERT_TRUE(panel->HasTaggedRows()) << slip << " " << code;
    // Only a window that has a txtReason box gets the reason.
    if (auto* reason = window->findChild<QLineEdit*>(QStringLiteral("txtReason")))
        reason->setText(QStringLiteral("Duplicate request"));
}

void addCode(platform::EntryGrid& grid, const QString& code) {
    grid.setRow(grid.Rows() - 1);
    grid.setCol(1);
    grid.setCellText(grid.Rows() - 1, 1, code);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // sendEvent delivers the key synchronously, so the grid has handled the code before addCode
    // returns.
    QApplication::sendEvent(grid.widget(), &enter);
}

void typeWithEnter(QLineEdit* box, const QString& text) {
    box->setText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // setText emits no textEdited, so only this synthetic Return makes the box act on the value.
    QApplication::sendEvent(box, &enter);
}

void keyBacklogSlipFor2612015(lab::frmBackLogEntry& manual) {
    manual.optPatientType[2]->setChecked(true);
    manual.txtLName->setText(QStringLiteral("2612015"));
    manual.txtLName_Enter();
    manual.txtDoctorID->setText(QStringLiteral("8201"));
    manual.txtDoctorID_Enter();
    manual.txtCSNum->setText(QStringLiteral("126"));
    manual.txtORNum->setText(QStringLiteral("OR-80"));
    manual.txtORNum_Enter();
    addCode(*manual.grdInput, QStringLiteral("1001"));
    support::clickOnScreen(manual.cmdSavePrint);
}

void keyInpatientSlipFor2612015(lab::frmInpatientRequestEntry& entry) {
    typeWithEnter(entry.txtRequestEntry[0], QStringLiteral("2612015"));
    addCode(*entry.grdInput, QStringLiteral("2001"));
    support::clickOnScreen(entry.cmdSavePrint);
}

void keyOutpatientSlipFor2612031B(lab::frmOutpatientRequestEntry& entry) {
    typeWithEnter(entry.txtRequestEntry[0], QStringLiteral("2612031B"));
    typeWithEnter(entry.txtDoctorID, QStringLiteral("8206"));
    addCode(*entry.grdInput, QStringLiteral("1001"));
    support::clickOnScreen(entry.cmdSavePrint);
}

bool openWardRequest(const char* window, const QString& id, const QString& department, const QString& type) {
    QWidget* w = shell::windowInstance(QString::fromLatin1(window));
    if (!w) {
        // A missing window is reported as a non-fatal failure and false, so the caller can stop.
        ADD_FAILURE() << "no window " << window;
        return false;
    }
    shell::setWindowProperty(w, "IdNum", id);
    shell::setWindowProperty(w, "DoctorID", QStringLiteral("8201"));
    shell::setWindowProperty(w, "PatientType", type);
    shell::setWindowProperty(w, "RequestingNurse", QStringLiteral("JOCELYN ROBLES, RN"));
    // With no department, the Dialysis and Transplant flags are set in place of
    // RequestDepartmentID.
    if (department.isEmpty()) {
        shell::setWindowProperty(w, "Dialysis", 0);
        shell::setWindowProperty(w, "Transplant", 1);
    } else {
        shell::setWindowProperty(w, "RequestDepartmentID", department);
    }
    // The modal window is shown from a delivered event, inside a session. The result says whether
    // that delivery ran to its end.
    return support::runAsEvent([w] { platform::runInSession([w] { platform::showModal(w); }); });
}

AsShown::AsShown(std::function<void(QWidget*)> act) : m_act(std::move(act)) { qApp->installEventFilter(this); }

AsShown::~AsShown() { qApp->removeEventFilter(this); }

bool AsShown::eventFilter(QObject* watched, QEvent* event) {
    // Only top-level windows count; child widgets showing along with their window are ignored.
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
        // The QPointer, together with the visibility check, skips a window that is deleted or
        // hidden before the queued call runs.
        const QPointer<QWidget> w = static_cast<QWidget*>(watched);
        // The call is queued, so the action runs on a later pass of the loop the window is shown
        // in, not inside show().
        QMetaObject::invokeMethod(
            this, [this, w] { if (w && w->isVisible()) support::runAsEvent([&] { m_act(w); }); }, Qt::QueuedConnection);
    }
    // Returns false, so every event still reaches its target.
    return false;
}

bool isNotice(const QString& prompt) {
    return prompt.contains(QStringLiteral(" had left these open: ")) ||
           prompt.contains(QStringLiteral(" had these windows open under his own rights: "));
}

void UnlockTest::SetUp() {
    RegisteredWindows::SetUp();
    // auditLines and writesAfterLogOn read this log. Without it they find no log-on.
    conn->setCommandLogging(true);
    // The factory is built over the current components and takes their place. Its
    // createCurrentUser copies whichever Person next holds when it is called.
    factory = std::make_shared<SigningIn>(lab::G().components);
    lab::G().components = factory;
    admin = person("ADMIN", "Arturo R. Dizon", "ARD", {"A", "B", "D", "E", "G", "J", "S"});
    mt01 = person("MT01", "Teodoro S. Villaran", "TSV", {"A"});
    rc01 = person("RC01", "Rosa C. Cruz", "RCC", {"C"});
    for (const auto& p : {admin, mt01, rc01}) p->connection = conn;
    // The financial reports' right: ADMIN holds it, MT01 and RC01 do not.
    conn->execNative(QStringLiteral("DELETE FROM Laboratory.tbLabPasswordMain WHERE RightCode = 12"));
    support::insertRow(conn, QStringLiteral("Laboratory.tbLabPasswordMain"),
                       {{QStringLiteral("EmployeeID"), QStringLiteral("ADMIN")},
                        {QStringLiteral("RightCode"), 12},
                        {QStringLiteral("Active"), 1}});

    // The stand-by: whoever the test names signs in.
    platform.dialogs().onModal(QStringLiteral("lab::frmStandBy"),
                               [](QWidget* standBy) { static_cast<lab::frmStandBy*>(standBy)->cmdOK_Click(); });
    // Only the first notice is recorded, and it is recorded while the message is still up. Any
    // later notice is matched against the whileMessage prompts like other messages.
    platform.dialogs().whileShown = [this](const support::RecordedMessage& m) {
        if (isNotice(m.prompt) && !atNotice.shown) {
            atNotice.shown = true;
            atNotice.text = m.prompt;
            atNotice.windows = shownWindows();
            atNotice.band = main ? main->lblTmpAnnounce->text() : QString();
            atNotice.changes = changes();
            return;
        }
        // std::map keeps prompts sorted, so when several prefixes match, the lexically first runs.
        // With "Save" and "Save all" both registered, the message "Save all?" runs the "Save"
        // handler.
        for (auto it = m_whileMessage.begin(); it != m_whileMessage.end(); ++it)
            if (m.prompt.startsWith(it->first)) {
                // The handler is moved out and erased before it runs. It therefore fires once and
                // can register new handlers without invalidating the iterator.
                const std::function<void()> run = std::move(it->second);
                m_whileMessage.erase(it);
                run();
                return;
            }
    };
}

void UnlockWithRealDialogs::SetUp() {
    UnlockTest::SetUp();
    // ADMIN signs in while the scripted dialogs are still in place.
    signIn(admin);
    // setDialogs returns the dialogs it replaces, and TearDown puts them back before the base
    // teardown.
    m_scripted = platform::setDialogs(&m_qt);
}

void UnlockWithRealDialogs::TearDown() {
    platform::setDialogs(m_scripted);
    UnlockTest::TearDown();
}

void UnlockTest::TearDown() {
    // These callbacks capture this, so they are cleared before the fixture goes.
    platform.dialogs().whileShown = nullptr;
    platform.dialogs().whileFileDialogShown = nullptr;
    // main stays null if no test signed in.
    if (main) main->tmrIdle->stop();
    RegisteredWindows::TearDown();
}

std::shared_ptr<Person> UnlockTest::person(const char* code, const char* name, const char* initials, QSet<QString> letters) {
    auto p = std::make_shared<Person>();
    p->code = QString::fromLatin1(code);
    p->name = QString::fromLatin1(name);
    p->initials = QString::fromLatin1(initials);
    p->letters = std::move(letters);
    return p;
}

void UnlockTest::signIn(const std::shared_ptr<Person>& user) {
    auto& g = lab::G();
    // The user is a copy, so changes the program makes to it, such as its dept, leave the
    // fixture's Person untouched.
    g.gobjCurrentUser = std::make_shared<Person>(*user);
    g.gcnnMain = conn;
    g.gobjRights = std::make_shared<PassingRights>();
    // Any user the program creates later through the factory is this one too, until lockAndUnlock
    // names another.
    factory->next = user;
    main = &lab::frmLABMain::instance();
    main->show();
    QApplication::setActiveWindow(main);
    QApplication::processEvents();
}

void UnlockTest::lockAndUnlock(const std::shared_ptr<Person>& unlocking) {
    // next must be set before the lock, because the stand-by that mnuLock_Click brings up signs in
    // through the factory.
    factory->next = unlocking;
    main->mnuLock_Click();
}

void UnlockTest::whileMessage(const QString& prompt, std::function<void()> whenShown) {
    // Registering the same prompt again replaces its earlier handler.
    m_whileMessage[prompt] = std::move(whenShown);
}

QStringList UnlockTest::shownWindows() {
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || qobject_cast<lab::frmLABMain*>(w)) continue;
        const Qt::WindowType type = w->windowType();
        // Popups, tooltips and other window types are left out.
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet && type != Qt::Tool) continue;
        out << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
    }
    return out;
}

// total_changes() is SQLite's count of the rows changed on this connection since it was opened.
qint64 UnlockTest::changes() const { return conn->queryNative(QStringLiteral("SELECT total_changes()")).value(0).toLongLong(); }

QStringList UnlockTest::auditLines() const {
    QStringList out;
    for (const auto& c : support::loggedCalls(conn, QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate")))
        out << c.params.value(0).toString() + QLatin1Char(' ') + c.params.value(2).toString();
    return out;
}

QStringList UnlockTest::auditLinesAfterLogOn() const {
    const QStringList all = auditLines();
    qsizetype logOn = -1;
    // The last log-on wins. For "ADMIN LOGGED ON LAB MODULE", "MT01 LOGGED ON LAB MODULE", "MT01
    // X", only "MT01 X" is returned.
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i].endsWith(QStringLiteral(" LOGGED ON LAB MODULE"))) logOn = i;
    return logOn < 0 ? QStringList{QStringLiteral("(nobody logged on)")} : all.mid(logOn + 1);
}

QStringList UnlockTest::writesAfterLogOn() const {
    const QVector<localdb::CommandLogEntry>& log = conn->commandLog();
    qsizetype logOn = -1;
    // The same last-one rule applies on the raw command log, matching a Call whose parameter 2 is
    // exactly the log-on remark.
    for (qsizetype i = 0; i < log.size(); ++i)
        if (log[i].kind == localdb::CommandLogEntry::Kind::Call &&
            log[i].params.value(2).toString() == QLatin1String("LOGGED ON LAB MODULE"))
            logOn = i;
    if (logOn < 0) return {QStringLiteral("(nobody logged on)")};
    using Kind = localdb::CommandLogEntry::Kind;
    QStringList out;
    for (qsizetype i = logOn + 1; i < log.size(); ++i) {
        const localdb::CommandLogEntry& e = log[i];
        // The first word is upper-cased: "  select * from t" yields SELECT and is skipped, while
        // "UPDATE t ..." counts.
        const QString verb = e.text.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        // A Call counts only when it is the audit procedure; other procedures are never listed.
        const bool writes = e.kind == Kind::Begin || e.kind == Kind::Commit ||
                            (e.kind == Kind::Execute && verb != QLatin1String("SELECT")) ||
                            (e.kind == Kind::Call && e.text.contains(QStringLiteral("LogUserUpdate"), Qt::CaseInsensitive));
        // Each command is cut to its first 80 characters.
        if (writes) out << e.text.left(80);
    }
    return out;
}

QStringList UnlockTest::messagesAfterNotice() {
    const QStringList all = platform.dialogs().prompts();
    for (qsizetype i = 0; i < all.size(); ++i)
        if (isNotice(all[i])) return all.mid(i + 1);
    return {QStringLiteral("(no notice)")};
}

}  // namespace unlocktest
