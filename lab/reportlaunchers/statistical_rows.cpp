// The management reports over a period: daily transactions, daily and detailed statistics, the
// health department's monthly report, send-outs and the audit report of user actions. All but the
// health department's report stand under "Financial Reports": each of those checks the
// financial-reports right when it runs. The health department's report stands under "Laboratory
// Reports", open to every user who holds its entry's letters.
#include "lab/reportlaunchers/LauncherTable.h"

#include "lab/reportlaunchers/frmDailyReport.h"
#include "lab/shared/frmDateEntry.h"
#include "lab/shared/frmGridSelection.h"
#include "lab/shared/globals.h"
#include "platform/components.h"
#include "platform/dialogs.h"

#include <stdexcept>

namespace lab::reportlaunchers {

namespace {

// A report over a period, asked with the date dialog, from the Laboratory database; under "Financial
// Reports" unless said otherwise.
LauncherRow periodRow(const QString& file, const QString& title, const QString& caption,
                      std::function<QVariantList()> parameters, bool financial = true) {
    LauncherRow r;
    r.action = QStringLiteral("report:") + file;
    r.dialogTitle = title;
    r.file = file;
    r.database = QStringLiteral("Laboratory");
    r.parameters = std::move(parameters);
    r.caption = caption;
    r.financial = financial;
    return r;
}

// Asks whether the send-outs report is for one section: Yes picks it in the section grid (its id,
// or nothing when the grid is closed without a choice), No means every section.
bool AskSendOutsSection() {
    auto& g = G();
    const platform::MsgResult answer = platform::msgBox(
        QStringLiteral("Do you wish to generate report by section?"), platform::MsgButtons::YesNo,
        platform::MsgIcon::Question, QStringLiteral("Message"), 2);
    if (answer == platform::MsgResult::Yes) platform::showModal(&frmGridSelection::instance());
    else g.gstrGridSection = QStringLiteral("%%");
    return true;
}

}  // namespace

QVector<LauncherRow> statisticalRows() {
    QVector<LauncherRow> rows;

    LauncherRow daily = periodRow(QStringLiteral("DailyReport.RPT"), QString(), QStringLiteral("Daily Transactions Report"), [] {
        const auto& g = G();
        return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrDailyReportOption, g.gstrTitle, g.gstrAddress,
                            g.gstrDailyReportTitle};
    });
    daily.dialog = modGlobal::ReportDialog::Own;
    daily.ownDialog = [] { frmDailyReport::showOptions(); };
    rows << daily;

    rows << periodRow(QStringLiteral("DailyStatistical.RPT"), QStringLiteral("Statistical Report"),
                      QStringLiteral("Daily Statistical Report"), [] {
                          const auto& g = G();
                          return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrCompany, g.gstrAddress};
                      });

    LauncherRow detailed = periodRow(QStringLiteral("Monthly_Report.RPT"), QStringLiteral("Detailed Statistical Report"),
                                     QStringLiteral("Detailed Statistical Report"), [] {
                                         const auto& g = G();
                                         return QVariantList{g.gstrStartDate, g.gstrEndDate, QStringLiteral("L"),
                                                             g.gstrCompany, g.gstrAddress, g.gstrGridSection};
                                     });
    detailed.after = [] { G().gstrGridSection.clear(); };
    rows << detailed;

    // Under "Laboratory Reports": no financial-reports right is asked.
    rows << periodRow(
        QStringLiteral("DOH_Monthly_Report.RPT"), QStringLiteral("Statistical Report"),
        QStringLiteral("Monthy Report of Laboratory Examinations"),
        [] {
            const auto& g = G();
            return QVariantList{g.gstrStartDate, g.gstrEndDate, QStringLiteral("L"), g.gstrCompany, g.gstrAddress};
        },
        false);

    LauncherRow sendOuts = periodRow(QStringLiteral("Report_SendOuts.RPT"), QStringLiteral("Send Outs Report"),
                                     QStringLiteral("Send Outs Report"), [] {
                                         const auto& g = G();
                                         return QVariantList{g.gstrStartDate, g.gstrEndDate, QStringLiteral("L"),
                                                             g.gstrCompany, g.gstrAddress, g.gstrGridSection};
                                     });
    sendOuts.before = AskSendOutsSection;
    sendOuts.after = [] { G().gstrGridSection.clear(); };
    rows << sendOuts;

    rows << periodRow(QStringLiteral("Laboratory_Audit.rpt"), QStringLiteral("Laboratory Audit Report"),
                      QStringLiteral("Laboratory Audit Report"), [] {
                          const auto& g = G();
                          return QVariantList{g.gstrCompany, g.gstrAddress, QStringLiteral("Laboratory Audit Report"),
                                              QStringLiteral("LB"), g.gstrStartDate, g.gstrEndDate};
                      });
    return rows;
}

void ShowSampleReport() {
    auto& g = G();
    frmDateEntry& dialog = frmDateEntry::instance();
    dialog.lblTitle->setText(QStringLiteral("Census Report"));
    dialog.setMode(frmDateEntry::Mode::DateRangeWithDivision);
    platform::showModal(&dialog);
    if (g.gstrStartDate == QLatin1String("CANCEL")) return;
    if (!g.gobjCodeSearch) throw std::runtime_error("Object variable or With block variable not set");
    g.gobjCodeSearch->setSearchMode(true);
    if (g.gobjCodeSearch->SearchListing(QString(), platform::CodeSearch::LabSection))
        platform::msgBox(QStringLiteral("do report here"), platform::MsgButtons::OK, platform::MsgIcon::None);
}

}  // namespace lab::reportlaunchers
