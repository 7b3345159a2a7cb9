#include "slicer/app/DownloadTarget.h"

#include "common/utils.h"

#include <QRegularExpression>

QString downloadTargetPath(const QString& folder, const QString& url)
{
    // Query and fragment are no part of a file name; what is left keeps letters, digits and "." only,
    // so neither a "/" nor a "%2F" can lead out of the folder.
    QString name = url;
    const int cut = name.indexOf(QRegularExpression("[?#]"));
    if (cut >= 0)
        name.truncate(cut);
    name = extractFileName(fileNameOfURL(name));
    // Long names are cut from the front: the end carries the extension.
    const int maxLength = 200;
    if (name.size() > maxLength)
        name = name.right(maxLength);
    return includeTrailingPathDelimiter(folder) + "ZyvaneDownloadedTemp_" + name;
}
