/*
 * Carries out the window's document commands: opening, drag and drop, web downloads, saving,
 * export and undo. Dialogs, drops and downloads lead to openFiles, which chooses the action by the
 * type of the first file. Changes to the scene are made first and then recorded with fileOps.chg,
 * so that a step holds the finished arrangement. The window is reached through optional callbacks
 * that are tested before use, and refuse holds back commands while a job runs. dragEnter sets the
 * drag state that dragMove, dragLeave and drop go by.
 */
#include "slicer/app/Document.h"

#include "common/filedownloader.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/app/DownloadTarget.h"
#include "slicer/app/FatalError.h"
#include "slicer/app/FileDialog.h"
#include "slicer/app/SessionStats.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/model/Project.h"
#include "slicer/options/UnitSelectorDialog.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/render/FacesDraw.h"
#include "slicer/viewer/GlViewer.h"

#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>
#include <QWidget>

namespace {

// The pointer to member picks the counter, so one body serves project, G-code and object loads.
// Without statistics nothing is counted.
void count(SessionStats* stats, SessionStats::Counter SessionStats::*counter, const QString& path)
{
    if (!stats)
        return;
    (stats->*counter).count += 1;
    (stats->*counter).bytes += qint32(fileSize(path));
}

bool isWebLink(const QString& text)
{
    return text.startsWith("http://", Qt::CaseInsensitive) || text.startsWith("https://", Qt::CaseInsensitive);
}

// The loader's reason prefixed with the file it is about.
QString meshReadError(const QString& path, const QString& reason)
{
    // Both values go in with one arg call, so a "%2" inside a file name is not taken for a
    // placeholder.
    return QObject::tr("Cannot read \"%1\": %2").arg(extractFileName(path), reason);
}

// The middle of the box's underside, with y pointing up: a box from (0, 0, 0) to (10, 4, 20) gives
// (5, 0, 10).
V3f anchorOf(const TarnAABBox3& box)
{
    return V3f((box.min.x + box.max.x) / 2, box.min.y, (box.min.z + box.max.z) / 2);
}

} // namespace

// Inside this constructor `window` is the widget parameter, which hides the member of that name
// holding the callbacks.
Document::Document(Project& project, FileOps::AskLoadName askLoad, FileOps::AskSaveName askSave, QWidget* window)
    : project(project)
    , fileOps(std::move(askLoad), std::move(askSave))
    , windowWidget(window)
{
    connect(&fileOps, &FileOps::fileOp, this, &Document::answerFileOp);
}

// Without the callback no job counts as running.
bool Document::jobRunning() const { return window.jobRunning && window.jobRunning(); }

// True means the caller must stop. `what` names the refused command and is passed on to the
// window.
bool Document::refuse(const char* what) const
{
    if (!jobRunning())
        return false;
    if (window.refused)
        window.refused(what);
    return true;
}

void Document::repaint() const
{
    if (viewer && viewer->paintBox)
        viewer->paintBox->update();
}

void Document::showScreen(int id) const
{
    if (window.showScreen)
        window.showScreen(id);
}

// ---- The document's answers ----

void Document::answerFileOp(int op)
{
    ::answerFileOp(project, fileOps.content, op);
    if (op == foLoad || op == foRestore)
        repaint();
}

// ---- Opening ----

