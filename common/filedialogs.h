#pragma once
// File dialogs that remember, per dialog key, the folder and the extension of the last file chosen.
//
// The memory is one JSON object, key to "<folder with trailing />|<extension with dot>", kept inside the
// form-state store under "openDialogPaths" as indented JSON text. The next dialog with a key starts in
// its folder and preselects the filter entry that holds its extension. Cancelled dialogs change nothing.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Given a file path, or an extension with its dot, the dialog key under which files of that kind are
// remembered, or "" when it does not know.
using FolderKeyHook = std::function<QString(const QString&)>;

extern QJsonObject openDialogPaths;
extern bool openDialogPathsLoaded;

QJsonObject* accessOpenDialogPaths(); // loaded from the form-state store on first call
// The folder to start in (home folder when nothing is remembered), with a trailing "/"; the remembered
// extension goes to extension ("" when none).
QString getOpenDialogPath(const QString& key, QString& extension);
void updateOpenDialogPath(const QString& key, const QString& path); // nothing when either is empty
// The entry of the ";;"-separated filter list that holds the extension after its first character,
// trimmed; the first entry when none does; "" for an empty extension.
QString getSelectedFilterByExt(const QString& filters, const QString& extension);

QStringList getOpenFileName_internal(bool several, QWidget* parent, const QString& caption, const QString& folder,
    const QString& filters, const QString& key, const FolderKeyHook& hook);
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filters,
    const QString& key, const FolderKeyHook& hook = {});
QStringList getOpenFileNameMulti(QWidget* parent, const QString& caption, const QString& folder, const QString& filters,
    const QString& key, const FolderKeyHook& hook = {});
// A name without "/" is proposed inside the remembered folder; a leading "./" is dropped first. The chosen
// name follows the rule of every save (acceptSaveName): it always ends in an extension of the filters.
QString getSaveFileName(
    QWidget* parent, const QString& caption, const QString& name, const QString& filters, const QString& key);

// The rule of every save dialog. A name whose extension is one of the filters' (in any case) stays as it is;
// any other name gets the first extension of the selected filter (else of the first filter that has one)
// added: "walk6" gives "walk6.zvprj", "part.stl" gives "part.stl.zvprj" in a project dialog. A name that
// ends in a dot gets the extension after that dot. Filters without a "*.ext" pattern add nothing.
QString completeSaveName(const QString& path, const QString& filters, const QString& selectedFilter);
// Why the file system would refuse the name of path, in the user's words; "" when it would not. A file
// name may have at most NAME_MAX bytes in the system's encoding (255 when the folder does not tell).
QString saveNameProblem(const QString& path);
// What a save dialog does with the name the user chose: completes it (completeSaveName); a name the file
// system refuses is explained in a message box and gives ""; an existing file is asked about ("... already
// exists. Do you want to replace it?", No gives "") unless the dialog already asked about that very name
// (overwriteAsked). Boxes go through runMessageBox, parented to parent (a dialog that stays open) when given.
QString acceptSaveName(QWidget* parent, const QString& caption, const QString& chosen, const QString& filters,
    const QString& selectedFilter, bool overwriteAsked);

// What a dialog is asked to show. For a save dialog `folder` is the proposed file name.
struct FileDialogRequest
{
    enum Kind { OpenFile, OpenFiles, SaveFile };
    Kind kind = OpenFile;
    QWidget* parent = nullptr;
    QString caption;
    QString folder;
    QString filters;
    QString selectedFilter; // "" when none is preselected
};

// Shows a dialog and returns the chosen files (empty when cancelled). The toolkit's standard dialogs are
// the default (a save dialog of the toolkit's own applies acceptSaveName before it closes, so a refused name
// keeps it open); tests put a runner here that answers without blocking: it stands for the dialog with its
// own overwrite question and its preselected filter, and the rule of saves is applied to what it returns.
// An empty runner restores the default.
using FileDialogRunner = std::function<QStringList(const FileDialogRequest&)>;
void setFileDialogRunner(FileDialogRunner runner);
