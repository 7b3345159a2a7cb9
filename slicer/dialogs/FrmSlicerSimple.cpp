#include "slicer/dialogs/FrmSlicerSimple.h"

#include "ui_FrmSlicerSimple.h"

#include "common/dxf.h"
#include "common/guihelpers.h"
#include "common/zvsettings.h"
#include "slicer/commands/ZVProgressIndicator.h"
#include "slicer/model/Project.h"
#include "slicer/params/SlicerPresets.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QVector>

#include <algorithm>
#include <cfloat>
#include <cmath>

FrmSlicerSimple::FrmSlicerSimple(bool dualHead_, QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , ui(new Ui::FrmSlicerSimple)
    , dualHead(dualHead_)
{
    ui->setupUi(this);
    progressOverlay = new ZVProgressOverlay(this); // the job spinner over the whole dialog
    // Reading ABS ticks "Add raft" through its slot; the raft is read last, so its own remembered state wins.
    for (QWidget* w : iniWidgets()) {
        const QString key = objectName() + "." + w->objectName();
        if (!iniRead(key).isEmpty())
            static_cast<QAbstractButton*>(w)->setChecked(iniRead(key, 0) != 0);
    }
    ui->gbMaterial2->setVisible(dualHead);
    if (dualHead)
        ui->gbMaterial->setTitle("Head 1 Material");
}

FrmSlicerSimple::~FrmSlicerSimple()
{
    for (QWidget* w : iniWidgets())
        iniWrite(objectName() + "." + w->objectName(), static_cast<QAbstractButton*>(w)->isChecked() ? 1 : 0);
    delete ui;
}

QList<QWidget*> FrmSlicerSimple::iniWidgets() const
{
    return {ui->rbUltra, ui->rbHigh, ui->rbMedium, ui->rbPLA, ui->rbABS, ui->rbPVA, ui->rbPLA2, ui->rbABS2, ui->rbPVA2,
        ui->chSupport, ui->chRaft};
}

int FrmSlicerSimple::firstLayerHead(const QList<QPair<float, int>>& objects, float layerHeight)
{
    // Levels in layers, floored to a tenth of a layer.
    QVector<float> levels;
    for (const auto& o : objects)
        levels << std::floor(std::max(std::isnan(o.first) ? 0.0f : o.first, 0.0f) / layerHeight * 10.0f) / 10.0f;
    float lowest = FLT_MAX;
    for (float level : levels)
        lowest = std::min(lowest, level);
    // Head 2 lays the first layer when head 1 prints nothing, or when no object starting near the lowest
    // level uses head 1; the walk does not depend on the order of the list.
    bool someOnHead1 = false;
    bool lowestAllOnHead2 = true;
    for (int i = 0; i < objects.size(); ++i) {
        const bool onHead1 = objects[i].second == 0;
        someOnHead1 |= onHead1;
        if (onHead1 && std::fabs(levels[i] - lowest) < layerHeight)
            lowestAllOnHead2 = false;
    }
    return !someOnHead1 || lowestAllOnHead2 ? 1 : 0;
}

SlicerParams FrmSlicerSimple::makeSlicerParams() const
{
    SlicerParams p;
    if (ui->rbUltra->isChecked())
        p.LayerHeight = 0.1f;
    else if (ui->rbHigh->isChecked())
        p.LayerHeight = 0.2f;
    else if (ui->rbMedium->isChecked())
        p.LayerHeight = 0.3f;
    p.FirstLayerHeight = 0.2f > p.LayerHeight ? 0.2f : p.LayerHeight;
    const float shells = float(p.VShellCnt) * p.ExtrusionWidth / p.LayerHeight;
    p.HShellCnt = int(std::round(shells));
    p.HShellCntBottom = p.HShellCnt;
    p.SkirtEnable = false;
    p.BrimEnable = false;
    p.RaftEnable = false;
    if (ui->chRaft->isChecked()) {
        p.RaftEnable = true;
        p.FanDisableOnFirstNLayer = 4;
    } else {
        p.SkirtEnable = true;
    }

    auto abs = [&p] {
        p.BedTempEnabled = true;
        p.BedTemp = 110;
        p.MinLayerSpeed = 10.0f;
    };
    auto pva = [&p] {
        p.SupportWidth = 1.0f;
        p.SoftSupportWidth = 1.0f;
        p.SupportSpeedMult = 0.3f;
        p.DualHeadSupportStrategy = 1;
    };
    p.HeadTempEnabled = true;
    if (ui->rbPLA->isChecked() || ui->rbPVA->isChecked()) {
        p.HeadTemp = ui->rbPLA->isChecked() ? 215 : 210;
        p.BedTempEnabled = true;
        p.BedTemp = 60;
        p.FanEnable = true;
        p.FanDisableOnFirstNLayer = 3;
        if (ui->rbPVA->isChecked())
            pva();
    } else if (ui->rbABS->isChecked()) {
        p.HeadTemp = 250;
        p.FanEnable = false;
        abs();
    }

    // The second head's material counts only where there is a second head: a choice remembered from a
    // two-head printer must not heat the bed of a one-head one.
    if (dualHead) {
        p.Head2TempEnabled = true;
        if (ui->rbPLA2->isChecked() || ui->rbPVA2->isChecked()) {
            p.Head2Temp = ui->rbPLA2->isChecked() ? 215 : 210;
            p.Fan2Enable = true;
            p.Fan2DisableOnFirstNLayer = 3;
            if (ui->rbPVA2->isChecked()) {
                pva();
                if (!ui->rbPVA->isChecked())
                    p.DualHeadSupportHead = 1;
            }
        } else if (ui->rbABS2->isChecked()) {
            p.Head2Temp = 250;
            p.Fan2Enable = false;
            abs();
        }
    }

    QList<QPair<float, int>> objects;
    if (project)
        for (const Obj& o : project->objects)
            objects.append({o.matrix.transformProj(o.box.min).y, int(o.toolHead)});
    // Skirt, brim and raft go with the head that prints the models on the first layer.
    const bool supportMode = dualHead && dualMode == 1;
    const int modelHead = supportMode ? (p.DualHeadSupportHead == 0 ? 1 : 0) : firstLayerHead(objects, p.LayerHeight);
    if (modelHead == 1) {
        p.SkirtHead = 1;
        p.BrimHead = 1;
        p.RaftHead = 1;
    }
    return p;
}

void FrmSlicerSimple::setEasyPreset()
{
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    const SlicerPreset preset(SlicerPresetsManager::easyPresetName(), makeSlicerParams());
    if (!preset.name.isEmpty() && isValidFilename(preset.name)) {
        store.mPresets.insert(preset.name, preset);
        store.selectPreset(preset.name);
    }
    store.save();
}

void FrmSlicerSimple::on_bSlice_clicked()
{
    setEasyPreset();
    if (ui->chSupport->isChecked() && project) {
        setEnabled(false);
        QString error;
        try {
            generateSupports();
        } catch (const QString& e) {
            error = e;
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        setEnabled(true);
        // A failed generation leaves the bars as they were: nothing to undo, and nothing is sliced.
        if (!error.isEmpty()) {
            showErrorMessage(error);
            return;
        }
        if (recordChange)
            recordChange("Supports generated");
    }
    accept();
}

void FrmSlicerSimple::generateSupports()
{
    ZVProgressOverlay& overlay = *progressOverlay;
    overlay.start(palette().color(QPalette::Active, QPalette::Highlight));
    generatingSupports = true;
    // The generator runs on this thread and reports between steps: the spinner turns on its timer, the dialog
    // and the window behind it paint. Nothing the user does acts meanwhile, nor a message from outside: the
    // project must stay as it is until the bars are made.
    const auto progress = [&] {
        overlay.showTurn();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    };
    struct Done
    {
        FrmSlicerSimple& dlg;
        ~Done()
        {
            dlg.generatingSupports = false;
            dlg.progressOverlay->stop();
        }
    } done {*this};
    project->generateSupportBars(1.8f, 60.0f, progress);
}

void FrmSlicerSimple::reject()
{
    // A close request of the window system while the supports are made waits for them.
    if (!generatingSupports)
        QDialog::reject();
}

void FrmSlicerSimple::on_bSwitchToExpert_clicked()
{
    switchToExpert = true;
    setEasyPreset();
    reject();
}

void FrmSlicerSimple::on_rbABS_toggled(bool checked) { ui->chRaft->setChecked(checked); }

void FrmSlicerSimple::on_rbABS2_toggled(bool checked) { ui->chRaft->setChecked(checked); }
