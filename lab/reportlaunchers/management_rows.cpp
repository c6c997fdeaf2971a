// The management reports' rows. Most are the plain launch sequence: a date range, a year (with a
// division or a semester) or a doctor, then one report with the values in the report's order. The
// monthly reports of one section first pick it through the code search.
#include "lab/reportlaunchers/ManagementRows.h"

#include "lab/shared/frmDateEntry.h"
#include "lab/shared/frmDoctorDate.h"
#include "lab/shared/globals.h"
#include "platform/components.h"
#include "platform/dialogs.h"

#include <QLabel>

#include <stdexcept>

namespace lab::reportlaunchers {

using modGlobal::ReportDialog;

namespace {

// Every management row is built here: action, dialog, title, file, database, caption and
// parameters. Sub-reports, group tree, right letters and extra steps are left at their defaults.
LauncherRow row(const QString& action, ReportDialog dialog, const QString& title, const QString& file,
                const QString& database, const QString& caption, std::function<QVariantList()> parameters) {
    LauncherRow r;
    r.action = action;
    r.dialog = dialog;
    r.dialogTitle = title;
    r.file = file;
    r.database = database;
    r.caption = caption;
    r.parameters = std::move(parameters);
    return r;
}

// The database defaults to "Laboratory". The income rows pass "LABORATORY" and the adjustment
// report passes "STATION".
LauncherRow dateRow(const QString& file, const QString& title, const QString& caption,
                    std::function<QVariantList()> parameters, const QString& database = QStringLiteral("Laboratory")) {
    return row(QStringLiteral("report:") + file, ReportDialog::DateRange, title, file, database, caption, std::move(parameters));
}

// This takes the row by value and returns it with the flag set, so the right is checked each time
// the row runs.
LauncherRow financial(LauncherRow r) {
    r.financial = true;
    return r;
}

// The section search of the monthly reports (kind 19): true with the picked section's code and name.
bool PickSection(QString* code, QString* name) {
    const auto& search = G().gobjCodeSearch;
    if (!search) throw std::runtime_error("The code search is not available.");
    search->setSearchMode(true);
    if (!search->SearchListing(QString(), platform::CodeSearch::LabSection)) return false;
    const platform::Record& section = search->LABSectionRecord();
    *code = section.text(QStringLiteral("ResultCode"));
    *name = section.text(QStringLiteral("LabSection"));
    return true;
}

// A function-local static keeps the stat report's pick across runs. The first call registers a
// reset hook once, so a reset of the globals also empties the pick.
QString& statReportSection() {
    static QString code;
    static const bool registered = [] {
        onGlobalsReset([] { code.clear(); });
        return true;
    }();
    (void)registered;
    return code;
}

}  // namespace

// This returns a copy, so callers cannot change the stored pick.
QString StatReportSection() { return statReportSection(); }

QVector<LauncherRow> microbiologyRows() {
    QVector<LauncherRow> rows;
    const auto startEndAddress = [] {
        const auto& g = G();
        return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrAddress};
    };
    // The first two microbiology rows share one three-value function with the caption
    // "Laboratory". The gram distribution passes the company in place of the address.
    rows << dateRow(QStringLiteral("LabPrint_MicroBarGraph.rpt"), QStringLiteral("Graph per Category Report"),
                    QStringLiteral("Laboratory"), startEndAddress);
    rows << dateRow(QStringLiteral("LabPrint_MicroByAntibiotics.rpt"), QStringLiteral(" Statistics Report of Antibiotics Used"),
                    QStringLiteral("Laboratory"), startEndAddress);
    rows << dateRow(QStringLiteral("LabReport_Antibiogram_GramDistribution.rpt"), QStringLiteral("Antibiogram Report"),
                    QStringLiteral("Laboratory"), [] {
                        const auto& g = G();
                        return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrCompany};
                    });
    const auto startEndCompanyAddress = [] {
        const auto& g = G();
        return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrCompany, g.gstrAddress};
    };
    rows << dateRow(QStringLiteral("Reagent Report per Section.rpt"), QStringLiteral("Laboratory Reagent Report per Section"),
                    QStringLiteral("Laboratory Reagent Report per Section"), startEndCompanyAddress);
    rows << dateRow(QStringLiteral("Reagent Report per Item.rpt"), QStringLiteral("Laboratory Reagent Report per Item"),
                    QStringLiteral("Laboratory Reagent Report per Item"), startEndCompanyAddress);
    return rows;
}

