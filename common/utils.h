#pragma once
// Free functions of the common library: files, folders, paths and the internal-error road.
//
// Paths are texts with "/" as the only delimiter. Every function that returns a folder returns it
// with a trailing "/", so file paths are built by plain concatenation: appPath() + "Zyvane.err".
// File content is a QByteArray that no function here interprets.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The library's other small helpers are reached through this header as well.
#include "common/checksum.h"
#include "common/cmdline.h"
#include "common/dxf.h"
#include "common/filelist.h"
#include "common/texthelpers.h"
#include "common/values.h"

#include <functional>

// ---- Folders of the process (each with a trailing "/") ----
QString appPath(); // folder of the running executable
QString appDataPath(); // per-user writable data folder of the program
QString tempPath(); // the system's temporary folder
QString currentPath(); // the process's working folder
bool chDir(const QString& path);
// Developer files are named with drive paths such as "c:/dl/" in the code. They live below appDataPath()
// ("c:/dl/x" is appDataPath() + "dl/x"), never relative to the working folder; other paths are returned
// unchanged. The file functions below apply it themselves; code that opens files otherwise calls it.
QString devPath(const QString& path);

// ---- Path texts ----
QString includeTrailingPathDelimiter(const QString& path); // "" gives "/"
QString removeTrailingPathDelimiter(const QString& path); // removes one trailing "/" only
QString extractFileName(const QString& path); // after the last "/"
QString extractFilePath(const QString& path); // folder part with "/"; "./" when there is none
QString extractFileExt(const QString& path); // ".gz" of "a/b.tar.gz"; "." for "dir.old/readme"
QString changeFileExt(const QString& path, const QString& extension);
// True when the extension of path equals one of the list's ("|", "," or ";" separated), ignoring case.
bool sameFileExt(const QString& path, const QString& extensionList);
QString fileNameAdjust(const QString& path); // backslashes become "/"
// Shell-style wildcard match of the whole text, ignoring case; the pattern comes first.
bool isWild(const QString& pattern, const QString& text);
QString fileNameOfURL(const QString& url); // every byte but ASCII letters, digits, "." and "/" becomes "_"
bool isDir(const QString& path);
bool fileIsDir(const QString& path);

// ---- Files ----
bool fileExists(const QString& path);
qint64 fileSize(const QString& path);
// Why the path, taken as given (no developer-path mapping), names nothing that can be read as a file:
// "no such file", "it is a folder" or "it is not a regular file" (a device, pipe or socket, which could
// block or never end); empty for a regular file or a link to one. Whether it may be opened is not asked.
QString notARegularFile(const QString& path);
// Reads length bytes from offset (a negative length reads to the end). A missing file gives an empty
// result, or with reportMissing the internal error "File not found" followed by the quoted path. Only
// regular files are read: without reportMissing any other failure gives an empty result too; with it a
// folder, device or pipe, a file that cannot be opened (permission) or read raises "Cannot read file"
// with the quoted path and the reason.
QByteArray fileRead(const QString& path, bool reportMissing = true, int offset = 0, int length = -1);
// Reads the file from `offset` in pieces of pieceBytes (the last may be shorter), handing each to `take` in
// order until it returns false or the file ends; returns the bytes read. Raises as fileRead does when the
// file is missing or cannot be read. For large files read once: their bytes pass through one piece-sized
// buffer instead of a copy of the whole file.
qint64 fileReadPieces(const QString& path, qint64 offset, int pieceBytes,
    const std::function<bool(const char* bytes, int count)>& take);
void fileWrite(const QString& path, const QByteArray& data); // replaces the file; silent on failure
void fileAppend(const QString& path, const QByteArray& data); // silent on failure
bool fileCreateDirFor(const QString& path); // creates the folders of the path
void fileDelete(const QString& path);
void fileDelete(const QStringList& paths);
// A file of that name beside the executable overrides the compiled-in resource ":/res/" + name.
QString resFileName(const QString& name);
QByteArray resRead(const QString& name, bool reportMissing = true, int offset = 0, int length = -1);

// ---- Zip members ----
// "x/a.zip/part.stl" names the archive "x/a.zip" and the member "part.stl"; a path ending in ".zip"
// names the archive alone. True only when the archive exists; outputs stay unchanged otherwise.
bool getZipFileName(const QString& path, QString& archive, QString& member);
// The hook through which archive members would be read. Archives are not opened: it lists nothing.
QStringList zipProcess(const QString& archive, const QString& member);

// ---- Debug log and the internal-error road ----
// Writes a text to the debug log, one message per line (carriage returns dropped). The slicer's build
// prints nothing; the host's build prints.
void qdMultiline(const QString& text);
// The error file "Zyvane.err": beside the program where that folder is writable, else in appDataPath().
QString errorFilePath();
// Logs the message, writes it over the error file (errorFilePath()) and throws it as a QString.
[[noreturn]] void raiseError(const QString& message);
