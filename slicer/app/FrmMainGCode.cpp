// The main window's G-code screen: loading G-code into the preview, the layer and line controls, the
// messages after a job or a load, saving the G-code and handing it to the printer host.

#include "common/guihelpers.h"
#include "common/ipc.h"
#include "common/scopetimer.h"
#include "common/utils.h"
#include "slicer/app/FileDialog.h"
#include "slicer/app/FileOps.h"
#include "slicer/app/FileTypes.h"
#include "slicer/app/FrmMain.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "slicer/viewer/GlViewer.h"
#include "slicer/viewer/ZVPausedLayerSlider.h"
#include "ui_FrmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>

#include <cmath>

namespace {

void showIgnoredGCodeError(GCodeDrawer& drawer, const QString& name)
{
    const QString error = drawer.document().sim.firstError;
    if (!error.isEmpty())
        showMessage(QObject::tr("The G-code \"%1\" holds an error; the line was skipped:").arg(name) + "\n" + error);
}

bool insideBox(const V3f& p, const TarnAABBox3& box)
{
    // Written as "not outside" would let a NaN through.
    return p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y && p.z >= box.min.z
        && p.z <= box.max.z;
}

// A hand-over file of its own: "temp_" + base (+ "(i)") + ".gco" in the data folder, created empty here, so
// no file the host may still be printing is ever replaced. Empty, with the reason, when none can be made.
QString createHandOverFile(const QString& base, QString* error)
{
    const QString folder = appDataPath();
    QDir().mkpath(folder);
    for (int i = 0; i < 100000; ++i) {
        const QString path = folder + "temp_" + base + (i > 0 ? "(" + QString::number(i) + ")" : QString()) + ".gco";
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            *error = file.errorString();
            return QString();
        }
    }
    *error = QObject::tr("too many hand-over files");
    return QString();
}

} // namespace

// ---- Loading and showing ----

bool FrmMain::loadGCode(const QString& path, bool showName, int layer)
{
    if (refuseDuringJob("loadGCode"))
        return false;
    layerToShow = layer;
    if (path != tr("Empty GCode "))
        setEditMode(emGCode, true);
    if (showName)
        ui->lGCodeFileName->setText(path);
    // Only the editor reloads without the name: its working file then stands for the named one.
    gcodeEdited = !showName;
    TheGCodeDrawerClear();
    if (!fileExists(path))
        return false;
    disableUI();
    QString error;
    try {
        m_gcodeDrawer->load(path, [progress = progressFunction()] { progress(-1); });
    } catch (const QString& e) {
        error = e; // what was read stays shown
    }
    enableUI();
    displayGCode();
    if (!error.isEmpty()) {
        showErrorMessage(error);
        return false;
    }
    loadGCodePreset(m_gcodeDrawer->document().sim.slicerParams());
    ui->slGCodeLayer->sync(false);
    return true;
}

void FrmMain::displayGCode()
{
    ui->slGCodeAdditionalLayers->setValue(ui->slGCodeAdditionalLayers->maximum());
    disableUI();
    ScopeTimer timer("draw");
    updateGCodeLayerSlider();
    viewer->paintBox->repaint();
    QCoreApplication::processEvents();
    timer.report();
    enableUI();
    updateGCodeLayerSlider();
    if (!options.ignoreUnknownGCode())
        showIgnoredGCodeError(*m_gcodeDrawer, extractFileName(ui->lGCodeFileName->text()));
}

void FrmMain::clickClearGCode() { loadGCode(tr("Empty GCode "), true, -1); }

void FrmMain::TheGCodeDrawerClear()
{
    GCode& doc = m_gcodeDrawer->document();
    // The editor's one-shot "ignore unknown commands" must outlive the emptying and reach the reload.
    const bool ignoreOnce = doc.sim.ignoreOnce;
    m_gcodeDrawer->clear();
    doc.clear();
    doc.sim.reset();
    doc.sim.ignoreOnce = ignoreOnce;
    updateGCodeLayerSlider();
    repaintView();
}

void FrmMain::clearPausedLayersFromUI()
{
    ui->slGCodeLayer->clear();
    ui->seGCodeLayer->setValue(ui->seGCodeLayer->maximum());
    layerToShow = -1;
}

// ---- Layer and line controls ----