bool Document::openFiles(QStringList fns, bool afterDrop, bool attachObjects)
{
    // The empty check comes first: fns.first() below needs an element, and an empty list should
    // not be reported as a refused command.
    if (fns.isEmpty() || refuse("openFiles"))
        return false;
    const QString first = fns.first();
    // Only the first file decides; further names matter for models alone. From here on true means
    // that the type was dealt with, not that the file opened: a cancelled or failed load also
    // returns true.
    switch (fileTypeOf(first)) {
    case ftProject:
        if (fileOps.open(first, true)) {
            showScreen(0);
            count(sessionStats, &SessionStats::projectLoads, first);
        }
        return true;
    case ftSlicerPreset:
        if (window.importSettings)
            window.importSettings(first);
        return true;
    case ftGCode:
        // openDialog has already put the question when the flag is set, so the user is not asked
        // twice.
        if (!gcodeQuestionAnswered && keepEditedGCode())
            return true;
        showScreen(2);
        if (window.loadGCode)
            window.loadGCode(first);
        count(sessionStats, &SessionStats::gcodeLoads, first);
        return true;
    case ftModel: {
        // dragEnter has already put the dropped models into the scene; adding them here would
        // double them.
        if (afterDrop)
            return true;
        // Read before the import, because addObj clears the selection. With several objects
        // selected the last one's matrix counts, with none the identity.
        M44f remembered = identityM44f();
        for (const Obj& o : project.objects)
            if (o.selected)
                remembered = o.matrix;
        bool added = false;
        // The wait box is gone before a failure is told.
        const QString why = behindWaitPopup(
            tr("Loading object file..."), true, [&] { return addObjAllOrNothing(fns, attachObjects, &added); },
            windowWidget);
        if (!why.isEmpty())
            showErrorMessage(why);
        // A list without a single model adds nothing and gives no reason, so it ends here without
        // a message.
        if (!added)
            return true;
        showScreen(0);
        if (attachObjects) {
            // After the import the selection consists of the new objects, and these take over the
            // remembered placement. Setting animMatrix too shows them there at once.
            for (Obj& o : project.objects)
                if (o.selected) {
                    o.matrix = remembered;
                    o.startMatrix = remembered;
                    o.animMatrix = remembered;
                }
        } else {
            project.realignSelGrouped();
        }
        fileOps.chg("add");
        for (const QString& fn : fns)
            count(sessionStats, &SessionStats::objectLoads, fn);
        repaint();
        return true;
    }
    default:
        return false;
    }
}

void Document::openDialog(FileType type)
{
    // Asked before the pause markers go: a user who keeps the edited G-code keeps them too.
    if (type == ftGCode && keepEditedGCode())
        return;
    if ((type == ftProject || type == ftGCode) && window.clearLayerMarks)
        window.clearLayerMarks();
    if (fileDialog.open(type, true)) {
        // The flag covers this one call only, so that a later G-code load from elsewhere asks
        // again.
        gcodeQuestionAnswered = type == ftGCode;
        openFiles(fileDialog.fileNames, false, false);
        gcodeQuestionAnswered = false;
    }
}

bool Document::keepEditedGCode() const { return window.keepEditedGCode && window.keepEditedGCode(); }

void Document::openObjectDialog(bool attachObjects)
{
    if (fileDialog.open(ftModel, true))
        openFiles(fileDialog.fileNames, false, attachObjects);
}

bool Document::openOneFile(const QString& path)
{
    // The refusal is tested here first so that it is reported once and under this command's name;
    // openFiles is then not reached.
    return !refuse("openOneFile") && openFiles(QStringList {path}, false, false);
}

// Adds one model as a command of its own, with its own undo step. A read error is shown here and
// ends the call before the step is recorded, whereas the list version below throws it to its
// caller.
bool Document::addObj(const QString& fn)
{
    if (fn.isEmpty() || !fileIsObject(fn) || refuse("addObj"))
        return false;
    try {
        project.addObj(fn, true, true);
    } catch (const QString& error) {
        showErrorMessage(meshReadError(fn, error));
        return false;
    }
    project.realignLast();
    fileOps.chg("add(" + extractFileName(fn) + ")");
    repaint();
    return true;
}