// Every fee row is financial except the daily one at the end, which nothing reaches.
QVector<LauncherRow> feeRows() {
    QVector<LauncherRow> rows;
    // The assessment report gets only the start date, even though its dialog asks for a range.
    rows << financial(dateRow(QStringLiteral("AssessReport.rpt"), QStringLiteral("Laboratory Assessment Report"),
                              QStringLiteral("Laboratory Assessment Report"), [] { return QVariantList{G().gstrStartDate}; }));
    // This is shared by the commission and commission-paid reports. The employee name is read from
    // the signed-in user at launch.
    const auto commission = [] {
        const auto& g = G();
        return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrCompany, g.gstrAddress, currentUser().EmployeeName()};
    };
    rows << financial(dateRow(QStringLiteral("DoctorsCommisionReport.rpt"), QStringLiteral("Doctor's Commision"),
                              QStringLiteral("Doctor's Commision"), commission));
    rows << financial(dateRow(QStringLiteral("DoctorsCommisionPaid.rpt"), QStringLiteral("Doctor's Commision"),
                              QStringLiteral("Doctor's Commision"), commission));
    rows << financial(dateRow(QStringLiteral("DoctorsContribution_NoHeading.rpt"), QStringLiteral("Doctors Contribution"),
                              QStringLiteral("Doctors Contribution - Laboratory"), [] {
                                  const auto& g = G();
                                  return QVariantList{g.gstrTitle, g.gstrAddress, QStringLiteral("DOCTORS CONTRIBUTION - LABORATORY"),
                                                      g.gstrStartDate, g.gstrEndDate};
                              }));
    // The doctor of this showing of the dialog: it clears its choice as it loads, so a showing
    // without a look-up never reports on a doctor chosen before.
    rows << financial(row(QStringLiteral("report:LabReport_ProfessionalFee.rpt"), ReportDialog::DoctorDate,
                          QStringLiteral("Professional Fees"), QStringLiteral("LabReport_ProfessionalFee.rpt"),
                          QStringLiteral("Laboratory"), QStringLiteral("Summary of Professional Fees"), [] {
                              const auto& g = G();
                              return QVariantList{g.gstrTitle, g.gstrAddress, g.gstrStartDate, g.gstrEndDate,
                                                  frmDoctorDate::DoctorID()};
                          }));
    // The daily assessment report of one day: the end date is not asked. Nothing opens it, and no
    // menu it would stand under asks a right of it.
    LauncherRow day = row(QStringLiteral("report:AssessReport.RPT|day"), ReportDialog::Own, QStringLiteral("Assessment Report"),
                          QStringLiteral("AssessReport.RPT"), QStringLiteral("Laboratory"), QStringLiteral("Assessment Report"),
                          [] { return QVariantList{G().gstrStartDate}; });
    // This reuses the date-entry window with its title changed and the end date disabled, then
    // shows it modally. Only the start date reaches the report.
    day.ownDialog = [] {
        frmDateEntry& dialog = frmDateEntry::instance();
        dialog.lblTitle->setText(QStringLiteral("Assessment Report"));
        dialog.dtEnd->setEnabled(false);
        platform::showModal(&dialog);
    };
    day.reachedByNothing = true;
    rows << day;
    return rows;
}

