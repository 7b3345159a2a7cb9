// The move, rotate and scale panels: the typed edit of the twelve transform fields, a transaction that
// opens when a field takes the focus, shows the typed transform live and commits one undo step (Return or
// leaving the field) or rolls back (Escape); and the one-click commands around it: drop, resets, arrange,
// multiply, mirror and remove, plus the glide of objects across an undo or redo.

#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/values.h"
#include "slicer/app/FrmMain.h"
#include "slicer/model/SelectionTransform.h"
#include "slicer/viewer/GlViewer.h"
#include "ui_FrmMain.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>

#include <cmath>

namespace {

// Whole scenes of more objects than this would take minutes to arrange one by one.
constexpr int kMaxInstances = 1000;

M44f scaleMatrix(const V3f& s)
{
    M44f m = identityM44f();
    m.setScale(s);
    return m;
}

// The edit that scales by s about the point c.
M44f scaleAbout(const V3f& c, const V3f& s) { return mTranslation(-c) * scaleMatrix(s) * mTranslation(c); }

bool sameElements(const M44f& a, const M44f& b)
{
    for (int i = 0; i < 16; ++i)
        if (!(a.e[i] == b.e[i]))
            return false;
    return true;
}

// What a size field asks of the percentage of its axis: a flat selection divides by 0.01, not by nothing.
double percentOfSize(const QDoubleSpinBox* size, float shown) { return size->value() * 100.0 / std::max(shown, 0.01f); }

// While the size field is typed in, it drives the percentage; otherwise it shows the current size.
void updateScaleSizeEdit(QDoubleSpinBox* size, QDoubleSpinBox* percent, float current, float& shown)
{
    if (size->hasFocus()) {
        percent->setValue(percentOfSize(size, shown));
    } else {
        size->setValue(current);
        shown = current;
    }
}

V3f fieldValues(const QDoubleSpinBox* x, const QDoubleSpinBox* y, const QDoubleSpinBox* z)
{
    return V3f(float(x->value()), float(y->value()), float(z->value()));
}

} // namespace

V3f FrmMain::getEditMove() const { return fieldValues(ui->seMoveX, ui->seMoveY, ui->seMoveZ); }
V3f FrmMain::getEditRot() const { return fieldValues(ui->seRotX, ui->seRotY, ui->seRotZ); }
V3f FrmMain::getEditScale() const { return fieldValues(ui->seScaleX, ui->seScaleY, ui->seScaleZ); }

// ---- The typed edit ----

void FrmMain::typedEditEvent(QObject* watched, QEvent* event)
{
    if (!editWidgets.contains(qobject_cast<QDoubleSpinBox*>(watched)))
        return;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (editFocusWidget)
            return;
        editFocusWidget = QApplication::focusWidget();
        restartTypedEdit();
        return;
    case QEvent::FocusOut:
        if (editFocusWidget)
            commitTypedEdit(watched);
        return;
    case QEvent::KeyPress: {
        if (!editFocusWidget)
            return;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return) {
            commitTypedEdit(watched);
        } else if (key == Qt::Key_Escape) {
            for (Obj& o : project.objects)
                o.matrix = o.startMatrix;
            clearEdits();
            repaintView();
            // Closed before the field loses the focus: the focus change must not commit the fields again.
            editFocusWidget = nullptr;
            viewer->paintBox->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    default:
        return;
    }
}

void FrmMain::restartTypedEdit()
{
    clearEdits();
    copyStartMatrices(project);
    viewer->mCurrent = identityM44f();
    viewer->opStartBounds = project.selectionBounds();
    // A size field typed in next is read against the size the edit starts from, whatever the tick did.
    const V3f extent = viewer->opStartBounds.max - viewer->opStartBounds.min;
    QDoubleSpinBox* sizes[3] = {ui->seScaleXmm, ui->seScaleYmm, ui->seScaleZmm};
    if (project.hasSelection())
        for (int i = 0; i < 3; ++i) {
            shownSize[i] = extent[i];
            sizes[i]->setValue(extent[i]);
        }
}