void FrmMain::updateGCodeLayerSlider()
{
    const int n = m_gcodeDrawer->layerCount();
    const int v = layerToShow >= 0 ? layerToShow : n - 1;
    ui->slGCodeLayer->setRange(0, n - 1);
    ui->slGCodeLayer->setValue(v);
    ui->slGCodeLayer->setEnabled(v >= 0);
    ui->seGCodeLayer->setRange(0, n - 1);
    ui->seGCodeLayer->setValue(v);
    ui->seGCodeLayer->setEnabled(v >= 0);
    const int heads = m_gcodeDrawer->document().toolheadsUsedCount();
    ui->cbShowToolHead->setVisible(heads > 1);
    if (heads > 1) {
        ui->cbShowToolHead->clear();
        ui->cbShowToolHead->addItem("All");
        for (int h = 1; h <= heads; ++h)
            ui->cbShowToolHead->addItem(QString("Head %1").arg(h));
    }
    updateGCodeLineSlider();
}

void FrmMain::updateGCodeLineSlider()
{
    int first = 0, last = 0;
    const bool ok = m_gcodeDrawer->layerLineRange(ui->slGCodeLayer->value(), first, last);
    ui->seGCodeLine->setRange(first, last);
    ui->seGCodeLine->setValue(last);
    ui->seGCodeLine->setEnabled(ok);
    ui->slGCodeLine->setRange(first, last);
    ui->slGCodeLine->setValue(last);
    ui->slGCodeLine->setEnabled(ok);
}

int FrmMain::gcodeTopLayer() const { return ui->slGCodeLayer->value(); }

int FrmMain::gcodeBottomLayer() const
{
    const float a = float(ui->slGCodeAdditionalLayers->value()) / float(ui->slGCodeAdditionalLayers->maximum());
    const float f = a < 0.5f ? 2 * a * 0.07f : 0.07f + 2 * (a - 0.5f) * 0.93f;
    return ui->slGCodeLayer->value() - int(std::round(float(ui->slGCodeLayer->maximum()) * f));
}

bool FrmMain::getGCodeTopLineRange(int& first, int& last) const
{
    if (!ui->seGCodeLine->isEnabled()) {
        first = 0;
        last = -1;
        return false;
    }
    first = ui->seGCodeLine->minimum();
    last = ui->seGCodeLine->value();
    return true;
}

void FrmMain::gcodeTopLineRange(int& first, int& last) const { getGCodeTopLineRange(first, last); }

int FrmMain::gcodeLine() const { return ui->seGCodeLine->isEnabled() ? ui->seGCodeLine->value() : -1; }

HeadInfo FrmMain::getHeadInfo() const { return m_gcodeDrawer->headInfoAtLine(ui->seGCodeLine->value()); }

HeadInfo FrmMain::headInfo() { return getHeadInfo(); }

void FrmMain::setLayerSlider(int layer) const
{
    ui->slGCodeLayer->setValue(layer);
    viewer->paintBox->update();
}

void FrmMain::setNumGcodeLines(int n) const
{
    ui->seGCodeLine->setMaximum(n);
    ui->seGCodeLine->setValue(n);
}

int FrmMain::getNumGcodeLines() const { return ui->seGCodeLine->maximum(); }

void FrmMain::setPathColoring(PathColoringEnum coloring) const
{
    m_gcodeDrawer->coloring = coloring;
    viewer->paintBox->update();
}

int FrmMain::processAndRepaintGCode_V1(int)
{
    updateGCodeLayerSlider();
    viewer->paintBox->repaint();
    QCoreApplication::processEvents();
    return 0;
}

void FrmMain::on_seGCodeLayer_valueChanged(int value)
{
    ui->slGCodeLayer->setValue(value);
    gcodeLinePicked = false;
    updateGCodeLineSlider();
    repaintView();
}

void FrmMain::on_slGCodeLayer_valueChanged(int value) { ui->seGCodeLayer->setValue(value); }

void FrmMain::on_seGCodeLine_valueChanged(int value)
{
    ui->slGCodeLine->setValue(value);
    repaintView();
}

void FrmMain::on_slGCodeLine_valueChanged(int value) { ui->seGCodeLine->setValue(value); }

void FrmMain::on_slGCodeAdditionalLayers_valueChanged(int) { repaintView(); }

// ---- Messages after a job ----

void FrmMain::showSlicerScriptErrors()
{
    if (!slicerScriptErrors.isEmpty())
        showMessage(tr("There were scripting error(s):\r\n") + slicerScriptErrors.first());
}

