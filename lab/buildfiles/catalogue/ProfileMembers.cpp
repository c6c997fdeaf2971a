#include "lab/buildfiles/catalogue/ProfileMembers.h"

#include "lab/buildfiles/catalogue/BuildFileWindow.h"
#include "lab/shared/leaverule.h"
#include "platform/dialogs.h"

namespace buildfile {

ProfileMembers::ProfileMembers(QWidget* parent, int lines, std::function<void()> cellEntered)
    : m_lines(lines), m_grid(platform::createEntryGrid(parent)) {
    m_grid->widget()->setObjectName(QStringLiteral("LabEntry"));
    lab::KeepTypedCells(m_grid->widget());
    platform::EntryGrid::Events events;
    events.CellKeyPress = [this](int& key) { keyPress(key); };
    events.CellEntered = std::move(cellEntered);
    m_grid->setEvents(std::move(events));
    Clear();
}

void ProfileMembers::Clear() {
    // Dropping every line first means no text from a previous profile survives when the lines are
    // added back.
    m_grid->setRows(0);
    m_grid->setCols(6);
    m_grid->setRows(m_lines);
    // Column 0 holds the line number and column 5 the fixed-specimen value, which width 0 keeps
    // hidden.
    m_grid->setColWidths({500, 800, 2500, 800, 2000, 0});
    const QStringList headings = {QString(), QStringLiteral("Code"), QStringLiteral("Exam Name"), QStringLiteral("Sp.ID"),
                                  QStringLiteral("Specimen"), QString()};
    for (int c = 0; c < 6; ++c) m_grid->setCellText(0, c, headings[c]);
    // The user types the codes; names come from the look-ups.
    for (int c : {2, 4, 5}) m_grid->LockColumn(c);
    for (int c : {1, 3}) m_grid->UnlockColumn(c);
    m_grid->setRow(1);
    m_grid->setCol(1);
}

void ProfileMembers::Load(platform::Recordset rows) {
    Clear();
    if (rows.isEmpty()) return;
    // Keeps at least one blank line below the last member. With 35 lines, 40 records grow the grid
    // to 42 lines (headings, 40 members, one blank) and 34 records give 36, while 33 records fit
    // in the 35 as they are.
    if (rows.recordCount() + 1 >= m_grid->Rows()) m_grid->setRows(rows.recordCount() + 2);
    int line = 1;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext(), ++line) {
        m_grid->setCellText(line, 0, rows.text(QStringLiteral("Counter")));
        m_grid->setCellText(line, 1, rows.text(QStringLiteral("ExamID")));
        m_grid->setCellText(line, 2, rows.text(QStringLiteral("ExamName")));
        m_grid->setCellText(line, 3, rows.text(QStringLiteral("SpecimenID")));
        m_grid->setCellText(line, 4, rows.text(QStringLiteral("Specimen")));
        // A null fixed-specimen value is written as "0", so a loaded line never has that column
        // empty.
        m_grid->setCellText(line, 5, rows.isNull(QStringLiteral("FixedSpecimen")) ? QStringLiteral("0")
                                                                                  : rows.text(QStringLiteral("FixedSpecimen")));
    }
    m_grid->setRow(1);
}

void ProfileMembers::DeleteExam() {
    m_grid->DeleteLine();
    // Numbers every line below the headings, blank lines included, so the numbers run 1, 2 ...
    // with no gap.
    for (int r = 1; r < m_grid->Rows(); ++r) m_grid->setCellText(r, 0, QString::number(r));
}

QVector<ProfileMembers::Line> ProfileMembers::Lines() const {
    QVector<Line> lines;
    for (int r = 1; r < m_grid->Rows(); ++r) {
        // Codes are trimmed, so a line of only blanks counts as empty and is left out. The
        // specimen code is trimmed too and may be empty.
        const QString code = m_grid->Get_CellText(r, 1).trimmed();
        if (!code.isEmpty()) lines.push_back({code, m_grid->Get_CellText(r, 3).trimmed()});
    }
    return lines;
}

void ProfileMembers::keyPress(int& keyAscii) {
    if (keyAscii != 13) return;
    const int row = m_grid->Row();
    // A user action of the grid's (the grid's Enter): an error is said there and goes no further.
    if (m_grid->Col() == 1) {
        // The look-up starts from the current cell's text. When nothing is chosen the typed code
        // stays and, unlike the specimen column, no message is shown.
        if (const auto exam = LookUpExam(m_grid->Text())) {
            m_grid->setCellText(row, 1, exam->text(QStringLiteral("LabExamID")));
            m_grid->setCellText(row, 2, exam->text(QStringLiteral("LabExam")));
        }
    } else if (m_grid->Col() == 3) {
        if (const auto specimen = LookUpSpecimen(m_grid->Text())) {
            m_grid->setCellText(row, 3, specimen->text(QStringLiteral("SpecimenID")));
            m_grid->setCellText(row, 4, specimen->text(QStringLiteral("Specimen")));
        } else {
            platform::msgBox(QStringLiteral("Invalid Specimen Code!"), platform::MsgButtons::OK, platform::MsgIcon::Critical,
                             QStringLiteral("Invalid Code"));
        }
    }
}

}  // namespace buildfile
