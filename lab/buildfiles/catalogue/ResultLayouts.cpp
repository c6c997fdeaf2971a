/*
 * Maps a result form format number to the panel that shows an exam's result definition. For grid
 * panels it also gives the columns, each tied to a definition field by a member pointer. fill
 * writes those fields into row 1 of the grid, and read copies them back. Numbers travel as text,
 * normalised by numberText on the way in from the exam and on the way back from the grid.
 */
#include "lab/buildfiles/catalogue/ResultLayouts.h"

#include "lab/pricing/clsLoadExam.h"
#include "platform/gridentry.h"
#include "platform/vb.h"

#include <stdexcept>

namespace resultlayout {

using D = ResultDefinition;

ResultDefinition ResultDefinition::fromExam(const lab::clsLoadExam& e) {
    ResultDefinition d;
    d.DescriptiveMinValue = e.DescriptiveMinValue();
    d.DescriptiveMaxValue = e.DescriptiveMaxValue();
    d.AdditionalDescription = e.AdditionalDescription();
    // The exam's numeric limits become text here, so the grid cells and the save work on one text
    // form.
    d.MaleMinValue = numberText(e.MaleMinValue());
    d.MaleMaxValue = numberText(e.MaleMaxValue());
    d.FeMaleMinValue = numberText(e.FeMaleMinValue());
    d.FeMaleMaxValue = numberText(e.FeMaleMaxValue());
    d.cuUnit = e.cuUnit();
    d.siUnit = e.siUnit();
    d.ConversionFactor = numberText(e.ConversionFactor());
    d.PromptData = e.PromptData();
    d.Remarks = e.Remarks();
    d.PromptData2 = e.PromptData2();
    d.DefaultValue = e.DefaultValue();
    d.Operator = e.Operator();
    return d;
}

// Uses fifteen significant digits in 'g' form: 12.50 gives "12.5" and 0.1 gives "0.1", while 1e15
// and larger come out with an exponent, as "1e+15".
QString numberText(double value) { return QString::number(value, 'g', 15); }

namespace {

// Text columns are editable unless a lock is asked for. Number columns are always editable and are
// parsed on read. Empty columns have no field, so read skips them, and they are locked unless told
// otherwise.
Column text(const char* heading, QString D::*field, int twips = 0, bool locked = false) {
    return Column{QString::fromLatin1(heading), field, twips, locked, false};
}
Column number(const char* heading, QString D::*field, int twips = 0) {
    return Column{QString::fromLatin1(heading), field, twips, false, true};
}
Column empty(const char* heading, int twips = 0, bool locked = true) {
    return Column{QString::fromLatin1(heading), nullptr, twips, locked, false};
}

const QVector<Layout>& layouts() {
    // Built once, on first use. Layout 9 has setUp false, so fill and read leave its grid as it
    // stands. The RichText, CutOff and Threshold entries are never shaped by fill or read, which
    // act on Grid panels only.
    static const QVector<Layout> table = {
        {1, Panel::Grid, true, 0,
         {number("MaleMinValue", &D::MaleMinValue, 2000), number("MaleMaxValue", &D::MaleMaxValue, 2000),
          number("FemaleMinValue", &D::FeMaleMinValue, 2000), number("FemaleMaxValue", &D::FeMaleMaxValue, 2000),
          text("Unit", &D::cuUnit)}},
        {7, Panel::Grid, true, 0,
         {text("Male", &D::DescriptiveMinValue, 3000), text("Female", &D::DescriptiveMaxValue, 3000),
          text("Unit", &D::cuUnit, 3000)}},
        {8, Panel::Grid, true, 2,
         {number("MaleMinValue", &D::MaleMinValue, 1600), number("MaxValue", &D::MaleMaxValue, 1600),
          number("FemaleMinValue", &D::FeMaleMinValue, 1600), number("MaxValue", &D::FeMaleMaxValue, 1600),
          text("SI Unit", &D::cuUnit), number("Factor", &D::ConversionFactor), text("C. Unit", &D::siUnit),
          text("Operator", &D::Operator)}},
        {9, Panel::Grid, false, 0, {}},
        {10, Panel::Grid, true, 0, {empty("MaleValue"), empty("FeMaleValue"), text("Unit", &D::cuUnit)}},
        {11, Panel::Grid, true, 0,
         {text("SI", &D::DescriptiveMinValue), text("Conventional", &D::DescriptiveMaxValue), text("Unit", &D::cuUnit),
          text("Unit", &D::siUnit), number("Conversion Factor", &D::ConversionFactor), text("Operator", &D::Operator)}},
        {13, Panel::Grid, true, 0, {empty("Result", 3000), text("Unit", &D::cuUnit, 3000), empty("Remarks", 3000)}},
        {4, Panel::RichText, true, 0, {text("Column A", &D::PromptData), text("Column B", &D::PromptData2)}},
        {6, Panel::RichText, true, 0, {text("Column A", &D::PromptData), text("Column B", &D::PromptData2)}},
        {5, Panel::CutOff, true, 0, {text("Rate Note", &D::cuUnit), text("Cut-Off Value", &D::DefaultValue)}},
        {45, Panel::CutOff, true, 0, {text("Rate Note", &D::cuUnit), text("Cut-Off Value", &D::DefaultValue)}},
        {42, Panel::Threshold, true, 0, {}},
    };
    return table;
}

}  // namespace

const Layout& layoutFor(int number) {
    // Unknown numbers get this default layout with panel None, and so does 0 from a non-numeric
    // code.
    static const Layout none;
    for (const Layout& l : layouts())
        if (l.number == number) return l;
    return none;
}

int layoutNumber(const QString& formCode) {
    const QString t = formCode.trimmed();
    if (t.isEmpty() || !vb::IsNumeric(t)) return 0;
    // The cast drops any fraction that Val reads, so a code that reads as 7.9 gives layout 7.
    return int(vb::Val(t));
}

void fill(const Layout& layout, platform::GridEntry& grid, const ResultDefinition& def) {
    if (layout.panel != Panel::Grid || !layout.setUp) return;
    // Clearing first means no value of a previously shown definition stays in the grid.
    grid.ClearCells();
    grid.setColCount(int(layout.columns.size()));
    // With rows 0 the grid keeps its own row count. Layout 8 sets 2: the heading row and the value
    // row.
    if (layout.rows > 0) grid.setRowCount(layout.rows);
    for (int c = 0; c < layout.columns.size(); ++c) {
        const Column& col = layout.columns[c];
        grid.setCellText(0, c, col.heading);
        // Width 0 leaves the column at the control's width; it does not hide it.
        if (col.twips > 0) grid.setColumnWidth(c, col.twips);
        grid.LockColumn(c, col.locked);
        grid.setCellText(1, c, col.field ? def.*col.field : QString());
    }
}

void read(const Layout& layout, const platform::GridEntry& grid, ResultDefinition& def) {
    if (layout.panel != Panel::Grid || !layout.setUp) return;
    // Works on a copy, so if a later number cell throws, def keeps every value it had, including
    // those of columns read before it.
    ResultDefinition out = def;
    for (int c = 0; c < layout.columns.size(); ++c) {
        const Column& col = layout.columns[c];
        if (!col.field) continue;
        QString value = grid.CellText(1, c);
        if (col.number) {
            bool ok = false;
            const double v = value.trimmed().toDouble(&ok);
            if (!ok)
                throw std::invalid_argument(
                    QStringLiteral("\"%1\" must be a number.").arg(col.heading).toStdString());
            value = numberText(v);
        }
        // Text cells are stored as typed, without trimming.
        out.*col.field = value;
    }
    def = out;
}

}  // namespace resultlayout
