// The charge-slip number check and search behind the charge-slip number boxes of other windows.
// A typed value that holds a digit is only checked for existence ("1" or "0"); a typed name opens
// the search window, which lists the matching charge slips and answers the picked number, or the
// caller's own value when nothing was picked.
#pragma once

#include <QString>

namespace lab {

class ClassRefNum {
public:
    // The login component's per-user connection values (application "TALVOR Current User", section
    // "Connection"): 1 the user, 3 the server; 4 a description of the connection to `regSQLdb`
    // ("Provider=SQLOLEDB.8;User ID=...;Persist Security Info=False;Initial Catalog=...;Data
    // Source=...", or Integrated Security without a user). The password is never read: type 2, and
    // any other type, give empty text, and the description holds none. The search window does not
    // build its connection from these values: it opens a second connection from the program's own
    // (Connection::openAnother), so no password is ever taken from the settings.
    QString ConnStr(int regType, const QString& regSQLdb) const;

    // Shows the search window with the kind (`strAns`), the caller's value and a section id, and
    // returns its answer: "1" / "0" for a value with a digit that names / does not name a charge
    // slip, else the picked number or the caller's value. A failure of the window's connection or
    // first search is shown to the user and answers the caller's value, never an earlier answer.
    QString ShowForm(const QString& strAns, const QString& sSearchVal, const QString& sLabSection);

    // True when at least one character of the text is a digit.
    static bool HasNumeric(const QString& strValue);
};

// The application-wide instance, created on first use.
ClassRefNum& gobjRefNum();

}  // namespace lab
