// The panels that change meshes and views: cut by the section plane and split into shells, the camera
// menu and the section plane's switches, the dual-head modes with the work-area centre and parking
// positions, the G-code head filter, and the support generator.

#include "common/gcodesim.h"
#include "common/guihelpers.h"
#include "common/texthelpers.h"
#include "common/utils.h"
#include "slicer/app/ObjectPanels.h"
#include "slicer/options/FrmOptions.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GlViewer.h"
#include "ui_FrmMain.h"

#include <QCoreApplication>
#include <QSignalBlocker>

namespace {

// The printer's build volume, centred on the bed origin, y up.
TarnAABBox3 workArea(const PrinterPreset& p)
{
    return TarnAABBox3 {V3f(-p.width / 2, 0, -p.depth / 2), V3f(p.width / 2, p.height, p.depth / 2)};
}

// Targets of a cut or split: from the last index down, so removing one keeps the others' indices.
QVector<int> targetsFromLast(const Project& project, bool everyWhenNoneSelected)
{
    QVector<int> selected;
    QVector<int> every;
    for (int i = project.objects.size() - 1; i >= 0; --i) {
        every << i;
        if (project.objects[i].selected)
            selected << i;
    }
    return selected.isEmpty() && everyWhenNoneSelected ? every : selected;
}

quint32 randomColorOf(quint32 color) { return randomColorFrom(QColor::fromRgb(color)).rgb(); }

void deleteAllSupportBars(Project& project)
{
    project.supportBars.clear();
    project.supportFacesValid = false;
}

void markSelected(Project& project, const QVector<qint32>& uids)
{
    for (Obj& o : project.objects)
        if (uids.contains(o.uid))
            o.selected = true;
}

} // namespace

// ---- Cut by plane and split ----

bool ObjectPanels::doAutoRealignAfterTool() const
{
    if (!view)
        return false;
    return (view->editMode == emSplit && ui.cbRealignAfterDecompose->isChecked())
        || (view->editMode == emBisect && ui.cbRealignAfterCut->isChecked());
}

void ObjectPanels::on_bCutByPlane_clicked()
{
    if (refuseDuringJob("on_bCutByPlane_clicked"))
        return;
    deleteAllSupportBars(project);
    const V3f n = clipPlane.normal * (1.0f / clipPlane.normal.len());
    const TarnPlaneT<float> plane(clipPlane.point.dot(n), n);
    if (view)
        view->dropStartPoint = n * plane.d;
    const bool drop = doAutoRealignAfterTool();
    QVector<qint32> made;
    for (int index : targetsFromLast(project, true)) {
        const Obj target = project.objects[index];
        const int countBefore = project.objects.size();
        try {
            QList<Faces> parts = target.cutByPlane(plane);
            if (parts.size() != 2)
                continue;
            const QString suffixes[2] = {" up", " down"};
            QVector<qint32> uids;
            for (int i = 0; i < 2; ++i) {
                Obj* part = project.addObj(parts[i], target.name + suffixes[i], true);
                part->toolHead = target.toolHead;
                part->color = randomColorOf(target.color);
                uids << part->uid;
                // Each part lies down on its cut face.
                if (view)
                    view->dropStartNormal = i == 0 ? -clipPlane.normal : clipPlane.normal;
                if (drop)
                    view->doDropPlane(0, nullptr, nullptr);
            }
            project.objects.removeAt(index);
            made << uids;
        } catch (...) {
            // The target stays as it was: parts made before the failure go again.
            while (project.objects.size() > countBefore)
                project.objects.removeLast();
        }
    }
    project.updateObjNames();
    markSelected(project, made);
    if (drop)
        project.realignSel();
    record("Cut");
    repaintView();
}

void ObjectPanels::on_bDecompose_clicked()
{
    if (refuseDuringJob("on_bDecompose_clicked"))
        return;
    deleteAllSupportBars(project);
    decomposeErrors.clear();
    QVector<qint32> made;
    for (int index : targetsFromLast(project, false)) {
        const Obj target = project.objects[index];
        const int countBefore = project.objects.size();
        try {
            QList<Faces> shells = target.decompose();
            if (shells.size() < 2)
                continue;
            QVector<qint32> uids;
            for (int j = 0; j < shells.size(); ++j) {
                Obj* part = project.addObj(shells[j], target.name + " part " + QString::number(j), true);
                part->color = randomColorOf(target.color);
                uids << part->uid;
            }
            repaintView();
            project.objects.removeAt(index);
            made << uids;
        } catch (const QString& error) {
            while (project.objects.size() > countBefore)
                project.objects.removeLast();
            decomposeErrors << target.name + ": " + error;
        } catch (const std::exception& error) {
            while (project.objects.size() > countBefore)
                project.objects.removeLast();
            decomposeErrors << target.name + ": " + QString::fromLocal8Bit(error.what());
        }
    }
    project.updateObjNames();
    markSelected(project, made);
    if (doAutoRealignAfterTool())
        project.realignSel();
    record("Decompose");
    repaintView();
    if (!decomposeErrors.isEmpty())
        showErrorMessage(
            QCoreApplication::translate("FrmMain", "These objects could not be split and stay as they were:") + "\n"
            + decomposeErrors.join("\n"));
}

// ---- Camera menu and section plane ----

