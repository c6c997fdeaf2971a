#include "lab/shared/reportout.h"

#include "lab/shared/frmDateEntry.h"
#include "lab/shared/frmDoctorDate.h"
#include "lab/shared/frmReportViewer.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shared/reportfailure.h"
#include "platform/dialogs.h"
#include "platform/reporting.h"
#include "platform/settings.h"

#include <QDir>
#include <QLabel>

#include <memory>

namespace modGlobal {

using lab::G;

namespace {

void showReportFailure(std::exception_ptr failure) {
    platform::msgBox(ReportFailureText(failure), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

void prepareReport(platform::Report& report, const QString& database, const QVariantList& params) {
    report.setDocumentText(G().gstrCompany);
    report.setDatabase(database);
    const int fields = report.parameterCount();
    for (int i = 0; i < fields && i < params.size(); ++i) report.setParameter(i, params[i]);
}

}  // namespace

QString ReportsFolder() { return platform::subfolder(platform::environment().programFolder(), QStringLiteral("Reports")); }

QString ReportFileName(const QString& reportPath) {
    const int cut = std::max(reportPath.lastIndexOf(QLatin1Char('\\')), reportPath.lastIndexOf(QLatin1Char('/')));
    return reportPath.mid(cut + 1);
}

bool OpenCrystalReport(const QString& reportPath, const QString& database, const QVariantList& params) {
    auto& g = G();
    const QString fileName = ReportFileName(reportPath);
    try {
        const std::shared_ptr<platform::ReportEngine> engine = g.reportEngine;
        if (!fileName.isEmpty() && engine && !engine->exists(fileName)) {
            // Nothing of an earlier report may reach the launcher's following print or preview.
            g.gobjReport.reset();
            const QString fullPath = QDir::toNativeSeparators(QDir(ReportsFolder()).filePath(fileName));
            platform::msgBox(QStringLiteral("\"") + fullPath + QStringLiteral("\" is missing or has been deleted."),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            return false;
        }
        g.gobjReport.reset();
        if (!engine) throw platform::ReportError(QStringLiteral("No report engine is set up on this workstation."));
        std::shared_ptr<platform::Report> report = engine->open(fileName);
        prepareReport(*report, database, params);
        g.gobjReport = std::move(report);
        LogUserAction(lab::currentUser().Employeecode(), QStringLiteral("OPENED REPORT ") + fileName);
        return true;
    } catch (...) {
        g.gobjReport.reset();
        showReportFailure(std::current_exception());
        return false;
    }
}

void OpenCrystalSubreport(const QString& name, const QString& database, const QVariantList& params) {
    const std::shared_ptr<platform::Report> report = G().gobjReport;
    if (!report) throw platform::ReportError(QStringLiteral("No report is open for the sub-report %1.").arg(name));
    prepareReport(report->openSubreport(name), database, params);
}

bool ShowCrystalReport(bool showGroupTree, const QString& caption, bool directPrint) {
    auto& g = G();
    const std::shared_ptr<platform::Report> report = g.gobjReport;
    if (directPrint) {
        if (!report) return false;
        try {
            report->setOption(platform::ReportOptions::ParameterPrompting, false);
            report->print();
            g.gobjReport.reset();
            return true;
        } catch (const platform::NoPrinter& e) {
            // A print-out that cannot reach a printer is not lost: it is shown in the viewer, from
            // where it can be printed once a printer is set up, or exported.
            platform::msgBox(e.description() + QStringLiteral("\r\nThe print-out is shown on screen instead: print it from "
                                                              "there once a printer is set up, or export it."),
                             platform::MsgButtons::OK, platform::MsgIcon::Information);
        } catch (...) {
            // A print that did not happen is said, and the report is not kept for a later launcher.
            g.gobjReport.reset();
            showReportFailure(std::current_exception());
            return false;
        }
    }

    std::unique_ptr<lab::frmReportViewer> viewer;
    try {
        viewer = std::make_unique<lab::frmReportViewer>();
        viewer->setShowGroupTree(showGroupTree);
        viewer->setCaption(caption);  // loads the window: it closes itself when there is no report
        if (viewer->unloaded()) return false;
        viewer->setDirectPrint(false);
        viewer->crViewer1->setZoom(1);
        platform::showModal(viewer.get());
        g.gobjReport.reset();  // the window released it as it closed; nothing stays behind
        // A report whose reading stopped before its first page was said by the window.
        return !viewer->showedNothing();
    } catch (...) {
        g.gobjReport.reset();
        if (viewer) viewer->hide();
        showReportFailure(std::current_exception());
        return false;
    }
}

void ReadCurrentReport() {
    const std::shared_ptr<platform::Report> report = G().gobjReport;
    if (!report) return;
    try {
        report->hasPage(1);
    } catch (...) {
        G().gobjReport.reset();
        throw;
    }
}

bool LaunchReport(const ReportLaunch& launch) {
    auto& g = G();
    try {
        switch (launch.dialog) {
        case ReportDialog::DateRange:
        case ReportDialog::DateRangeWithDivision:
        case ReportDialog::YearAndDivision:
        case ReportDialog::YearOnly:
        case ReportDialog::YearAndSemester: {
            lab::frmDateEntry& dialog = lab::frmDateEntry::instance();
            dialog.lblTitle->setText(launch.dialogTitle);
            static const lab::frmDateEntry::Mode modes[] = {
                lab::frmDateEntry::Mode::DateRange, lab::frmDateEntry::Mode::DateRangeWithDivision,
                lab::frmDateEntry::Mode::YearAndDivision, lab::frmDateEntry::Mode::YearOnly,
                lab::frmDateEntry::Mode::YearAndSemester};
            dialog.setMode(modes[int(launch.dialog)]);
            platform::showModal(&dialog);
            break;
        }
        case ReportDialog::DoctorDate: {
            lab::frmDoctorDate& dialog = lab::frmDoctorDate::instance();
            dialog.lblTitle->setText(launch.dialogTitle);
            platform::showModal(&dialog);
            break;
        }
        case ReportDialog::Own:
            if (launch.ownDialog) launch.ownDialog();
            break;
        case ReportDialog::None: break;
        }
        if (launch.dialog != ReportDialog::None && g.gstrStartDate == QLatin1String("CANCEL")) return false;

        const QVariantList params = launch.parameters ? launch.parameters() : QVariantList();
        const QString path = platform::environment().programFolder() + QLatin1Char('\\') + launch.fileName;
        if (!OpenCrystalReport(path, launch.database, params)) return false;
        for (const ReportSubreportLaunch& sub : launch.subreports)
            OpenCrystalSubreport(sub.name, launch.database, sub.parameters ? sub.parameters() : QVariantList());
        return ShowCrystalReport(launch.groupTree, launch.caption, launch.directPrint);
    } catch (...) {
        g.gobjReport.reset();
        showReportFailure(std::current_exception());
        return false;
    }
}

}  // namespace modGlobal