void FrmMain::commitTypedEdit(QObject* watched)
{
    // What the field shows is committed, also when Return or the focus change comes before the tick.
    if (project.hasSelection())
        applyTypedEdit(watched);
    if (selectionTransformChanged(project))
        fileOps.chg(watched->objectName());
    // The edit goes on from here: a rotation typed next turns about the selection as it is now.
    restartTypedEdit();
    repaintView();
    if (editFocusWidget != QApplication::focusWidget())
        editFocusWidget = nullptr;
}

void FrmMain::leadTypedScale(const QObject* typed)
{
    QDoubleSpinBox* percents[3] = {ui->seScaleX, ui->seScaleY, ui->seScaleZ};
    const QDoubleSpinBox* sizes[3] = {ui->seScaleXmm, ui->seScaleYmm, ui->seScaleZmm};
    for (int i = 0; i < 3; ++i) {
        if (typed == sizes[i])
            percents[i]->setValue(percentOfSize(sizes[i], shownSize[i]));
        else if (typed != percents[i])
            continue;
        if (ui->chUniformScale->isChecked())
            for (int j = 0; j < 3; ++j)
                if (j != i)
                    percents[j]->setValue(percents[i]->value());
        return;
    }
}

void FrmMain::applyTypedEdit(const QObject* typed)
{
    leadTypedScale(typed);
    const TarnAABBox3& b = viewer->opStartBounds;
    const V3f c = (b.min + b.max) * 0.5f;
    const V3f bottom(c.x, b.min.y, c.z);
    const float toRad = 0.0174532924f;
    const V3f angles = getEditRot() * -toRad;
    const M44f edit = mTranslation(getEditMove()) * mTranslation(-c) * mRotationX(angles.x) * mRotationY(angles.y)
        * mRotationZ(angles.z) * mTranslation(c) * scaleAbout(bottom, getEditScale() * 0.01f);
    if (sameElements(edit, viewer->mCurrent))
        return;
    viewer->mCurrent = edit;
    transformSelection(project, edit, false);
    if (autoDrop && ui->seMoveY->value() == 0) {
        const float minY = project.selectionBounds().min.y;
        if (minY != 0) {
            viewer->mCurrent = viewer->mCurrent * mTranslation(V3f(0, -minY, 0));
            transformSelection(project, viewer->mCurrent, false);
        }
    }
}

void FrmMain::updateObjEditControls()
{
    const TarnAABBox3 box = project.selectionBounds();
    const V3f extent = box.max - box.min;
    updateScaleSizeEdit(ui->seScaleXmm, ui->seScaleX, extent.x, shownSize.x);
    updateScaleSizeEdit(ui->seScaleYmm, ui->seScaleY, extent.y, shownSize.y);
    updateScaleSizeEdit(ui->seScaleZmm, ui->seScaleZ, extent.z, shownSize.z);

    const bool selection = project.hasSelection();
    for (QDoubleSpinBox* w : editWidgets)
        w->setEnabled(selection);
    if (!selection || !editFocusWidget)
        return;
    QWidget* focused = QApplication::focusWidget();
    if (!editWidgets.contains(qobject_cast<QDoubleSpinBox*>(focused)))
        return;
    applyTypedEdit(focused);
    repaintView();
}

// ---- Commands ----

void FrmMain::removeObj()
{
    if (refuseDuringJob("removeObj"))
        return;
    if (!project.hasSelection())
        return;
    project.removeSelected();
    fileOps.chg("remove");
    repaintView();
}

void FrmMain::on_bDrop_clicked()
{
    if (refuseDuringJob("on_bDrop_clicked"))
        return;
    bool changed = false;
    for (Obj& o : project.objects) {
        if (!o.selected)
            continue;
        const float y = o.matrix.e[13] - o.worldBB().min.y;
        if (y == o.matrix.e[13])
            continue;
        o.matrix.e[13] = y;
        project.removeSupportBars(o);
        changed = true;
    }
    if (changed)
        fileOps.chg("drop");
    repaintView();
}