// The rows come from a table. Each entry becomes one row whose parameters are the report year,
// followed by what its `after` value names.
QVector<LauncherRow> annualRows() {
    QVector<LauncherRow> rows;
    struct Annual {
        const char* file;
        const char* argument;  // the menu item's argument, where two items share the file
        ReportDialog dialog;
        const char* title;
        const char* caption;
        // `after` picks what follows the year. For example, DivisionCode with code "3" gives
        // {year, division, "3"}, and Code "1" gives {year, "1"}.
        enum After { Nothing, Division, Semester, DivisionCode, SemesterCode, Code } after;
        const char* code;
    };
    using D = ReportDialog;
    // The two PerformanceMeasurement_SemesterDivision entries share a file. Their arguments give
    // the actions "…SemesterDivision.rpt|1" and "|2", and only the code they pass differs.
    static const Annual annual[] = {
        {"ComparativeReportOnWorkloadAndIncome_Month.rpt", nullptr, D::YearAndDivision, "Comparative Report Month",
         "Comparative Report on Workload and Income - Month", Annual::DivisionCode, "3"},
        {"ComparativeReportOnWorkloadAndIncome_MonthPatientType.rpt", nullptr, D::YearAndDivision,
         "Comparative Report Month/Patient Type", "Comparative Report on Workload and Income - Month/Patient Type",
         Annual::DivisionCode, "3"},
        {"ComparativeReportOnWorkloadAndIncome_SectionMonth.rpt", nullptr, D::YearAndDivision, "Comparative Report Section/Month",
         "Comparative Report on Workload and Income - Section/Month", Annual::DivisionCode, "2"},
        {"ComparativeReportOnWorkloadAndIncome_SectionPatientType.rpt", nullptr, D::YearAndDivision,
         "Comparative Report Section/Patient", "Comparative Report on Workload and Income - Section/Patient",
         Annual::DivisionCode, "1"},
        {"ComparativeStatistics.rpt", nullptr, D::YearAndSemester, "Comparative Statistics", "Comparative Statistics",
         Annual::SemesterCode, "1"},
        {"IncomeReport10Years_ MonthYear.rpt", nullptr, D::YearAndDivision, "Income Report", "Income Report",
         Annual::DivisionCode, "2"},
        {"WorkLoadReport10Years_ MonthYear.rpt", nullptr, D::YearAndDivision, "Workload Report", "Workload Report",
         Annual::DivisionCode, "1"},
        {"StatisticalReportOnProfessionalServices_SectionExamName.rpt", nullptr, D::YearAndDivision,
         "Statistical Report On Professional Services", "Statistical Report On Professional Services - Section/Examination",
         Annual::DivisionCode, "5"},
        {"StatisticalReportOnProfessionalServices_SectionPatientType.rpt", nullptr, D::YearAndDivision,
         "Statistical Report On Professional Services", "Statistical Report On Professional Services - Section/Patient Type",
         Annual::DivisionCode, "5"},
        {"PerformanceMeasurement_AnnualDept.rpt", nullptr, D::YearOnly, "Performance Measurement - Department/Annual",
         "Performance Measurement - Department/Annual", Annual::Nothing, nullptr},
        {"PerformanceMeasurement_AnnualDivision.rpt", nullptr, D::YearAndDivision, "Performance Measurement - Division/Annual",
         "Performance Measurement - Division/Annual", Annual::Division, nullptr},
        {"PerformanceMeasurement_SemesterDept.rpt", nullptr, D::YearAndSemester, "Performance Measurement - Department/Semester",
         "Performance Measurement - Department/Semester", Annual::Semester, nullptr},
        {"PerformanceMeasurement_SemesterDivision.rpt", "1", D::YearAndDivision, "Performance Measurement - Division/Semester",
         "Performance Measurement - Division/Semester", Annual::DivisionCode, "1"},
        {"PerformanceMeasurement_SemesterDivision.rpt", "2", D::YearAndDivision, "Performance Measurement - Division/Semester",
         "Performance Measurement - Division/Semester", Annual::DivisionCode, "2"},
        {"PerformanceTarget_AnnualDivision.rpt", nullptr, D::YearAndDivision, "Performance Target", "Performance Target",
         Annual::Division, nullptr},
        {"GraphAnnualExaminations_Dept.rpt", nullptr, D::YearOnly, "Graph Annual Examinations - Department",
         "Graph Annual Examinations - Department", Annual::Nothing, nullptr},
        {"GraphAnnualExaminations_DivSec.rpt", nullptr, D::YearAndDivision, "Graph Annual Examinations - Division",
         "Graph Annual Examinations - Division", Annual::DivisionCode, "6"},
        {"GraphAnnualIncome_Dept.rpt", nullptr, D::YearOnly, "Graph Annual Income - Department",
         "Graph Annual Income - Department", Annual::Nothing, nullptr},
        {"GraphExamPerformanceTarget_Department.rpt", nullptr, D::YearOnly, "Graph Examination Performance Target - Department",
         "Graph Examination Performance Target - Department", Annual::Code, "1"},
        {"GraphIncomePerformanceTarget_Department.rpt", nullptr, D::YearOnly, "Graph Income Performance Target - Department",
         "Graph Income Performance Target - Department", Annual::Code, "2"},
        {"GraphIncomeReport10Years_ MonthYear.rpt", nullptr, D::YearAndDivision, "Graph Income Report - 10 Years",
         "Graph Income Report - 10 Years", Annual::DivisionCode, "4"},
        {"GraphWorkLoadReport10Years_ MonthYear.rpt", nullptr, D::YearAndDivision, "Graph Workload Report - 10 Years",
         "Graph Workload Report - 10 Years", Annual::DivisionCode, "3"},
    };
    for (const Annual& a : annual) {
        const QString file = QString::fromLatin1(a.file);
        QString action = QStringLiteral("report:") + file;
        // Only entries with an argument get "|" and the argument. All the others are keyed by the
        // file alone.
        if (a.argument) action += QLatin1Char('|') + QString::fromLatin1(a.argument);
        const auto after = a.after;
        // Entries with no code are exactly the Nothing, Division and Semester cases, and none of
        // those append a code, so the null text is never passed.
        const QString code = a.code ? QString::fromLatin1(a.code) : QString();
        rows << row(action, a.dialog, QString::fromLatin1(a.title), file, QStringLiteral("Laboratory"),
                    QString::fromLatin1(a.caption), [after, code] {
                        const auto& g = G();
                        // The year is always the first value, and the division or semester is read
                        // from the globals that the year dialog set.
                        QVariantList p{g.gstrReportYear};
                        switch (after) {
                        case Annual::Nothing: break;
                        case Annual::Division: p << g.gstrDivision; break;
                        case Annual::Semester: p << g.gstrSemester; break;
                        case Annual::DivisionCode: p << g.gstrDivision << code; break;
                        case Annual::SemesterCode: p << g.gstrSemester << code; break;
                        case Annual::Code: p << code; break;
                        }
                        return p;
                    });
    }
    return rows;
}

