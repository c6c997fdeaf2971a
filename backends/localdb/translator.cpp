// The T-SQL subset the program sends, rewritten into SQLite.
//
// The text is cut into tokens, nested by parentheses, and rewritten level by level: qualified names
// (`db..table`, `db.dbo.table`), brackets, TOP, the T-SQL functions, and `+` between texts. Every
// `?` is numbered in source order (?1, ?2 ...), so moving a clause (TOP n -> LIMIT n) never changes
// which value a placeholder takes. Whatever is not understood raises "unsupported T-SQL: ..." rather
// than being passed on to run with a different meaning.
#include "backends/localdb/translator.h"

#include "backends/localdb/localdb.h"
#include "backends/localdb/registry.h"
#include "backends/localdb/sqlfunctions.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <functional>
#include <vector>

namespace localdb::detail {
namespace {

using platform::DatabaseError;

// Token kinds. A Group is one parenthesised span whose contents sit in `kids`, so commas, keywords
// and operators inside a subquery or an argument list are never seen by the level around it. Var
// is an `@name` or `@@name`; Op holds the operator's own text.
enum class Tk { Word, QIdent, Str, Num, Param, Var, Op, Comma, Dot, Semi, Group };
// The kind of value an operand is known to give, judged from its tokens alone: a literal, or a
// call whose result kind was recorded. Columns and placeholders stay Unknown, and `+` and `-` are
// decided from these kinds.
enum class Cls { Unknown, Text, Number, Date };

// One token, or one parenthesised group, of the tree the Parser builds. The rewrite steps then
// change nodes in place: collapseQualifiedNames and rewriteCall set `call` and `cls` on a function
// name, and rewritePlus turns a `+` node's text into `||`.
struct Node {
    Tk kind = Tk::Word;
    QString text;               // word / identifier / literal text / operator
    int param = 0;              // number of a `?`
    std::vector<Node> kids;     // Group: the nodes inside the parentheses
    bool call = false;          // a function name whose argument group follows
    Cls cls = Cls::Unknown;     // for a function name: the kind of value the call gives
};
using List = std::vector<Node>;

// Every refusal in this file ends here. The offending text is simplified (runs of blanks become
// one space) so the message stays on one line. Being noreturn lets parseType end with no return
// after its last check.
[[noreturn]] void unsupported(const QString& what, const QString& why) {
    throw DatabaseError(QStringLiteral("unsupported T-SQL: %1 (%2)").arg(what.simplified(), why));
}

// Matches only Word nodes, without regard to case, so a bracketed [select] or "from" is a name and
// never passes for a keyword.
bool isWord(const Node& n, const char* w) {
    return n.kind == Tk::Word && n.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}
// Operators are compared exactly, as they have no case.
bool isOp(const Node& n, const char* op) { return n.kind == Tk::Op && n.text == QLatin1String(op); }

// ---------------------------------------------------------------- tokens and nesting

// Parentheses nested deeper than this are refused, as the server refuses subqueries nested deeper:
// the program's statements nest a few levels, and every step below (rewriting, rendering, SQLite's
// own parser) recurses once per level.
constexpr int kMaxNesting = 32;

// Reads the whole command once into a nested List. `s` is a reference, so the text must outlive
// the parser. `params` keeps counting across semicolons, so the second statement's first `?`
// continues the numbering. `depth` is the number of groups open at the current point.
struct Parser {
    // The T-SQL being read; each token reads from `pos` onwards.
    const QString& s;
    int pos = 0;
    // How many `?` have been read so far; after parsing it is the command's placeholder count.
    int params = 0;
    int depth = 0;

    explicit Parser(const QString& text) : s(text) {}

    // Reads nodes until the end of the text or a closing parenthesis. `inGroup` says a '(' was
    // just consumed, so the list must end at its ')'. The check runs before reading: depth is
    // raised before each nested call, so 32 levels are read and a 33rd '(' is refused.
    List parseList(bool inGroup) {
        if (depth > kMaxNesting)
            unsupported(s.left(80), QStringLiteral("parentheses nested more than %1 levels deep").arg(kMaxNesting));
        List out;
        while (true) {
            skipBlanks();
            // Text ended while a group was still open, which means a '(' has no ')'.
            if (pos >= s.size()) {
                if (inGroup) unsupported(s, QStringLiteral("unbalanced parentheses"));
                return out;
            }
            const QChar c = s[pos];
            if (c == u'(') {
                ++pos;
                Node g;
                g.kind = Tk::Group;
                ++depth;
                g.kids = parseList(true);
                --depth;
                out.push_back(std::move(g));
            } else if (c == u')') {
                if (!inGroup) unsupported(s, QStringLiteral("unbalanced parentheses"));
                ++pos;
                return out;
            } else {
                out.push_back(token());
            }
        }
    }

    void skipBlanks() {
        while (pos < s.size()) {
            if (s[pos].isSpace()) {
                ++pos;
            } else if (s.mid(pos, 2) == QLatin1String("--")) {
                while (pos < s.size() && s[pos] != u'\n') ++pos;
            } else if (s.mid(pos, 2) == QLatin1String("/*")) {
                const int end = s.indexOf(QLatin1String("*/"), pos + 2);
                if (end < 0) unsupported(s, QStringLiteral("unterminated comment"));
                pos = end + 2;
            } else {
                break;
            }
        }
    }

