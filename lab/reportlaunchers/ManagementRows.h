// The launcher rows of the management reports: microbiology and reagents, assessments, commissions
// and fees, the annual statistics, income, census and assessment reports, and the monthly reports
// with their section scope. Each topic gives its rows to the one launcher table.
#pragma once

#include "lab/reportlaunchers/LauncherTable.h"

namespace lab::reportlaunchers {

QVector<LauncherRow> microbiologyRows();  // microbiology graphs, antibiotics, gram distribution, reagents
QVector<LauncherRow> feeRows();           // assessments, doctors' commission and contribution, professional fees
QVector<LauncherRow> annualRows();        // the yearly statistics of the hidden "Laboratory Report" menu
QVector<LauncherRow> incomeRows();        // income, adjustments, cancellations, census, paid and unpaid assessments
QVector<LauncherRow> monthlyRows();       // the monthly laboratory and stat reports, the summarized statistics

// The section the last per-section stat report was run for: the one picked in its section search,
// empty when the search was cancelled. The program's current section is left as it was.
QString StatReportSection();

}  // namespace lab::reportlaunchers