QVector<LauncherRow> incomeRows() {
    QVector<LauncherRow> rows;
    const auto startEnd = [] {
        const auto& g = G();
        return QVariantList{g.gstrStartDate, g.gstrEndDate};
    };
    // Income and procedure count are both financial and share their title and caption. Only their
    // files tell them apart.
    rows << financial(dateRow(QStringLiteral("IncomeReport_Lab.rpt"), QStringLiteral("Income Report"),
                              QStringLiteral("Laboratory Income Report"), startEnd, QStringLiteral("LABORATORY")));
    rows << financial(dateRow(QStringLiteral("ProcedureCount_Lab.rpt"), QStringLiteral("Income Report"),
                              QStringLiteral("Laboratory Income Report"), startEnd, QStringLiteral("LABORATORY")));
    // The adjustment report runs against "STATION" and ends with "L". Neither it nor the
    // cancellation report is financial.
    rows << dateRow(QStringLiteral("AdjustmentReport.rpt"), QStringLiteral("Adjustment Report"),
                    QStringLiteral("Laboratory Adjustment Report"), [] {
                        const auto& g = G();
                        return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrAddress, QStringLiteral("ADJUSTMENT REPORT"),
                                            QStringLiteral("L")};
                    }, QStringLiteral("STATION"));
    rows << dateRow(QStringLiteral("CancellationReport.rpt"), QStringLiteral("Cancellation Report"),
                    QStringLiteral("Laboratory Cancellation Report"), [] {
                        const auto& g = G();
                        return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrCompany, g.gstrAddress,
                                            QStringLiteral("CANCELLATION REPORT"), QStringLiteral("L")};
                    });
    // The census reports: their fifth value is a whole number (2 detailed, 1 summary).
    const auto census = [](int kind) {
        // An empty text is sixth and the signed-in user's employee code is seventh, both read at
        // launch.
        return [kind] {
            const auto& g = G();
            return QVariantList{g.gstrAddress, g.gstrCompany, g.gstrStartDate, g.gstrEndDate, kind, QString(),
                                currentUser().Employeecode()};
        };
    };
    rows << dateRow(QStringLiteral("Lab_MonthlyReport_Detailed.rpt"), QStringLiteral("Laboratory Census Report"),
                    QStringLiteral("Census Report Detailed"), census(2));
    rows << dateRow(QStringLiteral("Lab_MonthlyReport.rpt"), QStringLiteral("Laboratory Census Report"),
                    QStringLiteral("Census Report Summary"), census(1));
    // The status goes first: "1" for the paid report and "X" for the unpaid one.
    const auto assessment = [](const QString& status) {
        return [status] {
            const auto& g = G();
            return QVariantList{status, g.gstrStartDate, g.gstrEndDate, g.gstrCompany, g.gstrAddress};
        };
    };
    rows << financial(dateRow(QStringLiteral("LabReport_PaidAssessment.rpt"), QStringLiteral("Laboratory Paid Assessment Report"),
                              QStringLiteral("Laboratory Assessment Report"), assessment(QStringLiteral("1"))));
    rows << financial(dateRow(QStringLiteral("LabReport_Assessment.rpt"), QStringLiteral("Unpaid Assessment Report"),
                              QStringLiteral("Laboratory Assessment Report"), assessment(QStringLiteral("X"))));
    return rows;
}

