#include "lab/shell/admin/frmUserLogs.h"

#include "lab/shared/datebox.h"
#include "lab/shared/globals.h"
#include "lab/shared/gridfeed.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/pagedsearch.h"
#include "lab/shared/reportout.h"
#include "lab/shell/modShell.h"
#include "platform/cursor_model.h"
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

#include <algorithm>

namespace lab {

namespace {

// The newest line first, as the list has always shown them (its pages follow the lines' time, newest
// first), by the time alone: the line number bounds what a search holds, never its order. The index
// on (Department, TransDate) gives this order as it is read, so neither a page nor the Print's rest
// of the search sorts the period.
const QString kNewestFirst = QStringLiteral("transdate DESC");

// A line's time as the list shows it (vb::GeneralDateOf): the date, and the time in twelve hours with
// its seconds unless it is midnight. Written with the server's own date styles: 101 is mm/dd/yyyy,
// 114 hh:mi:ss:mmm, 109 "Mon dd yyyy hh:mi:ss:mmmAM" whose 13th to 20th characters are the time.
const QString kDateAsShown = QStringLiteral(
    "convert(varchar(10), TransDate, 101) + CASE WHEN convert(varchar(12), TransDate, 114) = '00:00:00:000' "
    "THEN '' ELSE ' ' + ltrim(substring(convert(varchar(30), TransDate, 109), 13, 8)) + ' ' + "
    "right(convert(varchar(30), TransDate, 109), 2) END");

// What the list shows of each line: the log's own columns, and the name of the employee behind it.
const QString kColumns =
    QStringLiteral("TransDate, UserId, Remarks, HostName, Laboratory.dbo.fn_LabGetMedTech(userid) as [User]");

// The user-action log, which the search pages through by its lines' time.
const QString kLog = QStringLiteral(" FROM BUILD_FILE..tbBuild_LogUserUpdate");
// The log's line number, which the table gives each line as it is written (its identity): a search
// holds the lines up to the last one written before it, whatever time their workstations' clocks
// gave them. The list is never ordered by it.
const QString kLineNumber = QStringLiteral("LogID");

const QString kStagedColumns = QStringLiteral(
    "INSERT INTO Laboratory..tbTempUserLogs (UserId, Department, Remarks, HostName, TransDate, UserName, Workstation, LineNo)");
// Lines staged by one statement from the workstation: six values each, well within the 2,100 values
// and the 1,000 rows the server takes in one.
constexpr qsizetype kLinesPerInsert = 250;

// Where a line's values stand among the search's fields, and the texts the list shows of them.
class LineFields {
public:
    explicit LineFields(const QStringList& names) {
        const platform::FieldIndex fields(names);
        m_at = fields.find(u"TransDate");
        m_user = fields.find(u"UserId");
        m_remarks = fields.find(u"Remarks");
        m_host = fields.find(u"HostName");
        m_name = fields.find(u"User");
    }
    // The time (in the general date form, as the workstation shows a date and time), the user, the
    // remarks, the workstation, and the employee's name without the signatory's mark.
    QStringList shown(const QVector<QVariant>& values) const {
        const QString at = vb::GeneralDateOf(values.value(m_at));
        return {at.isEmpty() ? text(values, m_at) : at, text(values, m_user), text(values, m_remarks), text(values, m_host),
                text(values, m_name).remove(QStringLiteral("(SGD.)"))};
    }

private:
    static QString text(const QVector<QVariant>& values, int field) {
        const QVariant v = values.value(field);
        return v.isNull() ? QString() : v.toString();
    }
    int m_at = -1, m_user = -1, m_remarks = -1, m_host = -1, m_name = -1;
};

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
    // Exit, Esc, the close box, another user's unlock unload the window: the listing ends with it
    // (its search and what it read of it), and it opens again as it opened the first time, its list
    // and its boxes empty.
    if (!event->spontaneous()) {
        endListing();
        txtSearch->clear();
        txtUserId->clear();
    }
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
    // The keyboard in the first box, as at the first opening, wherever the user left it before
    // (a click in the list): what he types is the search's text, and Enter searches.
    txtSearch->setFocus();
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
    search.where = QStringLiteral("Department = 'LB' AND Remarks LIKE ?");
    search.params = {QStringLiteral("%") + txtSearch->text() + QStringLiteral("%")};
    if (!txtUserId->text().trimmed().isEmpty()) {
        search.where += QStringLiteral(" AND Userid = ?");
        search.params << txtUserId->text();
    }
    try {
        // The period's lines that the log held at the search: a line written after it is none of its
        // lines, however far the user scrolls, and its Print does not print it; one written before it
        // is, whatever the clock of the workstation that wrote it said.
        search.pages = modGlobal::PagedSearch::open(
            G().gcnnMain, {kColumns, kLog, search.where, search.params, QStringLiteral("TransDate"),
                           modGlobal::PagedSearch::Order::Descending,
                           dtStartDate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"),
                           QDateTime(DTEndDate->date(), QTime(23, 59, 59)), kLineNumber});
        const LineFields fields(search.pages->fieldNames());
        m_feed = std::make_unique<modGlobal::GridFeed>(lvwLogs, search.pages->rows(), [=, this](int, const QVector<QVariant>& values) {
            auto* item = new QTreeWidgetItem(lvwLogs);
            const QStringList texts = fields.shown(values);
            for (int c = 0; c < texts.size(); ++c) item->setText(c, texts[c]);
        });
        m_listed = std::move(search);
        m_feed->fetch();
        if (m_feed->failed()) m_listed.reset();
    } catch (const platform::DatabaseError& e) {
        // The first page could not be read: said as a list that could not be read, and nothing is listed.
        endListing();
        platform::msgBox(platform::CursorModel::failureMessage(e.description(), 0), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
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

// The report prints what the search listed, in the list's order: the lines the list shows as it
// shows them, then the lines read for it and not shown yet, then the rest of the search, older than
// any of those and written before the search, in one statement on the server, however many the
// period holds. So a line written since the search (the first Print's own "OPENED REPORT" line,
// another workstation's) is printed by no Print of it, and nothing of the search is read again.
// One transaction, in which nothing of the user's may run; what failed is said after the rollback.
bool frmUserLogs::stageSearchedLines() {
    QVector<QStringList> lines;
    for (int i = 0; i < lvwLogs->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvwLogs->topLevelItem(i);
        lines.push_back({item->text(0), item->text(1), item->text(2), item->text(3), item->text(4)});
    }
    std::optional<modGlobal::PagedSearch::Rest> rest;
    if (m_listed) {
        const LineFields fields(m_listed->pages->fieldNames());
        for (const QVector<QVariant>& values : m_listed->pages->unread()) lines.push_back(fields.shown(values));
        rest = m_listed->pages->rest();
    }
    platform::Connection& c = db();
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        platform::Transaction tx(c);
        // Each workstation stages its own rows: two workstations printing at once keep theirs apart.
        c.execute(QStringLiteral("DELETE FROM Laboratory..tbTempUserLogs WHERE Workstation = host_name()"));
        for (qsizetype from = 0; from < lines.size(); from += kLinesPerInsert) {
            const qsizetype count = std::min<qsizetype>(kLinesPerInsert, lines.size() - from);
            QStringList rows;
            QVariantList values;
            for (qsizetype i = from; i < from + count; ++i) {
                const QStringList& line = lines[i];
                rows << QStringLiteral("(?, 'LB', ?, ?, ?, ?, host_name(), ?)");
                // In the table's order: the user, his remarks, the workstation, the time, his name.
                values << line[1] << line[2] << line[3] << line[0] << line[4] << int(i + 1);
            }
            c.execute(kStagedColumns + QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", ")), values);
        }
        if (rest) {
            QVariantList values{int(lines.size())};
            values += m_listed->params;
            values += rest->params;
            c.execute(kStagedColumns +
                          QStringLiteral(" SELECT isnull(UserId, ''), 'LB', isnull(Remarks, ''), isnull(HostName, ''), ") +
                          kDateAsShown +
                          QStringLiteral(", isnull(replace(Laboratory.dbo.fn_LabGetMedTech(userid), '(SGD.)', ''), ''), "
                                         "host_name(), convert(int, ?) + ROW_NUMBER() OVER (ORDER BY ") +
                          kNewestFirst + QStringLiteral(")") + kLog + QStringLiteral(" WHERE (") + m_listed->where +
                          QStringLiteral(")") + rest->condition,
                      values);
        }
        tx.commit();
    } catch (const std::exception& e) {
        // A save the database refuses until the program starts again says so in its own words alone.
        const QString restart = platform::restartNeededText(e);
        platform::msgBox(restart.isEmpty() ? QStringLiteral("The logged user actions were not printed. %1")
                                                 .arg(platform::describedAsSentences(platform::failureDescription(e)))
                                           : restart,
                         platform::MsgButtons::OK, platform::MsgIcon::None);
        return false;
    }
    return true;
}

}  // namespace lab
