// The panels that change meshes and views: cut by the section plane and split into shells, the camera
// menu and the section plane's switches, the dual-head modes with the work-area centre and parking
// positions, the G-code head filter, and the support generator.

#include "common/gcodesim.h"
#include "common/guihelpers.h"
#include "common/texthelpers.h"
#include "common/utils.h"
#include "slicer/app/ObjectPanels.h"
#include "slicer/commands/ZVProgressIndicator.h"
#include "slicer/options/FrmOptions.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GlViewer.h"
#include "ui_FrmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <exception>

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

// Why a cut or split of one object threw.
QString failureText(const std::exception_ptr& thrown)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const QString& text) {
        return text;
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QCoreApplication::translate("FrmMain", "unknown failure");
    }
}

// What a cut that left objects whole tells the user: which and why, and that the support bars, which every
// cut removes, come back with Undo.
QString cutReport(const QStringList& failed, const QStringList& undivided, int barsRemoved)
{
    QStringList lines;
    if (failed.isEmpty() && undivided.isEmpty()) {
        lines << QCoreApplication::translate("FrmMain", "There is no object to cut.");
    } else {
        lines << QCoreApplication::translate("FrmMain", "These objects were not cut and stay as they were:");
        for (const QString& name : undivided)
            lines
                << QCoreApplication::translate("FrmMain", "%1: the plane does not divide it into two parts").arg(name);
        lines << failed;
    }
    if (barsRemoved > 0)
        lines << QCoreApplication::translate(
            "FrmMain", "The support bars were removed, as every cut removes them; Undo (Ctrl+Z) brings them back.");
    return lines.join("\n");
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
    const int barsBefore = project.supportBars.size();
    deleteAllSupportBars(project);
    const V3f n = clipPlane.normal * (1.0f / clipPlane.normal.len());
    const TarnPlaneT<float> plane(clipPlane.point.dot(n), n);
    if (view)
        view->dropStartPoint = n * plane.d;
    const bool drop = doAutoRealignAfterTool();
    const QVector<int> targets = targetsFromLast(project, true);
    bool anySelected = false;
    for (int index : targets)
        anySelected = anySelected || project.objects[index].selected;
    QVector<qint32> made;
    QStringList failed; // cuts that went wrong: always said
    QStringList undivided; // objects the plane does not divide: said for a selection, or when nothing was cut
    for (int index : targets) {
        const Obj target = project.objects[index];
        const int countBefore = project.objects.size();
        QString why;
        try {
            QList<Faces> parts = target.cutByPlane(plane, &why);
            if (!why.isEmpty()) {
                failed << target.name + ": " + why;
                continue;
            }
            if (parts.size() != 2) {
                undivided << target.name;
                continue;
            }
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
            failed << target.name + ": " + failureText(std::current_exception());
        }
    }
    project.updateObjNames();
    markSelected(project, made);
    if (drop)
        project.realignSel();
    record("Cut");
    repaintView();
    if (!anySelected && !made.isEmpty())
        undivided.clear(); // a cut of everything leaves the objects that the plane passes by
    if (targets.isEmpty() || !failed.isEmpty() || !undivided.isEmpty())
        showWarningMessage(cutReport(failed, undivided, barsBefore));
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
//
// The window's printer preset holds the dual-head mode and the custom parallel distance that the next slice is
// given; the Dual Mode panel only shows them. Every road in (the combo, the box and its field, a printer taken
// from Options, the settings read at start) writes the preset and then shows it, so the panel cannot show one
// distance while the slice uses another.

namespace {

// A custom distance that a printer's two heads can print the copy at: no closer than the heads' offset, no
// farther than the bed is wide (the field's range). A printer with one head prints no copy and keeps any,
// for the next printer with two heads to judge.
bool parallelDistanceFits(const PrinterPreset& p, float distance)
{
    if (!std::isfinite(distance) || distance <= 0)
        return false;
    return !p.dualExtruder || (distance >= p.headOffsetX && distance <= p.width);
}

} // namespace

void ObjectPanels::on_cbDualMode_currentIndexChanged(int index)
{
    setDualMode(index, currentPrinterPreset.parallelDistance);
}

void ObjectPanels::setDualMode(int mode, float parallelDistance)
{
    PrinterPreset& preset = currentPrinterPreset;
    const int before = preset.dualMode;
    preset.dualMode = mode >= 0 && mode < ui.cbDualMode->count() ? mode : int(PrinterPreset::DualExtruderMode);
    preset.parallelDistance = parallelDistanceFits(preset, parallelDistance) ? parallelDistance : 0.0f;
    refreshDualModePanel();
    if (preset.dualMode == before || !preset.dualExtruder)
        return;
    updateObjectListViewForDualExtruderMode();
    updateObjListView(true, true);
    repaintView();
}

void ObjectPanels::takePrinter(const PrinterPreset& printer)
{
    const int mode = currentPrinterPreset.dualMode;
    const float distance = currentPrinterPreset.parallelDistance;
    currentPrinterPreset = printer;
    currentPrinterPreset.dualMode = mode;
    setDualMode(mode, distance);
}

void ObjectPanels::updateParallelDistance()
{
    currentPrinterPreset.parallelDistance = ui.chParallel->isChecked() ? float(ui.seParallelDistance->value()) : 0.0f;
    refreshDualModePanel();
}

void ObjectPanels::refreshDualModePanel()
{
    PrinterPreset& preset = currentPrinterPreset;
    const bool custom = preset.parallelDistance != 0;
    const double shown = preset.parallelCopyShift();
    // Half the bed is shown as it is, also where the heads cannot come that close (the slice is refused by
    // name); so is a distance that a printer with one head keeps. A custom distance of two heads stays in range.
    double low = preset.headOffsetX, high = preset.width;
    if (!custom || !preset.dualExtruder) {
        low = std::min(low, shown);
        high = std::max(high, shown);
    }
    {
        // Written here, the widgets' own signals would come back to the functions above.
        const QSignalBlocker modeBlocker(ui.cbDualMode), boxBlocker(ui.chParallel), fieldBlocker(ui.seParallelDistance);
        ui.cbDualMode->setCurrentIndex(preset.dualMode);
        ui.chParallel->setChecked(custom);
        ui.seParallelDistance->setRange(low, high);
        // A field that shows the value already is left alone: the user may be typing in it, and writing it would
        // put the text and the cursor back (82.2 typed would end as 82).
        if (std::abs(ui.seParallelDistance->value() - shown) >= 0.005)
            ui.seParallelDistance->setValue(shown);
    }
    // The distance as the field holds it, in its range and to its two decimals: as shown, sliced and stored.
    if (custom)
        preset.parallelDistance = float(ui.seParallelDistance->value());
    ui.chParallel->setEnabled(preset.dualMode == PrinterPreset::ParallelMode);
    updateWorkareaCenter();
}

void ObjectPanels::updateWorkareaCenter()
{
    project.setWorkareaCenter(V2f(currentPrinterPreset.workareaCenterX(), 0));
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

// The generator runs on the GUI thread and reports between its steps: the spinner turns over the 3D view, the
// view shows the bars made so far, the window's events and timers run. Of the user's input only the cancel is
// taken, a click on the button beside the spinner or Escape: a command run now (an undo, a drop, an open) would
// change the project under the generator, and input held back until the end would act on the scene after it.
class ObjectPanels::SupportJob : public QObject
{
public:
    explicit SupportJob(ObjectPanels& panels);
    ~SupportJob() override { finish(); }
    void report();
    void finish(); // once the generator has returned
    bool cancelled = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ObjectPanels& panels;
    int barsShown = 0;
    QElapsedTimer sinceFrame;
    bool running = true;
};

ObjectPanels::SupportJob::SupportJob(ObjectPanels& panels_)
    : panels(panels_)
{
    QWidget* area = panels.view ? panels.view->paintBox : panels.ui.centralWidget;
    QWidget* window = panels.ui.centralWidget->window();
    if (!panels.supportSpinner) {
        panels.supportSpinner = new ZVProgressOverlay(area);
        panels.bCancelSupports = new QPushButton(QObject::tr("Cancel"), window);
        panels.bCancelSupports->setObjectName("bCancelSupports");
        panels.bCancelSupports->setFocusPolicy(Qt::NoFocus);
    }
    connect(panels.bCancelSupports, &QPushButton::clicked, this, [this] { cancelled = true; });
    panels.supportSpinner->start(area->palette().color(QPalette::Active, QPalette::Highlight));
    // Beside the spinner, which turns one spinner size in from the view's bottom-right corner.
    QPushButton& cancel = *panels.bCancelSupports;
    cancel.resize(cancel.sizeHint());
    const int size = int(float(std::min(area->width(), area->height())) * 0.06f);
    const QPoint corner = area->mapTo(window, QPoint(area->width(), area->height()));
    cancel.move(
        std::max(0, corner.x() - 2 * size - cancel.width()), std::max(0, corner.y() - size - cancel.height() / 2));
    cancel.raise();
    cancel.show();
    qApp->installEventFilter(this);
    sinceFrame.start();
}

void ObjectPanels::SupportJob::report()
{
    panels.supportSpinner->showTurn();
    // A frame of a large scene on a software renderer costs a good part of a second: the view shows the new bars
    // after a few of its frames' costs, and the generator has the time between.
    GlViewer* view = panels.view;
    const qint64 frameGap = view ? std::max<qint64>(250, qint64(view->screenCost[view->drawMode()] * 4000)) : 0;
    if (view && panels.project.supportBars.size() != barsShown && sinceFrame.elapsed() >= frameGap) {
        barsShown = panels.project.supportBars.size();
        view->paintBox->update();
        sinceFrame.start();
    }
    QCoreApplication::processEvents();
}

void ObjectPanels::SupportJob::finish()
{
    if (!running)
        return;
    running = false;
    qApp->removeEventFilter(this);
    panels.supportSpinner->stop();
    panels.bCancelSupports->hide();
}

bool ObjectPanels::SupportJob::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            cancelled = true;
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::Wheel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // The window passes each click on to the widget under the pointer, where it is judged.
        return !watched->isWindowType() && watched != panels.bCancelSupports;
    default:
        return false;
    }
}

void ObjectPanels::on_bGenSupport_clicked()
{
    if (refuseDuringJob("on_bGenSupport_clicked"))
        return;
    enableInput(false);
    SupportJob job(*this);
    QString error;
    bool complete = false;
    try {
        complete = project.generateSupportBars(
            float(ui.seSupportBarThickness->value()), float(ui.seMinSteepness->value()), [&job] { job.report(); },
            [&job] { return job.cancelled; });
        if (complete && ui.chSupportFromBed->isChecked())
            project.removeSupportBarsFromModel();
    } catch (const QString& e) {
        error = e;
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    job.finish();
    enableInput(true);
    if (!error.isEmpty()) {
        // The generator leaves the bars as they were: nothing to record.
        showErrorMessage(error);
        return;
    }
    // A cancelled generation leaves the bars as they were too.
    if (complete)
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