bool Document::addObj(QStringList fns, bool attachObjects)
{
    // Runs backwards so that a removal does not shift the entries still to be checked.
    for (int i = fns.size() - 1; i >= 0; --i)
        if (!fileIsObject(fns[i]))
            fns.removeAt(i);
    if (fns.isEmpty())
        return false;
    // Done only once there is something to add, so a list without models leaves the selection
    // alone. Cleared here, the selection afterwards marks the new objects.
    project.selectNone();
    const bool dualHead = window.dualHead && window.dualHead();
    for (const QString& path : fns) {
        // A single model that is not attached is placed on its own here; a group is left for the
        // caller to arrange as a whole.
        const bool alone = !attachObjects && fns.size() == 1;
        Obj* o = nullptr;
        try {
            o = project.addObj(path, false, alone);
        } catch (const QString& error) {
            // The reason gets the file's name before it goes up to addObjAllOrNothing, which takes
            // back what was added.
            throw meshReadError(path, error);
        }
        if (alone) {
            project.realignLast();
            // Fetched anew from the list, so that the lines below do not rely on the pointer
            // obtained before realignLast.
            o = &project.objects.last();
        }
        o->selected = true;
        if (dualHead) {
            // Alternates the heads by the length of the list, the new object included: length 1
            // gives head 0, length 2 head 1, length 3 head 0 again.
            o->toolHead = (project.objects.size() + 1) % 2;
            o->color = clToolHead[o->toolHead] & 0xFFFFFF;
            o->selectedColor = rgbLerp(o->color, 0xFFFFFF, 64);
        }
    }
    return true;
}

// The variant without a wait box, used while a drag enters. False with a message means a read
// error, false without one that no name was a model.
bool Document::addObjOrReport(const QStringList& fns, bool attachObjects)
{
    bool added = false;
    const QString why = addObjAllOrNothing(fns, attachObjects, &added);
    if (!why.isEmpty())
        showErrorMessage(why);
    return added;
}

QString Document::addObjAllOrNothing(const QStringList& fns, bool attachObjects, bool* added)
{
    // A file that fails part-way through the list takes the ones before it out again: the scene and its
    // selection are as before the command.
    const int before = project.objects.size();
    // Must be read before addObj, which clears the selection.
    const QVector<int> selected = project.selectionIndices();
    try {
        *added = addObj(fns, attachObjects);
        return QString();
    } catch (const QString& error) {
        // New objects stand at the end of the list, so cutting it back to its old length removes
        // just these and the remembered indices still fit.
        while (project.objects.size() > before)
            project.objects.removeLast();
        for (int i = 0; i < project.objects.size(); ++i)
            project.objects[i].selected = selected.contains(i);
        project.updateObjNames();
        *added = false;
        return error;
    }
}

void Document::newProject()
{
    fileOps.clickNew();
    if (window.clearLayerMarks)
        window.clearLayerMarks();
}

// ---- Start ----

void Document::loadInitialProject()
{
    // The unit question of an import first ends a drag in progress (the models then stop following the
    // mouse). Closing the question keeps millimetres.
    QPointer<Document> self(this);
    // The project keeps this callback, so it holds a guarded pointer: once the Document is gone it
    // answers -1, the same as a closed question.
    project.askLengthUnit = [self]() -> int {
        if (!self)
            return -1;
        self->exitDragAndDropMode();
        if (self->lengthUnitQuestion)
            return self->lengthUnitQuestion();
        UnitSelectorDialog question(self->windowWidget);
        return question.exec() == QDialog::Accepted ? question.unit() : -1;
    };
    // Opened only after the callback is in place, since the start file may itself be an import
    // that needs the unit.
    openInitialProject(paramStr(1));
}

// Tries the argument, then the project remembered in the settings, then the unsaved project left
// in the data folder, and starts a new one if none of these applies.
void Document::openInitialProject(const QString& argument)
{
    if (!argument.isEmpty() && fileExists(argument)) {
        openOneFile(argument);
        // The start file is the base state: its import is neither a step to undo nor a change to
        // save.
        fileOps.undoList.clear();
        fileOps.redoList.clear();
        fileOps.changeCount = 0;
        if (viewer)
            viewer->camera.reset(true);
        return;
    }
    const QString lastProject = iniRead("lastProject", QString());
    if (!lastProject.isEmpty()) {
        if (fileExists(lastProject))
            fileOps.open(lastProject, true);
        return;
    }
    const QString unsaved = appDataPath() + "_lastUnsavedProject.zvprj";
    if (fileExists(unsaved)) {
        // With the name cleared, a later save suggests a name from the objects instead of the path
        // of the unsaved copy.
        if (fileOps.open(unsaved, true))
            fileOps.fileName.clear();
    } else {
        newProject();
    }
}

