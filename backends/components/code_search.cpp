#include "backends/components/code_search.h"

#include "backends/components/search_window.h"
#include "platform/dialogs.h"

namespace components {

namespace {

struct KindQuery {
    long kind;
    QString title;
    QString select;     // the columns, with the code as ResultCode
    QString from;       // table and the filter of the browse list
    QString codeColumn;
    QString order;
    QVector<SearchColumn> columns;
};

const QVector<KindQuery>& kinds() {
    static const QVector<KindQuery> table = {
        {platform::CodeSearch::Address, QStringLiteral("Search Address"),
         QStringLiteral("SELECT ZipCode AS ResultCode, Town, Province"), QStringLiteral("FROM Build_File..tbCoAddress"),
         QStringLiteral("ZipCode"), QStringLiteral("Town, Province"),
         {{QStringLiteral("ResultCode"), QStringLiteral("Zip Code")},
          {QStringLiteral("Town"), QStringLiteral("Town")},
          {QStringLiteral("Province"), QStringLiteral("Province")}}},
        {platform::CodeSearch::Doctor, QStringLiteral("Search Doctor"),
         QStringLiteral("SELECT DoctorID AS ResultCode, LastName, FirstName, MiddleName"),
         QStringLiteral("FROM Build_File..tbCoDoctor"), QStringLiteral("DoctorID"),
         QStringLiteral("LastName, FirstName"),
         {{QStringLiteral("ResultCode"), QStringLiteral("Code")},
          {QStringLiteral("LastName"), QStringLiteral("Last Name")},
          {QStringLiteral("FirstName"), QStringLiteral("First Name")},
          {QStringLiteral("MiddleName"), QStringLiteral("Middle Name")}}},
        {platform::CodeSearch::LabExam, QStringLiteral("Search Laboratory Exam"),
         QStringLiteral("SELECT LabExamID AS ResultCode, LabExam, RateA, RateB, RateC, RateD, RateE, RateF, Form"),
         QStringLiteral("FROM Build_File..tbCoLabExam"), QStringLiteral("LabExamID"), QStringLiteral("LabExam"),
         {{QStringLiteral("ResultCode"), QStringLiteral("Code")},
          {QStringLiteral("LabExam"), QStringLiteral("Laboratory Exam")},
          {QStringLiteral("RateA"), QStringLiteral("Rate")}}},
        {platform::CodeSearch::LabSection, QStringLiteral("Search Laboratory Section"),
         QStringLiteral("SELECT LabSectionID AS ResultCode, LabSection"), QStringLiteral("FROM Build_File..tbCoLabSection"),
         QStringLiteral("LabSectionID"), QStringLiteral("LabSection"),
         {{QStringLiteral("ResultCode"), QStringLiteral("Code")},
          {QStringLiteral("LabSection"), QStringLiteral("Section")}}},
    };
    return table;
}

// The browse lists show what may still be chosen; an exact code finds any row that exists.
QString activeFilter(long kind) {
    switch (kind) {
    case platform::CodeSearch::Doctor:
    case platform::CodeSearch::LabSection: return QStringLiteral(" WHERE Active = 1");
    case platform::CodeSearch::LabExam: return QStringLiteral(" WHERE Status = 'Active'");
    default: return {};
    }
}

const KindQuery* findKind(long kind) {
    for (const KindQuery& k : kinds())
        if (k.kind == kind) return &k;
    return nullptr;
}

}  // namespace

StandInCodeSearch::StandInCodeSearch(ConnectionSource source) : m_source(std::move(source)) {}

void StandInCodeSearch::Initialize_Classes() {
    m_address.clear();
    m_doctor.clear();
    m_exam.clear();
    m_section.clear();
    m_cancelled = false;
}

platform::Connection& StandInCodeSearch::connection() {
    return m_source.resolve(m_connection, QStringLiteral("The code search has no database connection."));
}

platform::Record* StandInCodeSearch::recordOfKind(long kind) {
    switch (kind) {
    case platform::CodeSearch::Address: return &m_address;
    case platform::CodeSearch::Doctor: return &m_doctor;
    case platform::CodeSearch::LabExam: return &m_exam;
    case platform::CodeSearch::LabSection: return &m_section;
    default: return nullptr;
    }
}

bool StandInCodeSearch::SearchListing(const QString& text, long kind) {
    m_cancelled = false;
    const KindQuery* k = findKind(kind);
    platform::Record* target = recordOfKind(kind);
    if (!k || !target) return false;  // a kind this component does not search

    platform::Connection& conn = connection();
    const QString code = text.trimmed();
    if (!code.isEmpty()) {
        const platform::Recordset exact =
            conn.query(k->select + QLatin1Char(' ') + k->from + QStringLiteral(" WHERE ") + k->codeColumn + QStringLiteral(" = ?"), {code});
        if (!exact.eof()) {
            *target = recordOf(exact, 0);
            return true;
        }
    }
    if (!m_searchMode) {
        m_cancelled = true;
        return false;
    }

    const platform::Recordset rows =
        conn.query(k->select + QLatin1Char(' ') + k->from + activeFilter(kind) + QStringLiteral(" ORDER BY ") + k->order);
    frmCodeSearch window(k->title, k->columns, rows);
    window.txtFilter->setText(code);
    platform::showModal(&window);
    const platform::Record chosen = window.result() == QDialog::Accepted ? window.chosen() : platform::Record();
    if (chosen.isEmpty()) {
        m_cancelled = true;
        return false;
    }
    *target = chosen;
    return true;
}

}  // namespace components
