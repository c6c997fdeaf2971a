/*
 * Holds the steps the request windows share. It fills the transplant and dialysis lists, opens the
 * new-format charge slip report, checks that a typed code is a packaged exam, reads a package's
 * member exams and reads the default pathologist's last name. Each failure is shown to the user in
 * a message box here; the caller only gets an empty optional or false.
 */
#include "lab/charging/RequestWindowParts.h"

#include "lab/pricing/clsLoadExam.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "platform/dialogs.h"
#include "lab/shared/reportout.h"
#include "platform/settings.h"
#include "platform/vb.h"

#include <QComboBox>
#include <QLineEdit>

namespace lab::charging {

void FillTransplantDialysisLists(QComboBox& transplant, QComboBox& dialysis) {
    transplant.clear();
    transplant.addItems({QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")});
    transplant.setCurrentIndex(0);
    dialysis.clear();
    dialysis.addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});
    dialysis.setCurrentIndex(0);
}

bool ShowChargeSlip(const QString& idNumber, const QString& chargeSlip, const QString& caption, bool readFirst) {
    // The report reads these four values by position: the hospital address, the copy label, then
    // the trimmed ID and slip numbers.
    const QVariantList params = {G().gstrAddress, QStringLiteral("Original Copy"), vb::Trim(idNumber), vb::Trim(chargeSlip)};
    if (!modGlobal::OpenCrystalReport(platform::environment().programFolder() + QStringLiteral("\\LabChargeslip_NewFormat.rpt"),
                                      QStringLiteral("Laboratory"), params))
        return false;
    if (readFirst) modGlobal::ReadCurrentReport();
    return modGlobal::ShowCrystalReport(false, caption, false);
}

std::optional<PackagePick> LookUpPackage(const QString& typed) {
    // Whether the code was found comes from the global search flag, not from the returned record,
    // so the flag is tested before any field is read.
    const platform::Record exam = modGlobal::SearchLabCode(1, typed, QStringLiteral("B"));
    if (!G().gblnSearchFound) {
        platform::msgBox(QStringLiteral("Invalid Package Code!"), platform::MsgButtons::OK, platform::MsgIcon::None,
                         QStringLiteral("Invalid Code"));
        return std::nullopt;
    }
    // The shared exam loader is reloaded with this exam, so whatever it held before is replaced
    // for every later reader of it.
    clsLoadExam& rec = gobjLoadExam();
    rec.LoadExam(exam.text(QStringLiteral("LabExamID")));
    if (rec.Form() != QLatin1String("K")) {
        platform::msgBox(QStringLiteral("You can only choose for Packaged exams."), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Package Entry"));
        return std::nullopt;
    }
    return PackagePick{exam.text(QStringLiteral("LabExamID")), exam.text(QStringLiteral("LabExam"))};
}

std::optional<platform::Recordset> PackageMembers(QLineEdit& box) {
    const QString code = vb::Trim(box.text());
    // The profile table is checked first so that a code with no profile and a profile with no
    // members get different messages. The stored procedure is called only in the second case.
    if (db().query(QStringLiteral("Select * from Build_File..tbCoLabProfile Where ExamId = ?"), {code}).eof()) {
        platform::msgBox(QStringLiteral("Profile does not exists!"), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Message"));
        return std::nullopt;
    }
    platform::Recordset members = db().call(QStringLiteral("laboratory..LAB_Get_ExamProfiles"), {code});
    if (members.eof()) {
        platform::msgBox(QStringLiteral("There are no exams included in the package!"), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QStringLiteral("Message"));
        box.clear();
        // Focus is asked for only while the box is on screen.
        if (box.isVisible()) box.setFocus();
        return std::nullopt;
    }
    return members;
}

}  // namespace lab::charging

namespace lab::charging {

QString DefaultPathologist() {
    platform::Recordset rs = db().call(QStringLiteral("LABORATORY..Lab_GetDefaultPathologist"));
    // Only the first row's last name is read; no row gives an empty string.
    return rs.eof() ? QString() : rs.text(QStringLiteral("LastName"));
}

}  // namespace lab::charging
