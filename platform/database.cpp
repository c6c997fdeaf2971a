#include "platform/database.h"

#include <QSet>

namespace platform {

void Connection::setDefaultDatabase(const QString& name) {
    if (name.compare(defaultDatabase(), Qt::CaseInsensitive) != 0)
        throw DatabaseError(QStringLiteral("This connection works in the database %1 only, not %2.")
                                .arg(defaultDatabase(), name));
}

DatabaseError::DatabaseError(const QString& description, const QString& command, Kind kind)
    : std::runtime_error(description.toStdString()), m_description(description), m_command(command), m_kind(kind) {}

QString restartNeededText(const std::exception& e) {
    const auto* d = dynamic_cast<const DatabaseError*>(&e);
    return d && d->kind() == DatabaseError::Kind::RestartNeeded ? d->description() : QString();
}

QString describedAsSentences(const QString& description) {
    QString text = description.trimmed();
    if (text.isEmpty()) return text;
    // A word it starts with, never a name or a path in quotes.
    if (text.front().isLower()) text[0] = text.front().toUpper();
    const QChar last = text.back();
    if (last != u'.' && last != u'!' && last != u'?') text += u'.';
    return text;
}

namespace {

// A character as names are matched: letters without regard to case, as the server matches them.
inline char16_t folded(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
    return c.toCaseFolded().unicode();
}

// Field names are short and differ mostly at their ends ("RateA", "RateB"): the length and the two
// characters at each end tell them apart well enough, at a fraction of hashing every character.
size_t foldedHash(QStringView name) {
    const qsizetype n = name.size();
    size_t h = size_t(n) * 0x9E3779B97F4A7C15ull;
    if (n == 0) return h;
    const char16_t ends[4] = {folded(name[0]), folded(name[n > 1 ? 1 : 0]), folded(name[n - 1]),
                              folded(name[n > 1 ? n - 2 : 0])};
    for (char16_t c : ends) h = (h ^ c) * 1099511628211ull;
    return h ^ (h >> 29);
}

bool sameFolded(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    if (a == b) return true;  // the usual case: the name as the command spelled it
    for (qsizetype i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

}  // namespace

FieldIndex::FieldIndex(QStringList names) : m_names(std::move(names)) {
    size_t size = 8;
    while (size < size_t(m_names.size()) * 2) size *= 2;
    m_slots.assign(size, -1);
    for (int i = 0; i < m_names.size(); ++i) {
        if (find(m_names[i]) >= 0) continue;  // a second field of the same name is never found
        size_t slot = foldedHash(m_names[i]) & (size - 1);
        while (m_slots[slot] >= 0) slot = (slot + 1) & (size - 1);
        m_slots[slot] = i;
    }
}

int FieldIndex::find(QStringView name) const {
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = foldedHash(name) & mask; m_slots[slot] >= 0; slot = (slot + 1) & mask)
        if (sameFolded(m_names[m_slots[slot]], name)) return m_slots[slot];
    return -1;
}

Recordset::Recordset(QStringList fieldNames, QVector<QVector<QVariant>> rows)
    : m_fields(std::move(fieldNames)), m_rows(std::move(rows)) {}

Recordset::Recordset(std::shared_ptr<const FieldIndex> fields, QVector<QVector<QVariant>> rows)
    : m_fields(fields ? fields->names() : QStringList()), m_index(std::move(fields)), m_rows(std::move(rows)) {}

void Recordset::moveNext() {
    if (m_pos < m_rows.size()) ++m_pos;
}
void Recordset::movePrevious() {
    if (m_pos >= 0) --m_pos;
}
void Recordset::moveFirst() { m_pos = 0; }
void Recordset::moveLast() { m_pos = m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1; }
void Recordset::setPosition(int row) { m_pos = std::clamp(row, -1, int(m_rows.size())); }

int Recordset::fieldIndex(const QString& name) const {
    if (m_index) return m_index->find(name);
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int Recordset::requireField(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DatabaseError(QStringLiteral("Item cannot be found in the collection corresponding to the "
                                           "requested name or ordinal. (%1)").arg(name));
    return i;
}

const QVector<QVariant>& Recordset::current() const {
    if (eof() || bof())
        throw DatabaseError(QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                           "deleted. Requested operation requires a current record."));
    return m_rows.at(m_pos);
}

QVariant Recordset::value(int index) const {
    const auto& r = current();
    if (index < 0 || index >= r.size())
        throw DatabaseError(QStringLiteral("Item cannot be found in the collection corresponding to the "
                                           "requested name or ordinal. (%1)").arg(index));
    return r.at(index);
}
QVariant Recordset::value(const QString& name) const { return value(requireField(name)); }

namespace {
// A field's value as text: NULL reads as empty text, a picture as Latin-1.
QString textOf(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QByteArray) return QString::fromLatin1(v.toByteArray());
    return v.toString();
}
}  // namespace

QString Recordset::text(int index) const { return textOf(value(index)); }
QString Recordset::text(const QString& name) const { return text(requireField(name)); }

bool Recordset::isNull(int index) const { return value(index).isNull(); }
bool Recordset::isNull(const QString& name) const { return value(name).isNull(); }

Transaction::Transaction(Connection& connection, Undo undo) : m_connection(connection) {
    if (undo == Undo::Whole)
        m_connection.beginTransRolledBackWhole();
    else
        m_connection.beginTrans();
}

Transaction::~Transaction() {
    if (!m_active) return;
    try {
        m_connection.rollbackTrans();
    } catch (...) {
        // A destructor must not throw; the connection reports its own state on the next command.
    }
}

void Transaction::commit() {
    if (!m_active) return;
    m_connection.commitTrans();
    m_active = false;
}

void Transaction::rollback() {
    if (!m_active) return;
    m_active = false;
    m_connection.rollbackTrans();
}

Cursor::Cursor(QStringList fieldNames) : m_fields(std::move(fieldNames)) {}

int Cursor::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool Cursor::next() {
    m_current = false;
    if (m_end) return false;
    if (!fetch(m_row)) {
        m_end = true;
        m_row.clear();
        return false;
    }
    m_current = true;
    ++m_read;
    return true;
}

const QVector<QVariant>& Cursor::row() const {
    if (!m_current)
        throw DatabaseError(QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                           "deleted. Requested operation requires a current record."));
    return m_row;
}