QVector<LauncherRow> monthlyRows() {
    QVector<LauncherRow> rows;
    const QString title = QStringLiteral("Laboratory Monthly Report");
    const auto four = [] {
        const auto& g = G();
        return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrCompany, g.gstrAddress};
    };
    // One section: the picked one becomes the program's current section; a cancelled search leaves
    // the current one, which is then reported. The pick stands even when the date dialog is cancelled.
    LauncherRow labSection = dateRow(QStringLiteral("LabReportStatistical_PerSection.rpt"), title, title, [] {
        const auto& g = G();
        return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrCompany, g.gstrAddress, g.gstrSectionID};
    });
    // This always returns true, so the date dialog opens even after a cancelled search.
    labSection.before = [] {
        QString code, name;
        if (PickSection(&code, &name)) {
            auto& g = G();
            g.gstrSectionID = code;
            g.gstrSectionName = name;
        }
        return true;
    };
    rows << labSection;
    rows << dateRow(QStringLiteral("LabReport_IncomeAllSections.rpt"), title, title, four);

    // One section for the stat report: the pick is the report's own; a cancelled search reports
    // an empty section code.
    LauncherRow statSection = dateRow(QStringLiteral("LabReportStatisticalCount_PerSection.rpt"), title,
                                      QStringLiteral("Laboratory Stat Report"), [] {
                                          const auto& g = G();
                                          // The stored pick is read when the parameters are built,
                                          // which happens after the date dialog.
                                          return QVariantList{g.gstrStartDate, g.gstrEndDate, g.gstrCompany, g.gstrAddress,
                                                              statReportSection()};
                                      });
    // Every run overwrites the stored pick. The program's section ID and name are left untouched,
    // unlike the per-section laboratory report above.
    statSection.before = [] {
        QString code, name;
        statReportSection() = PickSection(&code, &name) ? code : QString();
        return true;
    };
    rows << statSection;
    // The all-sections stat count takes only dates, company and address, with no section.
    rows << dateRow(QStringLiteral("LabReportStatisticalCount.rpt"), title, QStringLiteral("Laboratory Stat Report"), four);

    // The summarized report is financial, has "L" as its third value and the grid's section as its
    // last.
    rows << financial(dateRow(QStringLiteral("Monthly_Report_Summarized.RPT"), QStringLiteral("Summarized Statistical Report"),
                              QStringLiteral("Laboratory"), [] {
                                  const auto& g = G();
                                  return QVariantList{g.gstrStartDate, g.gstrEndDate, QStringLiteral("L"), g.gstrCompany,
                                                      g.gstrAddress, g.gstrGridSection};
                              }));
    return rows;
}

}  // namespace lab::reportlaunchers