// ---- Drag and drop ----

bool Document::dropsRefused() const
{
    // The last flag is held by openWebLinks for as long as its downloads run.
    return QApplication::activeModalWidget() != nullptr || jobRunning() || webDownloadRunning;
}

QString Document::thingZipLink(const QString& url)
{
    // An empty setting turns the rewriting off.
    const QString host = iniRead("thingHost", QString());
    if (host.isEmpty())
        return url;
    // The host is escaped so that its dots match only dots, and the pattern must cover the whole
    // link: a page ending in "/thing:42" gets "/zip" appended, one ending in "/thing:42/files"
    // comes back unchanged.
    const QRegularExpression thingPage(
        QRegularExpression::anchoredPattern("http://" + QRegularExpression::escape(host) + "/thing:[0-9]+"));
    return thingPage.match(url).hasMatch() ? url + "/zip" : url;
}

void Document::dragEnter(QDragEnterEvent* event)
{
    // The state of an earlier drag goes before the refusal test, so a refused drag leaves no file
    // or link behind for drop to open.
    dragFileName.clear();
    dragAndDropMode = false;
    dragWebLinks.clear();
    if (dropsRefused() || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        // Empty for a link that is not a local file, which is what separates files from web links
        // here.
        const QString local = url.toLocalFile();
        if (!local.isEmpty()) {
            if (fileExists(local))
                files << local;
        } else if (isWebLink(url.toString())) {
            dragWebLinks << thingZipLink(url.toString());
        }
    }
    fileList_lookInsideDirs(files, true);
    fileList_lookInsideZipFiles(files);
    if (files.isEmpty()) {
        // Web links are fetched at the drop only: hovering must not send requests.
        if (dragWebLinks.isEmpty())
            event->ignore();
        else
            event->acceptProposedAction();
        return;
    }
    const FileType firstType = fileTypeOf(files.first());
    // These types are only remembered while hovering and are opened by drop; models go into the
    // scene right away.
    if (firstType == ftProject || firstType == ftSlicerPreset || firstType == ftGCode) {
        dragFileName = files.first();
        event->acceptProposedAction();
        return;
    }
    for (int i = files.size() - 1; i >= 0; --i)
        if (!fileIsObject(files[i]))
            files.removeAt(i);
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    dragFileName = files.first();
    // Set before the import, because a unit question during it ends drag mode. Set afterwards, it
    // would switch the mode on again.
    dragAndDropMode = true;
    // On failure the scene is already back as it was, so only the drag state needs resetting.
    if (!addObjOrReport(files, false)) {
        dragAndDropMode = false;
        dragFileName.clear();
        event->ignore();
        return;
    }
    project.realignSelGrouped();
    // The step's snapshot holds the arranged group, before it follows the mouse.
    fileOps.chg("add");
    // Shown at once, so that the models appear under the pointer instead of moving there from
    // their arranged place.
    followDragPosition(event->pos(), true);
    showScreen(0);
    repaint();
    event->acceptProposedAction();
}

void Document::followDragPosition(const QPoint& windowPos, bool showAtOnce)
{
    if (!viewer)
        return;
    const QPoint p = windowWidget ? viewer->paintBox->mapFrom(windowWidget, windowPos) : windowPos;
    // The viewer gets the pointer position first, so that the bedPlanePoint read next belongs to
    // it.
    viewer->mouse.update(Qt::NoButton, Qt::NoModifier, p.x(), p.y(), 0);
    const V3f target = viewer->bedPlanePoint;
    // Taken once before anything moves; inside the loop it would shift with each object already
    // placed.
    const V3f groupAnchor = anchorOf(project.calcBounds(1));
    for (Obj& o : project.objects) {
        if (!o.selected)
            continue;
        // Each position is a gesture of its own, measured from where the object is now.
        o.startMatrix = o.matrix;
        // Each object keeps its offset within the group: with the target at x 50, the group's
        // anchor at 10 and the object's at 12, it goes to 52.
        o.reposition(target + (anchorOf(o.worldBB()) - groupAnchor));
        if (showAtOnce)
            o.animMatrix = o.matrix;
    }
}