namespace {

// Writes the reset matrix to a selected object that differs from it; true when any did.
template <class Reset> bool resetSelected(Project& project, Reset reset)
{
    bool changed = false;
    for (Obj& o : project.objects) {
        if (!o.selected)
            continue;
        M44f m = o.matrix;
        reset(m);
        if (m == o.matrix)
            continue;
        o.matrix = o.startMatrix = m;
        project.removeSupportBars(o);
        changed = true;
    }
    return changed;
}

} // namespace

void FrmMain::on_bRotReset_clicked()
{
    if (refuseDuringJob("on_bRotReset_clicked"))
        return;
    if (resetSelected(project, [](M44f& m) { m.setRotation(identityM44f()); }))
        fileOps.chg("rotReset");
    repaintView();
}

void FrmMain::on_bScaleReset_clicked()
{
    if (refuseDuringJob("on_bScaleReset_clicked"))
        return;
    if (resetSelected(project, [](M44f& m) { m.setScale(V3f(1, 1, 1)); }))
        fileOps.chg("scaleReset");
    repaintView();
}

void FrmMain::on_bRealign_clicked()
{
    if (refuseDuringJob("on_bRealign_clicked"))
        return;
    if (project.hasSelection()) {
        project.realignSel();
        fileOps.chg("realignSel");
    } else {
        project.realignAll();
        fileOps.chg("realignAll");
    }
    repaintView();
}

void FrmMain::on_bMultiply_clicked()
{
    if (refuseDuringJob("on_bMultiply_clicked"))
        return;
    const QVector<int> selected = project.selectionIndices();
    if (selected.isEmpty()) {
        showMessage("Select some objects first!");
        return;
    }
    bool ok = false;
    const QString text = QInputDialog::getText(this,
        selected.size() == 1 ? tr("Multiply object") : tr("Multiply objects"), tr("How many total instances you want?"),
        QLineEdit::Normal, "1", &ok, Qt::WindowFlags(), Qt::ImhDigitsOnly);
    if (!ok)
        return;
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok) {
        showMessage(tr("Invalid number format."));
        return;
    }
    if (n < 0) {
        showMessage(tr("Can not multiply by negative numbers."));
        return;
    }
    if (qint64(n - 1) * selected.size() + project.objects.size() > kMaxInstances) {
        showMessage(tr("Can not make more than %1 objects.").arg(kMaxInstances));
        return;
    }
    if (n == 0) {
        project.removeSelected();
    } else {
        for (int pass = 1; pass < n; ++pass)
            for (int index : selected) {
                const int copy = project.cloneObj(index, true);
                project.realignLast();
                project.objects[copy].selected = true;
            }
    }
    fileOps.chg(QString("multiply(%1)").arg(n));
    repaintView();
}

void FrmMain::mirror(int axisId)
{
    if (axisId < 0 || axisId > 2)
        raiseError(QString("FrmMain::mirror() invalid axisId %1").arg(axisId));
    if (refuseDuringJob("mirror"))
        return;
    if (!project.hasSelection())
        return;
    const TarnAABBox3 box = project.selectionBounds();
    V3f s(1, 1, 1);
    s[axisId] = -1;
    copyStartMatrices(project);
    // The mirrored objects lose their bars; bars of other objects stay with them, where they are.
    transformSelection(project, scaleAbout((box.min + box.max) * 0.5f, s), false);
    project.supportFacesValid = false;
    fileOps.chg("mirror");
    repaintView();
}

void FrmMain::mirrorAllX()
{
    if (refuseDuringJob("mirrorAllX"))
        return;
    const M44f edit = scaleMatrix(V3f(-1, 1, 1));
    copyStartMatrices(project);
    transformSelection(project, edit, true);
    for (SupportBar& bar : project.supportBars) {
        bar.a = edit.transformNoProj(bar.a);
        bar.b = edit.transformNoProj(bar.b);
        for (int i = 0; i < 4; ++i) {
            bar.footQuad[i] = edit.transformNoProj(bar.footQuad[i]);
            bar.headQuad[i] = edit.transformNoProj(bar.headQuad[i]);
        }
        bar.rebuild();
    }
    project.supportFacesValid = false;
    fileOps.chg("mirror x all");
    repaintView();
}

void FrmMain::on_bUniformScale_clicked() { ui->chUniformScale->setChecked(!ui->chUniformScale->isChecked()); }
