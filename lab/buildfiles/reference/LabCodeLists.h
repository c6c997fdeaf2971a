// The three small code lists of the laboratory that the code lists window keeps: ova and
// parasites, antibiotics and amoeba. Each list is described here once as data (its list
// procedure, table and key, headings, widths and save type); the two windows only read it.
#pragma once

#include <QString>
#include <QVector>

namespace lab::labcodes {

// The list types, as the code lists window hands them to the browser.
enum ListType : long { Ova = 1, Antibiotics = 2, Amoeba = 3 };

struct CodeList {
    long listType;
    QString saveType;        // the last value of the save procedure
    QString listProcedure;   // called with '' and 1
    int columns;             // grid columns with the hidden column 0
    QString headers;         // "?"-ended headings of columns 1 on
    QVector<int> widths;     // twips, from column 0
    int statusColumn;        // grid column of the status letter
    bool hasClass;           // the list keeps a class (column 3)
    QString emptyMessage;    // shown when the list has no rows
    QString nextCodeSql;     // the highest code, as `lastnumber`
    QString deleteSql;       // one bound value: the code
};

// The list of a type; nullptr for any other number.
const CodeList* codeList(long listType);

// The list the browser shows and edits: 0 until a browse button sets it. Put back to 0 by
// lab::resetGlobals().
long& glngLabCodeType();

}  // namespace lab::labcodes
