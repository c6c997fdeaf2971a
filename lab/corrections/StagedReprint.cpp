/*
 * Reprints a charge slip as a duplicate in the staged format. It reads the slip's still-charged
 * lines and stages them for the current user, then fills the form's header from the window's panel
 * and from the rows read, and previews the form. The staging runs before the empty check, so a
 * slip with no lines left still clears the user's earlier staged lines.
 */
#include "lab/corrections/StagedReprint.h"

#include "lab/charging/StagedChargeSlip.h"
#include "lab/corrections/ChargeSlipPanel.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportout.h"
#include "platform/components.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/money.h"
#include "platform/vb.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>

namespace lab::corrections {

void PrintStagedChargeSlip(const ChargeSlipPanel& panel) {
    const QString cs = vb::Trim(panel.txtCSNum->text());
    const QString emp = currentUser().Employeecode();
    platform::Recordset rs = db().call(QStringLiteral("laboratory..Lab_Cancel_GetCharges"), {cs});
    QVector<staging::StagedLine> lines;
    QDateTime transDate;
    QString slip, remarks, room, hospitalNumber, idNumber, doctor;
    // The header values are overwritten on each row, so the last row read gives the printed date,
    // slip number, room, hospital number, ID number and doctor. The lines keep the order the
    // procedure returns them in.
    for (; !rs.eof(); rs.moveNext()) {
        transDate = vb::CDate(rs.value(QStringLiteral("trans. date")));
        slip = rs.text(QStringLiteral("charge slip no."));
        room = rs.text(QStringLiteral("Room"));
        hospitalNumber = rs.text(QStringLiteral("HospNum"));
        idNumber = rs.text(QStringLiteral("IdNum"));
        doctor = rs.text(QStringLiteral("Doctor"));
        lines.append({rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("Examination")), rs.value(QStringLiteral("Quantity")),
                      platform::Money::fromVariant(rs.value(QStringLiteral("Amount"))), rs.text(QStringLiteral("Remarks"))});
    }
    // The user's earlier staged lines go in any case, also when nothing is left to print.
    staging::StageChargeSlip(emp, lines);
    if (lines.isEmpty()) {
        platform::msgBox(QStringLiteral("Sorry, but you cannot print cancelled requests."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Cancelled Request"));
        return;
    }
    const Globals& g = G();
    staging::StagedSlipParameters p;
    p.patientName = panel.txtPatientName->text();
    p.accountNumber = panel.txtAccountNum->text();
    p.hospitalNumber = hospitalNumber;
    p.documentNumber = slip;
    p.room = room;
    p.doctor = doctor;
    p.age = panel.txtAge->text();
    p.idNumber = idNumber;
    p.medTech = modGlobal::GetMedTechName();
    // The date and the time below both come from the last row's transaction date, so the two
    // always agree.
    p.date = transDate.toString(QStringLiteral("MM/dd/yyyy"));
    p.title = g.gstrTitle;
    p.address = g.gstrAddress;
    p.copy = QStringLiteral("Duplicate Copy");
    p.sex = panel.txtSex->text();
    p.civilStatus = panel.txtCStatus->text();
    p.time = vb::Format(transDate, QStringLiteral("hh:mm:ss AM/PM"));
    p.user = emp;
    p.tinNo = g.gstrTinNo;
    // The forwarding mark is set only when the service box is ticked; otherwise it stays empty.
    p.forwarding = panel.chkService->isChecked() ? QStringLiteral("OP-SERVICE") : QString();
    // The preview is shown only when the report opened. A failed open shows nothing further here.
    if (modGlobal::OpenCrystalReport(staging::kStagedSlipReport, QStringLiteral("Laboratory"), p.positional()))
        modGlobal::ShowCrystalReport(false, QStringLiteral("List of Laboratory Exams"), false);
}

}  // namespace lab::corrections
