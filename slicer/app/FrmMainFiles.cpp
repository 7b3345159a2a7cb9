// How files reach and leave the main window's scene: the document's load and save answers, the open
// commands, the file named at start or by a second process, drag and drop (local files and web links),
// saving and the mesh and DXF export. Every road reports a bad file with its message and leaves the scene,
// the selection, the file name and the undo lists as they were.

#include "common/filedownloader.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/app/DownloadTarget.h"
#include "slicer/app/FatalError.h"
#include "slicer/app/FileDialog.h"
#include "slicer/app/FrmMain.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/options/UnitSelectorDialog.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/render/FacesDraw.h"
#include "slicer/viewer/GlViewer.h"
#include "ui_FrmMain.h"

#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

namespace {

void count(SessionStats::Counter& counter, const QString& path)
{
    counter.count += 1;
    counter.bytes += qint32(fileSize(path));
}

bool isWebLink(const QString& text)
{
    return text.startsWith("http://", Qt::CaseInsensitive) || text.startsWith("https://", Qt::CaseInsensitive);
}

// The loader's reason prefixed with the file it is about.
QString meshReadError(const QString& path, const QString& reason)
{
    return QObject::tr("Cannot read \"%1\": %2").arg(extractFileName(path), reason);
}

V3f anchorOf(const TarnAABBox3& box)
{
    return V3f((box.min.x + box.max.x) / 2, box.min.y, (box.min.z + box.max.z) / 2);
}

} // namespace

// ---- The document's answers ----

void FrmMain::on_fileOp(int op)
{
    answerFileOp(project, fileOps.content, op);
    if (op == foLoad || op == foRestore)
        repaintView();
}

// ---- Opening ----

