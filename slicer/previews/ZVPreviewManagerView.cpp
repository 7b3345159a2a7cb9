// The pane's only ways into its preview view and the background preview slicer.
#include "slicer/previews/ZVPreviewManager.h"

#include "common/utils.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/previews/PreviewSlicer.h"
#include "slicer/previews/ZVPreviewGLWidget.h"

void ZVPreviewManager::initPreviewSlicer() { }

void ZVPreviewManager::sliceSample(const QString& name)
{
    if (!glView)
        return;
    previewType = ptSlice;
    requestedProject = name;
}

void ZVPreviewManager::cancelPreviewJob() { }
void ZVPreviewManager::uploadResult() { }
void ZVPreviewManager::emptyView() { }

void ZVPreviewManager::repaintView()
{
    if (glView)
        glView->update();
}

void ZVPreviewManager::fadeSpinner(bool) { }
void ZVPreviewManager::setViewPreview(const Preview&) { }
void ZVPreviewManager::applyResultCamera() { }
void ZVPreviewManager::setViewFade(float) { }
void ZVPreviewManager::startSpeedView(float) { }
void ZVPreviewManager::stopSpeedView() { }
void ZVPreviewManager::restoreMainScene() { }
PrinterPreset ZVPreviewManager::viewPrinter() const { return PrinterPreset(); }
bool ZVPreviewManager::editorShown() const { return editor.isShown(); }
QString ZVPreviewManager::hintListFile() { return appDataPath() + "hints.list"; }
QString ZVPreviewManager::hintFile(const QByteArray&) { return QString(); }
const QObject* ZVPreviewManager::editorWidget() const { return &editor; }
void ZVPreviewManager::setViewCamera(const QByteArray&) { }
QByteArray ZVPreviewManager::viewCamera() const { return QByteArray(); }
void ZVPreviewManager::connectEditorToView() { }
void ZVPreviewManager::connectView() { }
void ZVPreviewManager::onExtendsCamera() { }
void ZVPreviewManager::onTopCamera() { }
void ZVPreviewManager::onBottomCamera() { }
void ZVPreviewManager::onLeftCamera() { }
void ZVPreviewManager::onRightCamera() { }
void ZVPreviewManager::onFrontCamera() { }
void ZVPreviewManager::onBackCamera() { }
void ZVPreviewManager::onResetIntersectPlane() { }
void ZVPreviewManager::onStoreChanges() { }
void ZVPreviewManager::onIgnoreChanges() { }
