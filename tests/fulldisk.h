#pragma once
// A folder whose file system is full after a few kilobytes: a small tmpfs mounted on it where the test may
// mount one (root on Linux), else the all-or-nothing writer's system write made to fail the same way, with
// ENOSPC once the same few kilobytes are written. Either way a save into the folder meets a full disk
// halfway through. Unmounted (or the write restored) when the object goes.

#include "common/wholefile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>

#ifdef __linux__
#include <sys/mount.h>
#include <unistd.h>
#endif

class FullDisk
{
public:
    static constexpr qint64 kBytes = 64 * 1024;

    explicit FullDisk(const QString& folder)
        : folder(folder)
    {
        QDir().mkpath(folder);
#ifdef __linux__
        const QByteArray options = "size=" + QByteArray::number(kBytes);
        mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
#endif
        if (!mounted) {
            budget() = kBytes;
            WholeFileWriter::setWriteHook(&smallDiskWrite);
        }
    }
    ~FullDisk()
    {
#ifdef __linux__
        if (mounted)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
#endif
        if (!mounted)
            WholeFileWriter::setWriteHook(nullptr);
    }
    // After a failed save: the room its dropped temporary file took is free again (the mounted file system
    // frees it by itself; the injected write is given its bytes back).
    void afterDroppedFile()
    {
        if (!mounted)
            budget() = kBytes;
    }
    // Leaves no room at all: the first byte of a save meets the full disk.
    void fill()
    {
        if (!mounted) {
            budget() = 0;
            return;
        }
        QFile filler(folder + "/.filler");
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) > 0) { }
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted = false; // false: the injected write stands in for the small file system

private:
    static qint64& budget()
    {
        static qint64 left = 0;
        return left;
    }
    static qint64 smallDiskWrite(int fd, const char* data, qint64 size)
    {
        if (budget() <= 0) {
            errno = ENOSPC;
            return -1;
        }
#ifdef __linux__
        const qint64 written = qint64(::write(fd, data, size_t(std::min(size, budget()))));
#else
        (void)fd;
        (void)data;
        const qint64 written = std::min(size, budget());
#endif
        if (written > 0)
            budget() -= written;
        return written;
    }

    QString folder;
};