void ObjectPanels::showClipPlane(bool show, bool gcodeScreen)
{
    bool& flag = gcodeScreen ? clipPlane.sectionShown : clipPlane.bisectShown;
    if (flag != show) {
        flag = show;
        if (show) {
            clipPlaneSettingsAdjust();
            clipPlaneAnimated = clipPlane.translated(clipPlane.normal * -1000.0f);
        }
    }
    repaintView();
}

void ObjectPanels::clipPlaneSettingsAdjust()
{
    const PrinterPreset preset = options.printerPreset();
    clipPlane.adjust(V3f(0, preset.height / 2, 0));
}

IntersectSettings ObjectPanels::intersectSettings() const { return clipPlane.toIntersectSettings(presetInForce()); }

TarnAABBox3 ObjectPanels::workAreaBounds() const { return workArea(options.printerPreset()); }

void ObjectPanels::ccToggle() const { ui.pCameraControls->setVisible(!ui.pCameraControls->isVisible()); }

void ObjectPanels::ccOff() const { ui.pCameraControls->hide(); }

void ObjectPanels::ccLookFrom(const V3f& direction) const
{
    const TarnAABBox3 box = workAreaBounds();
    if (view)
        view->camera.lookFrom(
            V3f(0, box.max.y / 2, 0), direction, box, view->paintBox->width(), view->paintBox->height(), 1.0f, 1.15f);
    repaintView();
    ccOff();
}

void ObjectPanels::on_bccHome_clicked()
{
    if (view)
        view->camera.reset(false);
    repaintView();
    ccOff();
}

void ObjectPanels::on_bccExtends_clicked()
{
    if (!view) {
        ccOff();
        return;
    }
    const M44f& eye = view->camera.eye;
    const V3f direction(-eye.e[8], -eye.e[9], -eye.e[10]);
    const TarnAABBox3 box = view->editMode == emGCode ? workAreaBounds() : project.calcBounds(2);
    if (box.min == box.max)
        view->camera.reset(false);
    else
        view->camera.lookFrom(
            (box.min + box.max) * 0.5f, direction, box, view->paintBox->width(), view->paintBox->height(), 1.0f, 1.15f);
    repaintView();
    ccOff();
}

// ---- Dual-head controls ----

void ObjectPanels::on_cbDualMode_currentIndexChanged(int index)
{
    currentPrinterPreset.dualMode = index;
    updateParallelDistance();
    if (!currentPrinterPreset.dualExtruder)
        return;
    updateObjectListViewForDualExtruderMode();
    updateObjListView(true, true);
    repaintView();
}

void ObjectPanels::updateParallelDistance()
{
    PrinterPreset& preset = currentPrinterPreset;
    {
        // The field is written here; its own signal would come back to this function.
        const QSignalBlocker blocker(ui.seParallelDistance);
        ui.seParallelDistance->setRange(preset.headOffsetX, preset.width);
        if (!ui.chParallel->isChecked()) {
            const TarnAABBox3 united = preset.getUnionBB();
            ui.seParallelDistance->setValue((united.max.x - united.min.x) / 2);
        }
    }
    preset.parallelDistance = ui.chParallel->isChecked() ? float(ui.seParallelDistance->value()) : 0.0f;
    ui.chParallel->setEnabled(preset.dualMode == PrinterPreset::ParallelMode);
    updateWorkareaCenter();
}

void ObjectPanels::updateWorkareaCenter()
{
    const PrinterPreset& preset = currentPrinterPreset;
    float x = 0;
    if (preset.dualExtruder && preset.dualMode == PrinterPreset::ParallelMode)
        x = ui.chParallel->isChecked() ? -preset.parallelDistance / 2 : -preset.width / 4;
    else if (preset.dualExtruder && preset.dualMode == PrinterPreset::MirrorMode)
        x = -(preset.width + preset.headOffsetX) / 4;
    project.setWorkareaCenter(V2f(x, 0));
}

void ObjectPanels::updateParkingX(GCodeSim& sim) const
{
    const PrinterPreset& preset = presetInForce();
    for (int head = 0; head < GCodeSim::kParkingHeads; ++head)
        sim.parkingX[head] = preset.getParkingGcodeX(head);
}

void ObjectPanels::on_cbShowToolHead_currentIndexChanged(int index) const
{
    glst.selectedToolHead = index - 1;
    repaintView();
}

// ---- Supports ----

void ObjectPanels::on_bGenSupport_clicked()
{
    if (refuseDuringJob("on_bGenSupport_clicked"))
        return;
    enableInput(false);
    QString error;
    try {
        project.generateSupportBars(
            float(ui.seSupportBarThickness->value()), float(ui.seMinSteepness->value()), [this] {
                // The view shows the bars as they come; the user's keys and clicks wait until they are all made,
                // since a command run now (an undo, a drop, an open) would change the project under the generator.
                if (view)
                    view->paintBox->repaint();
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        if (ui.chSupportFromBed->isChecked())
            project.removeSupportBarsFromModel();
    } catch (const QString& e) {
        error = e;
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    enableInput(true);
    if (!error.isEmpty()) {
        // The generator leaves the bars as they were: nothing to record.
        showErrorMessage(error);
        return;
    }
    record("Supports generated");
    repaintView();
}

void ObjectPanels::on_bClearSupport_clicked()
{
    if (refuseDuringJob("on_bClearSupport_clicked"))
        return;
    enableInput(false);
    deleteAllSupportBars(project);
    enableInput(true);
    record("Supports cleared");
    repaintView();
}

void ObjectPanels::incSupportBarScale(int step) const
{
    ui.seSupportBarScale->setValue(ui.seSupportBarScale->value() + step);
}
