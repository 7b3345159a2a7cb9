/*
 * Shows open and save dialogs and remembers where each kind of file was last chosen. The public
 * functions fill a FileDialogRequest from the remembered folder and extension, and runDialog hands
 * it to the installed runner or to the toolkit. Accepted paths are written back to the store at
 * once. Save names pass through acceptSaveName, either while the toolkit's dialog is still open or
 * after it has closed. The remembered paths and the runner are shared by the whole process and
 * have no lock.
 */
#include "common/filedialogs.h"

#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMessageBox>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// In-memory copy of the stored JSON object. Go through accessOpenDialogPaths() so that it is
// loaded first: an update writes the whole object back, and writing before loading would drop the
// other keys.
QJsonObject openDialogPaths;
bool openDialogPathsLoaded = false;

namespace {

const char* const kOpenDialogPathsKey = "openDialogPaths";

// The toolkit's save dialog with the rule of saves applied when the user accepts a name: a name it refuses
// (too long) or a replacement the user declines keeps the dialog open, and the one overwrite question is
// asked about the name that will be written, not about the name as typed.
class SaveDialog : public QFileDialog
{
public:
    explicit SaveDialog(const FileDialogRequest& r)
        : QFileDialog(r.parent, r.caption, r.folder, r.filters)
        , filters(r.filters)
    {
        setAcceptMode(QFileDialog::AcceptSave);
        if (!r.selectedFilter.isEmpty())
            selectNameFilter(r.selectedFilter);
    }
    QString chosen; // set once accepted through the rule; a native dialog leaves it empty

protected:
    void accept() override
    {
        // Nothing is accepted while acceptSaveName returns "", so the dialog stays open for
        // another name.
        const QStringList files = selectedFiles();
        // A folder is entered, not saved to: the toolkit does that.
        if (files.isEmpty() || QFileInfo(files.first()).isDir()) {
            QFileDialog::accept();
            return;
        }
        // Passing false says that no overwrite question has been asked yet, so an existing file is
        // asked about here. The base QDialog::accept() then closes the dialog without running
        // QFileDialog's own checks, which would look at the name as typed.
        chosen = acceptSaveName(this, windowTitle(), files.first(), filters, selectedNameFilter(), false);
        if (!chosen.isEmpty())
            QDialog::accept();
    }

private:
    QString filters;
};

QStringList runToolkitDialog(const FileDialogRequest& r, QString* chosenFilter)
{
    QString selected = r.selectedFilter;
    // With nothing to preselect, the toolkit gets a null pointer. For the open dialogs the filter
    // the user ends on is not passed back; only the save case fills chosenFilter.
    QString* selectedPtr = selected.isEmpty() ? nullptr : &selected;
    switch (r.kind) {
    case FileDialogRequest::OpenFiles:
        return QFileDialog::getOpenFileNames(r.parent, r.caption, r.folder, r.filters, selectedPtr);
    case FileDialogRequest::OpenFile: {
        const QString file = QFileDialog::getOpenFileName(r.parent, r.caption, r.folder, r.filters, selectedPtr);
        return file.isEmpty() ? QStringList() : QStringList {file};
    }
    case FileDialogRequest::SaveFile: {
        SaveDialog dialog(r);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        *chosenFilter = dialog.selectedNameFilter();
        // A dialog that closed without going through accept() above has no chosen name, so the raw
        // selection is returned and getSaveFileName applies the rule to it. value(0) gives "" for
        // an empty selection.
        const QString file = dialog.chosen.isEmpty() ? dialog.selectedFiles().value(0) : dialog.chosen;
        return file.isEmpty() ? QStringList() : QStringList {file};
    }
    }
    return {};
}

FileDialogRunner& dialogRunner()
{
    // Created on first use, so it exists even when a runner is installed during static
    // initialisation. An empty function means the toolkit's dialogs.
    static FileDialogRunner runner;
    return runner;
}

// chosenFilter: the filter entry in use when the dialog closed (a runner keeps the preselected one).
QStringList runDialog(const FileDialogRequest& r, QString* chosenFilter = nullptr)
{
    // Stands in for callers that do not want the filter, so that the code below can write through
    // the pointer unconditionally.
    QString ignored;
    if (!chosenFilter)
        chosenFilter = &ignored;
    *chosenFilter = r.selectedFilter;
    const FileDialogRunner& runner = dialogRunner();
    return runner ? runner(r) : runToolkitDialog(r, chosenFilter);
}

// The extensions (".ext", as written) of the "*.ext" patterns of one filter entry.
QStringList extensionsOf(const QString& entry)
{
    QStringList extensions;
    // The last pair of parentheses counts, so a label may hold parentheses of its own.
    const int open = entry.lastIndexOf('(');
    const int close = entry.lastIndexOf(')');
    if (open < 0 || close < open)
        return extensions;
    // "Models (*.stl *.obj)" gives ".stl" and ".obj". "*", "*.*" and patterns with further
    // wildcards are skipped, because they name no extension that could be added to a file name.
    for (const QString& pattern : entry.mid(open + 1, close - open - 1).split(' ', Qt::SkipEmptyParts))
        if (pattern.startsWith("*.") && pattern.size() > 2 && pattern.indexOf('*', 1) < 0 && !pattern.contains('?'))
            extensions << pattern.mid(1);
    return extensions;
}

} // namespace

void setFileDialogRunner(FileDialogRunner runner) { dialogRunner() = std::move(runner); }