QVariant Cursor::value(int index) const {
    const auto& r = row();
    if (index < 0 || index >= r.size())
        throw DatabaseError(QStringLiteral("Item cannot be found in the collection corresponding to the "
                                           "requested name or ordinal. (%1)").arg(index));
    return r.at(index);
}

QVariant Cursor::value(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DatabaseError(QStringLiteral("Item cannot be found in the collection corresponding to the "
                                           "requested name or ordinal. (%1)").arg(name));
    return value(i);
}

QString Cursor::text(int index) const { return textOf(value(index)); }
QString Cursor::text(const QString& name) const { return textOf(value(name)); }

Recordset Cursor::readAll() {
    QVector<QVector<QVariant>> rows;
    while (next()) rows.push_back(m_row);
    return Recordset(m_fields, std::move(rows));
}

RecordsetCursor::RecordsetCursor(Recordset rows) : Cursor(rows.fieldNames()), m_rows(std::move(rows)) {}

bool RecordsetCursor::fetch(QVector<QVariant>& row) {
    if (m_next >= m_rows.recordCount()) return false;
    row = m_rows.row(m_next++);
    return true;
}

std::unique_ptr<Cursor> Connection::openCursor(const QString& sql, const QVariantList& params) {
    return std::make_unique<RecordsetCursor>(query(sql, params));
}

std::unique_ptr<Cursor> Connection::openCallCursor(const QString& procedure, const QVariantList& params) {
    return std::make_unique<RecordsetCursor>(call(procedure, params));
}

std::unique_ptr<Cursor> Connection::openReadOnlyCursor(const QString& sql, const QVariantList& params) {
    requireReadingStatement(sql);
    return openCursor(sql, params);
}

Recordset Connection::queryReadOnly(const QString& sql, const QVariantList& params) {
    return openReadOnlyCursor(sql, params)->readAll();
}

