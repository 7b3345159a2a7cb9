#pragma once
// The slicer's document: how files reach and leave the scene (the open commands, the file named at start
// or by a second process, drag and drop of local files and web links, saving, the mesh and DXF export)
// and the undo history around the project (FileOps, with the glide of objects across an undo). Owned by
// the main window, which wires its services in; without them (a test) the document works on its project
// alone. Every road reports a bad file with its message and leaves the scene, the selection, the file name
// and the undo lists as they were. GUI thread only.

#include "slicer/app/FileOps.h"
#include "slicer/app/FileTypes.h"
#include "slicer/geometry/M44f.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class GlViewer;
class Project;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QWidget;
class SessionStats;

class Document : public QObject
{
    Q_OBJECT
public:
    // What the document asks of the window that shows it; an unset entry does nothing (answers false).
    struct Window
    {
        std::function<bool()> jobRunning;
        std::function<void(const char* what)> refused; // records an entry point refused during a job
        std::function<void(int id)> showScreen;
        std::function<void(const QString& path)> loadGCode;
        std::function<void(const QString& path)> importSettings; // a slicing profile, for the next tick
        std::function<bool()> dualHead; // the printer has two heads
        std::function<void()> clearLayerMarks; // the pause markers of the G-code layer slider
        // Before G-code is replaced: asks to save G-code edited on screen; true when it must stay.
        std::function<bool()> keepEditedGCode;
    };

    // window: the parent of the document's popups and dialogs, the target of drops; may be null.
    Document(Project& project, FileOps::AskLoadName askLoad, FileOps::AskSaveName askSave, QWidget* window = nullptr);

    // ---- The document's answers ----
    void answerFileOp(int op); // to fileOps' fileOp: the project into content or out of it

    // ---- Opening ----
    // Opens by the type of the first file: a project, a slicing profile (for the tick), G-code, or every
    // model of the list. False for an empty list and other types.
    bool openFiles(QStringList fns, bool afterDrop, bool attachObjects);
    void openDialog(FileType type);
    void openObjectDialog(bool attachObjects);
    bool openOneFile(const QString& path);
    bool addObj(const QString& fn); // one model, selected alone, placed, recorded as a step
    // The models of the list as the new selection; the caller arranges and records. Import errors pass on.
    bool addObj(QStringList fns, bool attachObjects = false);
    void newProject();

    // ---- Start ----
    // Installs the length-unit question of imports, then opens the start's scene from the first argument.
    void loadInitialProject();
    // The start's scene: the file named by argument when it exists (unmodified, nothing to undo), else the
    // last project, else the last unnamed scene, else a new one.
    void openInitialProject(const QString& argument);

    // ---- Drag and drop: the window's events ----
    void dragEnter(QDragEnterEvent* event);
    bool dragMove(QDragMoveEvent* event); // false: not a drag of models, the window's default applies
    void dragLeave(QDragLeaveEvent* event);
    void drop(QDropEvent* event);
    void exitDragAndDropMode() { dragAndDropMode = false; }

    // ---- Saving and export ----
    void save();
    void saveAs();
    QString defaultSaveFileName(bool last) const; // the document's name, else from the first (last) object
    QString defaultModelName() const;
    bool exportSelected(); // true when a file was written
    bool exportSelectedDxf();
    static QString pathKey(const QString& key);

    // ---- Undo: objects keep their old placement as drawn and glide to the restored one ----
    void storeTransforms();
    void restoreTransforms();
    void undo();
    void redo();

    Project& project;
    FileOps fileOps;
    Window window;
    QPointer<QWidget> windowWidget;
    QPointer<GlViewer> viewer; // the 3D view the drag follows and the start's camera; none in a test
    SessionStats* sessionStats = nullptr; // counts the loads; none in a test

    QString dragFileName; // the first file of the drag in progress
    bool dragAndDropMode = false; // the drag's models follow the mouse
    QStringList dragWebLinks; // fetched at the drop
    bool webDownloadRunning = false;
    qint64 webDropMaxBytes = qint64(256) << 20;
    QString lastDownloadError;
    // The length-unit question of a model of suspicious size (index into micron, mm, cm, m, inch, foot;
    // -1 keeps millimetres); asked after a drag in progress has ended. Unset: the unit dialog asks.
    std::function<int()> lengthUnitQuestion;
    QList<QPair<QString, M44f>> savedTransforms; // storeTransforms: name and matrix per object

private:
    bool keepEditedGCode() const;
    bool jobRunning() const;
    bool refuse(const char* what) const; // true, recorded, while a job runs
    void repaint() const;
    void showScreen(int id) const;
    bool addObjOrReport(const QStringList& fns, bool attachObjects); // all or nothing, with the message
    // All or nothing; the failure, "" when none (added tells whether models were added).
    QString addObjAllOrNothing(const QStringList& fns, bool attachObjects, bool* added);
    bool dropsRefused() const; // a modal dialog, a job or a download
    static QString thingZipLink(const QString& url);
    void followDragPosition(const QPoint& windowPos, bool showAtOnce);
    bool openWebLinks(const QStringList& links);
    QString downloadWebLink(const QString& link); // the written file, "" after the message
    bool exportQuestion(QString& title, QString& suggestion); // false after "Nothing to export."
    bool gcodeQuestionAnswered = false; // the open dialog asked before the markers went
};
