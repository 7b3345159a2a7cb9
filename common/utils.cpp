/*
 * Builds paths and reads, writes and deletes files, with one common way to report errors. The file
 * functions first map their path through devPath; reads then pass openForReading, which admits
 * regular files only, and writes share writeWithMode. Read failures that are to be reported go
 * through cannotRead or fileNotFound to raiseError, which logs the message, records it in the
 * error file and throws it as a QString. Write failures stay silent, which raiseError depends on
 * because it writes its record through fileWrite.
 */
#include "common/utils.h"

#include "common/commonlog.h"
#include "common/hugepages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QStandardPaths>

#include <algorithm>
#include <limits>

// ---- Folders ----

QString appPath() { return includeTrailingPathDelimiter(QCoreApplication::applicationDirPath()); }

QString appDataPath()
{
    return includeTrailingPathDelimiter(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

QString tempPath() { return includeTrailingPathDelimiter(QDir::tempPath()); }

QString currentPath() { return includeTrailingPathDelimiter(QDir::currentPath()); }

bool chDir(const QString& path) { return QDir::setCurrent(path); }

// The drive letter is dropped, so "c:/dl/x" and "d:/dl/x" name the same file. A result that starts
// with "/" passes a second call unchanged, which matters because writeWithMode hands its mapped
// path to fileCreateDirFor, which maps again.
QString devPath(const QString& path)
{
    // The size test comes first because the indexing after it needs three characters; "c:" and
    // "c:x" are therefore left alone.
    const bool drive = path.size() >= 3 && path[0].isLetter() && path[0].unicode() < 128 && path[1] == ':'
        && (path[2] == '/' || path[2] == '\\');
    return drive ? appDataPath() + fileNameAdjust(path.mid(3)) : path;
}

// ---- Path texts ----

QString includeTrailingPathDelimiter(const QString& path) { return path.endsWith('/') ? path : path + '/'; }

// The root "/" becomes an empty text.
QString removeTrailingPathDelimiter(const QString& path)
{
    return path.endsWith('/') ? path.left(path.size() - 1) : path;
}

// Without a slash lastIndexOf gives -1, so mid(0) returns the whole path.
QString extractFileName(const QString& path) { return path.mid(path.lastIndexOf('/') + 1); }

QString extractFilePath(const QString& path)
{
    int slash = path.lastIndexOf('/');
    if (slash < 0)
        return "./";
    if (slash == 0)
        return "/";
    return path.left(slash) + '/';
}

QString extractFileExt(const QString& path)
{
    QString name = extractFileName(path);
    int dot = name.lastIndexOf('.');
    QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    return path.contains('.') ? "." + suffix : QString();
}

// The backward scan stops at a folder or drive delimiter, so a dot in a folder name is not taken
// for the extension: "dir.old/readme" with "gz" gives "dir.old/readme.gz". An empty extension
// removes the old one, and only the last is replaced: "b.tar.gz" with "zip" gives "b.tar.zip".
QString changeFileExt(const QString& path, const QString& extension)
{
    QString base = path;
    for (int i = path.size() - 1; i >= 0; --i) {
        QChar c = path[i];
        if (c == '.') {
            base = path.left(i);
            break;
        }
        if (c == '/' || c == ':' || c == '\\')
            break;
    }
    QString ext = extension;
    if (!ext.isEmpty() && !ext.startsWith('.'))
        ext.prepend('.');
    return base + ext;
}

bool sameFileExt(const QString& path, const QString& extensionList)
{
    QChar sep = extensionList.contains('|') ? '|' : extensionList.contains(',') ? ',' : ';';
    QString ext = extractFileExt(path);
    // List entries go through extractFileExt too, so "*.stl" and ".stl" both work, but an entry
    // needs its dot: "stl" has an empty extension and matches only paths without any dot.
    for (const QString& item : extensionList.split(sep, Qt::KeepEmptyParts)) {
        if (!item.isEmpty() && ext.compare(extractFileExt(item), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString fileNameAdjust(const QString& path)
{
    QString s = path;
    s.replace('\\', '/');
    return s;
}

bool isWild(const QString& pattern, const QString& text)
{
    QRegExp re(pattern, Qt::CaseInsensitive, QRegExp::Wildcard);
    return re.exactMatch(text);
}

QString fileNameOfURL(const QString& url)
{
    QByteArray bytes = url.toLatin1();
    for (char& c : bytes) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '/';
        if (!keep)
            c = '_';
    }
    return QString::fromLatin1(bytes);
}

bool isDir(const QString& path) { return QFileInfo(devPath(path)).isDir(); }

bool fileIsDir(const QString& path) { return isDir(path); }

// ---- Zip members ----

bool getZipFileName(const QString& path, QString& archive, QString& member)
{
    // For "x/a.zip/part.stl" i is 3: left(7) keeps ".zip" and mid(8) skips the slash. The outputs
    // are filled before the archive is looked up, so use them only when the result is true. The
    // match is case-sensitive.
    int i = path.indexOf(".zip/");
    if (i >= 0) {
        archive = path.left(i + 4);
        member = path.mid(i + 5, 9999);
    } else if (path.endsWith(".zip")) {
        archive = path;
        member.clear();
    } else {
        return false;
    }
    return QFileInfo::exists(archive);
}

QStringList zipProcess(const QString& archive, const QString& member)
{
    Q_UNUSED(archive);
    Q_UNUSED(member);
    return {};
}

// ---- Files ----

bool fileExists(const QString& pathIn)
{
    const QString path = devPath(pathIn);
    if (QFileInfo::exists(path))
        return true;
    QString archive, member;
    // Reached only when the path itself does not exist. As zipProcess lists nothing, a member path
    // counts as missing even if its archive is there.
    return getZipFileName(path, archive, member) && !zipProcess(archive, member).isEmpty();
}

qint64 fileSize(const QString& pathIn)
{
    const QString path = devPath(pathIn);
    QFileInfo info(path);
    // A missing file and an empty one both give 0.
    return info.exists() ? info.size() : 0;
}

QString notARegularFile(const QString& path)
{
    // QFileInfo follows links, so a link is judged by its target and a dangling one counts as
    // missing.
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("no such file");
    if (info.isDir())
        return QStringLiteral("it is a folder");
    if (!info.isFile())
        return QStringLiteral("it is not a regular file");
    return {};
}

namespace {

[[noreturn]] void cannotRead(const QString& path, QString reason)
{
    if (!reason.isEmpty())
        reason[0] = reason[0].toLower(); // the system's texts begin in capitals: "Permission denied"
    raiseError(QObject::tr("Cannot read file") + " \"" + path + "\": " + reason);
}

[[noreturn]] void fileNotFound(const QString& path) { raiseError(QObject::tr("File not found") + " \"" + path + "\""); }

// Reads until want bytes are in or the file ends or fails (f.error() tells); returns the bytes read.
qint64 readUpTo(QFile& f, char* out, qint64 want)
{
    // One read may deliver less than asked, hence the loop. A result of 0 is the end and -1 a
    // failure; both stop it, and callers tell them apart by f.error().
    qint64 got = 0;
    while (got < want) {
        const qint64 n = f.read(out + got, want - got);
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

// The rest of an open file. A large one goes into a buffer sized once and backed by huge pages: read page
// by page into fresh memory, a 50 MB mesh spent most of its reading time in page faults.
QByteArray readWholeFile(QFile& f)
{
    const qint64 size = f.size() - f.pos();
    // QByteArray counts in int, so sizes beyond that range are left to readAll, as are small
    // files.
    if (size < qint64(kHugePageAdviceMinBytes) || size >= std::numeric_limits<int>::max())
        return f.readAll();
    // Left uninitialised so that the read is the first to touch the pages; filling the buffer here
    // would touch them before the advice is given.
    QByteArray data(int(size), Qt::Uninitialized);
    adviseHugePages(data.data(), size_t(size));
    const qint64 got = readUpTo(f, data.data(), size);
    // After a failed read, or when the file shrank, only the bytes received remain; the caller
    // checks f.error().
    data.truncate(int(got));
    // A file that grew since its size was read ends as readAll would end it.
    if (got == size && f.error() == QFileDevice::NoError)
        data += f.readAll();
    return data;
}

// Opens a regular file for reading; false (or a raise when reportMissing) when it is not one or won't open.
bool openForReading(const QString& path, bool reportMissing, QFile& f)
{
    // Checked before opening: opening a pipe waits for a writer, and a device may never end.
    const QString problem = notARegularFile(path);
    if (!problem.isEmpty()) {
        if (reportMissing)
            cannotRead(path, problem);
        return false;
    }
    f.setFileName(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (reportMissing)
            cannotRead(path, f.errorString());
        return false;
    }
    return true;
}

} // namespace

qint64 fileReadPieces(const QString& pathIn, qint64 offset, int pieceBytes,
    const std::function<bool(const char* bytes, int count)>& take)
{
    const QString path = devPath(pathIn);
    // Tested here so that a missing file raises "File not found"; openForReading would report it
    // as "Cannot read file".
    if (!QFileInfo::exists(path))
        fileNotFound(path);
    QFile f;
    // The result can be ignored: with reportMissing set, each failure raises instead of returning
    // false.
    openForReading(path, true, f);
    if (!f.seek(offset))
        return 0;
    // At least one byte, since an empty buffer could never make progress. The buffer is reused for
    // each piece, so take must copy what it wants to keep.
    QByteArray piece(std::max(1, pieceBytes), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const int filled = int(readUpTo(f, piece.data(), piece.size()));
        // Checked before take is called, so a piece cut short by a read error is not handed on.
        if (f.error() != QFileDevice::NoError)
            cannotRead(path, f.errorString());
        total += filled;
        // The order matters: take never sees an empty piece, and a short piece ends the loop
        // without another read. Ten bytes in pieces of 4 arrive as 4, 4 and 2. A piece that take
        // refuses is still in the total.
        if (filled == 0 || !take(piece.constData(), filled) || filled < piece.size())
            break;
    }
    return total;
}

QByteArray fileRead(const QString& pathIn, bool reportMissing, int offset, int length)
{
    const QString path = devPath(pathIn);
    if (QFileInfo::exists(path)) {
        QFile f;
        if (!openForReading(path, reportMissing, f))
            return {};
        QByteArray data;
        // A negative offset counts as 0 only when reading to the end; with a length given, the
        // seek below fails and the result is empty.
        if (offset < 1 && length < 0) {
            data = readWholeFile(f);
        } else {
            if (!f.seek(offset))
                return {}; // a position outside the file reads nothing
            // Limits the request to what the file holds: offset 4 and length 100 in a 10-byte file
            // read 6 bytes.
            const qint64 left = std::max<qint64>(0, f.size() - offset);
            const qint64 want = length < 0 ? std::numeric_limits<int>::max() : length;
            data = f.read(std::min(left, want));
        }
        if (f.error() != QFileDevice::NoError) {
            if (reportMissing)
                cannotRead(path, f.errorString());
            return {};
        }
        return data;
    }
    // An existing ".zip" file was already read above as plain bytes, so only paths into an archive
    // can succeed here.
    QString archive, member;
    if (getZipFileName(path, archive, member)) {
        // Members would be read through the hook; it yields no bytes, which is not an error.
        zipProcess(archive, member);
        return {};
    }
    if (reportMissing)
        fileNotFound(path);
    return {};
}

bool fileCreateDirFor(const QString& pathIn)
{
    const QString path = devPath(pathIn);
    // absolutePath is the folder part, so the last component is not created as a folder. mkpath
    // also succeeds when the folder already exists.
    QString dir = QFileInfo(path).absolutePath();
    return QDir().mkpath(dir);
}

namespace {

// Must not raise: raiseError writes its record through here, so a raise would call it again
// without end. A folder that could not be created shows up as a failed open.
void writeWithMode(const QString& pathIn, const QByteArray& data, QIODevice::OpenMode mode)
{
    const QString path = devPath(pathIn);
    fileCreateDirFor(path);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | mode))
        f.write(data);
}

} // namespace

void fileWrite(const QString& pathIn, const QByteArray& data) { writeWithMode(pathIn, data, QIODevice::Truncate); }

void fileAppend(const QString& pathIn, const QByteArray& data) { writeWithMode(pathIn, data, QIODevice::Append); }

// A file that does not exist is ignored, so the list version carries on past it.
void fileDelete(const QString& path) { QFile::remove(devPath(path)); }

void fileDelete(const QStringList& paths)
{
    for (const QString& p : paths)
        fileDelete(p);
}

QString resFileName(const QString& name)
{
    // appPath() ends with "/", so name must not begin with one. If neither place has the file, a
    // later error names the resource path.
    QString local = appPath() + name;
    return fileExists(local) ? local : ":/res/" + name;
}

QByteArray resRead(const QString& name, bool reportMissing, int offset, int length)
{
    return fileRead(resFileName(name), reportMissing, offset, length);
}

// ---- Debug log and errors ----

void qdMultiline(const QString& text)
{
    for (QString line : text.split('\n', Qt::KeepEmptyParts)) {
        line.remove('\r');
        qCDebug(lcCommon).noquote().nospace() << __FILE__ << ":" << __LINE__ << " " << line.toUtf8();
    }
}

QString errorFilePath()
{
    // An installed program's folder is read-only to its user: the record then goes where it can be written,
    // so that no internal error passes without a trace.
    if (QFileInfo(appPath()).isWritable())
        return appPath() + "Zyvane.err";
    QDir().mkpath(appDataPath());
    return appDataPath() + "Zyvane.err";
}

// The log and the error file are written before the throw, so the message is recorded even if a
// caller swallows it. Handlers must catch QString; one for std::exception does not see it. The
// file keeps only the latest error.
void raiseError(const QString& message)
{
    qCDebug(lcCommon).noquote() << QString("%1:%2").arg(__FILE__).arg(__LINE__)
                                << "\x1b[31;1m############ EXCEPTION ############: "
                                << "\x1b[30;1m";
    qdMultiline(message);
    fileWrite(errorFilePath(), message.toUtf8());
    throw message;
}