namespace {

// One token of T-SQL as the server reads it. Comments and white space are dropped; strings keep no
// text (nothing in them is ever a reason to accept or refuse); words are lower-cased; a bracketed
// or quoted name keeps its name, unquoted.
struct SqlToken {
    enum class Kind { Word, Name, String, Number, Symbol };
    Kind kind;
    QString text;
};

[[noreturn]] void refuseStatement(const QString& sql, const QString& why) {
    throw DatabaseError(QStringLiteral("A report's data command must be one statement that only reads: %1").arg(why), sql);
}

bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'@' || c == u'#'; }
bool isWordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isHexDigit(QChar c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Splits the text as the server's reader does: "--" comments to the end of the line, "/* */"
// comments that nest (a "/*" inside one needs its own "*/", and quotes inside a comment are
// comment), strings with doubled quotes, names in brackets or double quotes, numbers that stop
// where the server's stop (so that "1eDROP" is the number 1e and the word DROP, as the server
// reads it). An unclosed comment, string or name is refused: the server would refuse it too, and
// what follows it is not known.
QVector<SqlToken> tokenizeTsql(const QString& sql) {
    QVector<SqlToken> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto at = [&](qsizetype k) { return k < n ? sql[k] : QChar(); };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace() || c.unicode() < 0x20) {
            ++i;
        } else if (c == u'-' && at(i + 1) == u'-') {
            while (i < n && sql[i] != u'\n' && sql[i] != u'\r') ++i;
        } else if (c == u'/' && at(i + 1) == u'*') {
            int depth = 0;
            do {
                if (i >= n) refuseStatement(sql, QStringLiteral("a comment is not closed"));
                if (sql[i] == u'/' && at(i + 1) == u'*') {
                    ++depth;
                    i += 2;
                } else if (sql[i] == u'*' && at(i + 1) == u'/') {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            } while (depth > 0);
        } else if (c == u'\'' || c == u'[' || c == u'"') {
            const QChar close = c == u'[' ? u']' : c;
            QString inside;
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= n) refuseStatement(sql, QStringLiteral("a quoted text is not closed"));
                if (sql[j] == close) {
                    if (at(j + 1) == close) {
                        inside += close;
                        ++j;
                        continue;
                    }
                    break;
                }
                inside += sql[j];
            }
            // The server ignores a delimited name's trailing blanks: [PasswordHash ] is PasswordHash.
            while (!inside.isEmpty() && inside.back() == u' ') inside.chop(1);
            if (c == u'\'') tokens.push_back({SqlToken::Kind::String, {}});
            else tokens.push_back({SqlToken::Kind::Name, inside.toLower()});
            i = j + 1;
        } else if (isDigit(c) || (c == u'.' && isDigit(at(i + 1))) || (c == u'$' && (isDigit(at(i + 1)) || at(i + 1) == u'.'))) {
            qsizetype j = i + (c == u'$' ? 1 : 0);
            if (sql[j] == u'0' && (at(j + 1) == u'x' || at(j + 1) == u'X')) {
                j += 2;
                while (j < n && isHexDigit(sql[j])) ++j;
            } else {
                while (j < n && (isDigit(sql[j]) || sql[j] == u'.')) ++j;
                if (at(j) == u'e' || at(j) == u'E') {
                    ++j;
                    if (at(j) == u'+' || at(j) == u'-') ++j;
                    while (j < n && isDigit(sql[j])) ++j;
                }
            }
            tokens.push_back({SqlToken::Kind::Number, sql.mid(i, j - i)});
            i = j;
        } else if (isWordStart(c) || c == u'$') {
            qsizetype j = i + 1;
            while (j < n && isWordPart(sql[j])) ++j;
            tokens.push_back({SqlToken::Kind::Word, sql.mid(i, j - i).toLower()});
            i = j;
        } else {
            tokens.push_back({SqlToken::Kind::Symbol, QString(c)});
            ++i;
        }
    }
    return tokens;
}

