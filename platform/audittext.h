// The one rule for the text of an audit line, for every column that typed text can reach (the user
// ID the log-in or the rights prompt was given, the remarks that name a file, a reason, a slip):
// the laboratory's windows (lab/shared/modGlobal) and the stand-in components (the log-in, the
// rights prompt, the lock-out) write through it alike, so that a line stored by either reads the same
// in User Logs and in its print-out.
#pragma once

#include <QString>

namespace platform {

// The widths of the log's columns that typed text reaches: UserId varchar(20), Remarks
// varchar(255). A longer text is refused by the server.
inline constexpr qsizetype kAuditUserWidth = 20;
inline constexpr qsizetype kAuditRemarkWidth = 255;

// The text as a column of the log holds it: every UnseenCharacter (a line break, a tab, escape, a
// direction override such as U+202E, a zero-width character such as U+200B, a character pair cut
// in half) becomes "?", so that what a user typed can neither start a second, forged line nor hide
// or reorder what the line says. Nothing else changes: the length stays within the text's.
QString auditShown(const QString& text);

// One column of an audit line: auditShown, then, when longer than `width`, its start cut between
// whole characters as the eye sees them (a letter keeps its accents and marks, a pair of surrogates
// or of regional indicators stays whole) and followed by `cutMark`, the whole within `width`.
QString auditColumn(const QString& text, qsizetype width, const QString& cutMark = {});

// Where a text may be cut between whole characters as the eye sees them: the end of its longest
// start of at most `width` code units, and the start of its shortest end that begins at `from` or
// after. Both are 0 or the text's size at the ends.
qsizetype wholeCharactersWithin(const QString& text, qsizetype width);
qsizetype wholeCharactersFrom(const QString& text, qsizetype from);

}  // namespace platform