bool FrmMain::openFiles(QStringList fns, bool afterDrop, bool attachObjects)
{
    if (fns.isEmpty() || refuseDuringJob("openFiles"))
        return false;
    const QString first = fns.first();
    switch (fileTypeOf(first)) {
    case ftProject:
        if (fileOps.open(first, true)) {
            setScreenId(0);
            count(sessionStats.projectLoads, first);
        }
        return true;
    case ftSlicerPreset:
        settingsFileToImport = first;
        return true;
    case ftGCode:
        setScreenId(2);
        loadGCode(first, true, -1);
        count(sessionStats.gcodeLoads, first);
        return true;
    case ftModel: {
        if (afterDrop)
            return true;
        ScopedWaitPopup popup(tr("Loading object file..."), this);
        M44f remembered = identityM44f();
        for (const Obj& o : project.objects)
            if (o.selected)
                remembered = o.matrix;
        if (!addObjOrReport(fns, attachObjects))
            return true;
        setScreenId(0);
        if (attachObjects) {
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
            count(sessionStats.objectLoads, fn);
        repaintView();
        return true;
    }
    default:
        return false;
    }
}

void FrmMain::openDialog(FileType type)
{
    if (type == ftProject || type == ftGCode)
        ui->slGCodeLayer->clear();
    if (fileDialog.open(type, true))
        openFiles(fileDialog.fileNames, false, false);
}

void FrmMain::openObjectDialog(bool attachObjects)
{
    if (fileDialog.open(ftModel, true))
        openFiles(fileDialog.fileNames, false, attachObjects);
}

bool FrmMain::openOneFile(const QString& path)
{
    return !refuseDuringJob("openOneFile") && openFiles(QStringList {path}, false, false);
}

bool FrmMain::addObj(const QString& fn)
{
    if (fn.isEmpty() || !fileIsObject(fn) || refuseDuringJob("addObj"))
        return false;
    try {
        project.addObj(fn, true, true);
    } catch (const QString& error) {
        showErrorMessage(meshReadError(fn, error));
        return false;
    }
    project.realignLast();
    fileOps.chg("add(" + extractFileName(fn) + ")");
    repaintView();
    return true;
}

bool FrmMain::addObj(QStringList fns, bool attachObjects)
{
    for (int i = fns.size() - 1; i >= 0; --i)
        if (!fileIsObject(fns[i]))
            fns.removeAt(i);
    if (fns.isEmpty())
        return false;
    project.selectNone();
    const bool dualHead = m_currentPrinterPreset.dualExtruder;
    for (const QString& path : fns) {
        const bool alone = !attachObjects && fns.size() == 1;
        Obj* o = nullptr;
        try {
            o = project.addObj(path, false, alone);
        } catch (const QString& error) {
            throw meshReadError(path, error);
        }
        if (alone) {
            project.realignLast();
            o = &project.objects.last();
        }
        o->selected = true;
        if (dualHead) {
            o->toolHead = (project.objects.size() + 1) % 2;
            o->color = clToolHead[o->toolHead] & 0xFFFFFF;
            o->selectedColor = rgbLerp(o->color, 0xFFFFFF, 64);
        }
    }
    return true;
}

bool FrmMain::addObjOrReport(const QStringList& fns, bool attachObjects)
{
    // A file that fails part-way through the list takes the ones before it out again: the scene and its
    // selection are as before the command.
    const int before = project.objects.size();
    const QVector<int> selected = project.selectionIndices();
    try {
        return addObj(fns, attachObjects);
    } catch (const QString& error) {
        while (project.objects.size() > before)
            project.objects.removeLast();
        for (int i = 0; i < project.objects.size(); ++i)
            project.objects[i].selected = selected.contains(i);
        project.updateObjNames();
        showErrorMessage(error);
        return false;
    }
}

void FrmMain::newProject()
{
    fileOps.clickNew();
    ui->slGCodeLayer->clear();
}

// ---- Start ----

void FrmMain::loadInitialProject()
{
    // The unit question of an import first ends a drag in progress (the models then stop following the
    // mouse). Closing the question keeps millimetres.
    QPointer<FrmMain> self(this);
    Project::askLengthUnit = [self]() -> int {
        if (!self)
            return -1;
        self->ExitDragAndDropMode();
        if (self->lengthUnitQuestion)
            return self->lengthUnitQuestion();
        UnitSelectorDialog question(self);
        return question.exec() == QDialog::Accepted ? question.unit() : -1;
    };
    openInitialProject();
}

void FrmMain::openInitialProject() { openInitialProject(paramStr(1)); }

void FrmMain::openInitialProject(const QString& argument)
{
    if (!argument.isEmpty() && fileExists(argument)) {
        openOneFile(argument);
        fileOps.undoList.clear();
        fileOps.redoList.clear();
        fileOps.changeCount = 0;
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
        if (fileOps.open(unsaved, true))
            fileOps.fileName.clear();
    } else {
        fileOps.clickNew();
        ui->slGCodeLayer->clear();
    }
}

// ---- Drag and drop ----

bool FrmMain::dropsRefused() const
{
    return QApplication::activeModalWidget() != nullptr || isJobRunning() || webDownloadRunning;
}

QString FrmMain::thingZipLink(const QString& url) const
{
    const QString host = iniRead("thingHost", QString());
    if (host.isEmpty())
        return url;
    const QRegularExpression thingPage(
        QRegularExpression::anchoredPattern("http://" + QRegularExpression::escape(host) + "/thing:[0-9]+"));
    return thingPage.match(url).hasMatch() ? url + "/zip" : url;
}

void FrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    dragFileName.clear();
    dragAndDropMode = false;
    dragWebLinks.clear();
    if (dropsRefused() || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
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
    dragAndDropMode = true;
    if (!addObjOrReport(files, false)) {
        dragAndDropMode = false;
        dragFileName.clear();
        event->ignore();
        return;
    }
    project.realignSelGrouped();
    // The step's snapshot holds the arranged group, before it follows the mouse.
    fileOps.chg("add");
    followDragPosition(event->pos(), true);
    setScreenId(0);
    repaintView();
    event->acceptProposedAction();
}

void FrmMain::followDragPosition(const QPoint& windowPos, bool showAtOnce)
{
    const QPoint p = viewer->paintBox->mapFrom(this, windowPos);
    viewer->mouse.update(Qt::NoButton, Qt::NoModifier, p.x(), p.y(), 0);
    const V3f target = viewer->bedPlanePoint;
    const V3f groupAnchor = anchorOf(project.calcBounds(1));
    for (Obj& o : project.objects) {
        if (!o.selected)
            continue;
        // Each position is a gesture of its own, measured from where the object is now.
        o.startMatrix = o.matrix;
        o.reposition(target + (anchorOf(o.worldBB()) - groupAnchor));
        if (showAtOnce)
            o.animMatrix = o.matrix;
    }
}

void FrmMain::dragMoveEvent(QDragMoveEvent* event)
{
    if (!dragAndDropMode) {
        QMainWindow::dragMoveEvent(event);
        return;
    }
    followDragPosition(event->pos(), false);
    repaintView();
    event->acceptProposedAction();
}

void FrmMain::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (dragAndDropMode) {
        // No step of its own: undoing the enter's "add" gives back the scene from before the drag.
        project.removeSelected();
        project.restoreSelection();
        repaintView();
    }
    event->accept();
}