bool Document::dragMove(QDragMoveEvent* event)
{
    // False leaves the event untouched. Projects, presets, G-code and links have nothing in the
    // scene that could follow the pointer.
    if (!dragAndDropMode)
        return false;
    followDragPosition(event->pos(), false);
    repaint();
    event->acceptProposedAction();
    return true;
}

void Document::dragLeave(QDragLeaveEvent* event)
{
    if (dragAndDropMode) {
        // No step of its own: undoing the enter's "add" gives back the scene from before the drag.
        project.removeSelected();
        project.restoreSelection();
        repaint();
    }
    event->accept();
}

void Document::drop(QDropEvent* event)
{
    // Tested again because a job, dialog or download may have begun since the drag entered.
    if (dropsRefused()) {
        if (window.refused)
            window.refused("drop");
        event->ignore();
        return;
    }
    if (windowWidget)
        windowWidget->activateWindow();
    if (viewer)
        viewer->paintBox->setFocus();
    event->acceptProposedAction();
    // For models this call returns without adding anything; the other types are loaded only now.
    if (!dragFileName.isEmpty())
        openFiles(QStringList {dragFileName}, true, false);
    // Taken into a local list and cleared before the downloads start, so that the links are used
    // once and a new drag cannot change the list being worked through.
    const QStringList links = dragWebLinks;
    dragWebLinks.clear();
    // Links count only when the drag brought no usable local file.
    if (!links.isEmpty() && !dragAndDropMode && dragFileName.isEmpty())
        openWebLinks(links);
}

bool Document::openWebLinks(const QStringList& links)
{
    QStringList files;
    {
        // The inner block removes the wait box before openFiles, which may show a box or a message
        // of its own.
        ScopedWaitPopup popup(tr("Downloading..."), windowWidget);
        webDownloadRunning = true;
        for (const QString& link : links) {
            const QString file = downloadWebLink(link);
            // A failed link is left out and the others still go on; if all fail, openFiles gets an
            // empty list and returns false.
            if (!file.isEmpty())
                files << file;
        }
        webDownloadRunning = false;
    }
    fileList_lookInsideZipFiles(files);
    return openFiles(files, false, false);
}

QString Document::downloadWebLink(const QString& link)
{
    if (!isWebLink(link))
        return QString();
    FileDownloader downloader;
    // The limit has to be set before the download begins.
    downloader.setMaxBytes(webDropMaxBytes);
    const QByteArray data = downloader.downloadFile(link);
    // An empty answer without an error counts as a failure too, and the message then says that
    // nothing was received.
    if (!downloader.errorText().isEmpty() || data.isEmpty()) {
        lastDownloadError
            = tr("Could not download %1: %2")
                  .arg(link, downloader.errorText().isEmpty() ? tr("nothing was received") : downloader.errorText());
        showErrorMessage(lastDownloadError);
        return QString();
    }
    QString path = downloadTargetPath(downloadsPath(), link);
    // The content decides, not the link: one ending in "/zip" does not supply the extension.
    if (dataIsZip(data))
        path = changeFileExt(path, ".zip");
    return writeFileOrSay(path, data) ? path : QString();
}

// ---- Saving and export ----

QString Document::defaultSaveFileName(bool last) const
{
    if (!fileOps.fileName.isEmpty())
        return fileOps.fileName;
    // Guards the first() and last() calls below, which need an object.
    if (project.objects.isEmpty())
        return "noname.zvprj";
    return (last ? project.objects.last() : project.objects.first()).name + ".zvprj";
}

void Document::save() { fileOps.clickSave(defaultSaveFileName(false)); }

void Document::saveAs() { fileOps.clickSaveAs(defaultSaveFileName(false)); }

