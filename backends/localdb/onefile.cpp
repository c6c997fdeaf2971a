/*
 * Rewrites one SQL statement that names tables as Database.Table into a statement for a single
 * SQLite file, where each table is stored under one quoted name such as "Laboratory.tbLabRights".
 * A hand-written tokenizer splits the text into blanks, words, quoted names, strings and
 * punctuation, and keeps each token's position. toOneFile then scans the non-blank tokens and
 * replaces qualified names, bare names qualified elsewhere in the statement or listed in the given
 * map, and the ON table of CREATE INDEX or TRIGGER; all other text is copied verbatim.
 * splitSpacedName reverses spacedName.
 */
#include "backends/localdb/onefile.h"

#include "backends/localdb/localdb.h"

#include <QVector>

namespace localdb::detail {
// Named, not anonymous: the library is built as one unit, where other files have helpers of these names.
namespace onefile_text {

// Blank covers whitespace and both comment forms, so text inside comments is never rewritten.
enum class Kind { Blank, Word, Quoted, String, Dot, Open, Close, Other };

// from and size locate the token in the source, so replaced spans can be cut out and untouched
// text copied between them.
struct Token {
    Kind kind;
    qsizetype from;
    qsizetype size;
    QString name;  // a word or a quoted identifier, without its quotes
};

bool wordStart(QChar c) { return c.isLetter() || c == u'_'; }
// '$' may appear inside a word but cannot start one.
bool wordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The tokens cover the whole text with no gaps, because each one starts where the previous one
// ended.
QVector<Token> tokens(const QString& s) {
    QVector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype from = i;
        const QChar c = s[i];
        if (c.isSpace()) {
            while (i < n && s[i].isSpace()) ++i;
            out.push_back({Kind::Blank, from, i - from, {}});
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
            out.push_back({Kind::Blank, from, i - from, {}});
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            i += 2;
            while (i + 1 < n && !(s[i] == u'*' && s[i + 1] == u'/')) ++i;
            // An unterminated block comment runs to the end of the text, since the +2 is clamped
            // to n.
            i = std::min(n, i + 2);
            out.push_back({Kind::Blank, from, i - from, {}});
        } else if (c == u'\'') {
            ++i;
            while (i < n) {
                if (s[i] == u'\'') {
                    // A doubled quote is an escaped quote, so 'it''s' is one String token of 7
                    // characters. An unterminated string runs to the end of the text.
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({Kind::String, from, i - from, {}});
        } else if (c == u'"' || c == u'`' || c == u'[') {
            // A [name] ends at ']' and has no doubling escape; for "a""b" the stored name is a"b.
            const QChar close = c == u'[' ? u']' : c;
            QString name;
            ++i;
            while (i < n) {
                if (s[i] == close) {
                    if (close != u']' && i + 1 < n && s[i + 1] == close) {
                        name += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                name += s[i++];
            }
            out.push_back({Kind::Quoted, from, i - from, name});
        } else if (wordStart(c)) {
            while (i < n && wordPart(s[i])) ++i;
            out.push_back({Kind::Word, from, i - from, s.mid(from, i - from)});
        } else if (c.isDigit()) {
            // A number (1.5, 2e10): its dot is no qualifier.
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'.')) ++i;
            out.push_back({Kind::Other, from, i - from, {}});
        } else if (c == u'?' || c == u'@' || c == u':' || c == u'$') {
            // Parameter markers such as ?1, @Code and :x are single Other tokens, so they are
            // never taken for table names.
            ++i;
            while (i < n && wordPart(s[i])) ++i;
            out.push_back({Kind::Other, from, i - from, {}});
        } else {
            ++i;
            const Kind k = c == u'.' ? Kind::Dot : c == u'(' ? Kind::Open : c == u')' ? Kind::Close : Kind::Other;
            out.push_back({k, from, 1, {}});
        }
    }
    return out;
}

bool isName(const Token& t) { return t.kind == Kind::Word || t.kind == Kind::Quoted; }

// Returns the spelling from databaseNames(), so "laboratory" becomes "Laboratory". An empty result
// tells a table alias like r.StationID apart from a database qualifier.
QString canonicalDatabase(const QString& name) {
    for (const QString& db : databaseNames())
        if (db.compare(name, Qt::CaseInsensitive) == 0) return db;
    return {};
}

bool isWord(const Token& t, const char* word) {
    return t.kind == Kind::Word && t.name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

}  // namespace onefile_text

QString spacedName(const QString& database, const QString& name) { return database + u'.' + name; }

QString quotedSpacedName(const QString& database, const QString& name) {
    QString q = spacedName(database, name);
    // Embedded double quotes are doubled so that the whole spaced name stays one identifier.
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

// Splits at the first dot, so "Laboratory.a.b" gives the name "a.b". It returns false for no dot,
// a leading dot or an unknown database, and leaves the outputs untouched in that case.
bool splitSpacedName(const QString& spaced, QString* database, QString* name) {
    using namespace onefile_text;
    const qsizetype dot = spaced.indexOf(u'.');
    if (dot <= 0) return false;
    const QString db = canonicalDatabase(spaced.left(dot));
    if (db.isEmpty()) return false;
    *database = db;
    *name = spaced.mid(dot + 1);
    return true;
}

QString toOneFile(const QString& sql, const BareTables& bare) {
    using namespace onefile_text;
    const QVector<Token> all = tokens(sql);
    // The tokens that are not blanks, by position in `all`.
    QVector<int> sig;
    for (int i = 0; i < all.size(); ++i)
        if (all[i].kind != Kind::Blank) sig.push_back(i);
    // Returns null outside the range, so looking behind or ahead at either edge needs no separate
    // check.
    const auto at = [&](int k) -> const Token* { return k >= 0 && k < sig.size() ? &all[sig[k]] : nullptr; };
    // In A.B.C only A can start a match, because B has a dot before it, and A must be a known
    // database.
    const auto qualifiedAt = [&](int k) {
        const Token* a = at(k);
        const Token* dot = at(k + 1);
        const Token* b = at(k + 2);
        const Token* before = at(k - 1);
        return a && isName(*a) && dot && dot->kind == Kind::Dot && b && isName(*b) && !(before && before->kind == Kind::Dot) &&
               !canonicalDatabase(a->name).isEmpty();
    };

    const bool pragma = at(0) && isWord(*at(0), "pragma");
    bool create = false;  // CREATE INDEX or CREATE TRIGGER: its ON names the table
    // INDEX or TRIGGER must appear among the next four tokens, which allows forms like CREATE
    // UNIQUE INDEX.
    if (at(0) && isWord(*at(0), "create"))
        for (int k = 1; k < 5 && at(k); ++k)
            if (isWord(*at(k), "index") || isWord(*at(k), "trigger")) create = true;
    // Names the text gives with their database, and the database of the object a CREATE makes.
    QHash<QString, QString> named;
    QString createdIn;
    // First pass: a bare mention of a table qualified elsewhere in the statement takes the same
    // database. Keys are lowercase, and a later qualification replaces an earlier one.
    for (int k = 0; k < sig.size(); ++k) {
        if (!qualifiedAt(k)) continue;
        const QString db = canonicalDatabase(at(k)->name);
        named.insert(at(k + 2)->name.toLower(), db);
        if (create && createdIn.isEmpty()) createdIn = db;
    }

    QString out;
    out.reserve(sql.size() + 32);
    qsizetype copied = 0;
    // Calls must come in rising position order, which the single forward scan keeps.
    const auto replace = [&](int firstSig, int lastSig, const QString& text) {
        const Token& first = all[sig[firstSig]];
        const Token& last = all[sig[lastSig]];
        out += QStringView(sql).mid(copied, first.from - copied);
        out += text;
        copied = last.from + last.size;
    };
    QString pragmaDatabase;
    bool onSeen = false;
    for (int k = 0; k < sig.size(); ++k) {
        const Token& t = *at(k);
        if (qualifiedAt(k)) {
            const QString db = canonicalDatabase(t.name);
            const QString& name = at(k + 2)->name;
            if (pragma) {
                pragmaDatabase = db;
                replace(k, k + 2, QStringLiteral("main.") + name);
            } else if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) {
                // SQLite's own sqlite_ tables live in main, not under a spaced name.
                replace(k, k + 2, QStringLiteral("main.") + name);
            } else {
                replace(k, k + 2, quotedSpacedName(db, name));
            }
            k += 2;
            continue;
        }
        if (!isName(t)) continue;
        const Token* before = at(k - 1);
        if (before && before->kind == Kind::Dot) continue;  // a column, or a name after main./temp.
        // Only the first ON after CREATE is rewritten, with the database of the created object. A
        // table that is itself qualified is left for the qualified branch on the next token.
        if (isWord(t, "on") && create && !onSeen) {
            onSeen = true;
            const Token* table = at(k + 1);
            if (table && isName(*table) && !createdIn.isEmpty() && !(at(k + 2) && at(k + 2)->kind == Kind::Dot)) {
                replace(k + 1, k + 1, quotedSpacedName(createdIn, table->name));
                ++k;
            }
            continue;
        }
        if (pragma && !pragmaDatabase.isEmpty() && before && before->kind == Kind::Open) {
            replace(k, k, quotedSpacedName(pragmaDatabase, t.name));
            continue;
        }
        // The statement's own qualifications take precedence over the map. Any word, not only one
        // in table position, is rewritten when its lowercase form is a key.
        const QString key = t.name.toLower();
        QString db = named.value(key);
        if (db.isEmpty()) db = bare.value(key);
        if (db.isEmpty()) continue;
        replace(k, k, quotedSpacedName(db, t.name));
    }
    // When nothing was replaced, the original string is returned unchanged.
    if (copied == 0) return sql;
    out += QStringView(sql).mid(copied);
    return out;
}

}  // namespace localdb::detail
