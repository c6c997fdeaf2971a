// The member grid that the profiles window and the instrument order window share: the member lines
// (line number, code, exam name, specimen code and name, fixed-specimen value), their loading, the
// exam and specimen look-ups on Enter, line removal with renumbering, and the lines to save.
#pragma once

#include "platform/database.h"
#include "platform/entrygrid.h"

#include <QString>
#include <QVector>

#include <functional>

class QWidget;

namespace buildfile {

class ProfileMembers {
public:
    struct Line {
        QString code, specimenId;
    };

    // A grid of `lines` lines (line 0 the headings) as a child of `parent`; `cellEntered` runs when
    // the user moves to another cell.
    ProfileMembers(QWidget* parent, int lines, std::function<void()> cellEntered = {});

    platform::EntryGrid& grid() { return *m_grid; }
    QWidget* widget() { return m_grid->widget(); }

    // Empties the grid and lays it out again.
    void Clear();
    // Writes the rows (Counter, ExamID, ExamName, SpecimenID, Specimen, FixedSpecimen) into lines 1,
    // 2 ...; a list longer than the grid makes the grid longer, so that no member is left out.
    void Load(platform::Recordset rows);
    // Removes the current line and numbers every line 1, 2 ... again.
    void DeleteExam();
    // The lines that hold a code, in their order (empty lines between them are skipped).
    QVector<Line> Lines() const;

private:
    void keyPress(int& keyAscii);
    int m_lines;
    platform::EntryGrid* m_grid;
};

}  // namespace buildfile
