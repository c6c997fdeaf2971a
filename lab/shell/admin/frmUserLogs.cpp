#include "lab/shell/admin/frmUserLogs.h"

#include "lab/shared/datebox.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "lab/shell/modShell.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace lab {

namespace {

// How often the listing lets the window answer (its Stop Search, its Exit): often enough to answer at
// once to the eye, seldom enough that the list is painted a few times a second, not at every line.
constexpr qint64 kEventsEveryMs = 50;

}  // namespace

frmUserLogs& frmUserLogs::instance() {
    return runWindow<frmUserLogs>([] { return new frmUserLogs(); });
}

frmUserLogs::frmUserLogs() {
    setObjectName(QStringLiteral("frmUserLogs"));
    setWindowTitle(QStringLiteral(" "));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Logged User Actions"), this);
    heading->setObjectName(QStringLiteral("lblHeader(0)"));
    heading->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: white; font-weight: bold; font-size: 14pt; padding: 6px; }"));
    root->addWidget(heading);

    auto* refine = new QGroupBox(QStringLiteral("Refine your search..."), this);
    auto* grid = new QGridLayout(refine);
    txtSearch = new QLineEdit(refine);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    QFont big = txtSearch->font();
    big.setBold(true);
    big.setPointSize(12);
    txtSearch->setFont(big);
    txtUserId = new QLineEdit(refine);
    txtUserId->setObjectName(QStringLiteral("txtUserId"));
    dtStartDate = new DateBox(refine);
    dtStartDate->setObjectName(QStringLiteral("dtStartDate"));
    DTEndDate = new DateBox(refine);
    DTEndDate->setObjectName(QStringLiteral("DTEndDate"));
    cmdSearch = new QPushButton(QStringLiteral("Search"), refine);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    grid->addWidget(new QLabel(QStringLiteral("Search criteria"), refine), 0, 0);
    grid->addWidget(txtSearch, 0, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("User Id"), refine), 1, 0);
    grid->addWidget(txtUserId, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Show all logs from..."), refine), 2, 0);
    // The two dates side by side, each as wide as a date.
    auto* range = new QHBoxLayout;
    range->addWidget(dtStartDate);
    range->addWidget(new QLabel(QStringLiteral("to"), refine));
    range->addWidget(DTEndDate);
    range->addStretch(1);
    range->addWidget(cmdSearch);
    grid->addLayout(range, 2, 1, 1, 4);
    root->addWidget(refine);

    lvwLogs = new QTreeWidget(this);
    lvwLogs->setObjectName(QStringLiteral("lvwLogs"));
    lvwLogs->setRootIsDecorated(false);
    lvwLogs->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("User Id"), QStringLiteral("Remarks"),
                              QStringLiteral("Host Name"), QStringLiteral("User Name")});
    // The date with its time, and the longer names, shown whole.
    lvwLogs->setColumnWidth(0, 175);
    lvwLogs->setColumnWidth(1, 80);
    lvwLogs->setColumnWidth(2, 300);
    lvwLogs->setColumnWidth(3, 100);
    lvwLogs->setMinimumSize(860, 300);
    root->addWidget(lvwLogs, 1);
    cmdStopSearch = new QPushButton(QStringLiteral("Stop Search"), lvwLogs);
    cmdStopSearch->setObjectName(QStringLiteral("cmdStopSearch"));
    cmdStopSearch->setGeometry(300, 130, 160, 48);
    cmdStopSearch->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdCancel = new QPushButton(QStringLiteral("E&xit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdSearch, cmdPrint, cmdCancel, cmdStopSearch}) b->setAutoDefault(false);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);

    txtSearch->installEventFilter(this);
    txtUserId->installEventFilter(this);
    connect(cmdSearch, &QPushButton::clicked, this, platform::inSession([this] { cmdSearch_Click(); }));
    connect(cmdStopSearch, &QPushButton::clicked, this, platform::inSession([this] { cmdStopSearch_Click(); }));
    connect(cmdPrint, &QPushButton::clicked, this, platform::inSession([this] { cmdPrint_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
}

void frmUserLogs::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::runInSession([this] { Form_Load(); });
}

void frmUserLogs::hideEvent(QHideEvent* event) {
    // Exit, Esc, the close box, another user's unlock: the listing ends with the window (its loop
    // goes no further once the events have run, see modGlobal::DoEvents), and a Print remembered
    // meanwhile is forgotten. The window opened again before that loop has returned searches at once.
    if (!event->spontaneous()) {
        m_listing = false;
        m_printWhenListed = false;
        cmdStopSearch->hide();
    }
    QDialog::hideEvent(event);
}

bool frmUserLogs::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == txtSearch || watched == txtUserId) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            platform::runInSession([this] { cmdSearch_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmUserLogs::Form_Load() {
    const QDate today = modGlobal::GetServerDate().date();
    dtStartDate->setDate(today);
    DTEndDate->setDate(today);
    modGlobal::LogUserAction(currentUser().Employeecode(), QStringLiteral("VIEWED USER LOGS"));
}

void frmUserLogs::cmdSearch_Click() {
    // A Search pressed while the list fills (the loop lets the window answer) would empty the list
    // under the loop that fills it.
    if (m_listing) {
        QApplication::beep();
        return;
    }
    // The period searched is the one the boxes show: a text that is no date is named, nothing searched.
    if (!DatesAccepted({dtStartDate, DTEndDate}, QString())) return;
    mblnStop = false;
    m_printWhenListed = false;
    cmdStopSearch->show();
    cmdStopSearch->raise();
    m_listing = true;
    try {
        // However the listing ends: its end, an error, another user's unlock.
        const auto listed = qScopeGuard([this] { m_listing = false; });
        // Every value is bound: an apostrophe in the search text or the user id is searched as typed.
        QString sql = QStringLiteral(
            "SELECT *, Laboratory.dbo.fn_LabGetMedTech(userid) as [User] FROM BUILD_FILE..tbBuild_LogUserUpdate "
            "WHERE Department = 'LB'  AND transdate BETWEEN ? and ?  AND Remarks LIKE ?");
        QVariantList params{dtStartDate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"),
                            DTEndDate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"),
                            QStringLiteral("%") + txtSearch->text() + QStringLiteral("%")};
        if (!txtUserId->text().trimmed().isEmpty()) {
            sql += QStringLiteral(" AND Userid = ?");
            params << txtUserId->text();
        }
        sql += QStringLiteral(" ORDER BY transdate ASC");
        lvwLogs->clear();
        platform::Recordset rs = db().query(sql, params);
        // The window answers at the first line (its Stop Search is up at once) and then on a clock,
        // not at every line: events run at every line would repaint the list and measure it again
        // after each one, and the listing would crawl.
        QElapsedTimer sinceEvents;
        while (!rs.eof()) {
            if (!sinceEvents.isValid() || sinceEvents.hasExpired(kEventsEveryMs)) {
                modGlobal::DoEvents(this);
                sinceEvents.start();
                if (mblnStop) break;
            }
            auto* item = new QTreeWidgetItem;
            // The time of the line as the workstation shows a date and time: the general date form.
            const QString at = vb::GeneralDateOf(rs.value(QStringLiteral("TransDate")));
            item->setText(0, at.isEmpty() ? rs.text(QStringLiteral("TransDate")) : at);
            item->setText(1, rs.text(QStringLiteral("UserId")));
            item->setText(2, rs.text(QStringLiteral("Remarks")));
            item->setText(3, rs.text(QStringLiteral("HostName")));
            item->setText(4, rs.text(QStringLiteral("User")).remove(QStringLiteral("(SGD.)")));
            lvwLogs->insertTopLevelItem(0, item);
            rs.moveNext();
        }
        cmdStopSearch->hide();
    } catch (const std::exception& e) {
        m_printWhenListed = false;
        platform::msgBox(QString::fromUtf8(e.what()), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    // A Print pressed while the list filled prints the list as it stands now, whole.
    if (std::exchange(m_printWhenListed, false)) cmdPrint_Click();
}

bool frmUserLogs::cmdPrint_Click() {
    if (m_listing) {
        m_printWhenListed = true;
        return false;
    }
    if (!stageListedLines()) return false;
    const auto& g = G();
    if (!modGlobal::OpenCrystalReport(QStringLiteral("LabReport_UserLogs.rpt"), QStringLiteral("Laboratory"),
                                      {g.gstrCompany, g.gstrAddress}))
        return false;
    modGlobal::ShowCrystalReport(false, QStringLiteral("Logged User Actions"), false);
    return true;
}

// The staging is one transaction, in which nothing of the user's may run: the window does not
// answer meanwhile (modGlobal::DoEvents lets no event through), so the lines go in a few statements
// of many rows each rather than one round trip a line, and what failed is said after the rollback.
bool frmUserLogs::stageListedLines() {
    // Rows of one statement: six values each, well inside the server's 2,100 parameters and
    // 1,000 rows of a VALUES list.
    constexpr int kLinesPerStatement = 100;
    platform::Connection& c = db();
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        platform::Transaction tx(c);
        // Each workstation stages its own rows: two workstations printing at once keep theirs apart.
        c.execute(QStringLiteral("DELETE FROM Laboratory..tbTempUserLogs WHERE Workstation = host_name()"));
        const int lines = lvwLogs->topLevelItemCount();
        for (int first = 0; first < lines; first += kLinesPerStatement) {
            QString sql = QStringLiteral("INSERT INTO Laboratory..tbTempUserLogs (UserId, Department, Remarks, HostName, "
                                         "TransDate, UserName, Workstation, LineNo) VALUES ");
            QVariantList params;
            for (int i = first; i < std::min(lines, first + kLinesPerStatement); ++i) {
                if (i > first) sql += QStringLiteral(", ");
                sql += QStringLiteral("(?, 'LB', ?, ?, ?, ?, host_name(), ?)");
                const QTreeWidgetItem* row = lvwLogs->topLevelItem(i);
                params << row->text(1) << row->text(2) << row->text(3) << row->text(0) << row->text(4) << i + 1;
            }
            c.execute(sql, params);
        }
        tx.commit();
    } catch (const std::exception& e) {
        platform::msgBox(QString::fromUtf8(e.what()), platform::MsgButtons::OK, platform::MsgIcon::None);
        return false;
    }
    return true;
}

}  // namespace lab
