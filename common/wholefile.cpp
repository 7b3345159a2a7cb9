#include "common/wholefile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

qint64 systemWrite(int fd, const char* data, qint64 size)
{
#ifdef Q_OS_UNIX
    return qint64(::write(fd, data, size_t(size)));
#else
    Q_UNUSED(fd);
    Q_UNUSED(data);
    Q_UNUSED(size);
    errno = ENOSYS;
    return -1;
#endif
}

WholeFileWriter::WriteHook writeHook = nullptr;

bool diskFull(int errorNumber)
{
#ifdef EDQUOT
    if (errorNumber == EDQUOT)
        return true;
#endif
    return errorNumber == ENOSPC;
}

} // namespace

QString fileErrorText(int errorNumber)
{
    if (diskFull(errorNumber))
        return WholeFileWriter::tr("the disk is full");
    if (errorNumber == ENAMETOOLONG)
        return WholeFileWriter::tr("the file name is too long");
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

void WholeFileWriter::setWriteHook(WriteHook hook) { writeHook = hook; }

WholeFileWriter::WholeFileWriter(const QString& path, bool makeFolders)
    : path(path)
    , file(path)
    , makeFolders(makeFolders)
{
}

WholeFileWriter::~WholeFileWriter()
{
    if (file.isOpen())
        file.cancelWriting();
}

bool WholeFileWriter::fail(const QString& why)
{
    if (reason.isEmpty())
        reason = why;
    if (file.isOpen())
        file.cancelWriting();
    return false;
}

bool WholeFileWriter::open()
{
    if (!reason.isEmpty())
        return false;
    // Renaming a temporary file over a device or a pipe would replace the node itself (/dev/null).
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return fail(info.isDir() ? tr("it is a folder") : tr("it is not a regular file"));
    if (makeFolders && !QDir().mkpath(info.absolutePath()))
        return fail(tr("cannot make the folder %1").arg(info.absolutePath()));
    errno = 0;
    // QSaveFile follows a link and replaces its target, so the link stays.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // The toolkit's text of a full disk can be empty ("Unknown error"); the errno of the failed call cannot.
        const int error = errno;
        return fail(diskFull(error) ? fileErrorText(error) : file.errorString());
    }
    opened = true;
    return true;
}

bool WholeFileWriter::write(const char* data, qint64 size)
{
    if (!reason.isEmpty() || !opened)
        return false;
    const int fd = file.handle();
    // The system's write reports a short write (a disk filling up halfway) and then its errno; the toolkit's
    // buffered write can lose both.
    while (size > 0) {
        errno = 0;
        const qint64 written = fd >= 0 ? (writeHook ? writeHook : systemWrite)(fd, data, size) : -1;
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (fd < 0 || errno == ENOSYS) {
                // No descriptor of the platform: the toolkit writes, unbuffered, and says what it can.
                if (file.write(data, size) == size)
                    return true;
                return fail(file.errorString());
            }
            return fail(fileErrorText(written < 0 && errno != 0 ? errno : ENOSPC));
        }
        data += written;
        size -= written;
    }
    return true;
}

bool WholeFileWriter::commit()
{
    if (!reason.isEmpty() || !opened)
        return false;
    errno = 0;
    if (file.commit())
        return true;
    const int error = errno;
    return fail(diskFull(error) ? fileErrorText(error) : file.errorString());
}

bool writeWholeFile(const QString& path, const QByteArray& data, QString* why, bool makeFolders)
{
    WholeFileWriter writer(path, makeFolders);
    if (writer.open() && writer.write(data) && writer.commit())
        return true;
    if (why)
        *why = writer.why();
    return false;
}
