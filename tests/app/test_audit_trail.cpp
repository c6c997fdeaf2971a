// The audit trail through the program's own wiring: a user ID pasted with a line break into the
// log-in of an unlock, with a wrong password, is stored on one line, and User Logs shows it in one
// cell, never as a second, forged line ("RC01", then "LOGGED ON").
#include "app/program.h"
#include "backends/components/stand_in_components.h"
#include "lab/shell/admin/frmUserLogs.h"
#include "lab/shell/frmStandBy.h"
#include "lab/shared/datebox.h"
#include "tests/lab/shared/db_fixture.h"
#include "tests/support/cheap_hashing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class AuditTrailRoad : public sharedtest::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        support::useCheapPasswordHashes();
        auto components = std::make_shared<components::StandInComponents>(conn, QStringLiteral("LABSERVER"));
        app::wireAuditTrail(*components);
        lab::G().components = components;
    }
};

TEST_F(AuditTrailRoad, AUserIdPastedWithALineBreakAtTheUnlockIsOneLineInUserLogs) {
    const QString rlo = QString(QChar(0x202E)), zwsp = QString(QChar(0x200B));
    const struct {
        QString pasted, shown;
    } cases[] = {
        {QStringLiteral("RC01\nLOGGED ON"), QStringLiteral("RC01?LOGGED ON")},
        {QStringLiteral("RC01") + rlo + QStringLiteral("NIMDAX"), QStringLiteral("RC01?NIMDAX")},
        {QStringLiteral("RC") + zwsp + QStringLiteral("01"), QStringLiteral("RC?01")},
    };
    for (const auto& c : cases) {
        platform.dialogs().onModal(QStringLiteral("components::frmLogin"), [&](QWidget* w) {
            auto* user = w->findChild<QLineEdit*>(QStringLiteral("txtUserID"));
            QGuiApplication::clipboard()->setText(c.pasted);
            user->paste();
            w->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("wrong-password"));
            w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        lab::frmStandBy::instance().cmdOK->click();
    }
    EXPECT_EQ(platform.dialogs().prompts(), QStringList(std::size(cases), QStringLiteral("Invalid user ID or password.")));

    lab::frmUserLogs& logs = lab::frmUserLogs::instance();
    logs.dtStartDate->setDate(support::fixedNow().date());
    logs.DTEndDate->setDate(support::fixedNow().date());
    logs.txtSearch->setText(QStringLiteral("FAILED"));
    logs.cmdSearch_Click();
    QStringList shown;
    for (int i = 0; i < logs.lvwLogs->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = logs.lvwLogs->topLevelItem(i);
        shown << item->text(1) + QLatin1Char('|') + item->text(2);
    }
    // Each failed log-on under the ID as pasted, each failed unlock under whoever locked.
    QStringList expected;
    for (const auto& c : cases)
        expected << c.shown + QStringLiteral("|FAILED LOG-ON") << QStringLiteral("MT01|FAILED UNLOCK OF LAB MODULE");
    shown.sort();
    expected.sort();
    EXPECT_EQ(shown, expected);
}

}  // namespace
