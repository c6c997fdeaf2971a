#include "backends/components/lab_code_search.h"

#include "backends/components/search_window.h"

#include <QLineEdit>

namespace components {

namespace {

const QVector<SearchList>& labKinds() {
    static const QVector<SearchList> table = {
        {1, QStringLiteral("Laboratory Exams"),
         QStringLiteral("SELECT LabExamID, LabExam, SectionID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH"),
         QStringLiteral("FROM Build_File..tbCoLabExam"), QStringLiteral("LabExamID"), QStringLiteral("LabExam"),
         {{QStringLiteral("LabExamID"), QStringLiteral("Code")},
          {QStringLiteral("LabExam"), QStringLiteral("Laboratory Exam")},
          {QStringLiteral("SectionID"), QStringLiteral("Section")}}},
        {2, QStringLiteral("Specimens"), QStringLiteral("SELECT SpecimenID, Specimen"),
         QStringLiteral("FROM Build_File..tbCoLabSpecimen"), QStringLiteral("SpecimenID"), QStringLiteral("Specimen"),
         {{QStringLiteral("SpecimenID"), QStringLiteral("Code")}, {QStringLiteral("Specimen"), QStringLiteral("Specimen")}}},
        {3, QStringLiteral("Companies"), QStringLiteral("SELECT AccountNum, Company"),
         QStringLiteral("FROM Build_File..tbCoCompany"), QStringLiteral("AccountNum"), QStringLiteral("Company"),
         {{QStringLiteral("AccountNum"), QStringLiteral("Account No.")}, {QStringLiteral("Company"), QStringLiteral("Company")}}},
        {5, QStringLiteral("Specimens of the Exam"),
         QStringLiteral("SELECT s.SpecimenID AS ExamSpecimenID, s.Specimen AS ExamSpecimen"),
         QStringLiteral("FROM Build_File..tbCoLabExamSpecimen e INNER JOIN Build_File..tbCoLabSpecimen s ON s.SpecimenID = e.SpecimenID"),
         QStringLiteral("s.SpecimenID"), QStringLiteral("s.Specimen"),
         {{QStringLiteral("ExamSpecimenID"), QStringLiteral("Code")}, {QStringLiteral("ExamSpecimen"), QStringLiteral("Specimen")}}},
        {7, QStringLiteral("Result Form Formats"), QStringLiteral("SELECT Code, ValueType, FormType, Description"),
         QStringLiteral("FROM Laboratory..tbLab_BuildFormFormats"), QStringLiteral("Code"), QStringLiteral("Description"),
         {{QStringLiteral("ValueType"), QStringLiteral("Value Type")},
          {QStringLiteral("FormType"), QStringLiteral("Form Type")},
          {QStringLiteral("Description"), QStringLiteral("Description")}}},
        {8, QStringLiteral("Reagents"), QStringLiteral("SELECT ReagentCode AS reagentcode, Reagent AS reagent"),
         QStringLiteral("FROM Build_File..tbCoLabReagents"), QStringLiteral("ReagentCode"), QStringLiteral("Reagent"),
         {{QStringLiteral("reagentcode"), QStringLiteral("Code")}, {QStringLiteral("reagent"), QStringLiteral("Reagent")}}},
        {10, QStringLiteral("Age Groups"), QStringLiteral("SELECT AgeCode, Age"), QStringLiteral("FROM Laboratory..tbLabAgeGroup"),
         QStringLiteral("AgeCode"), QStringLiteral("AgeCode"),
         {{QStringLiteral("AgeCode"), QStringLiteral("Code")}, {QStringLiteral("Age"), QStringLiteral("Age")}}},
        // The machines (or manual procedures) that the machines-and-reagents build file keeps, under
        // the code its items are saved with; they share their table and numbering with the reagents
        // and are the rows that carry a classification digit.
        {27, QStringLiteral("Machines"),
         QStringLiteral("SELECT ReagentCode AS Code, Reagent AS Description, Classification"),
         QStringLiteral("FROM Build_File..tbCoLabReagents"), QStringLiteral("ReagentCode"), QStringLiteral("Reagent"),
         {{QStringLiteral("Code"), QStringLiteral("Code")},
          {QStringLiteral("Description"), QStringLiteral("Machine")},
          {QStringLiteral("Classification"), QStringLiteral("Classification")}}},
    };
    return table;
}

// Conditions of the browse list of a kind and filter, with their bound values. An exact code is
// held to the conditions that decide what the caller may take (an exam to charge, a research
// study, a specimen of that exam), not to those that only keep the list short.
struct Conditions {
    QStringList list;
    QStringList exact;
    QVariantList listParams;
    QVariantList exactParams;
};

Conditions conditionsFor(long kind, const QString& filter) {
    Conditions c;
    const QString f = filter.trimmed();
    switch (kind) {
    case 1:
        // Charging windows may take only exams still in use, typed or chosen.
        if (f.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0) {
            c.list << QStringLiteral("Status = 'Active'");
            c.exact << QStringLiteral("Status = 'Active'");
        }
        break;
    case 2: c.list << QStringLiteral("Active = 1"); break;
    case 3:
        c.list << QStringLiteral("Active = 1");
        if (f.compare(QLatin1String("V"), Qt::CaseInsensitive) == 0) {
            c.list << QStringLiteral("IsResearch = 1");
            c.exact << QStringLiteral("IsResearch = 1");
        }
        break;
    case 5:
        c.list << QStringLiteral("e.LabExamID = ?");
        c.exact << QStringLiteral("e.LabExamID = ?");
        c.listParams << f;
        c.exactParams << f;
        break;
    case 8:
        // A machine, kept in the same table with its classification digit, is no reagent.
        c.list << QStringLiteral("Classification IS NULL") << QStringLiteral("Status = 1");
        c.exact << QStringLiteral("Classification IS NULL");
        break;
    case 27:
        // A reagent is no machine, typed or chosen.
        c.list << QStringLiteral("Classification IS NOT NULL") << QStringLiteral("Status = 1");
        c.exact << QStringLiteral("Classification IS NOT NULL");
        break;
    default: break;
    }
    return c;
}

}  // namespace

StandInLabCodeSearch::StandInLabCodeSearch(ConnectionSource source) : m_source(std::move(source)) {}

platform::Connection& StandInLabCodeSearch::connection() {
    return m_source.resolve(m_connection, QStringLiteral("The laboratory code look-up has no database connection."));
}

platform::Record StandInLabCodeSearch::showSearchForm(long kind, const QString& text, const QString& filter) {
    const SearchList* k = findList(labKinds(), kind);
    if (!k) return {};  // a list this look-up does not keep: nothing chosen

    platform::Connection& conn = connection();
    const Conditions c = conditionsFor(kind, filter);
    const QString code = text.trimmed();
    if (!code.isEmpty()) {
        const platform::Recordset rows = conn.query(k->codeQuery(c.exact), c.exactParams + QVariantList{code});
        if (!rows.eof()) return recordOf(rows, 0);
    }

    frmLabCodeSearch window(k->title, k->columns, conn.openCursor(k->listQuery(c.list), c.listParams));
    // The normal values window asks for an age group with its exam's code as the text: a text that
    // is no group's code filters no group out, and the list opens on the group given as the filter.
    window.txtFilter->setText(kind == 10 ? QString() : code);
    if (kind == 10 && !filter.trimmed().isEmpty()) window.selectWhere(QStringLiteral("AgeCode"), filter);
    return window.choose();
}

}  // namespace components