QJsonObject* accessOpenDialogPaths()
{
    if (!openDialogPathsLoaded) {
        // Set before the read, so the store is read once even when it holds nothing. Text that
        // does not parse as a JSON object gives an empty one.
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
    // "/data/parts/|.stl" splits into the folder "/data/parts/" and the extension ".stl". A text
    // without "|" is taken as a folder alone, which is also how the home folder passes through.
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
    // The same "folder|extension" form that getOpenDialogPath splits; change both together, as
    // stored values outlive the program run.
    paths->insert(key, extractFilePath(path) + "|" + extractFileExt(path));
    iniWrite(kOpenDialogPathsKey, QString::fromUtf8(QJsonDocument(*paths).toJson()));
}

QString getSelectedFilterByExt(const QString& filters, const QString& extension)
{
    const QStringList entries = filters.split(";;", Qt::KeepEmptyParts);
    if (extension.isEmpty())
        return QString();
    for (const QString& entry : entries) {
        // A plain, case-sensitive text search over the whole entry, label included: ".stl" does
        // not find "*.STL", and the first entry is then used.
        if (entry.indexOf(extension, 1, Qt::CaseSensitive) >= 1)
            return entry.trimmed();
    }
    // There is a first entry even for an empty filter list, since splitting with KeepEmptyParts
    // gives one empty part.
    return entries.first();
}

QStringList getOpenFileName_internal(bool several, QWidget* parent, const QString& caption, const QString& folder,
    const QString& filters, const QString& key, const FolderKeyHook& hook)
{
    QString extension;
    QString startFolder = folder;
    // A folder given by the caller bypasses the memory, so extension stays empty and no filter is
    // preselected.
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

    // The hook may assign the chosen file to another kind; its folder is then remembered under
    // that kind's key and the entry of this dialog's key stays as it was. With several files the
    // first one decides for all.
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
    // A name that already has a folder leaves the remembered folder and extension unread.
    if (!proposed.contains('/'))
        proposed = getOpenDialogPath(key, extension) + proposed;
    // The extension of the proposed name wins over the remembered one, so the preselected filter
    // fits the name shown.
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
    QString chosenFilter;
    const QStringList files = runDialog(request, &chosenFilter);
    // The toolkit's own dialog has applied the rule already (this changes nothing then); a runner or a
    // platform's dialog has not.
    const QString result
        = files.isEmpty() ? QString() : acceptSaveName(parent, caption, files.first(), filters, chosenFilter, true);
    // Remembers the completed name, not the typed one, so the stored extension is the one the file
    // really gets. A cancelled or refused save leaves the memory alone.
    if (!result.isEmpty())
        updateOpenDialogPath(key, result);
    return result;
}

QString completeSaveName(const QString& path, const QString& filters, const QString& selectedFilter)
{
    // known collects the extensions of all filters, while added is the one to append. With "A
    // (*.zvprj);;B (*.stl)" and B selected, "walk6" becomes "walk6.stl", but "walk6.zvprj" stays,
    // because any listed extension is accepted.
    QStringList known;
    QString added;
    QString firstOfAny;
    for (const QString& entry : filters.split(";;", Qt::SkipEmptyParts)) {
        const QStringList extensions = extensionsOf(entry);
        if (extensions.isEmpty())
            continue;
        known += extensions;
        if (firstOfAny.isEmpty())
            firstOfAny = extensions.first();
        if (added.isEmpty() && entry.trimmed() == selectedFilter.trimmed())
            added = extensions.first();
    }
    // Reached when the selected entry is not in the list or has no usable pattern, such as "All
    // (*)".
    if (added.isEmpty())
        added = firstOfAny;
    const QString name = extractFileName(path);
    if (added.isEmpty() || name.isEmpty())
        return path;
    for (const QString& extension : known)
        if (name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive))
            return path;
    return path.endsWith('.') ? path + added.mid(1) : path + added;
}

QString saveNameProblem(const QString& path)
{
    const QFileInfo info(path);
    long limit = 255;
#ifdef Q_OS_UNIX
    // The nearest folder that exists tells the limit of its file system; the folders yet to be made lie on it.
    QString folder = info.absolutePath();
    // Climbs from a folder that does not exist yet to its nearest existing parent. The root is its
    // own parent, which ends the loop.
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).path();
        if (up == folder)
            break;
        folder = up;
    }
    // pathconf gives -1 on an error or when there is no fixed limit; 255 then stays in force.
    const long own = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (own > 0)
        limit = own;
    // Counted in encoded bytes, not characters: in UTF-8 an "ü" takes two.
    const qint64 size = QFile::encodeName(info.fileName()).size();
#else
    const qint64 size = info.fileName().size();
#endif
    if (size <= limit)
        return QString();
    return QObject::tr("The file name is too long: it has %n bytes, and a name in this folder can have at most %1. "
                       "Choose a shorter name.",
        nullptr, int(size))
        .arg(limit);
}

QString acceptSaveName(QWidget* parent, const QString& caption, const QString& chosen, const QString& filters,
    const QString& selectedFilter, bool overwriteAsked)
{
    if (chosen.isEmpty())
        return chosen;
    // The order matters: the length and existence checks must see the completed name, since the
    // added extension can make it too long or turn it into the name of an existing file.
    const QString name = completeSaveName(chosen, filters, selectedFilter);
    const QString problem = saveNameProblem(name);
    if (!problem.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, caption, problem, QMessageBox::Ok, parent);
        runMessageBox(box);
        return QString();
    }
    // A question already asked about "walk6" says nothing about "walk6.zvprj", so a name changed
    // by completion is asked about again.
    if ((name != chosen || !overwriteAsked) && QFileInfo::exists(name)) {
        QMessageBox box(QMessageBox::Warning, caption,
            QObject::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(name).fileName()),
            QMessageBox::Yes | QMessageBox::No, parent);
        // Pressing Enter at once keeps the existing file; any answer but Yes counts as a refusal.
        box.setDefaultButton(QMessageBox::No);
        if (runMessageBox(box) != box.button(QMessageBox::Yes))
            return QString();
    }
    return name;
}