    // Reads one token at `pos`. The caller has already skipped blanks and handled '(' and ')', so
    // `pos` is in range here.
    Node token() {
        Node n;
        const QChar c = s[pos];
        // `#` and `$` count as name characters, so a name such as `#tmp` stays one word.
        auto isIdentChar = [](QChar ch) { return ch.isLetterOrNumber() || ch == u'_' || ch == u'#' || ch == u'$'; };
        // A string literal, with an N prefix before the quote dropped. A doubled quote inside
        // stands for one quote. The text is kept without its quotes, and nodeText quotes it again,
        // so 'O''Brien' is stored as O'Brien and written back as 'O''Brien'.
        if (c == u'\'' || ((c == u'N' || c == u'n') && pos + 1 < s.size() && s[pos + 1] == u'\'')) {
            if (c != u'\'') ++pos;
            ++pos;
            QString lit;
            while (true) {
                if (pos >= s.size()) unsupported(s, QStringLiteral("unterminated string"));
                if (s[pos] == u'\'') {
                    if (pos + 1 < s.size() && s[pos + 1] == u'\'') {
                        lit += u'\'';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                lit += s[pos++];
            }
            n.kind = Tk::Str;
            n.text = lit;
        } else if (c == u'[' || c == u'"') {
            const QChar close = c == u'[' ? u']' : u'"';
            const int end = s.indexOf(close, pos + 1);
            if (end < 0) unsupported(s, QStringLiteral("unterminated quoted name"));
            n.kind = Tk::QIdent;
            n.text = s.mid(pos + 1, end - pos - 1);
            pos = end + 1;
        } else if (c.isDigit() || (c == u'.' && pos + 1 < s.size() && s[pos + 1].isDigit())) {
            const int start = pos;
            while (pos < s.size() && (s[pos].isDigit() || s[pos] == u'.')) ++pos;
            if (pos < s.size() && (s[pos] == u'e' || s[pos] == u'E')) {
                ++pos;
                if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) ++pos;
                while (pos < s.size() && s[pos].isDigit()) ++pos;
            }
            n.kind = Tk::Num;
            n.text = s.mid(start, pos - start);
        } else if (c == u'@') {
            const int start = pos;
            ++pos;
            while (pos < s.size() && (isIdentChar(s[pos]) || s[pos] == u'@')) ++pos;
            n.kind = Tk::Var;
            n.text = s.mid(start, pos - start);
        } else if (isIdentChar(c)) {
            const int start = pos;
            while (pos < s.size() && isIdentChar(s[pos])) ++pos;
            n.kind = Tk::Word;
            n.text = s.mid(start, pos - start);
        } else if (c == u'?') {
            ++pos;
            n.kind = Tk::Param;
            n.param = ++params;
        } else if (c == u',') {
            ++pos;
            n.kind = Tk::Comma;
        } else if (c == u'.') {
            ++pos;
            n.kind = Tk::Dot;
        } else if (c == u';') {
            ++pos;
            n.kind = Tk::Semi;
        } else {
            // Two-character operators are tried first, so "<=" is not read as '<' followed by '='.
            static const char* const twoChar[] = {"<>", "!=", "<=", ">=", "!<", "!>", "*=", "=*", "||"};
            n.kind = Tk::Op;
            for (const char* op : twoChar) {
                if (s.mid(pos, 2) == QLatin1String(op)) {
                    n.text = QLatin1String(op);
                    pos += 2;
                    break;
                }
            }
            if (n.text.isEmpty()) {
                // Anything outside this set, and outside the branches above, is refused rather
                // than skipped.
                if (QStringLiteral("=<>+-*/%&|^~").contains(c)) {
                    n.text = c;
                    ++pos;
                } else {
                    unsupported(s.mid(pos, 20), QStringLiteral("unexpected character '%1'").arg(c));
                }
            }
            // These operators are read only so they can be refused. `||` is refused as input
            // because rewritePlus writes `||` itself and classifyGroup takes any `||` to mean
            // text.
            if (n.text == QLatin1String("*=") || n.text == QLatin1String("=*") || n.text == QLatin1String("!<") ||
                n.text == QLatin1String("!>") || n.text == QLatin1String("||"))
                unsupported(n.text, QStringLiteral("operator not supported"));
        }
        return n;
    }
};

// ---------------------------------------------------------------- output

QString quoteIdent(const QString& name) {
    // Inner double quotes are doubled and the name wrapped in double quotes: a name a"b is written
    // as "a""b". Both [x] and "x" therefore come out as SQLite quoted names.
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

QString nodeText(const Node& n);

// Writes the nodes separated by single spaces, with none before a comma, dot or semicolon, none
// before a call's argument group, and none after a dot. Example: [a, Dot, b, Comma, getdate(call),
// Group()] gives "a.b, getdate()", while a group after a keyword keeps its space: "IN (1, 2)".
QString render(const List& list) {
    QString out;
    bool noSpace = true;
    for (size_t i = 0; i < list.size(); ++i) {
        const Node& n = list[i];
        const bool tight = n.kind == Tk::Comma || n.kind == Tk::Dot || n.kind == Tk::Semi ||
                           (n.kind == Tk::Group && i > 0 && list[i - 1].call);
        if (!noSpace && !tight) out += u' ';
        out += nodeText(n);
        noSpace = n.kind == Tk::Dot;
    }
    return out;
}

// The SQLite text of one node. Words, numbers, operators and variables are written as they were
// read.
QString nodeText(const Node& n) {
    switch (n.kind) {
    // The quote that the Parser removed is doubled again here.
    case Tk::Str: {
        QString q = n.text;
        q.replace(u'\'', QLatin1String("''"));
        return u'\'' + q + u'\'';
    }
    case Tk::QIdent: return quoteIdent(n.text);
    case Tk::Param: return u'?' + QString::number(n.param);
    case Tk::Comma: return QStringLiteral(",");
    case Tk::Dot: return QStringLiteral(".");
    case Tk::Semi: return QStringLiteral(";");
    case Tk::Group: return u'(' + render(n.kids) + u')';
    default: return n.text;
    }
}

// A bare Word node. The rewrites use it to insert keywords such as LIMIT, FROM and AS, and new
// function names.
Node word(const QString& w) {
    Node n;
    n.kind = Tk::Word;
    n.text = w;
    return n;
}
// A string literal node. datePartArg uses it to pass the canonical date part name.
Node strLit(const QString& t) {
    Node n;
    n.kind = Tk::Str;
    n.text = t;
    return n;
}
Node comma() {
    Node n;
    n.kind = Tk::Comma;
    return n;
}
// Arguments are moved, never copied: a copy at each level of a nested call would make translating
// take time in the square of the text's length.
std::vector<List> splitArgs(List&& kids) {
    // Splits a group's contents at its own commas; commas inside nested groups belong to those
    // groups. Empty contents give no arguments, so f() has zero. Otherwise n commas give n+1
    // lists, so f(a,) has an empty second argument.
    std::vector<List> args;
    if (kids.empty()) return args;
    args.emplace_back();
    for (Node& n : kids) {
        if (n.kind == Tk::Comma) args.emplace_back();
        else args.back().push_back(std::move(n));
    }
    kids.clear();
    return args;
}
// For callers holding a const group, as parseType does; this overload copies once.
std::vector<List> splitArgs(const List& kids) { return splitArgs(List(kids)); }

// The reverse of splitArgs: the lists are joined with a comma node between each pair, and their
// nodes are moved.
List joinArgs(std::vector<List>&& args) {
    List out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out.push_back(comma());
        out.insert(out.end(), std::make_move_iterator(args[i].begin()), std::make_move_iterator(args[i].end()));
    }
    return out;
}

// ---------------------------------------------------------------- names

QString canonicalDatabase(const QString& name) {
    // The database's name as databaseNames() spells it, matched without regard to case. An empty
    // result means the name is unknown, and the caller refuses it.
    for (const QString& db : databaseNames())
        if (db.compare(name, Qt::CaseInsensitive) == 0) return db;
    return {};
}

// Bare and bracketed names count alike as names in every pattern below.
bool isName(const Node& n) { return n.kind == Tk::Word || n.kind == Tk::QIdent; }

// `db..x`, `db.dbo.x`, `dbo.x` -> `db.x` / `x`; `..fn_X(` -> the user function's SQLite name.
void collapseQualifiedNames(List& list) {
    // The rewritten list is built in `out`. `i` jumps past every node a qualified name used up, so
    // those nodes are never visited again.
    List out;
    for (size_t i = 0; i < list.size(); ++i) {
        Node& n = list[i];  // moved to `out` below; only later nodes are read after that
        // Bounds-checked lookahead: a null result means the list ends before that position.
        auto at = [&](size_t k) -> const Node* { return k < list.size() ? &list[k] : nullptr; };
        QString db;
        size_t nameAt = 0;
        bool qualified = false;
        // Three forms are recognised, tried in this order: db..x, db.dbo.x, and dbo.x. The last is
        // taken to mean the Laboratory database, but only when dbo is not itself preceded by a
        // dot, that is, when it does not sit inside a longer name.
        if (isName(n) && at(i + 1) && at(i + 1)->kind == Tk::Dot) {
            const Node* a = at(i + 2);
            const Node* b = at(i + 3);
            const Node* c = at(i + 4);
            // db..x: a name, two dots, then a name; the table or function is at i+3.
            if (a && a->kind == Tk::Dot && b && isName(*b)) {
                db = n.text;
                nameAt = i + 3;
                qualified = true;
            } else if (a && isName(*a) && b && b->kind == Tk::Dot && c && isName(*c)) {
                if (a->text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0)
                    unsupported(n.text + u'.' + a->text + u'.' + c->text, QStringLiteral("only the dbo schema is known"));
                db = n.text;
                nameAt = i + 4;
                qualified = true;
            } else if (n.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 && a && isName(*a) &&
                       !(i > 0 && list[i - 1].kind == Tk::Dot)) {
                db = QStringLiteral("Laboratory");
                nameAt = i + 2;
                qualified = true;
            }
        }
        // The database name from the statement must match a known database, or the statement is
        // refused.
        if (qualified) {
            const QString canon = canonicalDatabase(db);
            if (canon.isEmpty()) unsupported(db + QStringLiteral(".."), QStringLiteral("unknown database"));
            Node& target = list[nameAt];
            // Only a function's name is followed by its arguments; a table's may be followed by the
            // column list of an INSERT.
            const bool isCall = nameAt + 1 < list.size() && list[nameAt + 1].kind == Tk::Group &&
                                target.text.startsWith(QLatin1String("fn_"), Qt::CaseInsensitive);
            // A qualified fn_ call becomes a single word, the function's SQLite name, marked as a
            // call so rewriteCall leaves it alone. Example: Laboratory..fn_Age(?) becomes
            // laboratory_fn_age(?1).
            if (isCall) {
                Node f = word(scalarFunctionSqlName(canon, target.text));
                f.call = true;
                out.push_back(f);
            } else {
                out.push_back(word(canon));
                Node dot;
                dot.kind = Tk::Dot;
                out.push_back(dot);
                out.push_back(std::move(target));
            }
            // The loop's ++i then moves past the name. A call's argument group stays in the list
            // and is copied on the next pass.
            i = nameAt;
            continue;
        }
        // An unqualified fn_ name followed by its arguments is taken as a Laboratory user
        // function. After a dot it is the tail of a longer name and is left as it is.
        if (n.kind == Tk::Word && n.text.startsWith(QLatin1String("fn_"), Qt::CaseInsensitive) && at(i + 1) &&
            at(i + 1)->kind == Tk::Group && !(i > 0 && list[i - 1].kind == Tk::Dot)) {
            Node f = word(scalarFunctionSqlName(QStringLiteral("Laboratory"), n.text));
            f.call = true;
            out.push_back(f);
            continue;
        }
        out.push_back(std::move(n));
    }
    list = std::move(out);
}

// ---------------------------------------------------------------- value kinds for `+`

Cls classifyGroup(const List& kids);

// Judges the left operand of an operator by its last node. A literal gives its own kind. A call's
// argument group gives the kind the call was given. Any other group is judged by its contents.
// Names and placeholders give Unknown.
Cls classifyPrimaryEndingAt(const List& list, size_t j) {
    const Node& n = list[j];
    switch (n.kind) {
    case Tk::Str: return Cls::Text;
    case Tk::Num: return Cls::Number;
    case Tk::Group:
        if (j > 0 && list[j - 1].call) return list[j - 1].cls;
        return classifyGroup(n.kids);
    default: return Cls::Unknown;
    }
}

// Judges the right operand of an operator by its first node, after skipping a unary minus: in 'a'
// + -5 the right side is Number. A call name gives the kind recorded for that call.
Cls classifyPrimaryStartingAt(const List& list, size_t j) {
    if (j >= list.size()) return Cls::Unknown;
    const Node& n = list[j];
    if (isOp(n, "-") && j + 1 < list.size()) return classifyPrimaryStartingAt(list, j + 1);
    if (n.call) return n.cls;
    switch (n.kind) {
    case Tk::Str: return Cls::Text;
    case Tk::Num: return Cls::Number;
    case Tk::Group: return classifyGroup(n.kids);
    default: return Cls::Unknown;
    }
}

// Inner levels are rewritten before the level that contains them, so any `||` already in a group
// means a text `+` was found inside it. Beyond that, only a group of one operand or one call (a
// name and its arguments) is classified; (a + b) with columns stays Unknown.
Cls classifyGroup(const List& kids) {
    if (kids.empty()) return Cls::Unknown;
    for (const Node& k : kids)
        if (isOp(k, "||")) return Cls::Text;
    if (kids.size() == 1) return classifyPrimaryStartingAt(kids, 0);
    // A call name followed by its argument group, and nothing else.
    if (kids.size() == 2 && kids[0].call) return kids[0].cls;
    return Cls::Unknown;
}

// The operators that bind tighter than `+` in T-SQL but looser than `||` in SQLite.
bool isArithmeticOp(const Node& n) { return isOp(n, "*") || isOp(n, "/") || isOp(n, "%"); }

// After a call-name node, how far the primary reaches (the name and its argument group).
size_t primaryEnd(const List& list, size_t j) {
    if (j < list.size() && isOp(list[j], "-")) ++j;
    if (j < list.size() && list[j].call && j + 1 < list.size()) return j + 1;
    return j;
}

// The first node of the operand left of the operator at `i` (a call's name, when it ends in its
// arguments).
size_t leftOperandStart(const List& list, size_t i) { return i >= 2 && list[i - 2].call ? i - 2 : i - 1; }

// The operator at `i` with its two operands, as the statement wrote them, for messages.
QString operandsText(const List& list, size_t i) {
    // One past the right operand's end, held within the list.
    const size_t end = std::min(list.size(), primaryEnd(list, i + 1) + 1);
    return render(List(list.begin() + long(leftOperandStart(list, i)), list.begin() + long(end)));
}

// True for operators other than comparisons. An operand next to one is part of a longer arithmetic
// or text chain, whose grouping a lone tsql_add could not keep.
bool isBindingOp(const Node& n) {
    return n.kind == Tk::Op && !(n.text == QLatin1String("=") || n.text == QLatin1String("<>") || n.text == QLatin1String("!=") ||
                                 n.text == QLatin1String("<") || n.text == QLatin1String(">") || n.text == QLatin1String("<=") ||
                                 n.text == QLatin1String(">="));
}

// `a + b` where neither side tells whether texts are joined or numbers added (two columns, say):
// the decision is left to the values, as the server takes it from the columns' types, through
// tsql_add(a, b). Only a lone `a + b` between comparisons, commas or keywords is rewritten; in a
// longer chain the grouping would have to be rebuilt, and that is refused.
bool deferPlus(List& list, size_t i) {
    // The left operand's first node.
    size_t s = i - 1;
    // Finds the left operand's first node. A call's group reaches back to the call's name, and a
    // dotted name a.b.c reaches back to its first part. Any other operand makes the function
    // return false.
    const Node& last = list[s];
    if (last.kind == Tk::Group) {
        if (s > 0 && list[s - 1].call) --s;
    } else if (isName(last)) {
        while (s >= 2 && list[s - 1].kind == Tk::Dot && isName(list[s - 2])) s -= 2;
    } else if (last.kind != Tk::Param) {
        return false;
    }
    // The right operand's last node.
    size_t e = i + 1;
    // A trailing `+` has no right operand.
    if (e >= list.size()) return false;
    // A call on the right reaches its argument group.
    if (list[e].call) {
        if (e + 1 >= list.size()) return false;
        ++e;
    } else if (isName(list[e])) {
        while (e + 2 < list.size() && list[e + 1].kind == Tk::Dot && isName(list[e + 2])) e += 2;
        // A name followed by a group that was not made into a call is not treated as an operand.
        if (e + 1 < list.size() && list[e + 1].kind == Tk::Group) return false;  // an unknown call
    } else if (list[e].kind != Tk::Group && list[e].kind != Tk::Param) {
        return false;
    }
    // An operator or call name just before the left operand, or an operator just after the right
    // one, means the `+` is part of a chain, and that is left for the caller to refuse.
    if (s > 0 && (isBindingOp(list[s - 1]) || list[s - 1].call)) return false;
    if (e + 1 < list.size() && isBindingOp(list[e + 1])) return false;

    // Replaces the nodes from s through e with tsql_add(left, right), moving them rather than
    // copying. Example: `a.Name + b.Code = ?` becomes `tsql_add(a.Name, b.Code) = ?1`.
    Node name = word(QStringLiteral("tsql_add"));
    name.call = true;
    Node args;
    args.kind = Tk::Group;
    args.kids.assign(std::make_move_iterator(list.begin() + long(s)), std::make_move_iterator(list.begin() + long(i)));
    args.kids.push_back(comma());
    args.kids.insert(args.kids.end(), std::make_move_iterator(list.begin() + long(i) + 1),
                     std::make_move_iterator(list.begin() + long(e) + 1));
    // Erase first, then insert the name and the group at s. The list shrinks, and the caller's
    // loop carries on from the position after the new call.
    list.erase(list.begin() + long(s), list.begin() + long(e) + 1);
    list.insert(list.begin() + long(s), {name, args});
    return true;
}

// Decides each binary `+` from what its operands are known to be. With a date it is refused. With
// a number it stays SQLite's `+`. With a text it becomes `||`. With neither it is left to tsql_add
// or refused. Example: `'Lab ' + Name` becomes `'Lab ' || Name`, while `1 + Count` stays as
// written.
void rewritePlus(List& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (!isOp(list[i], "+")) continue;
        // A unary plus (start of an expression) is left alone.
        if (i == 0) continue;
        const Node& prev = list[i - 1];
        // A `+` after an operator, a comma or a clause keyword has no left operand, so it is
        // unary.
        if (prev.kind == Tk::Op || prev.kind == Tk::Comma ||
            (prev.kind == Tk::Word && !prev.call &&
             QStringList{QStringLiteral("select"), QStringLiteral("where"), QStringLiteral("and"), QStringLiteral("or"),
                         QStringLiteral("set"), QStringLiteral("when"), QStringLiteral("then"), QStringLiteral("else"),
                         QStringLiteral("values"), QStringLiteral("not"), QStringLiteral("on"), QStringLiteral("by")}
                 .contains(prev.text.toLower())))
            continue;
        const Cls left = classifyPrimaryEndingAt(list, i - 1);
        const Cls right = classifyPrimaryStartingAt(list, i + 1);
        // Date is checked first, so getdate() + 1 is refused even though 1 is a number.
        if (left == Cls::Date || right == Cls::Date)
            unsupported(operandsText(list, i), QStringLiteral("date arithmetic with + is not supported; use dateadd"));
        if (left == Cls::Number || right == Cls::Number) continue;  // numbers add, as the server does
        if (left == Cls::Text || right == Cls::Text) {
            // SQLite's || binds tighter than * / %; a neighbouring multiplication would regroup.
            const size_t after = primaryEnd(list, i + 1) + 1;
            const size_t before = leftOperandStart(list, i);
            if ((after < list.size() && isArithmeticOp(list[after])) || (before > 0 && isArithmeticOp(list[before - 1])))
                unsupported(operandsText(list, i), QStringLiteral("text + mixed with * / %"));
            // Changed in place, so an enclosing group now holds `||`, and classifyGroup calls it
            // text at the next level out.
            list[i].text = QStringLiteral("||");
            continue;
        }
        if (deferPlus(list, i)) continue;
        unsupported(operandsText(list, i), QStringLiteral("cannot tell whether + adds numbers or joins text; "
                                             "convert an operand to varchar or a number"));
    }
}

// `getdate() - 1` is yesterday on the server; SQLite would subtract from the date's text and give a
// number. Binary minus next to a date is refused, as date + is.
void refuseDateMinus(const List& list) {
    // Starts at 1: a `-` at the start of a level has nothing to subtract from.
    for (size_t i = 1; i < list.size(); ++i) {
        if (!isOp(list[i], "-")) continue;
        const Node& prev = list[i - 1];
        // Before a minus, an operator, a comma or any plain word that is not a call name counts as
        // unary context and is skipped. Only a literal, a group or a call's arguments on the left
        // lead to the date check below.
        if (prev.kind == Tk::Op || prev.kind == Tk::Comma || (prev.kind == Tk::Word && !prev.call)) continue;  // unary
        const Cls left = classifyPrimaryEndingAt(list, i - 1);
        const Cls right = classifyPrimaryStartingAt(list, i + 1);
        if (left != Cls::Date && right != Cls::Date) continue;
        unsupported(operandsText(list, i), QStringLiteral("date arithmetic with - is not supported; use dateadd or datediff"));
    }
}

// ---------------------------------------------------------------- functions

// The call as written, for messages: rendered only when one is raised.
using CallText = std::function<QString()>;

// The part must be one bare word or one literal. It is replaced by its canonical name as a string
// literal, so the SQLite function receives text. Example: datepart(yy, d) becomes datepart('year',
// d).
Node datePartArg(const List& arg, const CallText& call) {
    if (arg.size() != 1 || (arg[0].kind != Tk::Word && arg[0].kind != Tk::Str))
        unsupported(call(), QStringLiteral("date part must be a name"));
    const QString part = canonicalDatePart(arg[0].text);
    if (part.isEmpty()) unsupported(call(), QStringLiteral("unknown date part '%1'").arg(arg[0].text));
    return strLit(part);
}

// The conversion families convert() and cast() can produce, each handled by its own SQLite
// function in rewriteCall.
enum class TargetType { Text, Integer, Real, Bit, DateTime };

// What parseType reads from a type. Only the text length and the integer function name are used by
// rewriteCall.
struct Target {
    TargetType type;
    int length;  // text: maximum length (30 when not given, 0 for max)
    const char* function = nullptr;  // integer: the conversion that checks its range
};

// A type as convert() and cast() name it. A length, precision or scale is a plain number within the
// server's limits; anything else (a placeholder, a name, a sign, a second length where one is meant)
// is refused rather than read as some length.
Target parseType(const List& t, const CallText& call) {
    // The type is one word, optionally followed by a single group of sizes. varchar 10 and double
    // precision are both refused.
    if (t.empty() || t[0].kind != Tk::Word) unsupported(call(), QStringLiteral("missing type"));
    if (t.size() > 2 || (t.size() == 2 && t[1].kind != Tk::Group)) unsupported(call(), QStringLiteral("unknown type"));
    const QString name = t[0].text.toLower();
    const std::vector<List> args = t.size() == 2 ? splitArgs(t[1].kids) : std::vector<List>{};
    // A size must be one Num token made only of digits, within lo..hi. 1.5, 1e3 and a value too
    // large for int all fail. Example: varchar(9000) is refused at the 8000 limit, and nvarchar
    // stops at 4000.
    auto number = [&](const List& arg, int lo, int hi) {
        bool ok = arg.size() == 1 && arg[0].kind == Tk::Num;
        for (QChar c : ok ? arg[0].text : QString()) ok = ok && c.isDigit();
        const int value = ok ? arg[0].text.toInt(&ok) : 0;
        if (!ok || value < lo || value > hi)
            unsupported(call(), QStringLiteral("the size of %1 must be a number from %2 to %3").arg(t[0].text).arg(lo).arg(hi));
        return value;
    };
    // Written parentheses must hold between 1 and `most` sizes, so `int(4)` (most 0) and
    // `varchar()` are refused, while a type written without parentheses passes.
    auto sizes = [&](size_t most) {
        if (t.size() == 2 && (args.empty() || args.size() > most))
            unsupported(call(), QStringLiteral("%1 takes at most %2 size(s)").arg(t[0].text).arg(most));
    };
    // Only used for the text limit, where it separates nvarchar and nchar from varchar and char.
    const bool national = name.startsWith(u'n');
    if (name == QLatin1String("varchar") || name == QLatin1String("nvarchar") || name == QLatin1String("char") ||
        name == QLatin1String("nchar")) {
        sizes(1);
        // convert(varchar, x) with no length takes 30 characters.
        if (args.empty()) return {TargetType::Text, 30};
        // max is accepted only for varchar and nvarchar; char(max) goes on to the number check and
        // is refused there.
        if (name.endsWith(QLatin1String("varchar")) && args[0].size() == 1 && isWord(args[0][0], "max"))
            return {TargetType::Text, 0};
        return {TargetType::Text, number(args[0], 1, national ? 4000 : 8000)};
    }
    if (name == QLatin1String("numeric") || name == QLatin1String("decimal")) {
        sizes(2);
        // Precision and scale are checked (scale must be 0..precision) and then dropped, since
        // every numeric target converts to a real.
        const int precision = args.empty() ? 18 : number(args[0], 1, 38);
        if (args.size() == 2) number(args[1], 0, precision);
        return {TargetType::Real, 0};
    }
    if (name == QLatin1String("float")) {
        sizes(1);
        if (!args.empty()) number(args[0], 1, 53);
        return {TargetType::Real, 0};
    }
    // The types that follow take no size at all.
    sizes(0);
    if (name == QLatin1String("text") || name == QLatin1String("ntext")) return {TargetType::Text, 0};
    if (name == QLatin1String("int") || name == QLatin1String("integer")) return {TargetType::Integer, 0, "tsql_convert_int"};
    if (name == QLatin1String("bigint")) return {TargetType::Integer, 0, "tsql_convert_bigint"};
    if (name == QLatin1String("smallint")) return {TargetType::Integer, 0, "tsql_convert_smallint"};
    if (name == QLatin1String("tinyint")) return {TargetType::Integer, 0, "tsql_convert_tinyint"};
    if (name == QLatin1String("money") || name == QLatin1String("smallmoney") || name == QLatin1String("real"))
        return {TargetType::Real, 0};
    if (name == QLatin1String("bit")) return {TargetType::Bit, 0};
    if (name == QLatin1String("datetime") || name == QLatin1String("smalldatetime") || name == QLatin1String("date"))
        return {TargetType::DateTime, 0};
    unsupported(call(), QStringLiteral("unknown type '%1'").arg(t[0].text));
}

// Collects lists into one argument vector. Forwarding moves rvalue lists and copies lvalues such
// as {style}.
template <typename... Lists>
std::vector<List> argList(Lists&&... lists) {
    std::vector<List> v;
    v.reserve(sizeof...(lists));
    (v.push_back(std::forward<Lists>(lists)), ...);
    return v;
}

// Rewrites name(args) at list[i] (the name) and list[i+1] (the group).
void rewriteCall(List& list, size_t i) {
    // References into the list, valid for the whole call because the list is never resized here.
    // `name` and `args` are rewritten in place by `set`.
    Node& name = list[i];
    Node& args = list[i + 1];
    if (name.call) return;  // a user function already resolved by its qualified name
    const QString fn = name.text.toLower();
    // The arguments are moved out of the group, which stays empty until `set` fills it again. An
    // unknown function raises before that, so it never leaves an empty call behind.
    auto a = splitArgs(std::move(args.kids));
    // Renders the split arguments only when a message is raised. Every refusal that calls it comes
    // before the arguments are moved on.
    const CallText call = [&] {
        QStringList parts;
        for (const List& arg : a) parts << render(arg);
        return name.text + u'(' + parts.join(QStringLiteral(", ")) + u')';
    };
    auto need = [&](size_t lo, size_t hi) {
        if (a.size() < lo || a.size() > hi) unsupported(call(), QStringLiteral("wrong number of arguments"));
    };
    // Renames the call, marks it as a call (so render keeps its group tight and outer levels know
    // its kind), records its result kind, and joins the new arguments back into the group.
    auto set = [&](const QString& newName, std::vector<List>&& newArgs, Cls cls) {
        name.text = newName;
        name.call = true;
        name.cls = cls;
        args.kids = joinArgs(std::move(newArgs));
    };
    auto anyArg = [&](Cls c) {
        for (const List& arg : a)
            if (classifyGroup(arg) == c) return true;
        return false;
    };

    if (fn == QLatin1String("getdate") || fn == QLatin1String("current_timestamp")) {
        need(0, 0);
        set(QStringLiteral("getdate"), {}, Cls::Date);
    } else if (fn == QLatin1String("isnull") || fn == QLatin1String("coalesce")) {
        if (fn == QLatin1String("isnull")) need(2, 2);
        // The result kind goes by what any argument is known to be, text first: isnull(d, '')
        // counts as text even when d is a date.
        const Cls c = anyArg(Cls::Text) ? Cls::Text : anyArg(Cls::Date) ? Cls::Date : anyArg(Cls::Number) ? Cls::Number : Cls::Unknown;
        set(fn == QLatin1String("isnull") ? QStringLiteral("ifnull") : QStringLiteral("coalesce"), std::move(a), c);
    } else if (fn == QLatin1String("convert") || fn == QLatin1String("cast")) {
        List typeTokens, value;
        // With no style given, the conversion functions receive NULL as the style.
        Node style = word(QStringLiteral("NULL"));
        if (fn == QLatin1String("convert")) {
            need(2, 3);
            if (a.size() == 3) {
                // The style must be one Num token, so a negative or computed style is refused.
                if (a[2].size() != 1 || a[2][0].kind != Tk::Num) unsupported(call(), QStringLiteral("style must be a number"));
                style = a[2][0];
            }
            // Copied, not moved: `a` still has to render for messages.
            typeTokens = a[0];
            value = std::move(a[1]);
        } else {
            need(1, 1);
            // cast(x AS type) arrives as one argument; it is cut at the last top-level AS. An AS
            // inside a nested cast sits in its own group and is not seen here.
            List& whole = a[0];
            size_t asAt = whole.size();
            for (size_t k = 0; k < whole.size(); ++k)
                if (isWord(whole[k], "as")) asAt = k;
            if (asAt == whole.size()) unsupported(call(), QStringLiteral("cast without AS"));
            typeTokens.assign(whole.begin() + long(asAt) + 1, whole.end());
            value.assign(std::make_move_iterator(whole.begin()), std::make_move_iterator(whole.begin() + long(asAt)));
        }
        // The message shows the type with the value left out, for example convert(varchar(9000),
        // …).
        const Target t = parseType(typeTokens, [&] { return name.text + u'(' + render(typeTokens) + QStringLiteral(", …)"); });
        switch (t.type) {
        // Text becomes tsql_convert_text(value, style, length), where length 0 stands for max or
        // text. Example: convert(varchar(10), d, 101) becomes tsql_convert_text(d, 101, 10).
        case TargetType::Text: {
            Node len;
            len.kind = Tk::Num;
            len.text = QString::number(t.length);
            set(QStringLiteral("tsql_convert_text"), argList(std::move(value), List{style}, List{len}), Cls::Text);
            break;
        }
        // The function named in Target checks that the value fits the integer type's range.
        case TargetType::Integer: set(QLatin1String(t.function), argList(std::move(value)), Cls::Number); break;
        case TargetType::Real: set(QStringLiteral("tsql_convert_real"), argList(std::move(value)), Cls::Number); break;
        case TargetType::Bit: set(QStringLiteral("tsql_convert_bit"), argList(std::move(value)), Cls::Number); break;
        // Dates also receive the style, so a styled date text can be read the way the server would
        // read it.
        case TargetType::DateTime:
            set(QStringLiteral("tsql_convert_datetime"), argList(std::move(value), List{style}), Cls::Date);
            break;
        }
    } else if (fn == QLatin1String("datepart")) {
        // datepart, dateadd and datediff keep their names. Only the part is replaced, by a literal
        // with its canonical name.
        need(2, 2);
        set(QStringLiteral("datepart"), argList(List{datePartArg(a[0], call)}, std::move(a[1])), Cls::Number);
    } else if (fn == QLatin1String("dateadd")) {
        need(3, 3);
        set(QStringLiteral("dateadd"), argList(List{datePartArg(a[0], call)}, std::move(a[1]), std::move(a[2])), Cls::Date);
    } else if (fn == QLatin1String("datediff")) {
        need(3, 3);
        set(QStringLiteral("datediff"), argList(List{datePartArg(a[0], call)}, std::move(a[1]), std::move(a[2])), Cls::Number);
    } else if (fn == QLatin1String("year") || fn == QLatin1String("month") || fn == QLatin1String("day")) {
        // year(d), month(d) and day(d) become datepart with the function's own lowercased name as
        // the part.
        need(1, 1);
        set(QStringLiteral("datepart"), argList(List{strLit(fn)}, std::move(a[0])), Cls::Number);
    } else if (fn == QLatin1String("len")) {
        need(1, 1);
        set(QStringLiteral("tsql_len"), std::move(a), Cls::Number);
    } else if (fn == QLatin1String("ltrim") || fn == QLatin1String("rtrim") || fn == QLatin1String("upper") ||
               fn == QLatin1String("lower")) {
        // These keep their names: SQLite's own functions of the same names take one argument here.
        need(1, 1);
        set(fn, std::move(a), Cls::Text);
    } else if (fn == QLatin1String("substring")) {
        // SQLite's substr takes the same three arguments, and its positions also count from 1.
        need(3, 3);
        set(QStringLiteral("substr"), std::move(a), Cls::Text);
    } else if (fn == QLatin1String("left")) {
        need(2, 2);
        set(QStringLiteral("tsql_left"), std::move(a), Cls::Text);
    } else if (fn == QLatin1String("right")) {
        need(2, 2);
        set(QStringLiteral("tsql_right"), std::move(a), Cls::Text);
    } else if (fn == QLatin1String("charindex")) {
        need(2, 3);
        set(QStringLiteral("tsql_charindex"), std::move(a), Cls::Number);
    } else if (fn == QLatin1String("replace")) {
        need(3, 3);
        set(QStringLiteral("tsql_replace"), std::move(a), Cls::Text);
    } else if (fn == QLatin1String("str")) {
        need(1, 3);
        set(QStringLiteral("tsql_str"), std::move(a), Cls::Text);
    } else if (fn == QLatin1String("space")) {
        need(1, 1);
        set(QStringLiteral("tsql_space"), std::move(a), Cls::Text);
    } else if (fn == QLatin1String("char") || fn == QLatin1String("nchar")) {
        // SQLite's char() gives the character for each code point it is passed.
        need(1, 1);
        set(QStringLiteral("char"), std::move(a), Cls::Text);
    } else if (fn == QLatin1String("host_name")) {
        need(0, 0);
        set(QStringLiteral("host_name"), {}, Cls::Text);
    } else if (fn == QLatin1String("isnumeric")) {
        need(1, 1);
        set(QStringLiteral("isnumeric"), std::move(a), Cls::Number);
    } else if (fn == QLatin1String("count") || fn == QLatin1String("sum") || fn == QLatin1String("avg") ||
               fn == QLatin1String("abs") || fn == QLatin1String("round")) {
        set(fn, std::move(a), Cls::Number);
    } else if (fn == QLatin1String("row_number")) {
        // Only as a window function, ROW_NUMBER() OVER (ORDER BY ...), as on the server: SQLite refuses
        // it alone too. The OVER clause's group is written as it stands.
        need(0, 0);
        set(QStringLiteral("row_number"), {}, Cls::Number);
    } else if (fn == QLatin1String("min") || fn == QLatin1String("max")) {
        // A min or max of a text is text. Otherwise the result is left Unknown, as it may be a
        // number or a date.
        need(1, 1);
        const Cls c = classifyGroup(a[0]) == Cls::Text ? Cls::Text : Cls::Unknown;
        set(fn, std::move(a), c);
    } else {
        // A function not named above is refused instead of being passed on to SQLite.
        unsupported(call(), QStringLiteral("unknown function '%1'").arg(name.text));
    }
}

// Words that may stand before a parenthesis without being a function.
bool isKeywordBeforeGroup(const QString& w) {
    // Built once, in lowercase. A word in this set before a group is a keyword or a type, never a
    // call.
    static const QSet<QString> words = {
        QStringLiteral("in"),     QStringLiteral("values"), QStringLiteral("exists"), QStringLiteral("as"),
        QStringLiteral("and"),    QStringLiteral("or"),     QStringLiteral("not"),    QStringLiteral("on"),
        QStringLiteral("where"),  QStringLiteral("select"), QStringLiteral("from"),   QStringLiteral("join"),
        QStringLiteral("when"),   QStringLiteral("then"),   QStringLiteral("else"),   QStringLiteral("case"),
        QStringLiteral("by"),     QStringLiteral("having"), QStringLiteral("set"),    QStringLiteral("union"),
        QStringLiteral("all"),    QStringLiteral("any"),    QStringLiteral("some"),   QStringLiteral("is"),
        QStringLiteral("like"),   QStringLiteral("between"), QStringLiteral("distinct"), QStringLiteral("top"),
        QStringLiteral("end"),    QStringLiteral("null"),   QStringLiteral("into"),   QStringLiteral("with"),
        QStringLiteral("outer"),  QStringLiteral("inner"),  QStringLiteral("over"),
        // a page's counts in brackets, once OFFSET … FETCH is LIMIT … OFFSET
        QStringLiteral("limit"),  QStringLiteral("offset"),
        // type names with a length, inside convert() and cast()
        QStringLiteral("varchar"), QStringLiteral("nvarchar"),
        QStringLiteral("decimal"), QStringLiteral("numeric"), QStringLiteral("varbinary"), QStringLiteral("float")};
    // Compared in lowercase, so SELECT, Select and select all match.
    return words.contains(w.toLower());
}

// ---------------------------------------------------------------- one level

// A LIKE pattern written in the statement with [ ] (a character set on the server) would match only
// a literal bracket in SQLite, which has none: it is refused.
void refuseLikeCharacterSets(const List& list) {
    // Runs before rewritePlus, while `+` still joins the pattern's parts.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        if (!isWord(list[i], "like")) continue;
        // Walks a pattern written as a chain of `+` parts, checking every other node. Example:
        // LIKE '%' + ? + '[0-9]%' checks '%', then ?, then '[0-9]%', and refuses that last one. A
        // bracket in a value bound to a placeholder is not seen here.
        for (size_t k = i + 1; k < list.size(); k += 2) {
            if (list[k].kind == Tk::Str && list[k].text.contains(u'['))
                unsupported(QStringLiteral("LIKE '%1'").arg(list[k].text),
                            QStringLiteral("character sets [ ] in LIKE patterns are not supported"));
            if (k + 1 >= list.size() || !isOp(list[k + 1], "+")) break;
        }
    }
}

void rewriteLevel(List& list);

// TOP n moves to the end of its level as LIMIT n. Example: SELECT TOP 5 a FROM t ORDER BY a
// becomes SELECT a FROM t ORDER BY a LIMIT 5. A `TOP ?` keeps its placeholder number when it moves
// to the end.
void rewriteTop(List& list) {
    // The first SELECT of this level (an INSERT ... SELECT TOP n has it second).
    size_t k = 0;
    while (k < list.size() && !isWord(list[k], "select")) ++k;
    if (k == list.size()) return;
    ++k;
    if (k < list.size() && (isWord(list[k], "distinct") || isWord(list[k], "all"))) ++k;
    if (k >= list.size() || !isWord(list[k], "top")) return;
    if (k + 1 >= list.size()) unsupported(QStringLiteral("TOP"), QStringLiteral("missing row count"));
    // Copied because the two nodes are erased below. TOP (n) is unwrapped to its single number or
    // placeholder.
    Node count = list[k + 1];
    if (count.kind == Tk::Group) {
        if (count.kids.size() != 1 || (count.kids[0].kind != Tk::Num && count.kids[0].kind != Tk::Param))
            unsupported(render(list), QStringLiteral("TOP needs a number"));
        count = count.kids[0];
    } else if (count.kind != Tk::Num && count.kind != Tk::Param) {
        unsupported(render(list), QStringLiteral("TOP needs a number"));
    }
    if (k + 2 < list.size() && (isWord(list[k + 2], "percent") || isWord(list[k + 2], "with")))
        unsupported(render(list), QStringLiteral("TOP PERCENT / WITH TIES"));
    // A LIMIT at the end would page the whole union, and a LIMIT already there (from OFFSET) would
    // be a second one, so both are refused.
    for (const Node& n : list)
        if (isWord(n, "union") || isWord(n, "limit"))
            unsupported(render(list), QStringLiteral("TOP with UNION"));
    // Removes TOP and its count; DISTINCT or ALL before them stays.
    list.erase(list.begin() + long(k), list.begin() + long(k) + 2);
    list.push_back(word(QStringLiteral("LIMIT")));
    list.push_back(count);
}

// ORDER BY … OFFSET n ROWS [FETCH NEXT|FIRST m ROWS ONLY] pages the rows as SQLite's LIMIT m OFFSET n
// does (LIMIT -1: all the rows after the first n). Each count is a number, a parameter or, as the
// server takes it too, an expression in brackets ((5), (? + 1)), which SQLite's LIMIT and OFFSET take
// as they stand. Sampling (TABLESAMPLE) has no counterpart here: a sample is refused, not read whole.
void rewriteOffset(List& list) {
    // Checked on every level, whether or not it has an OFFSET.
    for (const Node& n : list)
        if (isWord(n, "tablesample"))
            unsupported(render(list), QStringLiteral("TABLESAMPLE: the embedded database does not sample rows"));
    size_t k = 0;
    while (k < list.size() && !isWord(list[k], "offset")) ++k;
    if (k == list.size()) return;
    // A count is a number, a placeholder or a non-empty group, and SQLite takes any of these after
    // LIMIT or OFFSET.
    const auto isCount = [&](size_t i) {
        return i < list.size() && (list[i].kind == Tk::Num || list[i].kind == Tk::Param ||
                                   (list[i].kind == Tk::Group && !list[i].kids.empty()));
    };
    const auto isRows = [&](size_t i) { return i < list.size() && (isWord(list[i], "rows") || isWord(list[i], "row")); };
    // OFFSET is accepted only when ORDER BY appears somewhere before it on the same level.
    bool ordered = false;
    for (size_t i = 0; i + 1 < k; ++i) ordered = ordered || (isWord(list[i], "order") && isWord(list[i + 1], "by"));
    if (!ordered) unsupported(render(list), QStringLiteral("OFFSET without ORDER BY"));
    // Runs before rewriteTop, so TOP is still a word here and the mix is refused.
    for (const Node& n : list)
        if (isWord(n, "top") || isWord(n, "limit")) unsupported(render(list), QStringLiteral("TOP with OFFSET"));
    if (!isCount(k + 1) || !isRows(k + 2)) unsupported(render(list), QStringLiteral("OFFSET needs a number of rows"));
    const Node skip = list[k + 1];
    Node take;
    take.kind = Tk::Num;
    // With no FETCH, LIMIT -1 keeps all the rows after those skipped.
    take.text = QStringLiteral("-1");
    // The first node after OFFSET n ROWS, where FETCH may begin.
    size_t end = k + 3;
    if (end < list.size() && isWord(list[end], "fetch")) {
        if (!(end + 1 < list.size() && (isWord(list[end + 1], "next") || isWord(list[end + 1], "first"))) ||
            !isCount(end + 2) || !isRows(end + 3) || !(end + 4 < list.size() && isWord(list[end + 4], "only")))
            unsupported(render(list), QStringLiteral("FETCH needs NEXT n ROWS ONLY"));
        // The FETCH count is the fifth of FETCH NEXT n ROWS ONLY; `end` then moves past all five
        // words.
        take = list[end + 2];
        end += 5;
    }
    // OFFSET ... FETCH must end its level, because everything from OFFSET onwards is replaced.
    if (end != list.size()) unsupported(render(list), QStringLiteral("text after OFFSET … FETCH"));
    // Example: ORDER BY a OFFSET ? ROWS FETCH NEXT ? ROWS ONLY becomes ORDER BY a LIMIT ?2 OFFSET
    // ?1, so each value still binds to the placeholder the statement wrote.
    list.erase(list.begin() + long(k), list.end());
    list.push_back(word(QStringLiteral("LIMIT")));
    list.push_back(take);
    list.push_back(word(QStringLiteral("OFFSET")));
    list.push_back(skip);
}

// `SELECT Code = LabExamID` names a column as `SELECT LabExamID AS Code` does; SQLite would read it as
// a comparison.
void rewriteSelectAliases(List& list) {
    // Only the first SELECT of the level is looked at. Subqueries are groups and are handled as
    // levels of their own.
    size_t k = 0;
    while (k < list.size() && !isWord(list[k], "select")) ++k;
    if (k == list.size()) return;
    // The select list starts after SELECT, or after DISTINCT or ALL when one follows it.
    size_t start = k + 1;
    if (start < list.size() && (isWord(list[start], "distinct") || isWord(list[start], "all"))) ++start;
    size_t end = start;
    // The select list ends at the first of these words, or at the end of the level.
    static const char* const stops[] = {"from", "where", "group", "order", "having", "union", "limit", "into"};
    for (; end < list.size(); ++end) {
        bool stop = false;
        for (const char* w : stops) stop = stop || isWord(list[end], w);
        if (stop) break;
    }
    // A pair of move iterators over [from, to), so that nodes are moved into `out` and not copied.
    const auto moved = [&](size_t from, size_t to) {
        return std::pair(std::make_move_iterator(list.begin() + long(from)), std::make_move_iterator(list.begin() + long(to)));
    };
    auto [headFirst, headLast] = moved(0, start);
    List out(headFirst, headLast);
    size_t a = start;
    // Each comma-separated item of the select list, from `a` up to the comma at `b`.
    while (a < end) {
        size_t b = a;
        while (b < end && list[b].kind != Tk::Comma) ++b;
        // An item of at least three nodes that starts with a name or literal followed by `=` is an
        // alias. Example: SELECT Code = LabExamID, Name becomes SELECT LabExamID AS "Code", Name.
        // A literal alias ('Code' = x) is likewise written as a quoted name.
        if (b - a >= 3 && (isName(list[a]) || list[a].kind == Tk::Str) && isOp(list[a + 1], "=")) {
            Node alias = list[a];
            alias.kind = Tk::QIdent;
            const auto [first, last] = moved(a + 2, b);
            out.insert(out.end(), first, last);
            out.push_back(word(QStringLiteral("AS")));
            out.push_back(std::move(alias));
        } else {
            const auto [first, last] = moved(a, b);
            out.insert(out.end(), first, last);
        }
        // The comma is kept between items; the last item has none.
        if (b < end) out.push_back(std::move(list[b]));
        a = b + 1;
    }
    const auto [tailFirst, tailLast] = moved(end, list.size());
    out.insert(out.end(), tailFirst, tailLast);
    list = std::move(out);
}

void rewriteLevel(List& list) {
    // Runs first, so that user function calls are already marked and a qualified table name
    // followed by INSERT columns is not taken for a call.
    collapseQualifiedNames(list);
    // Checked per level, so a variable inside any group is also refused when that group's level is
    // rewritten.
    for (const Node& n : list)
        if (n.kind == Tk::Var) unsupported(n.text, QStringLiteral("variables are not supported"));

    // Inner levels first, so that a function's arguments are already rewritten when it is.
    for (Node& n : list)
        if (n.kind == Tk::Group) rewriteLevel(n.kids);

    // Table hints: WITH (NOLOCK) and the like change nothing here. A hint group holds hint names
    // and commas only; anything else in it (a placeholder, an index) is refused, not dropped with it.
    const auto isHint = [](const Node& n) {
        return isWord(n, "nolock") || isWord(n, "rowlock") || isWord(n, "updlock") || isWord(n, "readuncommitted");
    };
    // Removes WITH and its group when the group starts with a known hint, as in WITH (NOLOCK,
    // ROWLOCK). The group must alternate hint and comma and must not end in a comma.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        if (isWord(list[i], "with") && list[i + 1].kind == Tk::Group && !list[i + 1].kids.empty() &&
            isHint(list[i + 1].kids[0])) {
            const List& hints = list[i + 1].kids;
            for (size_t k = 0; k < hints.size(); ++k)
                if (k % 2 == 0 ? !isHint(hints[k]) : hints[k].kind != Tk::Comma || k + 1 == hints.size())
                    unsupported(QStringLiteral("WITH (%1)").arg(render(hints)), QStringLiteral("unknown table hint"));
            // With i at 0 the unsigned --i wraps, and the loop's ++i brings it back to 0, so the
            // node that moved into position i is checked too.
            list.erase(list.begin() + long(i), list.begin() + long(i) + 2);
            --i;
        }
    }
    // Must come before rewritePlus, which turns the `+` this check follows into `||`.
    refuseLikeCharacterSets(list);

    // OFFSET is handled before TOP; each refuses the other, so the order only decides which
    // message is raised.
    rewriteOffset(list);
    rewriteTop(list);
    // TOP left after rewriteTop, as in UPDATE TOP or DELETE TOP, has no LIMIT to become.
    for (const Node& n : list)
        if (isWord(n, "top")) unsupported(render(list), QStringLiteral("TOP outside a SELECT"));

    // The column list after INSERT INTO <table> is not a call.
    QSet<size_t> columnLists;
    // Marks the group after INSERT INTO [db.]table as a column list, so it is not taken for a call
    // to a function named after the table.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        if (!isWord(list[i], "into")) continue;
        size_t k = i + 1;
        while (k + 1 < list.size() && isName(list[k]) && list[k + 1].kind == Tk::Dot) k += 2;
        if (k + 1 < list.size() && isName(list[k]) && list[k + 1].kind == Tk::Group) columnLists.insert(k + 1);
    }
    // Every name directly followed by a group is a call, except those cases ruled out below.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        Node& n = list[i];
        // A quoted name before a parenthesis calls a function as a bare one does: it meets the same
        // list of known functions.
        if (list[i + 1].kind != Tk::Group || !isName(n) || columnLists.contains(i + 1)) continue;
        // After a dot the name is part of a qualified name. Qualified calls were already resolved
        // by collapseQualifiedNames.
        if (i > 0 && list[i - 1].kind == Tk::Dot) continue;
        if (n.kind == Tk::Word && isKeywordBeforeGroup(n.text)) continue;
        // char(10) is a type where convert() or AS expects one, else the function CHAR(n).
        if ((isWord(n, "char") || isWord(n, "nchar")) && (i == 0 || isWord(list[i - 1], "as"))) continue;
        rewriteCall(list, i);
    }
    // Runs after the calls are rewritten, so each call carries its result kind, and after the
    // inner levels, so their `||` is already in place.
    rewritePlus(list);
    refuseDateMinus(list);
    // Runs last: the earlier steps read `=` in a select list only as a comparison.
    rewriteSelectAliases(list);
}

