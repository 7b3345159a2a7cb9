#pragma once
// The all-or-nothing writer behind every file the user saves: the bytes go to a temporary file beside the
// target, which replaces the target only once all of them are on disk, so a failure (a full disk, a
// read-only folder, a program killed halfway) leaves the old file whole. A failure comes with its cause in
// the user's words ("the disk is full"), ready to follow "Could not save <path>: ".

#include <QByteArray>
#include <QCoreApplication>
#include <QSaveFile>
#include <QString>

// The cause of a failed file operation from its errno: "the disk is full" for a full disk or an exhausted
// quota, "the file name is too long" for a name the file system refuses as too long, else the system's text.
QString fileErrorText(int errorNumber);

class WholeFileWriter
{
    Q_DECLARE_TR_FUNCTIONS(WholeFileWriter)

public:
    // makeFolders: the target's missing folders are made by open; without it a missing folder fails the save.
    explicit WholeFileWriter(const QString& path, bool makeFolders = true);
    ~WholeFileWriter(); // an uncommitted file is dropped, the target stays as it was
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // Each false after the first failure, with why() telling it; the calls after a failure do nothing.
    bool open();
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    bool commit(); // the target replaced; false leaves it untouched
    QString why() const { return reason; }

    // Tests stand in for the system's write with this (bytes, size; returns the count written or -1 with
    // errno set), so that a failure of a given errno can be made where no small file system can be mounted.
    // Null restores the system's write.
    using WriteHook = qint64 (*)(int fd, const char* data, qint64 size);
    static void setWriteHook(WriteHook hook);

private:
    bool fail(const QString& why);
    QString path;
    QSaveFile file;
    QString reason;
    bool makeFolders = true;
    bool opened = false;
};

// Writes data over path all or nothing; false with the cause in *why (when given).
bool writeWholeFile(const QString& path, const QByteArray& data, QString* why, bool makeFolders = true);
