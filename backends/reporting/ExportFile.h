// The file an export writes into, straight: the exporters do not place files. A caller that replaces
// a user's file (the report viewer) gives them a partial file of its own and puts it in place once
// whole, with its audit line.
//
// The file is created private to the user (0600), or emptied and made so. It is written without a
// buffer of its own, so that a write the system refuses (a full disk) is known at the write itself:
// from the first refusal on every write is refused without reaching the disk, and the exporter stops
// at its next check instead of drawing the rest of the report into nothing.
#pragma once

#include <QIODevice>
#include <QString>

#include <functional>

namespace reporting {

class ExportFile : public QIODevice {
public:
    explicit ExportFile(const QString& path);
    // A file created here and not kept (finish, keep) goes with it: an export that failed or was
    // cancelled part-way leaves no half a report under the name. Only the file created here goes (a
    // regular file of the same identity), never what took the name since.
    ~ExportFile() override;
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    // Creates or empties the file and opens it for writing; raises ReportError saying why it cannot.
    void create();
    // Raises ReportError when a write was refused (see writeFailureText).
    void check() const;
    // Closes the file and keeps it; raises as check() when a write was refused or the close says one
    // was.
    void finish();
    // Keeps the file, written by another writer into the name (the spreadsheet's).
    void keep() { m_kept = true; }

    void close() override;
    bool seek(qint64 pos) override;

    // Tests stand for a full disk or a stopped program with this: called as the file is created
    // (`bytes` 0) and before each write with the bytes the file will then hold; a value other than
    // 0 makes that step fail with it as the system's error (ENOSPC: the disk is full).
    using Fault = std::function<int(qint64 bytes)>;
    static void setFault(Fault fault);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void discard();

    QString m_path;
    int m_fd = -1;
    int m_error = 0;  // the system's error of the first refused step, 0 while none
    qint64 m_written = 0;
    bool m_kept = false;
    unsigned long long m_device = 0, m_inode = 0;
};

// What a user reads when `path` cannot be written for the system's reason `error` (an errno): a
// full disk (or the user's share of it used up) is said as such, with what to do.
QString writeFailureText(const QString& path, int error);

}  // namespace reporting