QString Document::defaultModelName() const
{
    QString name = fileOps.fileName;
    if (name.isEmpty())
        name = project.objects.isEmpty() ? "noname.zvprj" : project.objects.last().name + ".zvprj";
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and keeps the whole name.
    name = name.mid(name.lastIndexOf('/') + 1);
    // Cuts at the first dot, not the last: "part.v2.zvprj" becomes "part".
    const int dot = name.indexOf('.');
    return dot >= 0 ? name.left(dot) : name;
}

QString Document::pathKey(const QString& key) { return FileDialog::onePathForEverything() ? "unified" : key; }

// Fills both strings for the save dialog. When there are no faces to export it says so, returns
// false and leaves them untouched.
bool Document::exportQuestion(QString& title, QString& suggestion)
{
    const QVector<int> selected = project.selectionIndices();
    // Looks at the selected objects if there are some, otherwise at the whole scene.
    if (project.transformedFaces(false, !selected.isEmpty()).faces.isEmpty()) {
        showMessage("Nothing to export.");
        return false;
    }
    if (selected.size() == 1) {
        const QString name = project.objects[selected.first()].displayName;
        title = tr("Export object:") + " " + name;
        suggestion = name;
    } else {
        title = selected.isEmpty() ? tr("Export scene") : tr("Export selected objects");
        suggestion = changeFileExt(fileOps.fileName, "");
    }
    return true;
}

bool Document::exportSelected()
{
    QString title, suggestion;
    if (!exportQuestion(title, suggestion) || !fileDialog.save(ftModel, suggestion, title))
        return false;
    const QString path = fileDialog.fileName;
    // Checked after the dialog because the user can type another extension, and before the mesh is
    // built.
    if (!sameFileExt(path, ".stl|.obj")) {
        showErrorMessage(tr("Objects can be exported as STL (.stl) or Wavefront OBJ (.obj) only, not as %1.")
                             .arg(extractFileExt(path)));
        return false;
    }
    const Faces mesh = project.transformedFaces(true, project.hasSelection());
    return writeFileOrSay(path, mesh.exportData(extractFileExt(path), true));
}

bool Document::exportSelectedDxf()
{
    QString title, suggestion;
    if (!exportQuestion(title, suggestion) || !fileDialog.save(ftDxf, suggestion, title))
        return false;
    const QString path = fileDialog.fileName;
    QByteArray text;
    try {
        // The slicing works in a scene of its own, filled from the project.
        SliceScene scene;
        scene.assignFrom(project);
        scene.sliceFaces(SlicerPresetsManager::instance().mCurrent.params, project.selectionIndices());
        text = dxfHeader();
        // Counts on across all layers, so that no two segments of the drawing share a handle.
        int handle = 0x73;
        for (const Layer& layer : scene.layerStack.layers)
            for (const Seg2f& s : layer.segs)
                text += dxfLine(handle++, s.a.x, s.a.y, layer.z, s.b.x, s.b.y, layer.z);
        text += dxfFooter();
    } catch (const QString& error) {
        showErrorMessage(error);
        return false;
    }
    // Reached only with the complete text; a slicing error has returned before a file is written.
    return writeFileOrSay(path, text);
}

// ---- Undo ----

void Document::storeTransforms()
{
    // Kept by name, because undo and redo may replace the objects, so that positions in the list
    // or pointers would not do.
    savedTransforms.clear();
    for (const Obj& o : project.objects)
        savedTransforms << qMakePair(o.name, o.matrix);
}

void Document::restoreTransforms()
{
    for (const auto& saved : savedTransforms)
        for (Obj& o : project.objects)
            if (sameText(o.name, saved.first)) {
                // Only the displayed matrix goes back to the earlier placement; o.matrix keeps the
                // result of the undo or redo. A name that no longer exists is passed over.
                o.animMatrix = saved.second;
                break;
            }
}

void Document::undo()
{
    // The placements must be stored before the step changes the scene and put back after it.
    storeTransforms();
    fileOps.undo();
    restoreTransforms();
}

void Document::redo()
{
    storeTransforms();
    fileOps.redo();
    restoreTransforms();
}
