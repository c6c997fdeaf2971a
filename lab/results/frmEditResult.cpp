/*
 * Builds the Result Editing dialog and fills its exam list from LAB_ResultEditing_GetPatientExams.
 * The call uses the hospital number shown in txtHospNum and the charge slip number set through
 * setCSNumber, so the caller sets both before showing the dialog. Each non-spontaneous show runs
 * Form_Activate, which resets the columns, disables the list and reloads it. A row click, Enter in
 * the list or the Edit button hands the row's Lab. # to frmResultEntry in edit mode. The list
 * reloads when that modal window returns, if this dialog is still visible.
 */
#include "lab/results/frmEditResult.h"

#include "lab/results/ResultComponents.h"
#include "lab/results/frmResultEntry.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "platform/database.h"
#include "platform/dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lab {

namespace {
// The list's small icons: a filled dot in the colour that names the state.
QIcon editResultDot(const QColor& colour) {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker());
    // The ellipse spans pixels 1 to 11 of the 12-pixel square, leaving a one-pixel margin so the
    // darker outline is not clipped.
    p.drawEllipse(1, 1, 10, 10);
    return QIcon(pixmap);
}
// Tag stored in a verified row's UserRole (unverified rows get Blue); IsVerifiedIcon compares
// against this same constant, so the two stay in step.
const char* const kEditIconRole = "Red";
}  // namespace

frmEditResult& frmEditResult::instance() {
    return runWindow<frmEditResult>([] { return new frmEditResult(); });
}

