/*
 * Writes an export through a raw file descriptor opened in create, while QIODevice only tracks the
 * open mode and position. writeData pushes each block to the disk at once and records the first
 * system error. check and finish turn that error into a ReportError worded by writeFailureText,
 * and the destructor unlinks the file unless finish or keep ran. A process-wide fault function,
 * guarded by its own mutex, can make the creation or any write fail as though the system refused
 * it.
 */
#include "backends/reporting/ExportFile.h"

#include "platform/reporting.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reporting {

namespace {

// Guards the fault function, which setFault may replace while an export on another thread calls
// it.
std::mutex faultLock;
ExportFile::Fault& fault() {
    static ExportFile::Fault f;
    return f;
}

// Returns 0 while no fault function is set, so only a caller that set one changes a create or a
// write.
int faultAt(qint64 bytes) {
    const std::lock_guard<std::mutex> lock(faultLock);
    return fault() ? fault()(bytes) : 0;
}

}  // namespace

QString writeFailureText(const QString& path, int error) {
    const QString shown = QDir::toNativeSeparators(path);
    // EDQUOT (the user's quota used up) gets the same full-disk text as ENOSPC; any other error
    // shows the system's own wording from strerror.
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("The file %1 cannot be written: the disk is full. Free some space on it (or ask the system "
                              "administrator to), then export the report again.")
            .arg(shown);
    return QStringLiteral("The file %1 cannot be written: %2.").arg(shown, QString::fromLocal8Bit(std::strerror(error)));
}

void ExportFile::setFault(Fault f) {
    const std::lock_guard<std::mutex> lock(faultLock);
    fault() = std::move(f);
}

ExportFile::ExportFile(const QString& path) : m_path(path) {}

ExportFile::~ExportFile() {
    if (!m_kept) discard();
    if (m_fd >= 0) ::close(m_fd);
}

void ExportFile::create() {
    if (const int injected = faultAt(0)) throw platform::ReportError(writeFailureText(m_path, injected));
    const QByteArray native = QFile::encodeName(m_path);
    m_fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (m_fd < 0) throw platform::ReportError(writeFailureText(m_path, errno));
    struct stat st {};
    // Patients' data: the user's alone, whatever an earlier file of the name allowed.
    if (::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode)) {
        ::fchmod(m_fd, 0600);
        // The device and inode recorded here let discard remove only this very file; a non-regular
        // file leaves them 0, and so it is never unlinked.
        m_device = st.st_dev;
        m_inode = st.st_ino;
    }
    // Unbuffered: each write reaches writeData at once, so a refusal is seen by the call that
    // caused it.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void ExportFile::check() const {
    if (m_error) throw platform::ReportError(writeFailureText(m_path, m_error));
}

void ExportFile::finish() {
    check();
    QIODevice::close();
    if (m_fd >= 0) {
        const int fd = m_fd;
        m_fd = -1;
        // The descriptor is cleared before close so that the destructor never closes it twice; an
        // EINTR from close is not counted as a refused write.
        if (::close(fd) != 0 && errno != EINTR) m_error = errno;
    }
    check();
    m_kept = true;
}

void ExportFile::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    QIODevice::close();
    if (!m_inode) return;
    const QByteArray native = QFile::encodeName(m_path);
    struct stat st {};
    // lstat, not stat, so a symbolic link now standing at the name is never followed and never
    // removed.
    if (::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == m_device && st.st_ino == m_inode)
        ::unlink(native.constData());
}

void ExportFile::close() {
    QIODevice::close();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool ExportFile::seek(qint64 pos) {
    // The descriptor is moved first; QIODevice's own position follows only when lseek succeeded.
    if (m_fd < 0 || ::lseek(m_fd, off_t(pos), SEEK_SET) < 0) return false;
    return QIODevice::seek(pos);
}

// The file is opened write-only, so every read is refused.
qint64 ExportFile::readData(char*, qint64) { return -1; }

qint64 ExportFile::writeData(const char* data, qint64 size) {
    // After a refusal nothing more reaches the disk: the rest of the report would be lost all the same.
    if (m_fd < 0 && !m_error) m_error = EBADF;
    if (m_error) return -1;
    // The fault sees the size the file would reach: with 100 bytes written, a 50-byte write asks
    // faultAt(150).
    if (const int injected = faultAt(m_written + size)) {
        m_error = injected;
        return -1;
    }
    qint64 done = 0;
    // Loops because write may take fewer bytes than asked; an EINTR retries the same remainder.
    while (done < size) {
        const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            m_error = errno;
            return -1;
        }
        done += n;
    }
    m_written += done;
    return done;
}

}  // namespace reporting
