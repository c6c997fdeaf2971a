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
// Putting it in place needs no settling afterwards: the export's line is committed to the audit
// trail first, and only then does the export take the name, by one rename. A stop (the program
// killed, the machine gone down) before the commit leaves the earlier file of the name as it was and
// no line; a stop between the commit and the rename leaves the earlier file as it was too, and a
// line for an export that did not land (the partial file goes with the unfinished ones). Nothing is
// ever decided later from what the folder or the audit trail seem to hold: no file of the user's is
// deleted or put back on a guess.
//
// The path is walked once, a part at a time, on descriptors of the program's own (as the system
// walks it, but judging each link it meets), and what the walk found is used through them: the
// partial file is made in the folder the walk ended in, the export is written through the partial
// file's descriptor, and the rename that puts it in place is made in that same folder. A folder or
// link changed by anyone after the walk looked cannot lead the export elsewhere.
//
// A link is followed, as the system follows links, whether it stands for the file (the file it names
// is the one replaced, and the link stays) or for a folder on the way: its target is read from the
// folder the link stands in ("../" too). A link that neither the user (the program's effective user)
// nor root made is not followed, wherever the walk meets it and whatever it leads to. A link in a
// shared folder (the sticky bit, as /tmp, whatever the folder's other rights) that neither the user
// nor the folder's owner made is not followed either; root is no exception. Where the system lets
// anyone give another user's file a name (fs.protected_hardlinks off), a link met under more than one
// name in a shared folder or in a folder that is not the user's is not followed, and a file met under
// more than one name in a shared folder is not replaced. What cannot be written is refused before the work starts
// (a folder that is not there, or that takes no files, or may not be written or looked into, a name
// longer than the folder takes, a folder or a device of that name); the messages say what the walk
// saw, and show a long path once, shortened in its middle.
#pragma once

#include <QString>

#include <functional>
#include <sys/types.h>

namespace lab::exportplace {

// The file the export the user named `typed` is written to: a name typed without an extension takes
// the format's (`extension`, with its dot), so that the file opens in the program of that format.
// Raises platform::ReportError when `typed` names a folder (it ends in "/", or in "." or ".."),
// whatever it names: the user is to type a name for the file.
QString fileNamed(const QString& typed, const QString& extension);

class PlacedExport {
public:
    // Checks the file `path` names, removes the unfinished exports of its folder and makes the
    // partial file. Raises platform::ReportError saying why the file cannot be written; nothing is
    // written then.
    explicit PlacedExport(const QString& path);
    // What was not put in place goes: the partial file.
    ~PlacedExport();
    PlacedExport(const PlacedExport&) = delete;
    PlacedExport& operator=(const PlacedExport&) = delete;

    // Where the export writes: the partial file through the descriptor held here (a path of the
    // system's, "/proc/self/fd/<n>", never the file's name), so that the writers reach the very
    // file made. Messages of the writers name this path: it is not one to show the user.
    const QString& partialPath() const { return m_writeTo; }
    // Whether a file of the name was there when the export began (it is kept until the export stands).
    bool replacesEarlier() const { return m_earlier; }

    // Writes the export's line (`employee`, `remark`) to the audit trail on the program's connection,
    // then puts the partial file (synced to the disk first) in the place of the file named. Raises the
    // database's failure when the line cannot be written (AuditLineError for the line itself): nothing
    // changed then, the earlier file stands as it was. Raises platform::ReportError when the file
    // cannot be written whole, or cannot take its name once its line stands (lineStands() then says
    // so); the earlier file stands as it was.
    void placeWithLine(const QString& employee, const QString& remark);
    bool lineStands() const { return m_lineStands; }

private:
    QString m_named;           // the name the user gave
    int m_folder = -1;         // the folder the walk ended in (O_PATH)
    QByteArray m_name;         // the file's name in it
    QByteArray m_partialName;  // the partial file's name in it
    QString m_writeTo;         // where the writers reach the partial file (see partialPath)
    int m_fd = -1;             // the partial file, locked
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_earlier = false;
    bool m_placed = false;
    bool m_lineStands = false;
};

// An earlier version of the program put an export in place by giving the earlier file of the name
// a second name of its own form first (".laboratory-export-<digits>.earlier", with a record,
// "….placing"), and settled a stop part-way by a guess. What such a stop left in the folders it
// listed in the user's settings is kept, not settled: an earlier file that is only a second name of
// the file at the name goes (nothing is lost), any other takes a name the user can read beside it
// ("<name> (earlier).pdf", "(earlier 2)", … as many as there are), and the records go. A copy whose
// making the stop may have cut short is said to be perhaps incomplete. Only the user's own files are
// touched. A listed folder that cannot be reached now (a disk not plugged in) stays listed for the
// next time. Returns what the user is to be told, once (empty when nothing was found), short enough
// for one box on the screen however much was found: the first few in full, then how many more and
// where; never raises.
QString keepWhatStoppedPlacingsLeft();

// Whether `fileName` is of the form of the program's partial files.
bool isPartialName(const QString& fileName);

// Removes the partial files in `folder` that no export holds (see above); returns how many.
int removeUnfinished(const QString& folder);

// `path` as a message shows it: at most about a hundred characters, a longer one shortened in its
// middle ("/home/…/the end of the name.pdf"), so that a message stays within the screen.
QString shownPath(const QString& path);

// The steps of putting an export in place, in their order. Tests stop the program after one of
// them as a kill would (nothing after it runs), to see what is left.
enum class PlacingStep { Written, LineCommitted, Placed };
using PlacingStepHook = std::function<void(PlacingStep)>;
void setPlacingStepHook(PlacingStepHook hook);

// The file that says whether the system keeps a user from giving another user's file a name
// (/proc/sys/fs/protected_hardlinks; an empty `file` names that one again). Tests point it at a file
// of their own.
void setSecondNamesSettingFile(const QString& file);

}  // namespace lab::exportplace
