#include "common/filedialogs.h"

#include "common/utils.h"
#include "common/zvsettings.h"

#include <QDir>
#include <QFileDialog>
#include <QJsonDocument>

QJsonObject openDialogPaths;
bool openDialogPathsLoaded = false;

namespace {

const char* const kOpenDialogPathsKey = "openDialogPaths";

QStringList runToolkitDialog(const FileDialogRequest& r)
{
    QString selected = r.selectedFilter;
    QString* selectedPtr = selected.isEmpty() ? nullptr : &selected;
    switch (r.kind) {
    case FileDialogRequest::OpenFiles:
        return QFileDialog::getOpenFileNames(r.parent, r.caption, r.folder, r.filters, selectedPtr);
    case FileDialogRequest::OpenFile: {
        const QString file = QFileDialog::getOpenFileName(r.parent, r.caption, r.folder, r.filters, selectedPtr);
        return file.isEmpty() ? QStringList() : QStringList {file};
    }
    case FileDialogRequest::SaveFile: {
        const QString file = QFileDialog::getSaveFileName(r.parent, r.caption, r.folder, r.filters, selectedPtr);
        return file.isEmpty() ? QStringList() : QStringList {file};
    }
    }
    return {};
}

FileDialogRunner& dialogRunner()
{
    static FileDialogRunner runner;
    return runner;
}

QStringList runDialog(const FileDialogRequest& r)
{
    const FileDialogRunner& runner = dialogRunner();
    return runner ? runner(r) : runToolkitDialog(r);
}

} // namespace

void setFileDialogRunner(FileDialogRunner runner) { dialogRunner() = std::move(runner); }

QJsonObject* accessOpenDialogPaths()
{
    if (!openDialogPathsLoaded) {
        openDialogPathsLoaded = true;
        const QString text = iniRead(kOpenDialogPathsKey, QString());
        openDialogPaths = QJsonDocument::fromJson(text.toUtf8()).object();
    }
    return &openDialogPaths;
}

QString getOpenDialogPath(const QString& key, QString& extension)
{
    QString text = accessOpenDialogPaths()->value(key).toString();
    if (text.isEmpty())
        text = QDir::homePath();
    extension.clear();
    const QStringList parts = text.split('|', Qt::KeepEmptyParts);
    QString folder = text;
    if (parts.size() >= 2) {
        folder = parts[0];
        extension = parts[1];
    }
    return includeTrailingPathDelimiter(folder);
}

void updateOpenDialogPath(const QString& key, const QString& path)
{
    if (key.isEmpty() || path.isEmpty())
        return;
    QJsonObject* paths = accessOpenDialogPaths();
    paths->insert(key, extractFilePath(path) + "|" + extractFileExt(path));
    iniWrite(kOpenDialogPathsKey, QString::fromUtf8(QJsonDocument(*paths).toJson()));
}

QString getSelectedFilterByExt(const QString& filters, const QString& extension)
{
    const QStringList entries = filters.split(";;", Qt::KeepEmptyParts);
    if (extension.isEmpty())
        return QString();
    for (const QString& entry : entries) {
        if (entry.indexOf(extension, 1, Qt::CaseSensitive) >= 1)
            return entry.trimmed();
    }
    return entries.first();
}

QStringList getOpenFileName_internal(bool several, QWidget* parent, const QString& caption, const QString& folder,
    const QString& filters, const QString& key, const FolderKeyHook& hook)
{
    QString extension;
    QString startFolder = folder;
    if (startFolder.isEmpty())
        startFolder = getOpenDialogPath(key, extension);
    // A remembered extension of another kind of file would preselect the wrong filter.
    if (hook && !extension.isEmpty() && hook(extension) != key)
        extension.clear();

    FileDialogRequest request;
    request.kind = several ? FileDialogRequest::OpenFiles : FileDialogRequest::OpenFile;
    request.parent = parent;
    request.caption = caption;
    request.folder = startFolder;
    request.filters = filters;
    request.selectedFilter = getSelectedFilterByExt(filters, extension);
    const QStringList files = runDialog(request);
    if (files.isEmpty())
        return files;

    QString rememberKey = key;
    if (hook) {
        const QString own = hook(files.first());
        if (!own.isEmpty())
            rememberKey = own;
    }
    updateOpenDialogPath(rememberKey, files.first());
    return files;
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filters,
    const QString& key, const FolderKeyHook& hook)
{
    const QStringList files = getOpenFileName_internal(false, parent, caption, folder, filters, key, hook);
    return files.isEmpty() ? QString() : files.first();
}

QStringList getOpenFileNameMulti(QWidget* parent, const QString& caption, const QString& folder, const QString& filters,
    const QString& key, const FolderKeyHook& hook)
{
    return getOpenFileName_internal(true, parent, caption, folder, filters, key, hook);
}

QString getSaveFileName(
    QWidget* parent, const QString& caption, const QString& name, const QString& filters, const QString& key)
{
    QString extension;
    QString proposed = name;
    if (proposed.startsWith("./"))
        proposed.remove(0, 2);
    if (!proposed.contains('/'))
        proposed = getOpenDialogPath(key, extension) + proposed;
    const QString ownExt = extractFileExt(proposed);
    if (!ownExt.isEmpty())
        extension = ownExt;

    FileDialogRequest request;
    request.kind = FileDialogRequest::SaveFile;
    request.parent = parent;
    request.caption = caption;
    request.folder = proposed;
    request.filters = filters;
    request.selectedFilter = getSelectedFilterByExt(filters, extension);
    const QStringList files = runDialog(request);
    const QString result = files.isEmpty() ? QString() : files.first();
    if (!result.isEmpty())
        updateOpenDialogPath(key, result);
    return result;
}