// The server's reserved words that a query which only reads may use. Every other reserved word
// (INSERT, DROP, EXEC, TRIGGER, INTO, SET, ...) starts or belongs to a statement that writes, runs
// code, changes a setting or reaches outside the database, and cannot name a column unless it is
// bracketed or quoted, where it is a name and no word. LINENO is reserved but part of no statement
// of today's server, and the laboratory's form lines have a LineNo column that reports sort by.
const QSet<QString>& readingReservedWords() {
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* w : {"all", "and", "any", "as", "asc", "between", "by", "case", "coalesce", "collate", "convert",
                              "cross", "current_date", "current_time", "current_timestamp", "current_user", "desc",
                              "distinct", "double", "else", "end", "escape", "except", "exists", "for", "from", "full",
                              "group", "having", "in", "inner", "intersect", "is", "join", "left", "like", "lineno", "national",
                              "not", "null", "nullif", "on", "option", "or", "order", "outer", "over", "percent", "pivot",
                              "precision", "right", "select", "session_user", "some", "system_user", "then", "top",
                              "try_convert", "union", "unpivot", "user", "values", "varying", "when", "where", "with",
                              "within"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

// The server's reserved words (its documented list).
const QSet<QString>& reservedWords() {
    static const QSet<QString> words = [] {
        QSet<QString> s = readingReservedWords();
        for (const char* w :
             {"add", "alter", "authorization", "backup", "begin", "break", "browse", "bulk", "cascade", "check",
              "checkpoint", "close", "clustered", "column", "commit", "compute", "constraint", "contains",
              "containstable", "continue", "create", "current", "cursor", "database", "dbcc", "deallocate", "declare",
              "default", "delete", "deny", "disk", "distributed", "drop", "dump", "errlvl", "exec", "execute", "exit",
              "external", "fetch", "file", "fillfactor", "foreign", "freetext", "freetexttable", "function", "goto",
              "grant", "holdlock", "identity", "identity_insert", "identitycol", "if", "index", "insert", "into", "key",
              "kill", "lineno", "load", "merge", "nocheck", "nonclustered", "of", "off", "offsets", "open",
              "opendatasource", "openquery", "openrowset", "openxml", "plan", "primary", "print", "proc", "procedure",
              "public", "raiserror", "read", "readtext", "reconfigure", "references", "replication", "restore",
              "restrict", "return", "revert", "revoke", "rollback", "rowcount", "rowguidcol", "rule", "save", "schema",
              "securityaudit", "semantickeyphrasetable", "semanticsimilaritydetailstable", "semanticsimilaritytable",
              "set", "setuser", "shutdown", "statistics", "table", "tablesample", "textsize", "to", "tran",
              "transaction", "trigger", "truncate", "tsequal", "unique", "update", "updatetext", "use", "values",
              "view", "waitfor", "while", "writetext"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

// Words the server does not reserve that begin a statement of their own which changes something
// (DISABLE TRIGGER, RECEIVE from a queue, SEND, MOVE CONVERSATION, GET CONVERSATION GROUP, THROW)
// or take a number from a sequence (NEXT VALUE FOR).
const QSet<QString>& statementWords() {
    static const QSet<QString> words = {QStringLiteral("disable"), QStringLiteral("enable"), QStringLiteral("receive"),
                                        QStringLiteral("send"),    QStringLiteral("move"),   QStringLiteral("get"),
                                        QStringLiteral("throw"),   QStringLiteral("next"),   QStringLiteral("conversation")};
    return words;
}

// Table hints that take or keep locks beyond a plain read's (HOLDLOCK is reserved already): a report
// holding them would keep a save waiting. NOLOCK and READPAST, which take fewer, stay allowed.
const QSet<QString>& lockHints() {
    static const QSet<QString> words = {QStringLiteral("updlock"),   QStringLiteral("xlock"),
                                        QStringLiteral("tablock"),   QStringLiteral("tablockx"),
                                        QStringLiteral("paglock"),   QStringLiteral("rowlock"),
                                        QStringLiteral("serializable"), QStringLiteral("repeatableread"),
                                        QStringLiteral("readcommittedlock")};
    return words;
}

bool isWord(const SqlToken& t, const char* word) {
    return t.kind == SqlToken::Kind::Word && t.text == QLatin1String(word);
}

}  // namespace

void requireReadingStatement(const QString& sql) {
    const QVector<SqlToken> tokens = tokenizeTsql(sql);
    // A ';' may end the statement, and nothing but more of them may follow.
    qsizetype last = tokens.size();
    while (last > 0 && tokens[last - 1].kind == SqlToken::Kind::Symbol && tokens[last - 1].text == u';') --last;
    if (last == 0) refuseStatement(sql, QStringLiteral("it is empty"));
    if (!isWord(tokens[0], "select") && !isWord(tokens[0], "with"))
        refuseStatement(sql, QStringLiteral("it does not start with SELECT"));

    bool namesPasswordTable = false, hasStar = false;
    int depth = 0, selects = 0, offsetDepth = -1;
    for (qsizetype k = 0; k < last; ++k) {
        const SqlToken& t = tokens[k];
        if (t.kind == SqlToken::Kind::Symbol) {
            if (t.text == u';') refuseStatement(sql, QStringLiteral("it holds more than one statement"));
            if (t.text == u'(') ++depth;
            if (t.text == u')' && --depth < 0) refuseStatement(sql, QStringLiteral("its brackets do not match"));
            if (t.text == u'*') hasStar = true;
            continue;
        }
        if (t.kind != SqlToken::Kind::Word && t.kind != SqlToken::Kind::Name) continue;
        // The password hashes are for the log-in alone, whoever asks and however the column is written.
        if (t.text == QLatin1String("passwordhash") || t.text == QLatin1String("password_hash"))
            refuseStatement(sql, QStringLiteral("password hashes cannot be read"));
        if (t.text == QLatin1String("tbpasswordmaster")) namesPasswordTable = true;
        if (t.kind != SqlToken::Kind::Word) continue;
        // Paging (ORDER BY … OFFSET n ROWS FETCH NEXT m ROWS ONLY) and sampling (FROM t TABLESAMPLE
        // (10 PERCENT)) only read, though FETCH, NEXT and TABLESAMPLE also begin statements of their
        // own: they pass only where they are part of those clauses. The count after NEXT or FIRST is
        // a number, a parameter, a variable or, as the server also takes it, an expression in
        // brackets ((5), (@n), (? + 1)), whose words are checked as every other word is.
        if (t.text == QLatin1String("offset")) offsetDepth = depth;
        const auto isRows = [&](qsizetype i) { return i < last && (isWord(tokens[i], "rows") || isWord(tokens[i], "row")); };
        const auto isSymbol = [&](qsizetype i, char16_t s) {
            return i < last && tokens[i].kind == SqlToken::Kind::Symbol && tokens[i].text == QChar(s);
        };
        // Where the count that starts at `i` ends (one past it), or -1 when no count starts there.
        const auto countEnd = [&](qsizetype i) -> qsizetype {
            if (i >= last) return -1;
            if (tokens[i].kind == SqlToken::Kind::Number || isSymbol(i, u'?')) return i + 1;
            if (tokens[i].kind == SqlToken::Kind::Word && tokens[i].text.startsWith(u'@')) return i + 1;
            if (!isSymbol(i, u'(')) return -1;
            int open = 0;
            for (qsizetype j = i; j < last; ++j) {
                if (isSymbol(j, u'(')) ++open;
                if (isSymbol(j, u')') && --open == 0) return j + 1;
            }
            return -1;
        };
        if (t.text == QLatin1String("fetch") && offsetDepth == depth && k > 0 && isRows(k - 1) && k + 1 < last &&
            (isWord(tokens[k + 1], "next") || isWord(tokens[k + 1], "first"))) {
            const qsizetype end = countEnd(k + 2);
            if (end > 0 && isRows(end) && end + 1 < last && isWord(tokens[end + 1], "only")) {
                offsetDepth = -1;
                // A bracketed count is read on as the rest of the statement is: its brackets
                // counted, its words checked. ROWS and ONLY after it are no words of a statement.
                k = isSymbol(k + 2, u'(') ? k + 1 : end + 1;
                continue;
            }
        }
        if (t.text == QLatin1String("tablesample") && k + 1 < last &&
            ((tokens[k + 1].kind == SqlToken::Kind::Symbol && tokens[k + 1].text == u'(') || isWord(tokens[k + 1], "system")))
            continue;
        if ((reservedWords().contains(t.text) && !readingReservedWords().contains(t.text)) || statementWords().contains(t.text) ||
            lockHints().contains(t.text))
            refuseStatement(sql, QStringLiteral("\"%1\" is not allowed").arg(t.text.toUpper()));
        // The server runs one SELECT after another as two statements, with or without a ';' between
        // them: outside brackets, only a set operator may join a second SELECT to the first.
        if (t.text == QLatin1String("select") && depth == 0) {
            const SqlToken* before = k > 0 ? &tokens[k - 1] : nullptr;
            if (before && isWord(*before, "all") && k > 1) before = &tokens[k - 2];
            const bool joined =
                before && (isWord(*before, "union") || isWord(*before, "except") || isWord(*before, "intersect"));
            if (++selects > 1 && !joined) refuseStatement(sql, QStringLiteral("it holds more than one statement"));
        }
    }
    if (depth != 0) refuseStatement(sql, QStringLiteral("its brackets do not match"));
    if (selects == 0) refuseStatement(sql, QStringLiteral("it does not start with SELECT"));
    // "*" over the table of password hashes would read the hash column without naming it.
    if (namesPasswordTable && hasStar) refuseStatement(sql, QStringLiteral("password hashes cannot be read"));
}

}  // namespace platform
