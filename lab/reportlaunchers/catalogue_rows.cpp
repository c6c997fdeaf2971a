// The exam catalogue as listings: no dialog, they open at once each time.
#include "lab/reportlaunchers/LauncherTable.h"

#include "lab/shared/globals.h"

namespace lab::reportlaunchers {

namespace {

// A listing row uses ReportDialog::None, so its launch asks for no dates. It has no sub-reports
// and no before or after steps, and its action is "report:" followed by the file.
LauncherRow listing(const QString& file, std::function<QVariantList()> parameters, const QString& caption) {
    LauncherRow r;
    r.action = QStringLiteral("report:") + file;
    r.dialog = modGlobal::ReportDialog::None;
    r.file = file;
    r.database = QStringLiteral("Laboratory");
    r.parameters = std::move(parameters);
    r.caption = caption;
    return r;
}

}  // namespace

QVector<LauncherRow> catalogueRows() {
    // This returns a parameter function that keeps the title but reads the address only when the
    // report runs. The values therefore follow the globals at launch time, not at the time the
    // table is built.
    const auto addressAndTitle = [](const QString& title) {
        return [title] { return QVariantList{G().gstrAddress, title}; };
    };
    // One function is shared by the profiles and normal-values listings: company first, then
    // address.
    const auto companyAndAddress = [] {
        const auto& g = G();
        return QVariantList{g.gstrCompany, g.gstrAddress};
    };
    return {
        listing(QStringLiteral("LabExamWithSpecimen.rpt"), addressAndTitle(QStringLiteral("Laboratory Exams With Specimen")),
                QStringLiteral("Laboratory Exams With Specimen")),
        listing(QStringLiteral("LabProfileExams.rpt"), addressAndTitle(QStringLiteral("Laboratory Profile Exams With Specimen")),
                QStringLiteral("Laboratory Profile Exams With Specimen")),
        listing(QStringLiteral("ResultEntryProfile.rpt"), companyAndAddress, QStringLiteral("Laboratory Profiles Report")),
        listing(QStringLiteral("ResultNormalValues.rpt"), companyAndAddress, QStringLiteral("Laboratory Normal Values Report")),
    };
}

}  // namespace lab::reportlaunchers
