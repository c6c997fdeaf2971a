/*
 * Edits the specimens of a loaded charge slip's lines and the slip's requesting doctor. The window
 * opens in view mode; Edit opens the specimen box and the doctor code. Selecting a grid row copies
 * its specimen into the box, and Change writes the new specimen into that row's tag and
 * cancel-quantity cells as a pending edit. Save collects the pending rows and any doctor change
 * and writes them in one transaction with their audit lines. It then reads the slip again and
 * returns to view mode. m_loadedDoctorId and m_loadedDoctorName hold the doctor as loaded, and a
 * change is measured against them.
 */
#include "lab/corrections/frmChangeSpecimen.h"

#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lab::corrections {
frmChangeSpecimen& frmChangeSpecimen::instance() {
    return runWindow<frmChangeSpecimen>([] { return new frmChangeSpecimen(); });
}

frmChangeSpecimen::frmChangeSpecimen() {
    setObjectName(QStringLiteral("frmChangeSpecimen"));
    setWindowTitle(QStringLiteral(" "));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* root = new QVBoxLayout(this);
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("fraHeader"));
    band->setMinimumHeight(modGlobal::TwipsToPixels(700));
    modGlobal::FillBackground(band, QColor(0xE8, 0xEE, 0xF8));
    auto* bandLayout = new QHBoxLayout(band);
    lblHeader = new QLabel(QStringLiteral("Edit Request Infomation"), band);
    lblHeader->setObjectName(QStringLiteral("lblHeader(0)"));
    lblHeader->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 18, true));
    lblHeader->setStyleSheet(QStringLiteral("color: #000080;"));
    bandLayout->addWidget(lblHeader);
    bandLayout->addStretch();
    root->addWidget(band);

    // The panel is built with the correction rules. Its patient-type label is moved into the
    // header band, right-aligned after the stretch.
    panel = new ChargeSlipPanel(CorrectionRules(), this);
    panel->lblPatientType->setParent(band);
    panel->lblPatientType->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 12, true));
    panel->lblPatientType->setMinimumWidth(modGlobal::TwipsToPixels(3500));
    panel->lblPatientType->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel->lblPatientType->show();
    bandLayout->addWidget(panel->lblPatientType);
    root->addWidget(panel, 1);
    // The filter on the charge-slip box lets Down move into the grid; see eventFilter.
    panel->txtCSNum->installEventFilter(this);

    auto* doctor = new QHBoxLayout;
    txtDoctorId = new QLineEdit(this);
    txtDoctorId->setObjectName(QStringLiteral("txtDoctorId"));
    // Enter in the doctor code box is caught by eventFilter and runs txtDoctorId_Enter.
    txtDoctorId->installEventFilter(this);
    txtDoctorName = new QLineEdit(this);
    txtDoctorName->setObjectName(QStringLiteral("txtDoctorName"));
    cmdDoctor = new QPushButton(QStringLiteral("..."), this);
    cmdDoctor->setObjectName(QStringLiteral("cmdDoctor"));
    doctor->addWidget(new QLabel(QStringLiteral("Requesting Doctor"), this));
    doctor->addWidget(txtDoctorId);
    doctor->addWidget(cmdDoctor);
    doctor->addWidget(txtDoctorName, 1);
    root->addLayout(doctor);

    fraChange = new QGroupBox(this);
    fraChange->setObjectName(QStringLiteral("fraChange"));
    auto* change = new QHBoxLayout(fraChange);
    txtSpecimenId = new QLineEdit(fraChange);
    txtSpecimenId->setObjectName(QStringLiteral("txtSpecimenId"));
    // Enter in the specimen code box runs SpecimenLookUp through eventFilter.
    txtSpecimenId->installEventFilter(this);
    modGlobal::InstallSelectAllOnFocus(txtSpecimenId);
    txtSpecimen = new QLineEdit(fraChange);
    txtSpecimen->setObjectName(QStringLiteral("txtSpecimen"));
    // The specimen name is never typed. Only a lookup or a grid row fills it.
    txtSpecimen->setReadOnly(true);
    cmdBrowse = new QPushButton(QStringLiteral("..."), fraChange);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdChangeSpec = new QPushButton(QStringLiteral("&Change"), fraChange);
    cmdChangeSpec->setObjectName(QStringLiteral("cmdChangeSpec"));
    change->addWidget(new QLabel(QStringLiteral("Search Specimen"), fraChange));
    change->addWidget(txtSpecimenId);
    change->addWidget(cmdBrowse);
    change->addWidget(txtSpecimen, 1);
    change->addWidget(cmdChangeSpec);
    root->addWidget(fraChange);

    auto* buttons = new QHBoxLayout;
    cmdEdit = new QPushButton(QStringLiteral("&Edit Request"), this);
    cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
    cmdSave = new QPushButton(QStringLiteral("&Save Changes"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdExit = new QPushButton(QStringLiteral("E&xit Window"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    buttons->addStretch();
    // Edit and Save share one place: one of them shows at a time.
    for (QPushButton* b : {cmdEdit, cmdSave, cmdCancel, cmdExit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    modGlobal::DrawHeaderShadow(this);

    // The initial view mode: Save is hidden and off, and the specimen box and the doctor controls
    // are disabled until Edit is pressed.
    cmdSave->hide();
    cmdSave->setEnabled(false);
    fraChange->setEnabled(false);
    txtDoctorId->setEnabled(false);
    cmdDoctor->setEnabled(false);
    txtDoctorName->setEnabled(false);

    // A cleared slip empties every edit box and the remembered doctor, and puts Edit back in place
    // of Save. The blocker keeps the doctor code's textChanged handler from running for this
    // clear.
    connect(panel, &ChargeSlipPanel::slipCleared, this, platform::inSession([this] {
        txtSpecimenId->clear();
        txtSpecimen->clear();
        {
            const QSignalBlocker block(txtDoctorId);
            txtDoctorId->clear();
        }
        txtDoctorName->clear();
        m_loadedDoctorId.clear();
        m_loadedDoctorName.clear();
        cmdSave->setEnabled(false);
        cmdSave->hide();
        txtDoctorId->setEnabled(false);
        cmdDoctor->setEnabled(false);
        cmdEdit->show();
    }));
    // Each load, including the reload after a save, refills the doctor boxes and the remembered
    // doctor.
    connect(panel, &ChargeSlipPanel::slipLoaded, this, platform::inSession([this] { LoadDoctor(); }));
    connect(panel->grdRequests, &QTableWidget::cellClicked, this, platform::inSession([this] { grdRequests_Click(); }));
    // Both a click and keyboard movement in the grid copy the current row's specimen into the box.
    connect(panel->grdRequests, &QTableWidget::currentCellChanged, this,
            platform::inSession([this] { grdRequests_Click(); }));
    connect(txtSpecimenId, &QLineEdit::textChanged, this, platform::inSession([this] {
        // Typing a specimen counts as an edit only in edit mode, when Save is showing.
        if (cmdSave->isVisible()) cmdSave->setEnabled(true);
    }));
    // Any change to the doctor code empties the name. cmdSave_Click then refuses a changed code
    // until it has been looked up again.
    connect(txtDoctorId, &QLineEdit::textChanged, this, platform::inSession([this] { txtDoctorName->clear(); }));
    connect(cmdBrowse, &QPushButton::clicked, this, platform::inSession([this] { SpecimenLookUp(); }));
    connect(cmdChangeSpec, &QPushButton::clicked, this, platform::inSession([this] { cmdChangeSpec_Click(); }));
    connect(cmdDoctor, &QPushButton::clicked, this, platform::inSession([this] { DoctorLookUp(); }));
    connect(cmdEdit, &QPushButton::clicked, this, platform::inSession([this] { cmdEdit_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, platform::inSession([this] { cmdSave_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, platform::inSession([this] { cmdCancel_Click(); }));
    connect(cmdExit, &QPushButton::clicked, this, platform::inSession([this] { close(); }));
}

// Reads the slip's doctor into the boxes and remembers it as the loaded doctor. Code 0 means a
// name that was typed by hand, so the name comes from the slip header's Doctor field. Any other
// code has its name fetched by DoctorLookUp. Both values are remembered trimmed, because the
// lookup writes the code back with a trailing space.
void frmChangeSpecimen::LoadDoctor() {
    const QString id = panel->HeaderField(QStringLiteral("DoctorID"));
    {
        // The blocker keeps the textChanged handler from counting this as the user's edit.
        const QSignalBlocker block(txtDoctorId);
        txtDoctorId->setText(id);
    }
    txtDoctorName->clear();
    if (vb::Trim(id) == QLatin1String("0"))
        txtDoctorName->setText(panel->HeaderField(QStringLiteral("Doctor")));
    else
        DoctorLookUp();
    m_loadedDoctorId = vb::Trim(txtDoctorId->text());
    m_loadedDoctorName = vb::Trim(txtDoctorName->text());
    // A load leaves the lines without pending specimens, so there is nothing to save yet.
    cmdSave->setEnabled(false);
}

void frmChangeSpecimen::grdRequests_Click() {
    const int row = panel->CurrentRow();
    // Row 0 is not a data row, since data rows run from 1 to DataRows, so a click on it or having
    // no current row copies nothing.
    if (row < 1) return;
    // Setting the specimen box below fires textChanged, which would enable Save in edit mode.
    // Restoring the previous state keeps merely selecting a row from counting as an edit.
    const bool enabled = cmdSave->isEnabled();
    txtSpecimenId->setText(panel->Cell(row, kColSpecimen));
    txtSpecimen->setText(panel->Cell(row, kColSpecimenName));
    cmdSave->setEnabled(enabled);
}

void frmChangeSpecimen::SpecimenLookUp() {
    const int row = panel->CurrentRow();
    // The current row's item code goes with the search, and is empty when no data row is selected.
    // Whether anything was found is read from the global flag, not from the record.
    const platform::Record record = modGlobal::SearchLabCode(5, txtSpecimenId->text(), row > 0 ? panel->Cell(row, kColCode) : QString());
    if (G().gblnSearchFound) {
        txtSpecimenId->setText(record.text(QStringLiteral("ExamSpecimenID")));
        txtSpecimen->setText(record.text(QStringLiteral("ExamSpecimen")));
    } else {
        // A failed search leaves both boxes as they were.
        platform::msgBox(QStringLiteral("Invalid Specimen Code!"), platform::MsgButtons::OK, platform::MsgIcon::Critical,
                         QStringLiteral("Invalid Code"));
    }
}

void frmChangeSpecimen::cmdChangeSpec_Click() {
    const int row = panel->CurrentRow();
    if (row < 1) return;
    // A pending specimen is kept in the grid itself: its code in the tag column and its name in
    // the cancel-quantity column. Only cmdSave_Click writes it to the database.
    panel->SetCell(row, kColTag, vb::Trim(txtSpecimenId->text()));
    panel->SetCell(row, kColCancelQty, txtSpecimen->text());
    // Clearing the boxes fires textChanged, so in edit mode Save ends up enabled after a change.
    txtSpecimenId->clear();
    txtSpecimen->clear();
}

void frmChangeSpecimen::DoctorLookUp() {
    // Code 0 stands for a doctor without a code, so the name box is opened for typing and no
    // search is made.
    if (vb::Trim(txtDoctorId->text()) == QLatin1String("0")) {
        txtDoctorName->setEnabled(true);
        if (txtDoctorName->isVisible()) txtDoctorName->setFocus();
        return;
    }
    auto& g = G();
    // A missing code search object is thrown as an error rather than skipped.
    if (!g.gobjCodeSearch) throw std::runtime_error("The code search is not available.");
    g.gobjCodeSearch->setSearchMode(true);
    // When the search finds nothing, the code and name stay as they were.
    if (!g.gobjCodeSearch->SearchListing(txtDoctorId->text(), platform::CodeSearch::Doctor)) return;
    const platform::Record& d = g.gobjCodeSearch->DoctorRecord();
    // The code is written before the name on purpose: writing the code fires textChanged, which
    // clears the name, so the name set next survives.
    txtDoctorId->setText(d.text(QStringLiteral("ResultCode")) + QLatin1Char(' '));
    txtDoctorName->setText(QStringLiteral("DR. ") + d.text(QStringLiteral("FirstName")) + QLatin1Char(' ') +
                           d.text(QStringLiteral("LastName")));
}

void frmChangeSpecimen::txtDoctorId_Enter() {
    if (vb::Trim(txtDoctorId->text()) == QLatin1String("0")) {
        txtDoctorName->setEnabled(true);
        if (txtDoctorName->isVisible()) txtDoctorName->setFocus();
    } else {
        DoctorLookUp();
    }
}

// Save is enabled at once so that a doctor-only change can be saved. Whether there is anything to
// save is checked in cmdSave_Click.
void frmChangeSpecimen::cmdEdit_Click() {
    cmdEdit->hide();
    cmdSave->show();
    cmdSave->setEnabled(true);
    fraChange->setEnabled(true);
    cmdDoctor->setEnabled(true);
    txtDoctorId->setEnabled(true);
    if (txtDoctorId->isVisible()) txtDoctorId->setFocus();
}

void frmChangeSpecimen::ViewMode() {
    cmdEdit->show();
    cmdSave->hide();
    fraChange->setEnabled(false);
    cmdDoctor->setEnabled(false);
    txtDoctorId->setEnabled(false);
}

// Discards the pending specimens by searching and loading the slip again. Its slipLoaded signal
// then reloads the doctor. The change boxes are emptied last.
void frmChangeSpecimen::cmdCancel_Click() {
    ViewMode();
    panel->SearchAndLoad();
    txtSpecimenId->clear();
    txtSpecimen->clear();
}

void frmChangeSpecimen::cmdSave_Click() {
    if (platform::msgBox(QStringLiteral("Are you sure you want to save changes?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question) != platform::MsgResult::Yes)
        return;
    const QString cs = panel->txtCSNum->text();
    const QString emp = currentUser().Employeecode();
    // What to write is settled before the transaction: the pending specimens, and the doctor when
    // it was changed.
    struct Change {
        int row;
        QString key, specimen, item;
    };
    QVector<Change> changes;
    // A row is written only when it has both a pending specimen in the tag column and a request
    // key. A row with a tag but no key is skipped.
    for (int r = 1; r <= panel->DataRows(); ++r)
        if (!vb::Trim(panel->Cell(r, kColTag)).isEmpty() && !vb::Trim(panel->Cell(r, kColKey)).isEmpty())
            changes.append({r, vb::Trim(panel->Cell(r, kColKey)), vb::Trim(panel->Cell(r, kColTag)),
                            vb::Trim(panel->Cell(r, kColCode))});
    const QString doctorId = vb::Trim(txtDoctorId->text());
    const QString doctorName = vb::Trim(txtDoctorName->text());
    // For example, a slip loaded with code 0 and name "A" counts as changed if the name is now
    // "B". With a real code, only a different code counts, because the name comes from the lookup.
    const bool doctorChanged = doctorId != m_loadedDoctorId || (doctorId == QLatin1String("0") && doctorName != m_loadedDoctorName);
    if (doctorChanged && (doctorId.isEmpty() || (doctorId == QLatin1String("0") && doctorName.isEmpty()))) {
        platform::msgBox(QStringLiteral("Enter the requesting doctor's code, or 0 and the doctor's name, before saving."),
                         platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Requesting Doctor"));
        return;
    }
    // A code typed but never looked up has no name yet: the name is stored with the code, so the
    // doctor is looked up first.
    if (doctorChanged && doctorName.isEmpty()) {
        platform::msgBox(QStringLiteral("Look up the requesting doctor's code (Enter or \"...\") before saving."),
                         platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("Requesting Doctor"));
        return;
    }
    if (changes.isEmpty() && !doctorChanged) {
        platform::msgBox(QStringLiteral("There are no changes to save."), platform::MsgButtons::OK, platform::MsgIcon::Information,
                         QStringLiteral("Message"));
        return;
    }
    try {
        // Every specimen update, the doctor update and their audit lines share this transaction.
        // An exception skips the commit, and the message reports that nothing was changed.
        platform::Transaction t(db());
        for (const Change& c : changes) {
            db().call(QStringLiteral("Lab_UpdateRequestSpecimen"), {c.key, c.specimen, c.item, vb::Trim(cs)});
            // The audit line is part of the change: it is written with it or not at all.
            modGlobal::WriteAuditLine(db(), emp, QStringLiteral("UPDATE REQUEST SPECIMEN ") + c.key);
        }
        if (doctorChanged) {
            db().call(QStringLiteral("Laboratory..Lab_UpdateRequestingDoctor"),
                      {vb::Trim(cs), doctorId, doctorName});
            modGlobal::WriteAuditLine(db(), emp, QStringLiteral("UPDATE Requesting Doctor ") + doctorId);
        }
        t.commit();
    } catch (const std::exception& e) {
        platform::msgBox(modGlobal::RolledBackText(QStringLiteral("Nothing was changed: the specimens and the requesting "
                                                                  "doctor stay as they were."),
                                                   e),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    for (const Change& c : changes) {
        // The pending cells are emptied only after the commit, so a failed save leaves every
        // pending specimen in the grid to be tried again.
        panel->SetCell(c.row, kColTag, QString());
        panel->SetCell(c.row, kColCancelQty, QString());
    }
    platform::msgBox(QStringLiteral("Changes successfully saved!"), platform::MsgButtons::OK, platform::MsgIcon::Information,
                     QStringLiteral("Saving complete"));
    // Reading the slip again shows the stored specimens. cmdCancel_Click then returns to view mode
    // and empties the change boxes.
    panel->LoadChargeSlip();
    cmdCancel_Click();
}

void frmChangeSpecimen::closeEvent(QCloseEvent* event) {
    // The exit question is asked on every close, whether or not edits are pending.
    modGlobal::CloseWhenConfirmed(this, event, [] {
        return platform::msgBox(QStringLiteral("Are you sure want to exit?"), platform::MsgButtons::YesNo,
                                platform::MsgIcon::Question, QStringLiteral("Message"), 2) == platform::MsgResult::Yes;
    });
}

// Intercepts keys in three boxes. Enter runs a lookup in the specimen and doctor code boxes, and
// Down moves from the charge-slip box into the grid when the grid is enabled. Each handled key
// returns true so the dialog does not also act on it. Every other event goes to the base filter.
bool frmChangeSpecimen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == txtSpecimenId && enter) {
            platform::runInSession([this] { SpecimenLookUp(); });
            return true;
        }
        // Down in the charge-slip box goes on to the slip's lines.
        if (watched == panel->txtCSNum && key->key() == Qt::Key_Down && panel->grdRequests->isEnabled()) {
            panel->grdRequests->setFocus();
            return true;
        }
        if (watched == txtDoctorId && enter) {
            platform::runInSession([this] { txtDoctorId_Enter(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lab::corrections
