#include "slicer/app/FileOps.h"

#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/wholefile.h"
#include "slicer/model/Project.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include <exception>
#include <limits>
#include <optional>

void showWaitPopup(QDialog*& popup, const QString& text, QWidget* parent)
{
    popup = new QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint);
    popup->setWindowTitle(QObject::tr("Please wait"));
    auto* layout = new QVBoxLayout(popup);
    auto* label = new QLabel(text, popup);
    label->setMargin(20);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    label->setFont(font);
    layout->addWidget(label);
    popup->show();
    // A window paints only once the window system has mapped it (a window manager first frames it): until
    // then a paint is dropped and the box would stay an empty rectangle while the caller blocks. So events are
    // let through until it is exposed, bounded for a display that never says so. The user's input and the
    // timers are held back: a click, the window's tick (which also takes the messages of other programs) or a
    // termination request (acted on from a timer) must not act in the middle of the operation the popup
    // announces.
    constexpr QEventLoop::ProcessEventsFlags kNoUserInput
        = QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers;
    QElapsedTimer waited;
    waited.start();
    const QWindow* window = popup->windowHandle();
    while (window && !window->isExposed() && waited.elapsed() < 3000) {
        QCoreApplication::processEvents(kNoUserInput);
        QThread::msleep(2);
    }
    popup->repaint();
    QCoreApplication::processEvents(kNoUserInput);
}

ScopedWaitPopup::ScopedWaitPopup(const QString& text, QWidget* parent) { showWaitPopup(popup, text, parent); }

ScopedWaitPopup::~ScopedWaitPopup()
{
    popup->hide();
    popup->deleteLater();
}

QString behindWaitPopup(const QString& text, bool withPopup, const std::function<QString()>& work, QWidget* parent)
{
    std::optional<ScopedWaitPopup> popup;
    if (withPopup)
        popup.emplace(text, parent);
    try {
        return work();
    } catch (const QString& error) {
        return error.isEmpty() ? FileOps::tr("Unknown error") : error;
    }
}

void answerFileOp(Project& project, QByteArray& content, int op)
{
    switch (op) {
    case foLoad:
    case foRestore:
        if (content.isEmpty()) {
            project.objects.clear();
            project.supportBars.clear();
            project.extraData.clear();
            project.supportFacesValid = false;
            if (op == foLoad)
                project.facesCache.reset();
        } else if (op == foLoad) {
            // Checked whole before anything is replaced: a bad file leaves the scene as it was.
            project.loadFromFileImage(content);
        } else {
            project.loadFromStr(content, true);
        }
        break;
    case foSave:
        content = project.saveToStr(false);
        break;
    case foSnapshot:
        content = project.saveToStr(true);
        break;
    default:
        break;
    }
}

bool writeFileOrSay(const QString& path, const QByteArray& data)
{
    QString why;
    if (writeWholeFile(path, data, &why))
        return true;
    showErrorMessage(QObject::tr("Could not save %1: %2").arg(path, why));
    return false;
}

namespace {

// Set while content goes into the project, cleared however that ends.
struct Loading
{
    bool& flag;
    explicit Loading(bool& f)
        : flag(f)
    {
        flag = true;
    }
    ~Loading() { flag = false; }
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;
};

} // namespace

FileOps::FileOps(AskLoadName load, AskSaveName saveAs, QObject* parent)
    : QObject(parent)
    , onSaveAs(std::move(saveAs))
    , onLoad(std::move(load))
{
    new_(false);
}

