#pragma once
// The document around the slicer's scene: its file name, whether it changed since it was saved or loaded,
// and the undo and redo history as whole snapshots of the project. FileOps never sees the project: it
// emits fileOp and the main window fills `content` from the project or loads `content` into it.
//
// Nothing here loses the user's work on a failure: a file that cannot be read or loaded, a snapshot that
// cannot be restored and a save that cannot be written each show their message and leave the document
// (file name, count, lists, scene) as it was. GUI thread only.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

class Project;
class QDialog;
class QWidget;

// What the main window is asked to do with `content`.
enum FileOpEnum {
    foLoad = 0, // a project file's bytes into a cleared scene and mesh cache ("" clears only)
    foSave = 1, // fill with the project file image
    foRestore = 2, // an undo snapshot back into the scene, mesh cache kept
    foSnapshot = 3, // fill with the snapshot form (meshes by key)
};

// The answer of the save question: cancelled (or the save failed), nothing to save or discarded, saved.
enum SaveOnClose { socCancel = 0, socDiscard = 1, socSaved = 2 };

struct UndoItem
{
    QByteArray snapshot;
    QString caption; // kept, shown nowhere
};

// The one question before unsaved work is dropped (the project's changes, edited G-code): the text, "Do you
// want to save your changes?" and the buttons "Yes" (the default), "Discard" and "Cancel". Yes runs save,
// which says whether it saved; closing the box cancels.
SaveOnClose askToSaveChanges(const QString& text, const std::function<bool()>& save);

// A frameless dialog with the text in a large label, painted before it returns so it shows while the
// caller blocks. The caller hides and deletes it.
void showWaitPopup(QDialog*& popup, const QString& text, QWidget* parent);

// The scene's answer to fileOp (the main window's, and any other owner of a project): fills content from the
// project or loads it into the project. Loading a file empties the mesh cache, restoring a snapshot keeps
// it; empty content clears the scene. A load that fails raises its error with the project as it was.
void answerFileOp(Project& project, QByteArray& content, int op);

// The wait popup for the length of a scope, gone however the scope is left.
class ScopedWaitPopup
{
public:
    explicit ScopedWaitPopup(const QString& text, QWidget* parent = nullptr);
    ~ScopedWaitPopup();
    ScopedWaitPopup(const ScopedWaitPopup&) = delete;
    ScopedWaitPopup& operator=(const ScopedWaitPopup&) = delete;

private:
    QDialog* popup = nullptr;
};

// Runs work behind the wait popup (when withPopup) and returns its failure, "" when it succeeded; an error it
// raises is its failure. The popup is gone when this returns, so the caller's message about the failure opens
// alone over the window, never with the popup still painted behind it.
QString behindWaitPopup(
    const QString& text, bool withPopup, const std::function<QString()>& work, QWidget* parent = nullptr);

// Writes data beside path and renames it over path (creating the folders), so a failed write leaves the
// old file whole. False after the message "Could not save <path>: <reason>".
bool writeFileOrSay(const QString& path, const QByteArray& data);

class FileOps : public QObject
{
    Q_OBJECT
public:
    using AskLoadName = std::function<QString()>;
    using AskSaveName = std::function<QString(const QString& suggestion)>;
    // Starts as an untouched new document.
    FileOps(AskLoadName onLoad, AskSaveName onSaveAs, QObject* parent = nullptr);

    // Asks "The project has been modified." while changeCount is not 0; Save saves (asking for a name when
    // there is none).
    SaveOnClose trySaveBeforeNewOrOpen();
    // Sets loading, loads data (a file's bytes when fromFile, else a snapshot); false after the message
    // when the receiver refused it. The message names the file the data came from, when given.
    bool contentLoad(const QByteArray& data, bool fromFile, const QString& path = QString());
    QByteArray contentSave(bool toFile); // the file image when toFile, else a snapshot
    QWidget* parentWidget() const;
    void updateHistory(); // fileName to the front of history, at most 20 entries

    QString fileName; // empty for a scene never saved or opened
    QByteArray content; // the exchange buffer of fileOp
    QVector<QString> history; // newest first
    bool isNew = true;
    bool loading = false; // while content goes into the project
    QByteArray snapshot; // the scene after the last recorded change, load or new
    QList<UndoItem> undoList, redoList; // oldest first
    AskSaveName onSaveAs;
    AskLoadName onLoad;
    // 0: not modified. chg adds 1 while not negative, undo subtracts 1, redo adds 1; new, open and save
    // reset it. Undoing past a save and then changing leaves it negative for good.
    qint32 changeCount = 0;

public Q_SLOTS:
    bool new_(bool trySave = true);
    // Opens fn (asks for a name when empty). False when cancelled or when the file cannot be read or
    // loaded; then, after the message, nothing has changed.
    bool open(QString fn, bool trySave = true);
    // Writes the scene to fn (asks for a name when empty) through a temporary file. False, after the
    // message, when it could not be written; the old file, the name and the count are then unchanged.
    bool save(QString fn);
    SaveOnClose canCloseApp() { return trySaveBeforeNewOrOpen(); }
    bool clickNew(); // nothing for an untouched new document
    void clickOpen() { open(QString(), true); }
    bool clickSave(const QString& defaultSaveFileName = QString());
    bool clickSaveAs(const QString& defaultSaveFileName = QString());
    void chg(const QString& undoCaption = QString());
    void undo();
    void redo();
    int undoSize() const; // bytes of the snapshots on the undo list
    QString stats() const;

Q_SIGNALS:
    void fileOp(FileOpEnum op); // delivered directly

private:
    // Emits op; a failure of the receiver is returned as its message ("" when it succeeded).
    QString emitFileOp(FileOpEnum op);
    // contentLoad without the message: the failure, naming the file when given ("" when it succeeded).
    QString loadContent(const QByteArray& data, bool fromFile, const QString& path);
    // Restores the newest state of from and moves the present one onto to; false when there is none or the
    // scene refused it (the lists are then as they were).
    bool step(QList<UndoItem>& from, QList<UndoItem>& to);
    // save, with the "Saving project file..." box while the image is made and written when withPopup.
    bool saveTo(QString fn, bool withPopup);
};
