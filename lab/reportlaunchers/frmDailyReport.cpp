/*
 * Builds the daily transactions options window and turns its choice into shared globals.
 * showOptions owns a fresh window for a single modal showing. Every button goes through
 * cmdOptions_Click. Esc, the close box and a window that ended without a button all fall into its
 * Exit case, so every way out leaves the globals set. m_chosen records that a choice was stored,
 * so reject, closeEvent and showOptions never store Exit over a patient choice or store anything
 * twice.
 */
#include "lab/reportlaunchers/frmDailyReport.h"

#include "lab/shared/datebox.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace lab {

using modGlobal::PlaceTwips;
using modGlobal::TwipsToPixels;

frmDailyReport::frmDailyReport() : QDialog(nullptr) {
    setObjectName(QStringLiteral("frmDailyReport"));
    setWindowTitle(QStringLiteral("Daily Transactions Report"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // A rounded navy label sits under Label1 in the same rectangle. It is created first so that
    // the white title is drawn above it.
    auto* shape = new QLabel(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setStyleSheet(QStringLiteral("background-color: #000080; border-radius: 16px;"));
    PlaceTwips(shape, 120, 90, 4440, 480);
    Label1 = new QLabel(QStringLiteral("Report Options"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: white; font: bold 12pt \"Times New Roman\";"));
    PlaceTwips(Label1, 120, 90, 4440, 480);

    auto* dateFrame = new QGroupBox(this);
    dateFrame->setObjectName(QStringLiteral("fraDate"));
    PlaceTwips(dateFrame, 120, 660, 4440, 600);
    dtpReportDate = new DateBox(dateFrame);
    dtpReportDate->setObjectName(QStringLiteral("dtpReportDate"));
    PlaceTwips(dtpReportDate, 120, 150, 4200, 345);

    auto* options = new QGroupBox(this);
    options->setObjectName(QStringLiteral("fraOptions"));
    PlaceTwips(options, 120, 1320, 4440, 3420);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    // There are five captions but only four tops. The four patient buttons sit inside the options
    // group, while Exit is a child of the window and sits below the group.
    const char* captions[] = {"&IN Patients", "&OUT Patients", "&CASH Patients", "&ALL Patients", "E&xit"};
    const int tops[] = {240, 1020, 1800, 2580};
    for (int i = 0; i < 5; ++i) {
        cmdOptions[i] = new QPushButton(QString::fromLatin1(captions[i]), i < 4 ? static_cast<QWidget*>(options) : this);
        cmdOptions[i]->setObjectName(QStringLiteral("cmdOptions(%1)").arg(i));
        cmdOptions[i]->setFont(font);
        cmdOptions[i]->setAutoDefault(false);
        if (i < 4) PlaceTwips(cmdOptions[i], 82, tops[i], 4275, 735);
        else PlaceTwips(cmdOptions[i], 120, 4800, 4440, 420);
        connect(cmdOptions[i], &QPushButton::clicked, this, platform::inSession([this, i] { cmdOptions_Click(i); }));
    }
    // The design's 4680 by 5250 twips are the outer size; this is the room inside its borders.
    setFixedSize(TwipsToPixels(4680), TwipsToPixels(5370));

    // Each new window starts on the server's date, not the workstation's date.
    dtpReportDate->setDate(modGlobal::GetServerDate().date());
}

void frmDailyReport::showOptions() {
    // The unique_ptr deletes the window when this returns, so every call builds and dates a new
    // one.
    std::unique_ptr<frmDailyReport> window(new frmDailyReport());
    platform::showModal(window.get());
    // A window that ended without a button (closed by the program) counts as Exit.
    if (!window->m_chosen) window->cmdOptions_Click(4);
}

void frmDailyReport::cmdOptions_Click(int index) {
    static const char* const headings[] = {"IN-PATIENT TRANSACTIONS", "OUT-PATIENT TRANSACTIONS",
                                           "CASH-PATIENT TRANSACTIONS", "ALL-PATIENT TRANSACTIONS"};
    // A patient button reports the day the box shows; anything else is named and the window waits.
    if (index < 4 && !DatesAccepted({dtpReportDate}, windowTitle(), QStringLiteral("for a report"))) return;
    Globals& g = G();
    // The same short date becomes both the start and the end, which makes the report cover one
    // day.
    const QString day = vb::ShortDate(dtpReportDate->date());
    g.gstrStartDate = day;
    g.gstrEndDate = day;
    // The option is stored as a single digit from "0" to "4", and Exit stores it as well.
    g.gstrDailyReportOption = QString::number(index);
    // Exit leaves the previous heading in place. Its start date becomes "CANCEL" while the end
    // date keeps the day.
    if (index < 4) g.gstrDailyReportTitle = QString::fromLatin1(headings[index]);
    else g.gstrStartDate = QStringLiteral("CANCEL");
    m_chosen = true;
    // The patient buttons end the dialog as Accepted, and Exit ends it as Rejected.
    done(index < 4 ? QDialog::Accepted : QDialog::Rejected);
}

// Esc without a choice goes through Exit, which ends the dialog itself. Once a choice is stored,
// the base rejection runs.
void frmDailyReport::reject() {
    if (!m_chosen) cmdOptions_Click(4);
    else QDialog::reject();
}

// The close is always accepted. Exit is stored first only when nothing has been chosen yet.
void frmDailyReport::closeEvent(QCloseEvent* event) {
    if (!m_chosen) cmdOptions_Click(4);
    event->accept();
}

}  // namespace lab
