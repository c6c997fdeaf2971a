/*
 * Provides small builders and checks for the reference-value windows. They lay out rows of code
 * and name boxes and frame a one-row entry grid. They also read list cells and status flags,
 * confirm the exam before a save, show a picture file, look an exam up into two boxes and write a
 * number without an exponent. ExamSearchRow builds on CodeNameRow by adding a code box in a fourth
 * column. The functions keep no state of their own and work only on the widgets and values passed
 * in.
 */
#include "lab/buildfiles/reference/ReferenceRows.h"

#include "lab/buildfiles/catalogue/BuildFileWindow.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/leaverule.h"
#include "platform/dialogs.h"
#include "platform/gridentry.h"
#include "platform/vb.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace buildfile {

QGridLayout* CodeNameRow(QWidget* parent, const QString& caption, const QString& codeName, const QString& nameName,
                         QLineEdit*& code, QLineEdit*& name) {
    auto* row = new QGridLayout;
    code = TextBox(parent, codeName);
    name = TextBox(parent, nameName);
    name->setReadOnly(true);
    row->addWidget(new QLabel(caption, parent), 0, 0);
    row->addWidget(code, 0, 1);
    row->addWidget(name, 0, 2);
    // Column 2, the name box, takes all spare width, so the caption and the code box keep their
    // natural widths.
    row->setColumnStretch(2, 1);
    return row;
}

QGridLayout* ExamSearchRow(QWidget* parent, QLineEdit*& examId, QLineEdit*& exam, QLineEdit*& code) {
    QGridLayout* row = CodeNameRow(parent, QStringLiteral("Search Exam"), QStringLiteral("txtExamID"),
                                   QStringLiteral("txtExam"), examId, exam);
    code = TextBox(parent, QStringLiteral("txtCode"));
    code->setMaximumWidth(modGlobal::TwipsToPixels(1000));
    row->addWidget(code, 0, 3);
    return row;
}

platform::GridEntry* EntryFrame(QWidget* parent, QGroupBox*& frame) {
    frame = new QGroupBox(parent);
    frame->setObjectName(QStringLiteral("fraEntry"));
    auto* layout = new QVBoxLayout(frame);
    platform::GridEntry* grid = platform::createGridEntry(frame);
    lab::KeepTypedCells(grid->widget());
    grid->widget()->setFont(QFont(QStringLiteral("Arial"), 10));
    // The heading row and the one entry row.
    grid->widget()->setFixedHeight(modGlobal::TwipsToPixels(1000));
    layout->addWidget(grid->widget());
    return grid;
}

QString ListCell(const QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

bool StatusIsActive(const QString& status) {
    const QString text = status.trimmed();
    // An empty status is settled as active before any conversion is tried.
    if (text.isEmpty()) return true;
    try {
        return vb::CBool(text);
    } catch (const std::invalid_argument&) {
        return true;  // a status that is no truth value counts as active, as an empty one does
    }
}

bool ExamLookedUp(const QLineEdit* examId, const QString& examCode) {
    // Both conditions must hold. An empty examCode, meaning no exam was looked up, always fails.
    // The box's trimmed text must also equal the code, so a code typed after the lookup fails too.
    if (!examCode.isEmpty() && examId->text().trimmed() == examCode) return true;
    platform::msgBox(QStringLiteral("You have to fill-up Exam first before saving."), platform::MsgButtons::OK,
                     platform::MsgIcon::Exclamation, QStringLiteral("Incomplete entry"));
    return false;
}

bool ShowPictureFile(QLabel* image, const QString& path, QString* error) {
    QPixmap picture;
    // Existence is checked first so that the two failures give different messages. On either
    // failure the image is untouched, and error must not be null.
    if (!QFileInfo::exists(path)) {
        *error = QStringLiteral("File not found: ") + path;
        return false;
    }
    if (!picture.load(path)) {
        *error = QStringLiteral("Invalid picture: ") + path;
        return false;
    }
    image->setPixmap(picture);
    return true;
}

bool LookUpExamInto(const QString& text, QLineEdit* examId, QLineEdit* exam) {
    const auto found = LookUpExam(text);
    if (!found) return false;
    examId->setText(found->text(QStringLiteral("LabExamID")));
    exam->setText(found->text(QStringLiteral("LabExam")));
    return true;
}

QString PlainDecimal(double v) {
    // Fixed notation with ten decimals, then trailing zeros and a bare point are cut. For example,
    // 2.5 becomes "2.5000000000" and then "2.5", and 12 becomes "12". Any value below 1e-10, such
    // as 1e-11, becomes "0.0000000000" and then "0". A negative one becomes "-0", which the last
    // line turns into "0".
    QString t = QString::number(v, 'f', 10);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

}  // namespace buildfile
