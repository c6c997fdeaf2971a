// Putting a report's export in the place of the file its user named.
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
// A name that is a link is followed: the file it names is the one replaced, and the link stays.
// What cannot be written is refused before the work starts (a folder that is not there or may not be
// written, a name longer than the folder takes, a folder or a device of that name); the messages
// show a long path once, shortened in its middle.
#pragma once

#include <QString>

#include <functional>
#include <sys/types.h>

namespace lab::exportplace {

class PlacedExport {
public:
    // Checks the file `path` names, removes the unfinished exports of its folder and makes the
    // partial file. Raises platform::ReportError saying why the file cannot be written; nothing is
    // written then.
    explicit PlacedExport(const QString& path);
    // What was not put in place goes: the partial file, and the second name kept of an earlier file.
    ~PlacedExport();
    PlacedExport(const PlacedExport&) = delete;
    PlacedExport& operator=(const PlacedExport&) = delete;

    // Where the export writes.
    const QString& partialPath() const { return m_partial; }
    // Whether a file of the name was there when the export began (it is kept until the export stands).
    bool replacesEarlier() const { return m_earlier; }

    // Puts the partial file in the place of the file named (syncing it to the disk first), then
    // runs `settle` (the commit of the export's audit line). When `settle` raises, the file that was
    // there before (or none) is put back, and what it raised is raised again; restoreFailed() then
    // tells whether putting it back failed. Raises platform::ReportError, with nothing changed, when
    // the file cannot be put in place.
    void place(const std::function<void()>& settle);
    bool restoreFailed() const { return m_restoreFailed; }

private:
    void keepEarlier();

    QString m_named;   // the name the user gave
    QString m_target;  // the file replaced: the name, its links followed
    QString m_partial;
    QString m_kept;    // a second name of the earlier file while the export is put in place
    int m_fd = -1, m_keptFd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_earlier = false;
    bool m_placed = false;
    bool m_restoreFailed = false;
};

// Whether `fileName` is of the form of the program's partial files.
bool isPartialName(const QString& fileName);

// Removes the partial files in `folder` that no export holds (see above); returns how many.
int removeUnfinished(const QString& folder);

// `path` as a message shows it: at most about a hundred characters, a longer one shortened in its
// middle ("/home/…/the end of the name.pdf"), so that a message stays within the screen.
QString shownPath(const QString& path);

}  // namespace lab::exportplace
