// The result layouts of the exams: which panel shows an exam's result definition for each layout
// number (the code of its result form format), and, for the grid layouts, the columns with their
// headings, widths, locks and the value each shows. Widget-free apart from the grid-entry role.
#pragma once

#include <QString>
#include <QVector>

namespace lab {
class clsLoadExam;
}
namespace platform {
class GridEntry;
}

namespace resultlayout {

// The part of an exam's master record that the layouts edit and the save sends back. Numbers are
// kept as their plain text ("0", "12.5").
struct ResultDefinition {
    QString DescriptiveMinValue, DescriptiveMaxValue, AdditionalDescription;
    QString MaleMinValue, MaleMaxValue, FeMaleMinValue, FeMaleMaxValue;
    QString cuUnit, siUnit, ConversionFactor;
    QString PromptData, Remarks, PromptData2, DefaultValue, Operator;

    static ResultDefinition fromExam(const lab::clsLoadExam& exam);
};

// A number in its plain text form: 0 gives "0", 1000000 gives "1000000".
QString numberText(double value);

enum class Panel { None, Grid, RichText, CutOff, Threshold };

struct Column {
    QString heading;
    QString ResultDefinition::*field = nullptr;  // null: an empty cell, read back never
    int twips = 0;                               // 0: the control's own width
    bool locked = false;
    bool number = false;
};

struct Layout {
    int number = 0;
    Panel panel = Panel::None;
    bool setUp = true;  // false: the grid is shown as it stands
    int rows = 0;       // 0: the control's own row count
    QVector<Column> columns;
};

// The layout of a number; numbers without one give a layout whose panel is None.
const Layout& layoutFor(int number);
// The layout number of a format code text: its whole number, 0 when not numeric.
int layoutNumber(const QString& formCode);

// Shapes the grid for the layout (headings in row 0) and writes the values into row 1.
void fill(const Layout& layout, platform::GridEntry& grid, const ResultDefinition& def);
// Copies the editable cells of row 1 back into the definition. A number cell that does not read as
// a number raises std::invalid_argument naming its heading, and the definition is left as it was.
void read(const Layout& layout, const platform::GridEntry& grid, ResultDefinition& def);

}  // namespace resultlayout
