// The main window's file and undo commands, answered by its document.

#include "slicer/app/FrmMain.h"

#include "common/cmdline.h"

// Passes the window's file, drag-and-drop, save, export and undo calls straight to `document` and
// hands back its results, so no state is kept here and a change in behaviour belongs in the
// document.
void FrmMain::on_fileOp(int op) { document.answerFileOp(op); }

bool FrmMain::openFiles(QStringList fns, bool afterDrop, bool attachObjects)
{
    // The list is this function's own copy, so it can be moved on; `fns` must not be read after
    // this call.
    return document.openFiles(std::move(fns), afterDrop, attachObjects);
}

void FrmMain::openDialog(FileType type) { document.openDialog(type); }

void FrmMain::openObjectDialog(bool attachObjects) { document.openObjectDialog(attachObjects); }

bool FrmMain::openOneFile(const QString& path) { return document.openOneFile(path); }

bool FrmMain::addObj(const QString& fn) { return document.addObj(fn); }

bool FrmMain::addObj(QStringList fns, bool attachObjects) { return document.addObj(std::move(fns), attachObjects); }

void FrmMain::newProject() { document.newProject(); }

void FrmMain::loadInitialProject() { document.loadInitialProject(); }

// Takes its argument from the command line through `paramStr(1)`, then makes the same document
// call as the overload below, which lets a caller supply the string instead.
void FrmMain::openInitialProject() { document.openInitialProject(paramStr(1)); }

void FrmMain::openInitialProject(const QString& argument) { document.openInitialProject(argument); }

void FrmMain::dragEnterEvent(QDragEnterEvent* event) { document.dragEnter(event); }

void FrmMain::dragMoveEvent(QDragMoveEvent* event)
{
    // A false result sends the event on to Qt's default handling; on true the base class never
    // sees it.
    if (!document.dragMove(event))
        QMainWindow::dragMoveEvent(event);
}

void FrmMain::dragLeaveEvent(QDragLeaveEvent* event) { document.dragLeave(event); }

void FrmMain::dropEvent(QDropEvent* event) { document.drop(event); }

void FrmMain::Save() { document.save(); }

void FrmMain::SaveAs() { document.saveAs(); }

QString FrmMain::defaultSaveFileName(bool last) const { return document.defaultSaveFileName(last); }

QString FrmMain::defaultModelName() const { return document.defaultModelName(); }

bool FrmMain::exportSelected() { return document.exportSelected(); }

bool FrmMain::exportSelectedDxf() { return document.exportSelectedDxf(); }

// Called on the class, not on `document`, so the key cannot depend on this window's open project.
QString FrmMain::pathKey(const QString& key) const { return Document::pathKey(key); }

void FrmMain::store_mTrans() { document.storeTransforms(); }

void FrmMain::restore_mTrans() { document.restoreTransforms(); }

void FrmMain::undo() { document.undo(); }

void FrmMain::redo() { document.redo(); }
