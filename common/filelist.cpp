#include "common/filelist.h"

#include "common/utils.h"

#include <QDir>

QStringList fileList(const QString& folder, const QString& wildcard, bool withPath)
{
    const QString dir = includeTrailingPathDelimiter(folder);
    // QDir's defaults: all entries without hidden ones, sorted by name ignoring case, filters ignoring case.
    // The wildcard is the only filter: QDir(path, filter) would split it at blanks and semicolons.
    QDir d(dir);
    d.setNameFilters({wildcard});
    QStringList list = d.entryList();
    list.removeOne(".");
    list.removeOne("..");
    if (withPath) {
        for (QString& entry : list)
            entry.prepend(dir);
    }
    QString archive, member;
    if (list.isEmpty() && getZipFileName(dir, archive, member))
        return zipProcess(archive, member + wildcard);
    return list;
}

bool dataIsZip(const QByteArray& data) { return data.startsWith(QByteArray("PK\x03\x04", 4)); }

bool fileIsZip(const QString& path)
{
    const QString ext = extractFileExt(path);
    if (ext.compare(".zip", Qt::CaseInsensitive) == 0)
        return true;
    if (ext.compare(".3mf", Qt::CaseInsensitive) == 0)
        return false;
    return dataIsZip(fileRead(path, false, 0, 4));
}

void fileList_lookInsideZipFiles(QStringList& list)
{
    const QStringList paths = list;
    list.clear();
    for (const QString& path : paths) {
        if (fileIsZip(path))
            list += fileList(path, "*", true);
        else
            list += path;
    }
}

namespace {

// chain holds the canonical folders being expanded above this one: a link back to one of them would
// otherwise recurse until the stack runs out.
void lookInsideDirs(QStringList& list, bool recursive, QStringList& chain)
{
    const QStringList paths = list;
    list.clear();
    for (const QString& path : paths) {
        if (!fileIsDir(path)) {
            list += path;
            continue;
        }
        const QString canonical = QDir(path).canonicalPath();
        if (chain.contains(canonical))
            continue;
        QStringList entries = fileList(path + "/", "*", true);
        if (recursive) {
            chain.append(canonical);
            lookInsideDirs(entries, true, chain);
            chain.removeLast();
        }
        list += entries;
    }
}

} // namespace

void fileList_lookInsideDirs(QStringList& list, bool recursive)
{
    QStringList chain;
    lookInsideDirs(list, recursive, chain);
}
