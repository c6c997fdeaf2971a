#include "lab/shell/admin/frmUserLogs.h"

#include "lab/shared/datebox.h"
#include "lab/shared/globals.h"
#include "lab/shared/gridfeed.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "lab/shell/modShell.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QApplication>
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

namespace lab {

namespace {

// The newest line first, as the list has always shown them. Only the log's own columns: the
// hospital's table is named by what the program writes into it, and a key of the stand-in's is none
// of them. The index on (Department, TransDate) gives this order as it is read, so the first page is
// read without sorting the period.
const QString kNewestFirst = QStringLiteral("transdate DESC");

// A line's time as the list shows it (vb::GeneralDateOf): the date, and the time in twelve hours with
// its seconds unless it is midnight. Written with the server's own date styles: 101 is mm/dd/yyyy,
// 114 hh:mi:ss:mmm, 109 "Mon dd yyyy hh:mi:ss:mmmAM" whose 13th to 20th characters are the time.
const QString kDateAsShown = QStringLiteral(
    "convert(varchar(10), TransDate, 101) + CASE WHEN convert(varchar(12), TransDate, 114) = '00:00:00:000' "
    "THEN '' ELSE ' ' + ltrim(substring(convert(varchar(30), TransDate, 109), 13, 8)) + ' ' + "
    "right(convert(varchar(30), TransDate, 109), 2) END");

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
    connect(cmdPrint, &QPushButton::clicked, this, platform::inSession([this] { cmdPrint_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
}

frmUserLogs::~frmUserLogs() = default;

void frmUserLogs::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::runInSession([this] { Form_Load(); });
}

void frmUserLogs::hideEvent(QHideEvent* event) {
    // Exit, Esc, the close box, another user's unlock: the listing ends with the window. Its reading
    // of the database ends (an open read would hold the database where it stood for as long as the
    // window is away), and the window opens again with an empty list, as it opened the first time.
    if (!event->spontaneous()) endListing();
    QDialog::hideEvent(event);
}

void frmUserLogs::endListing() {
    m_feed.reset();
    m_listed.reset();
    lvwLogs->clear();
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
    // The period searched is the one the boxes show: a text that is no date is named, nothing searched.
    if (!DatesAccepted({dtStartDate, DTEndDate}, QString())) return;
    endListing();
    // Every value is bound: an apostrophe in the search text or the user id is searched as typed.
    Search search;
    search.fromWhere = QStringLiteral(" FROM BUILD_FILE..tbBuild_LogUserUpdate WHERE Department = 'LB'  AND transdate BETWEEN ? "
                                  "and ?  AND Remarks LIKE ?");
    search.params = {dtStartDate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"),
                     DTEndDate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"),
                     QStringLiteral("%") + txtSearch->text() + QStringLiteral("%")};
    if (!txtUserId->text().trimmed().isEmpty()) {
        search.fromWhere += QStringLiteral(" AND Userid = ?");
        search.params << txtUserId->text();
    }
    try {
        auto rows = db().openCursor(QStringLiteral("SELECT *, Laboratory.dbo.fn_LabGetMedTech(userid) as [User]") +
                                        search.fromWhere + QStringLiteral(" ORDER BY ") + kNewestFirst,
                                    search.params);
        const int at = rows->fieldIndex(QStringLiteral("TransDate"));
        const int user = rows->fieldIndex(QStringLiteral("UserId"));
        const int remarks = rows->fieldIndex(QStringLiteral("Remarks"));
        const int host = rows->fieldIndex(QStringLiteral("HostName"));
        const int name = rows->fieldIndex(QStringLiteral("User"));
        const auto text = [](const QVector<QVariant>& values, int field) {
            const QVariant v = values.value(field);
            return v.isNull() ? QString() : v.toString();
        };
        m_feed = std::make_unique<modGlobal::GridFeed>(lvwLogs, std::move(rows), [=, this](int, const QVector<QVariant>& values) {
            auto* item = new QTreeWidgetItem(lvwLogs);
            // The time of the line as the workstation shows a date and time: the general date form.
            const QString shown = vb::GeneralDateOf(values.value(at));
            item->setText(0, shown.isEmpty() ? text(values, at) : shown);
            item->setText(1, text(values, user));
            item->setText(2, text(values, remarks));
            item->setText(3, text(values, host));
            item->setText(4, text(values, name).remove(QStringLiteral("(SGD.)")));
        });
        m_listed = std::move(search);
        // A first page that could not be read said so (the feed's box): the list stays empty, and a
        // Print prints no search.
        m_feed->fetch();
        if (m_feed->failed()) m_listed.reset();
    } catch (const std::exception& e) {
        endListing();
        platform::msgBox(QString::fromUtf8(e.what()), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
}

bool frmUserLogs::cmdPrint_Click() {
    if (!stageSearchedLines()) return false;
    const auto& g = G();
    if (!modGlobal::OpenCrystalReport(QStringLiteral("LabReport_UserLogs.rpt"), QStringLiteral("Laboratory"),
                                      {g.gstrCompany, g.gstrAddress}))
        return false;
    modGlobal::ShowCrystalReport(false, QStringLiteral("Logged User Actions"), false);
    return true;
}

// The staging is one transaction, in which nothing of the user's may run, and the search's lines go
// in with one statement on the server: however many the period holds, none of them passes through
// the workstation, and the list's reading (a page at a time) has nothing to do with what is printed.
// Each line as the list shows it, numbered in the list's order. What failed is said after the rollback.
bool frmUserLogs::stageSearchedLines() {
    platform::Connection& c = db();
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        platform::Transaction tx(c);
        // Each workstation stages its own rows: two workstations printing at once keep theirs apart.
        c.execute(QStringLiteral("DELETE FROM Laboratory..tbTempUserLogs WHERE Workstation = host_name()"));
        if (m_listed) {
            c.execute(QStringLiteral("INSERT INTO Laboratory..tbTempUserLogs (UserId, Department, Remarks, HostName, "
                                     "TransDate, UserName, Workstation, LineNo) "
                                     "SELECT isnull(UserId, ''), 'LB', isnull(Remarks, ''), isnull(HostName, ''), ") +
                          kDateAsShown +
                          QStringLiteral(", isnull(replace(Laboratory.dbo.fn_LabGetMedTech(userid), '(SGD.)', ''), ''), "
                                         "host_name(), ROW_NUMBER() OVER (ORDER BY ") +
                          kNewestFirst + QStringLiteral(")") + m_listed->fromWhere,
                      m_listed->params);
        }
        tx.commit();
    } catch (const std::exception& e) {
        platform::msgBox(QString::fromUtf8(e.what()), platform::MsgButtons::OK, platform::MsgIcon::None);
        return false;
    }
    return true;
}

}  // namespace lab