// Checks and adjusts the statement's leading keyword, then rewrites it level by level. `whole` is
// the full command, shown in messages.
List rewriteStatement(List stmt, const QString& whole) {
    if (stmt.empty()) return stmt;
    const Node& first = stmt[0];
    // Searches only this level; words inside groups (subqueries) are not seen. Returns the size of
    // the statement when the word is absent.
    auto topLevelWord = [&](const char* w, size_t from = 0) {
        for (size_t k = from; k < stmt.size(); ++k)
            if (isWord(stmt[k], w)) return k;
        return stmt.size();
    };
    // SQLite has no TRUNCATE: TRUNCATE TABLE t becomes DELETE FROM t.
    if (isWord(first, "truncate")) {
        if (stmt.size() < 3 || !isWord(stmt[1], "table")) unsupported(whole, QStringLiteral("TRUNCATE without TABLE"));
        stmt[0] = word(QStringLiteral("DELETE"));
        stmt[1] = word(QStringLiteral("FROM"));
    } else if (isWord(first, "delete")) {
        if (stmt.size() < 2) unsupported(whole, QStringLiteral("DELETE without a table"));
        // T-SQL allows DELETE t; FROM is added so SQLite reads DELETE FROM t.
        if (!isWord(stmt[1], "from")) stmt.insert(stmt.begin() + 1, word(QStringLiteral("FROM")));
        // A second FROM, or a JOIN, would name rows to delete through another table, and that form
        // is refused.
        if (topLevelWord("from", 2) != stmt.size() || topLevelWord("join") != stmt.size())
            unsupported(whole, QStringLiteral("DELETE with a second FROM or a join"));
    } else if (isWord(first, "insert")) {
        if (stmt.size() < 2) unsupported(whole, QStringLiteral("INSERT without a table"));
        // INSERT t VALUES (...) gets the INTO that SQLite needs.
        if (!isWord(stmt[1], "into")) stmt.insert(stmt.begin() + 1, word(QStringLiteral("INTO")));
        if (topLevelWord("exec") != stmt.size() || topLevelWord("execute") != stmt.size())
            unsupported(whole, QStringLiteral("INSERT ... EXEC"));
    } else if (isWord(first, "update")) {
        if (topLevelWord("from") != stmt.size()) unsupported(whole, QStringLiteral("UPDATE ... FROM"));
    } else if (isWord(first, "select")) {
        if (topLevelWord("into") != stmt.size()) unsupported(whole, QStringLiteral("SELECT ... INTO"));
    } else {
        // Any other first word, WITH and EXEC included, is refused.
        unsupported(whole, QStringLiteral("only SELECT, INSERT, UPDATE, DELETE and TRUNCATE TABLE are understood"));
    }
    rewriteLevel(stmt);
    return stmt;
}

