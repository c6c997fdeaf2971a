// Putting a report's export in the place of the file its user named, together with its line in the
// audit trail.
//
// The export is written into a partial file beside the file it is for, under a name of the
// program's own and of one length (".laboratory-export-<16 hex digits>.partial"), so that the
// user's name keeps every byte a name may take in that folder; once whole it takes the file's place
// in one step. While it is written, the partial file is locked (an advisory lock of its own, flock,
// which no other descriptor's closing drops): a partial file that no export holds is one whose
// export was stopped (the program killed, the machine gone down), and the next export into its
// folder removes it. A running export's, in this program or another, is never touched, and neither
// is any file whose name is not exactly of that form or that belongs to another user.
//
// Putting it in place is done so that a stop at any instant leaves what the next start, or the next
// export into the folder, puts right. First a record of the placing is written beside the file
// (".laboratory-export-<the same digits>.placing", locked while the placing runs): the file it is
// for, and what the audit trail held of such lines before. An earlier file of the name is then given
// a second name (".laboratory-export-<the same digits>.earlier"), which no clean-up of partial files
// removes; then the export takes the name, and the line is committed; last the second name and the
// record go. A record that no placing holds is settled: when the export stands at the name and the
// audit trail holds its line, the export stays and the earlier file goes; when the line was never
// committed, the earlier file takes its name back (or, where there was none, the export goes). The
// line is what says an export was done: one the program was stopped before committing was never
// said done to its user either, so it is undone as the database undid its line, rather than a line
// written later, in the user's name, for an export he was never told of.
//
// A name that is a link is followed: the file it names is the one replaced, and the link stays.
// What cannot be written is refused before the work starts (a folder that is not there, or that
// takes no files, or may not be written, a name longer than the folder takes, a folder or a device
// of that name); the messages show a long path once, shortened in its middle.
#pragma once

#include <QString>

#include <functional>
#include <sys/types.h>

namespace lab::exportplace {

class PlacedExport {
public:
    // Checks the file `path` names, settles the placings of its folder that were stopped part-way,
    // removes the unfinished exports there and makes the partial file. Raises platform::ReportError
    // saying why the file cannot be written; nothing is written then.
    explicit PlacedExport(const QString& path);
    // What was not put in place goes: the partial file.
    ~PlacedExport();
    PlacedExport(const PlacedExport&) = delete;
    PlacedExport& operator=(const PlacedExport&) = delete;

    // Where the export writes.
    const QString& partialPath() const { return m_partial; }
    // Whether a file of the name was there when the export began (it is kept until the export stands).
    bool replacesEarlier() const { return m_earlier; }

    // Writes the export's line (`employee`, `remark`) to the audit trail on the program's connection
    // and puts the partial file in the place of the file named (syncing it to the disk first),
    // together: the line is committed only once the file stands in its place, and a commit that fails
    // puts the file that was there before back (or none); restoreFailed() then tells whether putting
    // it back failed. Raises the database's failure when the line cannot be written (AuditLineError
    // for the line itself), platform::ReportError, with nothing changed, when the file cannot be put
    // in place; neither stands then.
    void placeWithLine(const QString& employee, const QString& remark);
    bool restoreFailed() const { return m_restoreFailed; }

    // The export's line as its placing records it (see the source).
    struct Line;

private:
    void place(const Line& line, const std::function<void()>& commit);
    void record(const Line& line, bool earlier);
    void keepEarlier();
    void dropRecord();

    QString m_named;    // the name the user gave
    QString m_target;   // the file replaced: the name, its links followed
    QString m_partial;  // where the export is written
    QString m_id;       // the 16 digits the partial file, the record and the earlier file's second name share
    QString m_kept;     // the earlier file's second name while the export is put in place
    QString m_record;   // the placing's record
    int m_fd = -1, m_recordFd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_earlier = false;
    bool m_placed = false;
    bool m_restoreFailed = false;
};

// Settles the placings stopped part-way in the folders where this user's exports were being put in
// place (the program keeps those folders in the user's settings), as the next export into such a
// folder does; the program does it once the user has signed in. Never raises: a placing that cannot
// be settled now (the audit trail cannot be read) waits for the next time.
void settleStoppedPlacings();

// Whether `fileName` is of the form of the program's partial files.
bool isPartialName(const QString& fileName);

// Removes the partial files in `folder` that no export holds (see above); returns how many.
int removeUnfinished(const QString& folder);

// `path` as a message shows it: at most about a hundred characters, a longer one shortened in its
// middle ("/home/…/the end of the name.pdf"), so that a message stays within the screen.
QString shownPath(const QString& path);

// The steps of putting an export in place, in their order. Tests stop the program after one of
// them as a kill would (nothing after it runs), to see what the next start or export makes of it.
enum class PlacingStep { Recorded, EarlierKept, Placed, LineCommitted, EarlierDropped, Done };
using PlacingStepHook = std::function<void(PlacingStep)>;
void setPlacingStepHook(PlacingStepHook hook);

}  // namespace lab::exportplace