QString FileOps::emitFileOp(FileOpEnum op)
{
    try {
        Q_EMIT fileOp(op);
    } catch (const QString& error) {
        return error.isEmpty() ? tr("Unknown error") : error;
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
    return QString();
}

SaveOnClose askToSaveChanges(const QString& text, const std::function<bool()>& save)
{
    // One wording whatever is unsaved and whether it has a file yet: the box names what would be lost and
    // its buttons always read the same.
    QMessageBox box(
        QMessageBox::Question, QString(), text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setInformativeText(FileOps::tr("Do you want to save your changes?"));
    box.setDefaultButton(QMessageBox::Save);
    box.button(QMessageBox::Save)->setText(FileOps::tr("Yes"));
    box.button(QMessageBox::Discard)->setText(FileOps::tr("Discard"));
    box.button(QMessageBox::Cancel)->setText(FileOps::tr("Cancel"));
    QAbstractButton* answer = runMessageBox(box);
    if (answer == box.button(QMessageBox::Discard))
        return socDiscard;
    if (answer == box.button(QMessageBox::Save))
        return save() ? socSaved : socCancel;
    return socCancel;
}

SaveOnClose FileOps::trySaveBeforeNewOrOpen()
{
    if (changeCount == 0)
        return socDiscard;
    return askToSaveChanges(tr("The project has been modified."), [this] { return save(fileName); });
}

bool FileOps::contentLoad(const QByteArray& data, bool fromFile, const QString& path)
{
    const QString error = loadContent(data, fromFile, path);
    if (error.isEmpty())
        return true;
    showErrorMessage(error);
    return false;
}

QString FileOps::loadContent(const QByteArray& data, bool fromFile, const QString& path)
{
    Loading guard(loading);
    content = data;
    const QString error = emitFileOp(fromFile ? foLoad : foRestore);
    content.clear();
    if (error.isEmpty() || path.isEmpty())
        return error;
    return tr("Cannot open the project \"%1\": %2").arg(path, error);
}

QByteArray FileOps::contentSave(bool toFile)
{
    content.clear();
    const QString error = emitFileOp(toFile ? foSave : foSnapshot);
    if (!error.isEmpty())
        raiseError(error);
    QByteArray result;
    result.swap(content);
    return result;
}

QWidget* FileOps::parentWidget() const { return qobject_cast<QWidget*>(parent()); }

void FileOps::updateHistory()
{
    if (fileName.isEmpty())
        return;
    history.removeAll(fileName);
    history.prepend(fileName);
    if (history.size() > 20)
        history.resize(20);
}

bool FileOps::new_(bool trySave)
{
    if (trySave && trySaveBeforeNewOrOpen() == socCancel)
        return false;
    // Clearing the scene cannot fail; were it to, the new document still starts empty-named.
    contentLoad(QByteArray(), true);
    fileName.clear();
    isNew = true;
    snapshot.clear();
    undoList.clear();
    redoList.clear();
    changeCount = 0;
    return true;
}

bool FileOps::clickNew()
{
    if (isNew && changeCount == 0)
        return true;
    return new_(true);
}

bool FileOps::open(QString fn, bool trySave)
{
    if (trySave && trySaveBeforeNewOrOpen() == socCancel)
        return false;
    if (fn.isEmpty()) {
        if (!onLoad)
            raiseError("FileOps::onLoad is nullptr");
        fn = onLoad();
        if (fn.isEmpty())
            return false;
    }
    QByteArray loaded;
    QString snapshotError;
    // The wait box is gone before a failure is told, as on a save.
    const QString why = behindWaitPopup(tr("Loading project file..."), true, [&] {
        const QByteArray bytes = fileRead(fn, true);
        // No bytes would read as "clear the scene".
        if (bytes.isEmpty())
            return tr("The project file \"%1\" is empty.").arg(fn);
        const QString error = loadContent(bytes, true, fn);
        if (error.isEmpty()) {
            try {
                loaded = contentSave(false);
            } catch (const QString& e) {
                snapshotError = e;
            }
        }
        return error;
    });
    // The name, the snapshot and the empty lists belong to the new file only once it is in the scene:
    // after a failed load the next save must not write the old scene over the file that failed.
    if (!why.isEmpty()) {
        showErrorMessage(why);
        return false;
    }
    if (!snapshotError.isEmpty())
        showErrorMessage(snapshotError);
    fileName = fn;
    isNew = false;
    snapshot = loaded;
    undoList.clear();
    redoList.clear();
    changeCount = 0;
    return true;
}

bool FileOps::save(QString fn) { return saveTo(std::move(fn), false); }

bool FileOps::saveTo(QString fn, bool withPopup)
{
    if (fn.isEmpty()) {
        if (!onSaveAs)
            raiseError("FileOps::onSave is nullptr");
        fn = onSaveAs(QString());
        if (fn.isEmpty())
            return false;
    }
    // The wait box is gone before a failure is told: the message then opens over the window, alone.
    const QString why = behindWaitPopup(tr("Saving project file..."), withPopup, [&] {
        QString error;
        writeWholeFile(fn, contentSave(true), &error);
        return error;
    });
    if (!why.isEmpty()) {
        showErrorMessage(tr("Could not save %1: %2").arg(fn, why));
        return false;
    }
    fileName = fn;
    isNew = false;
    changeCount = 0;
    return true;
}

bool FileOps::clickSave(const QString& defaultSaveFileName)
{
    if (fileName.isEmpty())
        return clickSaveAs(defaultSaveFileName);
    return saveTo(fileName, true);
}

bool FileOps::clickSaveAs(const QString& defaultSaveFileName)
{
    if (!onSaveAs)
        raiseError("FileOps::onSaveAs is nullptr");
    const QString name = onSaveAs(fileName.isEmpty() ? defaultSaveFileName : fileName);
    return !name.isEmpty() && saveTo(name, true);
}

void FileOps::chg(const QString& undoCaption)
{
    QByteArray after;
    try {
        after = contentSave(false);
    } catch (const QString& error) {
        // Without the new state the step could not be undone to it; the change itself stands.
        showErrorMessage(error);
        if (changeCount >= 0)
            ++changeCount;
        return;
    }
    redoList.clear();
    undoList.append(UndoItem {snapshot, undoCaption});
    snapshot = after;
    if (changeCount >= 0)
        ++changeCount;
}

bool FileOps::step(QList<UndoItem>& from, QList<UndoItem>& to)
{
    // Restored first: a snapshot the scene refuses leaves both lists as they were.
    if (from.isEmpty() || !contentLoad(from.last().snapshot, false))
        return false;
    to.append(UndoItem {snapshot, QString()});
    snapshot = from.takeLast().snapshot;
    return true;
}

void FileOps::undo()
{
    if (step(undoList, redoList))
        --changeCount;
}

void FileOps::redo()
{
    if (step(redoList, undoList))
        ++changeCount;
}

int FileOps::undoSize() const
{
    qint64 total = 0;
    for (const UndoItem& item : undoList)
        total += item.snapshot.size();
    return int(qMin<qint64>(total, std::numeric_limits<int>::max()));
}

QString FileOps::stats() const
{
    return QString::asprintf("undoCnt:%d redoCnt:%d isChanged:%d isNew:%d undoSize:%d savedCnt:%d fileName:%s",
        int(undoList.size()), int(redoList.size()), int(changeCount != 0), int(isNew && changeCount == 0), undoSize(),
        changeCount, fileName.toUtf8().constData());
}
