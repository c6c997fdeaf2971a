/*
 * Turns typed text into what an audit column stores: auditShown replaces each unseen character
 * with "?", and auditColumn cuts the result at a grapheme boundary found by wholeCharactersWithin,
 * so a cut mark still fits the width.
 */
#include "platform/audittext.h"

#include "platform/dialogs.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace platform {

QString auditShown(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid surrogate pair is judged as one code point and kept or replaced whole; a lone
        // surrogate falls through to the single-unit test below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t pair = QChar::surrogateToUcs4(c, text.at(i + 1));
            if (UnseenCharacter(pair)) out += QLatin1Char('?');
            else out += text.mid(i, 2);
            ++i;
            continue;
        }
        out += UnseenCharacter(c.unicode()) ? QChar(u'?') : c;
    }
    return out;
}

qsizetype wholeCharactersWithin(const QString& text, qsizetype width) {
    if (width >= text.size()) return text.size();
    if (width <= 0) return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(width);
    if (finder.isAtBoundary()) return width;
    // toPreviousBoundary gives -1 when no boundary lies before the position; the max turns that
    // into 0.
    return std::max<qsizetype>(0, finder.toPreviousBoundary());
}

qsizetype wholeCharactersFrom(const QString& text, qsizetype from) {
    if (from <= 0) return 0;
    if (from >= text.size()) return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(from);
    if (finder.isAtBoundary()) return from;
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? text.size() : next;
}

QString auditColumn(const QString& text, qsizetype width, const QString& cutMark) {
    const QString shown = auditShown(text);
    if (shown.size() <= width) return shown;
    // The mark is clipped to the width, so width 10 with the mark "..." keeps a start of at most 7
    // units plus the mark.
    const QString mark = auditShown(cutMark).left(std::max<qsizetype>(0, width));
    return shown.left(wholeCharactersWithin(shown, width - mark.size())) + mark;
}

}  // namespace platform
