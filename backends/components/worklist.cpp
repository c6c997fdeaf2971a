/*
 * Shows the pending exams of one laboratory section in a read-only table. The section comes from
 * the instrument code saved in the workstation's settings, its requests without a result are read
 * oldest first, and the window stays open modally until the user closes it.
 */
#include "backends/components/worklist.h"

#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace components {

WorklistWindow::WorklistWindow() {
    setObjectName(QStringLiteral("frmWorklist"));
    setWindowTitle(QStringLiteral("Worklist"));
    resize(760, 420);
    auto* layout = new QVBoxLayout(this);
    lblHeading = new QLabel(this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: white; font-weight: bold; padding: 6px; }"));
    grdWork = new QTableWidget(this);
    grdWork->setObjectName(QStringLiteral("grdWork"));
    // The grid is read-only and shows no row numbers; the stretch factor given below lets it take
    // all the height the heading does not need.
    grdWork->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdWork->verticalHeader()->hide();
    grdWork->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(lblHeading);
    layout->addWidget(grdWork, 1);
}

void StandInWorklist::Show_Worklist() {
    platform::Connection& c = m_source.resolve(m_connection, QStringLiteral("The worklist has no connection to the database."));
    const QString instrument = platform::registry().getSetting(QStringLiteral("TalvorInstrumentID"), QStringLiteral("Laboratory"),
                                                               QStringLiteral("LabMachineInterface"));
    platform::Recordset section = c.query(
        QStringLiteral("SELECT SectionID, Description FROM Laboratory..tbLabInstrumentname WHERE Code = ?"), {instrument});
    // When no instrument row matches the saved code, the section id is empty and the heading says
    // no instrument is chosen.
    const QString sectionId = section.eof() ? QString() : section.text(QStringLiteral("SectionID"));
    // The exam's description falls back to its item code when the left join finds no exam. Only
    // rows with no result status are listed as pending.
    platform::Recordset work = c.query(
        QStringLiteral("SELECT m.RequestDate, m.RefNum, m.HospNum, m.ItemID, coalesce(e.LabExam, m.ItemID) AS Exam, m.Stat "
                       "FROM Laboratory..tbLabMaster m LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = m.ItemID "
                       "WHERE m.SectionID = ? AND m.ResultStatus IS NULL ORDER BY m.RequestDate"),
        {sectionId});
    WorklistWindow window;
    window.lblHeading->setText(
        (section.eof() ? QStringLiteral("No instrument chosen") : section.text(QStringLiteral("Description"))) +
        QStringLiteral(" - pending work (%1), %2").arg(work.recordCount()).arg(m_name.isEmpty() ? m_employee : m_name));
    const QStringList headings{QStringLiteral("Requested"), QStringLiteral("Charge Slip"), QStringLiteral("Hospital #"),
                               QStringLiteral("Code"), QStringLiteral("Exam"), QStringLiteral("STAT")};
    window.grdWork->setColumnCount(headings.size());
    window.grdWork->setHorizontalHeaderLabels(headings);
    for (; !work.eof(); work.moveNext()) {
        const int row = window.grdWork->rowCount();
        window.grdWork->insertRow(row);
        for (int col = 0; col < headings.size(); ++col)
            window.grdWork->setItem(row, col,
                                    new QTableWidgetItem(col == 0 ? labDateTime(work.value(col)) : work.text(col)));
    }
    platform::showModal(&window);
}

}  // namespace components
