// The pane's only ways into its preview view and the background preview slicer.
#include "slicer/previews/ZVPreviewManager.h"

#include "common/utils.h"
#include "slicer/commands/ZVProgressIndicator.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/previews/HintFiles.h"
#include "slicer/previews/PreviewSlicer.h"
#include "slicer/previews/ZVPreviewGLWidget.h"
#include "slicer/viewer/GCodeDrawer.h"

// Call it once, or the handlers run twice. The blocking connections need a worker in another
// thread: emitted in the pane's own thread they would deadlock.
void ZVPreviewManager::connectSlicer()
{
    // The worker waits at each report until the pane has handled it, so the upload reads a finished result.
    connect(&previewSlicer, &ZVPreviewSlicer::slicingStarted, this, &ZVPreviewManager::onSlicingStarted,
        Qt::BlockingQueuedConnection);
    connect(&previewSlicer, &ZVPreviewSlicer::slicingFinished, this, &ZVPreviewManager::onSlicingFinished,
        Qt::BlockingQueuedConnection);
    // With the pane as context the lambda runs in the pane's thread, so retryPending is not
    // written from the worker.
    connect(
        &previewSlicer, &ZVPreviewSlicer::slicingGaveWay, this, [this] { retryPending = false; },
        Qt::BlockingQueuedConnection);
}

void ZVPreviewManager::initPreviewSlicer() { previewSlicer.init(); }

// Records the wanted sample, then hands it to the slicer even while a job runs; retryPending marks
// that the request has to be served after that job.
void ZVPreviewManager::sliceSample(const QString& name)
{
    if (!glView)
        return;
    previewType = ptSlice;
    requestedProject = name;
    glView->setDualMode(glView->getCurrentPreview().dualHead);
    // A request while a preview job runs only stops that job: the newest request is served when it reports.
    if (previewSlicer.state.load() != ZVPreviewSlicer::Idle && isPreviewSampleName(name) && name != "none")
        retryPending = true;
    previewSlicer.slice(name, *glView->gCodeDrawer(), glView->printerPreset);
}

void ZVPreviewManager::cancelPreviewJob()
{
    // Only a preview job is stopped: the cancel of the slicing gate would also stop the user's own job.
    if (previewSlicer.state.load() != ZVPreviewSlicer::Idle)
        previewSlicer.cancel(false);
}

void ZVPreviewManager::stopPreviewJob()
{
    if (previewSlicer.state.load() != ZVPreviewSlicer::Idle)
        previewSlicer.cancel(true);
}

// Meant for the handling of slicingFinished, while the blocking connection holds the worker still.
void ZVPreviewManager::uploadResult()
{
    if (glView)
        previewSlicer.upload(*glView->gCodeDrawer());
}

void ZVPreviewManager::emptyView()
{
    if (!glView)
        return;
    GCodeDrawer* drawer = glView->gCodeDrawer();
    drawer->clear();
    drawer->document().clear();
}

void ZVPreviewManager::repaintView()
{
    if (glView)
        glView->update();
}

void ZVPreviewManager::fadeSpinner(bool in)
{
    if (!glView || !glView->progress)
        return;
    if (in)
        glView->progress->show(0.01f);
    else
        glView->progress->hide(0.01f);
}

void ZVPreviewManager::setViewPreview(const Preview& p)
{
    if (glView)
        glView->setCurrentPreview(p);
}

void ZVPreviewManager::applyResultCamera()
{
    if (!glView)
        return;
    glView->speedVisualise = false;
    glView->camera.fromJson(textToNul(currentPreview.cam));
}

void ZVPreviewManager::setViewFade(float f)
{
    if (glView)
        glView->setFadeToGrey(f);
}

void ZVPreviewManager::startSpeedView(float value)
{
    if (glView)
        glView->startSpeedVisualise(value);
}

void ZVPreviewManager::stopSpeedView()
{
    if (glView)
        glView->stopSpeedVisualise();
}

void ZVPreviewManager::restoreMainScene()
{
    if (glView)
        glView->onFinished();
}

// Falls back to the static previewPrinter() when there is no view, so a caller need not test for
// one.
PrinterPreset ZVPreviewManager::viewPrinter() const
{
    return glView ? glView->printerPreset : ZVPreviewGLWidget::previewPrinter();
}

// fromJson resets the camera first, so bytes without a JSON object give the standard pose. The
// animated pose is not touched and moves there through updateAnimation.
void ZVPreviewManager::setViewCamera(const QByteArray& cam)
{
    if (glView)
        glView->camera.fromJson(textToNul(cam));
}

// toJson writes two decimals, so a camera stored and set again comes back rounded. Without a view
// the result is an empty array.
QByteArray ZVPreviewManager::viewCamera() const { return glView ? glView->camera.toJson().toUtf8() : QByteArray(); }

// openPreviewEditor calls this each time the editor opens; UniqueConnection keeps the slot from
// being connected twice. It works here because the slot is a member function, not a lambda.
void ZVPreviewManager::connectEditorToView()
{
    if (glView)
        connect(&editor, &ZVPreviewEditor::intersectStateChanged, glView, &ZVPreviewGLWidget::onIntersectStateChanged,
            Qt::UniqueConnection);
}

const QObject* ZVPreviewManager::editorWidget() const { return &editor; }
bool ZVPreviewManager::editorShown() const { return editor.isShown(); }
QString ZVPreviewManager::hintListFile() { return appDataPath() + "hints.list"; }
// The language callback is optional and is asked at each lookup, so a language change counts from
// the next one.
QString ZVPreviewManager::hintFile(const QByteArray& key) const
{
    return getPreviewHint(key, hintLanguage ? hintLanguage() : QString());
}
