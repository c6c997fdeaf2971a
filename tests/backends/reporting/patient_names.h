// The patients a rendered report lists without a name: the hospital numbers of the detail rows whose
// name columns ("Last Name", "Patient Name", "Patient") are blank under a report that shows both.
#pragma once

#include "platform/reporting.h"

#include <QSet>
#include <QStringList>
#include <QVector>

namespace reporting_test {

inline QStringList unnamedPatients(const QVector<platform::RenderedRow>& rows) {
    static const QSet<QString> numberHeadings = {QStringLiteral("Hospital No."), QStringLiteral("Hosp. #"),
                                                 QStringLiteral("Hospital #")};
    static const QSet<QString> nameHeadings = {QStringLiteral("Last Name"), QStringLiteral("Patient Name"),
                                               QStringLiteral("Patient")};
    QStringList unnamed;
    int number = -1;
    QVector<int> names;
    for (const platform::RenderedRow& row : rows) {
        using Kind = platform::RenderedRow::Kind;
        if (row.kind == Kind::ColumnHeadings) {
            number = -1;
            names.clear();
            for (int i = 0; i < row.cells.size(); ++i) {
                if (numberHeadings.contains(row.cells[i].trimmed())) number = i;
                if (nameHeadings.contains(row.cells[i].trimmed())) names << i;
            }
        } else if (row.kind == Kind::Detail && number >= 0 && !names.isEmpty() && number < row.cells.size()) {
            const QString hospNum = row.cells[number].trimmed();
            if (hospNum.isEmpty()) continue;
            bool named = false;
            for (int i : names) {
                QString name = row.cells.value(i);
                name.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
                named = named || !name.trimmed().isEmpty();
            }
            if (!named && !unnamed.contains(hospNum)) unnamed << hospNum;
        }
    }
    return unnamed;
}

}  // namespace reporting_test