void FrmMain::showSlicerGcodeOutsideInfo()
{
    const PrinterPreset preset = m_currentPrinterPreset;
    float extent[6];
    if (!m_gcodeDrawer->bounds(extent))
        return; // nothing printed, nothing outside
    const M44f m = preset.getMatrix(0);
    const V3f lo = m.transformProj(V3f(extent[0], extent[1], extent[2]));
    const V3f hi = m.transformProj(V3f(extent[3], extent[4], extent[5]));
    const TarnAABBox3 allowed = preset.dualExtruder && (preset.dualMode == 0 || preset.dualMode == 1)
        ? preset.getUnionBB()
        : preset.getClippingBB(0);
    if ((insideBox(lo, allowed) && insideBox(hi, allowed)) || options.EditorDisableGCodeWarning())
        return;
    QMessageBox box(
        QMessageBox::Information, "Zyvane", tr("The generated GCode is outside the work area"), QMessageBox::Ok);
    auto* check = new QCheckBox(tr("Do not show this message again"));
    box.setCheckBox(check);
    connect(check, &QCheckBox::stateChanged, this,
        [this](int state) { options.setEditorDisableGCodeWarning(state == Qt::Checked); });
    runMessageBox(box);
}

// ---- Names, saving and the hand-over ----

void FrmMain::calcSuggestedGCodeFileName()
{
    QString name = changeFileExt(extractFileName(fileOps.fileName), QString());
    if (name.isEmpty() && !project.objects.isEmpty())
        name = project.objects.first().name;
    suggestedGCodeFileName = name;
}

QString FrmMain::defaultUnsavedGCodeDisplayName() const
{
    QString base = fileOps.fileName;
    if (base.isEmpty())
        base = project.objects.isEmpty() ? QString("noname.zvprj") : project.objects.first().name + ".zvprj";
    return tr("Unsaved GCode: ") + options.gcodeFileNamePrefix() + changeFileExt(base, QString())
        + options.gcodeFileNameSuffix() + options.gcodeExt(0);
}

void FrmMain::clickSaveGCode()
{
    if (refuseDuringJob("clickSaveGCode"))
        return;
    const QString label = ui->lGCodeFileName->text();
    const QString unsaved = tr("Unsaved GCode: ");
    const QString suggestion = label.startsWith(unsaved)
        ? changeFileExt(extractFileName(label.mid(unsaved.size())), options.gcodeExt(0))
        : label;
    if (!fileDialog.save(ftGCode, suggestion))
        return;
    const QString path = fileDialog.fileName;
    QString error;
    const GCode& doc = m_gcodeDrawer->document();
    bool saved = false;
    {
        ScopedWaitPopup popup(tr("Saving GCode file..."), this);
        saved = doc.save(path, &error);
    }
    if (!saved) {
        showErrorMessage(tr("Cannot write file \"%1\": %2").arg(path, error));
        return;
    }
    ui->lGCodeFileName->setText(path);
    gcodeEdited = false;
    sessionStats.gcodeSaves.count += 1;
    sessionStats.gcodeSaves.bytes += qint32(doc.totalBytes);
}

void FrmMain::print()
{
    if (refuseDuringJob("print"))
        return;
    const QString label = ui->lGCodeFileName->text();
    const GCode& doc = m_gcodeDrawer->document();
    QString path;
    if (label != tr("Empty GCode ")) {
        const bool unsaved = label.startsWith(tr("Unsaved GCode: "));
        if (unsaved || gcodeEdited) {
            const QString base = unsaved ? suggestedGCodeFileName : changeFileExt(extractFileName(label), QString());
            QString error;
            path = createHandOverFile(base, &error);
            if (path.isEmpty() || !doc.save(path, &error)) {
                if (!path.isEmpty())
                    QFile::remove(path);
                showErrorMessage(tr("Cannot write file \"%1\": %2")
                                     .arg(path.isEmpty() ? appDataPath() + "temp_" + base + ".gco" : path, error));
                return;
            }
        } else {
            path = label;
        }
        sessionStats.prints.count += 1;
        sessionStats.prints.bytes += qint32(doc.totalBytes);
    }
    if (ipc_sendMessage("Pellund", "focus")) {
        if (!path.isEmpty())
            ipc_sendMessage("Pellund", "open " + path.toUtf8());
        return;
    }
    if (!QProcess::startDetached(appPath() + "Pellund", {path}, appPath())) {
        QMessageBox box(QMessageBox::Warning, "Zyvane", tr("Failed to start Pellund.app"), QMessageBox::Ok, this);
        runMessageBox(box);
    }
}
