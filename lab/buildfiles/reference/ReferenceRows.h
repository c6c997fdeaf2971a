// Pieces the reference-value windows share beyond the build-file pattern: the exam search row, the
// one-row entry frame, the reading of a listed row (its cells and its status flag), the check that
// a save goes to the exam the list shows, and a signature picture shown from a file.
#pragma once

#include <QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace platform {
class GridEntry;
}

namespace buildfile {

// A captioned row of a code box and its read-only name box, which takes the row's spare width.
QGridLayout* CodeNameRow(QWidget* parent, const QString& caption, const QString& codeName, const QString& nameName,
                         QLineEdit*& code, QLineEdit*& name);
// The "Search Exam" row: the exam id box, its read-only name box and the record's code box.
QGridLayout* ExamSearchRow(QWidget* parent, QLineEdit*& examId, QLineEdit*& exam, QLineEdit*& code);
// The frame "fraEntry" holding the one-row entry grid (its heading row and the entry row).
platform::GridEntry* EntryFrame(QWidget* parent, QGroupBox*& frame);
// The text of a cell of the list (empty when the cell has no item).
QString ListCell(const QTableWidget* grid, int row, int col);
// A listed status as the Active flag: empty, or no truth value at all, counts as active.
bool StatusIsActive(const QString& status);
// True when `examId` still holds the exam the list shows (`examCode`); else says that the exam has
// to be filled up first.
bool ExamLookedUp(const QLineEdit* examId, const QString& examCode);
// Shows the picture file in `image`; false (with the reason in `error`, and the picture shown before
// unchanged) when the file is missing or no picture.
bool ShowPictureFile(QLabel* image, const QString& path, QString* error);
// Looks the exam up (by code or name) into the exam id box and its name box; false when none is
// found (the boxes are left as they were).
bool LookUpExamInto(const QString& text, QLineEdit* examId, QLineEdit* exam);
// A number as a command sends it, plainly and without an exponent, which the server's conversion
// to a decimal refuses: 2.5, 12, 0, 0.00005, 1000000000000000.
QString PlainDecimal(double v);

}  // namespace buildfile