// Reads the whole command once, splits it at its outermost semicolons, and rewrites and renders
// each statement on its own. The results are joined with "; ". Empty statements, as between two
// semicolons in a row, are skipped.
Translation translateUncached(const QString& tsql) {
    Parser p(tsql);
    List all = p.parseList(false);
    QStringList parts;
    List current;
    auto flush = [&] {
        // The statement's nodes are moved out, and `current` is cleared so it can collect the next
        // statement.
        if (!current.empty()) parts << render(rewriteStatement(std::move(current), tsql));
        current.clear();
    };
    for (Node& n : all) {
        if (n.kind == Tk::Semi) flush();
        else current.push_back(std::move(n));
    }
    flush();
    // A command of only comments, blanks or semicolons gives no statement.
    if (parts.isEmpty()) unsupported(tsql, QStringLiteral("empty command"));
    // The placeholder count covers every statement, as the numbering does.
    return {parts.join(QStringLiteral("; ")), p.params};
}

}  // namespace

bool isTranslatedFunction(const QString& sqliteName) {
    // The SQLite built-ins that the calls above turn into (and LIKE, which SQLite runs as one).
    static const QSet<QString> core = {
        QStringLiteral("ifnull"), QStringLiteral("coalesce"), QStringLiteral("ltrim"), QStringLiteral("rtrim"),
        QStringLiteral("upper"),  QStringLiteral("lower"),    QStringLiteral("substr"), QStringLiteral("char"),
        QStringLiteral("count"),  QStringLiteral("sum"),      QStringLiteral("avg"),   QStringLiteral("abs"),
        QStringLiteral("round"),  QStringLiteral("min"),      QStringLiteral("max"),   QStringLiteral("like"),
        QStringLiteral("row_number")};
    // Lowercased first, as the names in the set and those from scalarFunctionSqlName are
    // lowercase.
    const QString name = sqliteName.toLower();
    if (core.contains(name) || isBuiltinFunction(name)) return true;
    for (const ScalarEntry& e : scalarFunctions())
        if (e.sqlName == name) return true;
    return false;
}

// Example: ("Laboratory", "fn_Age") gives laboratory_fn_age. Both collapseQualifiedNames and the
// scalar function list use this, so the two names agree.
QString scalarFunctionSqlName(const QString& database, const QString& name) {
    return (database + u'_' + name).toLower();
}

// Translations are cached by their exact text, so the same command with different values is
// translated only once. The lock is held only for the lookup and the insert. Two threads may
// translate the same text at once, and they insert the same result.
Translation translateTsql(const QString& tsql) {
    static QMutex mutex;
    static QHash<QString, Translation> cache;
    {
        QMutexLocker lock(&mutex);
        const auto it = cache.constFind(tsql);
        if (it != cache.constEnd()) return it.value();
    }
    // A refusal is thrown from here and nothing is cached, so the same text is translated again,
    // and refused again, on each use.
    Translation t = translateUncached(tsql);
    QMutexLocker lock(&mutex);
    // Once more than 4000 texts are held, the whole cache is emptied before the insert; the 4002nd
    // distinct text leaves a cache of one entry.
    if (cache.size() > 4000) cache.clear();
    cache.insert(tsql, t);
    return t;
}

}  // namespace localdb::detail
