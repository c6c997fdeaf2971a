/*
 * Answers code look-ups for four kinds of code, each described by one entry in the kinds() table.
 * SearchListing first tries the typed text as an exact code. If that finds nothing, it either
 * gives up quietly (search mode off) or opens frmCodeSearch over the kind's active rows. The
 * answer is copied into the record kept for that kind, and Initialize_Classes empties all four
 * records. The connection is fetched on each search through the ConnectionSource, so one set with
 * setConnection is used when present.
 */
#include "backends/components/code_search.h"

#include "backends/components/search_window.h"

#include <QLineEdit>

namespace components {

namespace {

// Built once on first use and shared by every search. Each entry pairs a kind with its window
// title, the parts of its query and the captions of the window's columns. Every kind renames its
// code column to ResultCode.
const QVector<SearchList>& kinds() {
    static const QVector<SearchList> table = {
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
QStringList activeFilter(long kind) {
    // Kinds without a case here, such as Address, browse every row. Doctor and LabSection test a
    // numeric flag, while LabExam compares a status text.
    switch (kind) {
    case platform::CodeSearch::Doctor:
    case platform::CodeSearch::LabSection: return {QStringLiteral("Active = 1")};
    case platform::CodeSearch::LabExam: return {QStringLiteral("Status = 'Active'")};
    default: return {};
    }
}

}  // namespace

StandInCodeSearch::StandInCodeSearch(ConnectionSource source) : m_source(std::move(source)) {}

void StandInCodeSearch::Initialize_Classes() {
    m_address.clear();
    m_doctor.clear();
    m_exam.clear();
    m_section.clear();
    // Also clears the cancel mark, so a search cancelled before the reset does not still report
    // Cancelled.
    m_cancelled = false;
}

platform::Connection& StandInCodeSearch::connection() {
    return m_source.resolve(m_connection, QStringLiteral("The code search has no database connection."));
}

// Maps a kind to the record that holds its answer. Any other kind gives null, which SearchListing
// treats as a kind it does not search.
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
    // Reset on every call, so Cancelled describes only the latest search.
    m_cancelled = false;
    const SearchList* k = findList(kinds(), kind);
    platform::Record* target = recordOfKind(kind);
    if (!k || !target) return false;  // a kind this component does not search

    platform::Connection& conn = connection();
    // The trimmed text is bound as the exact code, so " D012 " looks up "D012". An empty text
    // skips the exact look-up.
    const QString code = text.trimmed();
    if (!code.isEmpty()) {
        const platform::Recordset exact = conn.query(k->codeQuery({}), {code});
        // A match answers at once in either search mode, and no window is shown.
        if (!exact.eof()) {
            *target = recordOf(exact, 0);
            return true;
        }
    }
    // With search mode off, a text that is not an exact code (including an empty one) ends as
    // cancelled and leaves the kind's record as it was.
    if (!m_searchMode) {
        m_cancelled = true;
        return false;
    }

    // The window browses only the active rows and starts filtered with the trimmed text, while the
    // exact look-up above ignores the active filter.
    frmCodeSearch window(k->title, k->columns, conn.openCursor(k->listQuery(activeFilter(kind))));
    window.txtFilter->setText(code);
    const platform::Record chosen = window.choose();
    // An empty record means the window closed without a choice, so the search counts as cancelled
    // and the target keeps its earlier value.
    if (chosen.isEmpty()) {
        m_cancelled = true;
        return false;
    }
    *target = chosen;
    return true;
}

}  // namespace components