frmEditResult::frmEditResult() {
    setObjectName(QStringLiteral("frmEditResult"));
    setWindowTitle(QStringLiteral("Result Editing"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("List of Exams With Result"), this);
    header->setObjectName(QStringLiteral("lblHeader(0)"));
    header->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 14, true));
    root->addWidget(header);

    auto* band = new QGridLayout;
    // Puts a caption at column col and a read-only box at col + 1, so each call takes two grid
    // columns; calls at col 0 and col 2 give two pairs per row.
    auto box = [&](QLineEdit*& edit, const char* name, const char* caption, int row, int col) {
        band->addWidget(new QLabel(QString::fromLatin1(caption), this), row, col);
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        band->addWidget(edit, row, col + 1);
    };
    box(txtPatientName, "txtPatientName", "Name", 0, 0);
    box(txtHospNum, "txtHospNum", "Hosp. No.", 0, 2);
    box(txtAge, "txtAge", "Age", 1, 0);
    box(txtSex, "txtSex", "Sex", 1, 2);
    box(txtAccountNum, "txtAccountNum", "Account No.", 2, 0);
    // Created read-only and hidden, and added to no layout; only code that sets its text reaches
    // it.
    txtAdmNum = new QLineEdit(this);
    txtAdmNum->setObjectName(QStringLiteral("txtAdmNum"));
    txtAdmNum->setReadOnly(true);
    txtAdmNum->hide();
    root->addLayout(band);

    auto* frame = new QGroupBox(QStringLiteral("&List of Exams"), this);
    auto* fl = new QVBoxLayout(frame);
    grdResults = new QTreeWidget(frame);
    grdResults->setObjectName(QStringLiteral("grdResults"));
    grdResults->setRootIsDecorated(false);
    grdResults->installEventFilter(this);
    fl->addWidget(grdResults);
    root->addWidget(frame, 1);

    auto* legend = new QGroupBox(QStringLiteral("Legend"), this);
    auto* ll = new QHBoxLayout(legend);
    auto legendItem = [&](const QColor& colour, const QString& text) {
        auto* icon = new QLabel(legend);
        icon->setPixmap(editResultDot(colour).pixmap(12, 12));
        ll->addWidget(icon);
        ll->addWidget(new QLabel(text, legend));
    };
    legendItem(Qt::red, QStringLiteral("Verified Results"));
    legendItem(Qt::blue, QStringLiteral("Results not yet Verified "));
    ll->addStretch(1);
    root->addWidget(legend);

    auto* buttons = new QHBoxLayout;
    cmdEditResult = new QPushButton(QStringLiteral("&Edit Result"), this);
    cmdEditResult->setObjectName(QStringLiteral("cmdEditResult"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Neither button is auto-default, so QDialog's default-button handling does not turn Enter
    // into a button press.
    cmdEditResult->setAutoDefault(false);
    cmdExit->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(cmdEditResult);
    buttons->addWidget(cmdExit);
    root->addLayout(buttons);
    connect(cmdEditResult, &QPushButton::clicked, this, platform::inSession([this] { cmdEditResult_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
    // A single click on a row already starts the hand-off, the same as the button.
    connect(grdResults, &QTreeWidget::itemClicked, this, platform::inSession([this] { cmdEditResult_Click(); }));
    modGlobal::DrawHeaderShadow(this);
    resize(modGlobal::TwipsToPixels(11800), modGlobal::TwipsToPixels(6500));
}

void frmEditResult::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows made by the program reload the list; spontaneous ones, such as a restore from
    // minimized, keep it as it is.
    if (!event->spontaneous()) platform::runInSession([this] { Form_Activate(); });
}

void frmEditResult::Form_Activate() {
    grdResults->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Examination"), QStringLiteral("Date Requested"),
                                 QStringLiteral("Date Verified"), QStringLiteral("Verified By"), QStringLiteral("Lab. #")});
    const int widths[] = {800, 3000, 2100, 2100, 1800, 1800};
    for (int i = 0; i < 6; ++i) grdResults->setColumnWidth(i, modGlobal::TwipsToPixels(widths[i]));
    // The list stays disabled until LoadPatientExams finds a row; if the load throws, it stays
    // disabled behind the message.
    grdResults->setEnabled(false);
    try {
        LoadPatientExams();
    } catch (const std::exception& e) {
        platform::msgBox(results::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
}

void frmEditResult::LoadPatientExams() {
    // Parameters are positional: the hospital number from the visible box first, then the charge
    // slip number.
    platform::Recordset rows = db().call(QStringLiteral("Laboratory..LAB_ResultEditing_GetPatientExams"),
                                         {txtHospNum->text(), m_csNumber});
    grdResults->clear();
    // No exam with a result: the list stays empty and disabled (never another patient's exams).
    if (rows.eof()) return;
    grdResults->setEnabled(true);
    // Built once and shared by every later load.
    static const QIcon red = editResultDot(Qt::red), blue = editResultDot(Qt::blue);
    for (; !rows.eof(); rows.moveNext()) {
        auto* item = new QTreeWidgetItem(grdResults);
        // A column the row lacks reads as empty text instead of ending the fill: a DatabaseError
        // from that one read is swallowed.
        auto read = [&rows](const char* name) {
            try {
                return rows.text(QString::fromLatin1(name));
            } catch (const platform::DatabaseError&) {
                return QString();
            }
        };
        // Verified is judged only by a non-empty Verified By. A row with that column blank is
        // blue, and its Date Verified cell is left empty even if a date came back.
        const bool verified = !read("Verified By").isEmpty();
        item->setText(0, read("Code"));
        item->setIcon(0, verified ? red : blue);
        item->setData(0, Qt::UserRole, verified ? QString::fromLatin1(kEditIconRole) : QStringLiteral("Blue"));
        item->setText(1, read("Examination"));
        item->setText(2, read("Date Requested"));
        item->setText(3, verified ? read("Date Verified") : QString());
        item->setText(4, read("Verified By"));
        item->setText(5, read("Lab. #"));
    }
    grdResults->setFocus();
}

bool frmEditResult::IsVerifiedIcon(const QTreeWidgetItem* item) {
    return item && item->data(0, Qt::UserRole).toString() == QLatin1String(kEditIconRole);
}

void frmEditResult::cmdEditResult_Click() {
    // While m_viewing is set, nothing is handed over.
    if (m_viewing) return;
    // An empty or disabled list hands nothing over.
    QTreeWidgetItem* item = grdResults->currentItem();
    if (!item || !grdResults->isEnabled() || grdResults->topLevelItemCount() == 0) return;
    try {
        // Any std::exception from getting, setting up or showing the hand-off window is shown as a
        // message, and the reload below still runs.
        frmResultEntry& handOff = frmResultEntry::instance();
        handOff.setRequestNum(item->text(5));
        handOff.setEditMode(true);
        platform::showModal(&handOff);
    } catch (const std::exception& e) {
        platform::msgBox(results::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
    // Reloads once the modal hand-off returns, so an edited or newly verified row changes colour;
    // skipped when this dialog has been closed meanwhile.
    if (isVisible()) Form_Activate();
}

bool frmEditResult::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdResults && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Returning true consumes the key, so Enter in the list never goes on to the dialog's
            // own handling.
            platform::runInSession([this] { cmdEditResult_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab
