// A button's access key acts before whatever the user typed after it: each window that saves or
// prints, as the main window opens it and filled as a clerk fills it, its save key (Alt+P, and each
// other key that saves) and at once Esc, or its close box. Either the press ran, whole, before the
// window heard the Esc (nothing asks whether to leave without saving over a save that is done), or
// it did not run at all; never does it run under the question that asks whether to leave.
#include "lab/cash/frmAssessmentEntry.h"
#include "lab/latecharges/frmReceivableEntry.h"
#include "lab/latecharges/frmReceivableSearch.h"
#include "lab/requests/frmInpatientRequestEntry.h"
#include "lab/requests/frmOutpatientRequestEntry.h"
#include "lab/shell/admin/frmUserLogs.h"
#include "tests/app/unlock_fixture.h"
#include "tests/support/keyboard.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace unlocktest::keyorder {
namespace {

enum class Way { Esc, CloseBox };

class AccessKeyOrder;

// A window that saves or prints on a key, as the main window opens it.
struct Saver {
    const char* name;
    const char* className;  // with its namespace
    std::function<void(AccessKeyOrder&)> open;
    std::function<void(AccessKeyOrder&, QWidget*)> fill;  // what the clerk keys before the save key
    QList<Qt::Key> keys;                                   // its save keys, with Alt
};

// One row: a window, one of its save keys, and how the window is left at once after it.
struct Row {
    const Saver* saver;
    Qt::Key key;
    Way way;
};

// What the presses of a row have done so far: the saves committed, the report viewers shown, the
// lines of the audit trail written.
struct Done {
    int commits = 0;
    int viewers = 0;
    QStringList lines;
    bool operator==(const Done&) const = default;
    bool any() const { return commits || viewers || !lines.isEmpty(); }
};

// The questions that ask whether to leave a window whose work is not saved.
const QStringList kLeaving = {QStringLiteral("Are you sure you want to exit without saving?"),
                              QStringLiteral("Tagged Items Found.")};

class AccessKeyOrder : public UnlockOnDemoRows, public ::testing::WithParamInterface<Row> {
public:
    void openEntry(int mode, int index) {
        EXPECT_TRUE(support::runAsEvent([&] { main->RunMenuEntry(mode, index); }));
    }
    void openMenuItem(const char* name) {
        QAction* item = main->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(support::runAsEvent([item] { item->trigger(); }));
    }

    // What was done since the row's window was filled.
    Done done() {
        Done d;
        const QVector<localdb::CommandLogEntry>& log = conn->commandLog();
        for (qsizetype i = m_mark; i < log.size(); ++i)
            if (log[i].kind == localdb::CommandLogEntry::Kind::Commit) ++d.commits;
        d.viewers = platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer")) - m_viewers;
        d.lines = auditLines().mid(m_lines);
        return d;
    }
    // The billed-patient search answers by choosing the admission `id`.
    void searchChooses(const QString& id) {
        platform.dialogs().onModal(QStringLiteral("lab::frmReceivableSearch"), [id](QWidget* search) {
            auto& s = static_cast<lab::frmReceivableSearch&>(*search);
            selectRow(s.grdTable, 2, id);
            s.ChooseRow();
        });
    }
    // From now on, what is done is the row's presses'.
    void markDone() {
        m_mark = conn->commandLog().size();
        m_viewers = platform.dialogs().modalCount(QStringLiteral("lab::frmReportViewer"));
        m_lines = int(auditLines().size());
    }

protected:
    void SetUp() override {
        UnlockOnDemoRows::SetUp();
        signIn(admin);
    }

private:
    qsizetype m_mark = 0;
    int m_viewers = 0;
    int m_lines = 0;
};

std::function<void(AccessKeyOrder&)> entry(int mode, int index) {
    return [mode, index](AccessKeyOrder& t) { t.openEntry(mode, index); };
}

const std::vector<Saver>& savers() {
    static const std::vector<Saver> all = {
        {"In-Patient Requests (F4)", "lab::frmInpatientRequestEntry", entry(0, 0),
         [](AccessKeyOrder&, QWidget* w) {
             auto& entry = static_cast<lab::frmInpatientRequestEntry&>(*w);
             typeWithEnter(entry.txtRequestEntry[0], QStringLiteral("2612015"));
             addCode(*entry.grdInput, QStringLiteral("2001"));
         },
         {Qt::Key_P, Qt::Key_N, Qt::Key_V}},
        {"Out-Patient Requests (F5)", "lab::frmOutpatientRequestEntry", entry(0, 1),
         [](AccessKeyOrder&, QWidget* w) {
             auto& entry = static_cast<lab::frmOutpatientRequestEntry&>(*w);
             typeWithEnter(entry.txtRequestEntry[0], QStringLiteral("2612031B"));
             typeWithEnter(entry.txtDoctorID, QStringLiteral("8206"));
             addCode(*entry.grdInput, QStringLiteral("1001"));
         },
         {Qt::Key_P, Qt::Key_N, Qt::Key_V}},
        {"Cash Assessment (F6)", "lab::frmAssessmentEntry", entry(0, 2),
         [](AccessKeyOrder&, QWidget* w) {
             keyFbsFor2612033B(static_cast<lab::frmAssessmentEntry&>(*w));
         },
         {Qt::Key_P, Qt::Key_N, Qt::Key_V}},
        {"Request Cancellation (F8)", "lab::corrections::frmCancellation", entry(1, 5),
         [](AccessKeyOrder&, QWidget* w) { tagSlipLine(w, "C5905L", "1001"); }, {Qt::Key_P, Qt::Key_C}},
        {"Credit Memo", "lab::frmCashCancellationRequest", entry(1, 9),
         [](AccessKeyOrder&, QWidget* w) { tagSlipLine(w, "LB690", "2001"); }, {Qt::Key_P, Qt::Key_C}},
        {"Receivable Entry", "lab::frmReceivableEntry", [](AccessKeyOrder& t) { t.openMenuItem("mFM_ReceivableEntry"); },
         [](AccessKeyOrder& t, QWidget* w) {
             auto& late = static_cast<lab::frmReceivableEntry&>(*w);
             t.searchChooses(QStringLiteral("2611032"));
             typeWithEnter(late.txtRequestEntry[0], QStringLiteral("2611032"));
             typeWithEnter(late.txtDoctorID, QStringLiteral("8201"));
             addCode(*late.grdInput, QStringLiteral("1001"));
         },
         {Qt::Key_P, Qt::Key_N, Qt::Key_V}},
        {"User Logs", "lab::frmUserLogs", [](AccessKeyOrder& t) { t.openMenuItem("mnuUserLogs"); },
         [](AccessKeyOrder&, QWidget* w) {
             auto& logs = static_cast<lab::frmUserLogs&>(*w);
             logs.txtSearch->setFocus();
             support::pressKey(&logs, Qt::Key_Return);
         },
         {Qt::Key_P}},
    };
    return all;
}

std::vector<Row> rows() {
    std::vector<Row> out;
    for (const Saver& s : savers())
        for (const Qt::Key key : s.keys)
            for (const Way way : {Way::Esc, Way::CloseBox}) out.push_back({&s, key, way});
    return out;
}

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.saver->name << ", Alt+" << char(row.key) << ", " << (row.way == Way::Esc ? "Esc" : "close box");
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name;
    for (const char c : std::string(info.param.saver->name))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    name += "_Alt";
    name += char(info.param.key);
    name += info.param.way == Way::Esc ? "_Esc" : "_CloseBox";
    return name;
}

// The window filled, its save key and at once Esc or the close box, as fast as the keyboard gives
// them. The question to leave, if one comes, is answered Yes, as the clerk who meant to leave does.
TEST_P(AccessKeyOrder, TheSaveKeyActsBeforeTheKeyTypedAfterIt) {
    const Row& row = GetParam();
    const QString cls = QString::fromLatin1(row.saver->className);
    bool reached = false;
    QPointer<QWidget> window;
    Done beforeQuestion, underQuestion;
    QString question;
    platform.dialogs().whileShown = [&, fixture = platform.dialogs().whileShown](const support::RecordedMessage& m) {
        if (fixture) fixture(m);
        if (!question.isEmpty() || std::none_of(kLeaving.begin(), kLeaving.end(), [&](const QString& q) { return m.prompt.startsWith(q); }))
            return;
        question = m.prompt;
        // The question is up, as long as the clerk takes to read it: whatever the press still had
        // to do comes now.
        beforeQuestion = done();
        if (window) support::awaitDelayedClicks(window);
        underQuestion = done();
    };
    platform.dialogs().onModal(cls, [&](QWidget* w) {
        if (reached) return;
        reached = true;
        window = w;
        row.saver->fill(*this, w);
        platform.dialogs().clearMessages();
        markDone();
        support::pressKeyAtOnce(w, row.key, Qt::AltModifier);
        // The clerk means to leave: a question to leave unsaved is answered Yes.
        platform.dialogs().answer(platform::MsgResult::Yes);
        if (row.way == Way::Esc) support::pressKeyAtOnce(w, Qt::Key_Escape);
        else support::closeOnScreen(w);
    });
    row.saver->open(*this);
    if (window) support::awaitDelayedClicks(window);
    ASSERT_TRUE(reached) << platform.dialogs().prompts().join(QStringLiteral(" | ")).toStdString();
    const Done after = done();
    const QStringList said = platform.dialogs().prompts();
    QStringList saidByThePress = said;
    saidByThePress.removeIf([](const QString& p) {
        return std::any_of(kLeaving.begin(), kLeaving.end(), [&](const QString& q) { return p.startsWith(q); });
    });
    const std::string shown = "said: " + said.join(QStringLiteral(" | ")).toStdString() +
                              "\naudit lines: " + after.lines.join(QStringLiteral(" | ")).toStdString();
    // Nothing of the press runs while the question to leave is up.
    EXPECT_EQ(underQuestion, beforeQuestion) << "under \"" << question.toStdString() << "\": " << shown;
    if (after.any()) {
        // It ran, before the window heard the key after it: nothing asks to leave without saving.
        EXPECT_TRUE(said.filter(kLeaving.first()).isEmpty()) << shown;
    } else {
        // Or nothing of it ran, and it said nothing.
        EXPECT_TRUE(saidByThePress.isEmpty()) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindowThatSaves, AccessKeyOrder, ::testing::ValuesIn(rows()), rowName);

}  // namespace
}  // namespace unlocktest::keyorder