void FrmMain::dropEvent(QDropEvent* event)
{
    if (dropsRefused()) {
        refusedDuringJob << "drop";
        event->ignore();
        return;
    }
    activateWindow();
    viewer->paintBox->setFocus();
    event->acceptProposedAction();
    if (!dragFileName.isEmpty())
        openFiles(QStringList {dragFileName}, true, false);
    const QStringList links = dragWebLinks;
    dragWebLinks.clear();
    if (!links.isEmpty() && !dragAndDropMode && dragFileName.isEmpty())
        openWebLinks(links);
}

bool FrmMain::openWebLinks(const QStringList& links)
{
    QStringList files;
    {
        ScopedWaitPopup popup(tr("Downloading..."), this);
        webDownloadRunning = true;
        for (const QString& link : links) {
            const QString file = downloadWebLink(link);
            if (!file.isEmpty())
                files << file;
        }
        webDownloadRunning = false;
    }
    fileList_lookInsideZipFiles(files);
    return openFiles(files, false, false);
}

QString FrmMain::downloadWebLink(const QString& link)
{
    if (!isWebLink(link))
        return QString();
    FileDownloader downloader;
    downloader.setMaxBytes(webDropMaxBytes);
    const QByteArray data = downloader.downloadFile(link);
    if (!downloader.errorText().isEmpty() || data.isEmpty()) {
        lastDownloadError
            = tr("Could not download %1: %2")
                  .arg(link, downloader.errorText().isEmpty() ? tr("nothing was received") : downloader.errorText());
        showErrorMessage(lastDownloadError);
        return QString();
    }
    QString path = downloadTargetPath(downloadsPath(), link);
    if (dataIsZip(data))
        path = changeFileExt(path, ".zip");
    return writeFileOrSay(path, data) ? path : QString();
}

// ---- Saving and export ----

QString FrmMain::defaultSaveFileName(bool last) const
{
    if (!fileOps.fileName.isEmpty())
        return fileOps.fileName;
    if (project.objects.isEmpty())
        return "noname.zvprj";
    return (last ? project.objects.last() : project.objects.first()).name + ".zvprj";
}

void FrmMain::Save() { fileOps.clickSave(defaultSaveFileName(false)); }

void FrmMain::SaveAs() { fileOps.clickSaveAs(defaultSaveFileName(false)); }

QString FrmMain::defaultModelName() const
{
    QString name = fileOps.fileName;
    if (name.isEmpty())
        name = project.objects.isEmpty() ? "noname.zvprj" : project.objects.last().name + ".zvprj";
    name = name.mid(name.lastIndexOf('/') + 1);
    const int dot = name.indexOf('.');
    return dot >= 0 ? name.left(dot) : name;
}

QString FrmMain::pathKey(const QString& key) const { return FileDialog::onePathForEverything() ? "unified" : key; }

bool FrmMain::exportQuestion(QString& title, QString& suggestion)
{
    const QVector<int> selected = project.selectionIndices();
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

bool FrmMain::exportSelected()
{
    QString title, suggestion;
    if (!exportQuestion(title, suggestion) || !fileDialog.save(ftModel, suggestion, title))
        return false;
    const QString path = fileDialog.fileName;
    if (!sameFileExt(path, ".stl|.obj")) {
        showErrorMessage(tr("Objects can be exported as STL (.stl) or Wavefront OBJ (.obj) only, not as %1.")
                             .arg(extractFileExt(path)));
        return false;
    }
    const Faces mesh = project.transformedFaces(true, project.hasSelection());
    return writeFileOrSay(path, mesh.exportData(extractFileExt(path), true));
}

bool FrmMain::exportSelectedDxf()
{
    QString title, suggestion;
    if (!exportQuestion(title, suggestion) || !fileDialog.save(ftDxf, suggestion, title))
        return false;
    const QString path = fileDialog.fileName;
    QByteArray text;
    try {
        SliceScene scene;
        scene.assignFrom(project);
        scene.sliceFaces(SlicerPresetsManager::instance().mCurrent.params, project.selectionIndices());
        text = dxfHeader();
        int handle = 0x73;
        for (const Layer& layer : scene.layerStack.layers)
            for (const Seg2f& s : layer.segs)
                text += dxfLine(handle++, s.a.x, s.a.y, layer.z, s.b.x, s.b.y, layer.z);
        text += dxfFooter();
    } catch (const QString& error) {
        showErrorMessage(error);
        return false;
    }
    return writeFileOrSay(path, text);
}
