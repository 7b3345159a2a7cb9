#include "slicer/app/FileOps.h"

#include "common/guihelpers.h"
#include "common/utils.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>

FileOps::FileOps(AskLoadName load, AskSaveName saveAs, QObject* parent)
    : QObject(parent)
    , onLoad(std::move(load))
    , onSaveAs(std::move(saveAs))
{
}

SaveOnClose FileOps::trySaveBeforeNewOrOpen()
{
    if (changeCount == 0)
        return socDiscard;
    QMessageBox box(QMessageBox::Question, QString(), tr("The edited file has been modified."),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setInformativeText(tr("Do you want to save your changes?"));
    box.setDefaultButton(QMessageBox::Save);
    box.button(QMessageBox::Save)->setText(tr("Yes"));
    box.button(QMessageBox::Discard)->setText(fileName.isEmpty() ? tr("Close") : tr("Discard"));
    box.button(QMessageBox::Cancel)->setText(tr("Cancel"));
    QAbstractButton* answer = runMessageBox(box);
    if (answer == box.button(QMessageBox::Discard))
        return socDiscard;
    if (answer == box.button(QMessageBox::Save))
        return save(fileName) ? socSaved : socCancel;
    return socCancel;
}

bool FileOps::open(QString fn, bool trySave)
{
    if (trySave && trySaveBeforeNewOrOpen() == socCancel)
        return false;
    if (fn.isEmpty() && onLoad)
        fn = onLoad();
    if (fn.isEmpty())
        return false;
    fileName = fn;
    isNew = false;
    content = fileRead(fn);
    loading = true;
    struct Done
    {
        FileOps* ops;
        ~Done() { ops->loading = false; }
    } done {this};
    Q_EMIT fileOp(0);
    changeCount = 0;
    return true;
}

bool FileOps::save(QString fn)
{
    if (fn.isEmpty() && onSaveAs)
        fn = onSaveAs(fileName);
    if (fn.isEmpty())
        return false;
    content.clear();
    Q_EMIT fileOp(1);
    // A failed write must not leave a half-written project where the last good one was.
    QSaveFile file(fn);
    if (!fileCreateDirFor(fn) || !file.open(QIODevice::WriteOnly) || file.write(content) != content.size()
        || !file.commit()) {
        showErrorMessage(tr("Could not save %1: %2").arg(fn, file.errorString()));
        return false;
    }
    fileName = fn;
    isNew = false;
    changeCount = 0;
    return true;
}

void FileOps::chg(const QString&)
{
    if (changeCount >= 0)
        ++changeCount;
}
