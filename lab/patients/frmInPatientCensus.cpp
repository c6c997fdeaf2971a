/*
 * Prints one of two in-patient censuses, by station or for all patients sorted by name, for the
 * server's current date. OK runs the chosen Patient_Data procedure with the date as yyyy/MM/dd and
 * an empty second argument, then opens and previews the matching report. The window closes only
 * after that preview. A thrown error or a report that cannot be opened leaves it open for another
 * try. Cancel and the dialog's reject both go through `close()`, and `closeEvent` passes every
 * close through the shared exit confirmation.
 */
#include "lab/patients/frmInPatientCensus.h"

#include "lab/patients/patients.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/dialogs.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lab {

frmInPatientCensus& frmInPatientCensus::instance() {
    return runWindow<frmInPatientCensus>([] { return new frmInPatientCensus(); });
}

frmInPatientCensus::frmInPatientCensus() {
    setObjectName(QStringLiteral("frmInPatientCensus"));
    setWindowTitle(QStringLiteral("In-Patient Census"));
    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Report"), this);
    heading->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 14pt; }"));
    root->addWidget(heading);
    auto* frame = new QGroupBox(this);
    auto* options = new QVBoxLayout(frame);
    optByStation = new QRadioButton(QStringLiteral("Census By Station"), frame);
    optByStation->setObjectName(QStringLiteral("optByStation"));
    optByStation->setChecked(true);
    optByName = new QRadioButton(QStringLiteral("Grand Census (Sorted By Name)"), frame);
    optByName->setObjectName(QStringLiteral("optByName"));
    options->addWidget(optByStation);
    options->addWidget(optByName);
    root->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const QString captions[2] = {QStringLiteral("&Ok"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        cmdDate[i] = new QPushButton(captions[i], this);
        cmdDate[i]->setObjectName(QStringLiteral("cmdDate(%1)").arg(i));
        buttons->addWidget(cmdDate[i]);
    }
    root->addLayout(buttons);
    connect(cmdDate[0], &QPushButton::clicked, this, platform::inSession([this] { cmdOk_Click(); }));
    connect(cmdDate[1], &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
}

void frmInPatientCensus::cmdOk_Click() {
    try {
        const bool byStation = optByStation->isChecked();
        const QString format = QStringLiteral("yyyy/MM/dd");
        // The procedure is called only for its effect; its result set is not read.
        db().call(byStation ? QStringLiteral("Patient_Data..sp_adm_censusbystation")
                            : QStringLiteral("Patient_Data..sp_adm_censusallpatient"),
                  {modGlobal::GetServerDate().toString(format), QString()});
        const QString date = modGlobal::GetServerDate().toString(format);
        // A report that cannot be opened was reported; nothing else is shown in its place.
        if (!modGlobal::OpenCrystalReport(byStation ? QStringLiteral("CensusByStation_Jvq.RPT")
                                                    : QStringLiteral("GrandCensus_JVQ.RPT"),
                                          QStringLiteral("Patient_Data"), {date}))
            return;
        modGlobal::ShowCrystalReport(true, byStation ? QStringLiteral("Census By Station")
                                                     : QStringLiteral("Grand Census (Sorted By Name)"),
                                     false);
    } catch (const std::exception& e) {
        platform::showError(QString::fromStdString(e.what()));
        return;
    }
    // Reached only after a successful preview, and even this close is still confirmed through
    // `closeEvent`.
    close();
}

void frmInPatientCensus::cmdCancel_Click() { close(); }

void frmInPatientCensus::closeEvent(QCloseEvent* event) {
    // The close goes ahead only when `patients::ConfirmExit` agrees, both from the Cancel button
    // and from the window's own close.
    modGlobal::CloseWhenConfirmed(this, event, [] { return patients::ConfirmExit(); });
}

}  // namespace lab
