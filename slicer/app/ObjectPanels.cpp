// The move, rotate and scale panels: the typed edit of the twelve transform fields, a transaction that
// opens when a field takes the focus, shows the typed transform live and commits one undo step (Return or
// leaving the field) or rolls back (Escape); the fields as the 3D view's mouse editing shows its drags in
// them; and the one-click commands around it: drop, resets, arrange, multiply, mirror and remove. Also the
// panels' plumbing: their connections and what they ask of the window.

#include "slicer/app/ObjectPanels.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/values.h"
#include "slicer/model/SelectionTransform.h"
#include "slicer/options/FrmOptions.h"
#include "slicer/options/ZVPresetTable.h"
#include "slicer/viewer/GlViewer.h"
#include "ui_FrmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QStandardItemModel>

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

// Compares exactly, without a tolerance. A NaN element equals nothing, so it makes the matrices
// differ.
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
    // shown stays fixed while the field is typed in. With a start size of 20, typing 30 gives 150
    // % and still does once the object has grown to 30; measured against the live size it would
    // fall back to 100 %.
    if (size->hasFocus()) {
        refreshValue(percent, percentOfSize(size, shown));
    } else {
        refreshValue(size, current);
        shown = current;
    }
}

V3f fieldValues(const QDoubleSpinBox* x, const QDoubleSpinBox* y, const QDoubleSpinBox* z)
{
    return V3f(float(x->value()), float(y->value()), float(z->value()));
}

} // namespace

ObjectPanels::ObjectPanels(Ui::FrmMain& ui, Project& project, FrmOptions& options, PrinterPreset& currentPrinterPreset,
    ClipPlaneSettings& clipPlane, ClipPlaneSettings& clipPlaneAnimated)
    : ui(ui)
    , project(project)
    , options(options)
    , currentPrinterPreset(currentPrinterPreset)
    , clipPlane(clipPlane)
    , clipPlaneAnimated(clipPlaneAnimated)
{
}

// editWidgets is filled first because the event filter and the tick look the fields up in it. The
// table is initialised before it is connected, so what that does to it does not run the handler
// for user changes.
void ObjectPanels::setup()
{
    editWidgets = {ui.seMoveX, ui.seMoveY, ui.seMoveZ, ui.seRotX, ui.seRotY, ui.seRotZ, ui.seScaleX, ui.seScaleY,
        ui.seScaleZ, ui.seScaleXmm, ui.seScaleYmm, ui.seScaleZmm};
    clearEdits();
    initObjListView();
    connect(ui.objListView, &ZVPresetTable::dataChanged, this, &ObjectPanels::onOnObjListViewChanged);
    connect(options.toolHeadColorEditTable(), &ZVPresetTable::dataChanged, this, &ObjectPanels::onToolHeadColorChanged);
    connectWidgets();
}

void ObjectPanels::connectWidgets()
{
    // Passing this as the context ends the connections when the panels are destroyed, so no lambda
    // runs on a dead object.
    const auto clicked
        = [this](QAbstractButton* button, auto handler) { connect(button, &QAbstractButton::clicked, this, handler); };
    clicked(ui.bSelectAll, [this] { on_bSelectAll_clicked(); });
    clicked(ui.bSelectNone, [this] { on_bSelectNone_clicked(); });
    clicked(ui.bDrop, [this] { on_bDrop_clicked(); });
    clicked(ui.bRotReset, [this] { on_bRotReset_clicked(); });
    clicked(ui.bScaleReset, [this] { on_bScaleReset_clicked(); });
    clicked(ui.bRealign, [this] { on_bRealign_clicked(); });
    clicked(ui.bMultiply, [this] { on_bMultiply_clicked(); });
    // The user's Y is the internal z, the user's Z the height.
    clicked(ui.bMirrorX, [this] { mirror(0); });
    clicked(ui.bMirrorY, [this] { mirror(2); });
    clicked(ui.bMirrorZ, [this] { mirror(1); });
    clicked(ui.bMirrorXAll, [this] { mirrorAllX(); });
    clicked(ui.bUniformScale, [this] { on_bUniformScale_clicked(); });
    clicked(ui.bCutByPlane, [this] { on_bCutByPlane_clicked(); });
    clicked(ui.bDecompose, [this] { on_bDecompose_clicked(); });
    // The small z part keeps the direction from being exactly vertical, which would leave it
    // without a horizontal heading.
    clicked(ui.bccTop, [this] { ccLookFrom(V3f(0, 1, 0.002f)); });
    clicked(ui.bccBottom, [this] { ccLookFrom(V3f(0, -1, 0.002f)); });
    clicked(ui.bccLeft, [this] { ccLookFrom(V3f(-1, 0, 0)); });
    clicked(ui.bccRight, [this] { ccLookFrom(V3f(1, 0, 0)); });
    clicked(ui.bccFront, [this] { ccLookFrom(V3f(0, 0, 1)); });
    clicked(ui.bccBack, [this] { ccLookFrom(V3f(0, 0, -1)); });
    clicked(ui.bccHome, [this] { on_bccHome_clicked(); });
    clicked(ui.bccExtends, [this] { on_bccExtends_clicked(); });
    clicked(ui.bGenSupport, [this] { on_bGenSupport_clicked(); });
    clicked(ui.bClearSupport, [this] { on_bClearSupport_clicked(); });

    // Both panels with an angle snap write the one setting; the window's tick shows it in both.
    for (QCheckBox* box : {ui.chAngleSnap_1, ui.chAngleSnap_2})
        connect(box, &QCheckBox::toggled, this, [this](bool on) { angleSnap = on; });
    for (QDoubleSpinBox* field : {ui.seAngleSnap_1, ui.seAngleSnap_2})
        connect(field, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [this](double step) { angleSnapStep = float(step); });

    connect(ui.cbDualMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &ObjectPanels::on_cbDualMode_currentIndexChanged);
    const auto parallelEdited = [this] {
        updateParallelDistance();
        repaintView();
    };
    connect(ui.chParallel, &QGroupBox::toggled, this, parallelEdited);
    connect(ui.seParallelDistance, qOverload<double>(&QDoubleSpinBox::valueChanged), this, parallelEdited);
    connect(ui.cbShowToolHead, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &ObjectPanels::on_cbShowToolHead_currentIndexChanged);
    // The steepness marking follows the field.
    connect(ui.seMinSteepness, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this] { repaintView(); });
}

void ObjectPanels::release()
{
    ZVPresetTable* list = ui.objListView;
    // disconnect ends only signals sent by the object it is called on, so the table, its selection
    // model and its item model need a call each.
    list->disconnect(this);
    list->selectionModel()->disconnect(this);
    list->itemModel()->disconnect(this);
}

// Watches without consuming: returning false lets the field handle the same event after the typed
// edit has seen it.
bool ObjectPanels::eventFilter(QObject* watched, QEvent* event)
{
    typedEditEvent(watched, event);
    return false;
}

const PrinterPreset& ObjectPanels::presetInForce() const
{
    const PrinterPreset* o = overridePrinterPreset;
    // An override counts as soon as one of its three sizes is set; one left at 0 x 0 x 0 falls
    // back to the current preset.
    if (o && (o->width != 0 || o->height != 0 || o->depth != 0))
        return *o;
    return currentPrinterPreset;
}

// The hooks are optional; with none set this does nothing, so the commands also run without a
// window behind them.
void ObjectPanels::repaintView() const
{
    if (hooks.repaint)
        hooks.repaint();
}

void ObjectPanels::record(const QString& caption)
{
    if (hooks.record)
        hooks.record(caption);
}

bool ObjectPanels::refuseDuringJob(const char* command)
{
    // Without a hook a disabled central widget stands for a running job. This pairs with
    // enableInput, which switches the same widget when it has no hook.
    if (hooks.refuseDuringJob)
        return hooks.refuseDuringJob(command);
    return !ui.centralWidget->isEnabled();
}

void ObjectPanels::enableInput(bool enabled)
{
    if (hooks.enableInput)
        hooks.enableInput(enabled);
    else
        ui.centralWidget->setEnabled(enabled);
}

// With a view its matrix is edited in place, so the typed edit and the view work on one transform;
// without one the panels use their own.
M44f& ObjectPanels::editMatrix() { return view ? view->mCurrent : ownEditMatrix; }

TarnAABBox3& ObjectPanels::editStartBounds() { return view ? view->opStartBounds : ownEditStartBounds; }

V3f ObjectPanels::getEditMove() const { return fieldValues(ui.seMoveX, ui.seMoveY, ui.seMoveZ); }
V3f ObjectPanels::getEditRot() const { return fieldValues(ui.seRotX, ui.seRotY, ui.seRotZ); }
V3f ObjectPanels::getEditScale() const { return fieldValues(ui.seScaleX, ui.seScaleY, ui.seScaleZ); }

// ---- The typed edit ----

void ObjectPanels::typedEditEvent(QObject* watched, QEvent* event)
{
    // The cast gives null for anything but a double spin box, and the list holds no null, so
    // events of other objects end here.
    if (!editWidgets.contains(qobject_cast<QDoubleSpinBox*>(watched)))
        return;
    switch (event->type()) {
    case QEvent::FocusIn:
        // An open edit continues when the focus comes in again. Restarting it would take the
        // half-edited matrices as the start that Escape restores.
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
            // The start matrices date from the last restartTypedEdit, so after a Return this rolls
            // back just what was typed since that commit.
            for (Obj& o : project.objects)
                o.matrix = o.startMatrix;
            clearEdits();
            repaintView();
            // Closed before the field loses the focus: the focus change must not commit the fields again.
            editFocusWidget = nullptr;
            if (view)
                view->paintBox->setFocus(Qt::OtherFocusReason);
            else if (auto* field = qobject_cast<QWidget*>(watched))
                field->clearFocus();
        }
        return;
    }
    default:
        return;
    }
}

// Fields, start matrices, edit matrix and bounds are reset together, because neutral fields must
// mean "no change" to the matrices the objects have now. Field values left over from a commit
// would be applied a second time on top of it.
void ObjectPanels::restartTypedEdit()
{
    clearEdits();
    copyStartMatrices(project);
    editMatrix() = identityM44f();
    editStartBounds() = project.selectionBounds();
    // A size field typed in next is read against the size the edit starts from, whatever the tick did.
    const V3f extent = editStartBounds().max - editStartBounds().min;
    QDoubleSpinBox* sizes[3] = {ui.seScaleXmm, ui.seScaleYmm, ui.seScaleZmm};
    if (project.hasSelection())
        for (int i = 0; i < 3; ++i) {
            shownSize[i] = extent[i];
            sizes[i]->setValue(extent[i]);
        }
}

void ObjectPanels::commitTypedEdit(QObject* watched)
{
    // What the field shows is committed, also when Return or the focus change comes before the tick.
    if (project.hasSelection())
        applyTypedEdit(watched);
    // Has to come before the restart, which makes the current matrices the new start and so hides
    // the change. Leaving a field without a change records no undo step.
    if (selectionTransformChanged(project))
        record(watched->objectName());
    // The edit goes on from here: a rotation typed next turns about the selection as it is now.
    restartTypedEdit();
    repaintView();
    // After Return the field still has the focus and the edit stays open. When the focus has moved
    // on, the edit closes and the next FocusIn opens a new one.
    if (editFocusWidget != QApplication::focusWidget())
        editFocusWidget = nullptr;
}

// Brings a typed size or uniform scaling into the percentages, the only scale fields
// applyTypedEdit reads. With a start size of 20 in X, typing 30 sets X to 150, and Y and Z as well
// when uniform scale is ticked. A move or rotation field matches no axis and changes nothing.
void ObjectPanels::leadTypedScale(const QObject* typed)
{
    QDoubleSpinBox* percents[3] = {ui.seScaleX, ui.seScaleY, ui.seScaleZ};
    const QDoubleSpinBox* sizes[3] = {ui.seScaleXmm, ui.seScaleYmm, ui.seScaleZmm};
    for (int i = 0; i < 3; ++i) {
        if (typed == sizes[i])
            percents[i]->setValue(percentOfSize(sizes[i], shownSize[i]));
        else if (typed != percents[i])
            continue;
        if (ui.chUniformScale->isChecked())
            for (int j = 0; j < 3; ++j)
                if (j != i)
                    percents[j]->setValue(percents[i]->value());
        return;
    }
}

void ObjectPanels::applyTypedEdit(const QObject* typed)
{
    leadTypedScale(typed);
    const TarnAABBox3& b = editStartBounds();
    const V3f c = (b.min + b.max) * 0.5f;
    const V3f bottom(c.x, b.min.y, c.z);
    const float toRad = 0.0174532924f;
    // Degrees become radians with the sign turned: 90 typed gives about -1.5708.
    const V3f angles = getEditRot() * -toRad;
    // The factors act from left to right: the move, the turns about X, Y and Z around the centre
    // of the start bounds, then the scale about the middle of their bottom face. An object 20 high
    // standing at height 0 and scaled to 150 % thus reaches 30 and keeps its foot at 0.
    const M44f edit = mTranslation(getEditMove()) * mTranslation(-c) * mRotationX(angles.x) * mRotationY(angles.y)
        * mRotationZ(angles.z) * mTranslation(c) * scaleAbout(bottom, getEditScale() * 0.01f);
    // Neutral fields give the identity that restartTypedEdit stored, so merely focusing a field
    // neither moves nor drops the selection.
    if (sameElements(edit, editMatrix()))
        return;
    editMatrix() = edit;
    transformSelection(project, edit, false);
    // A null autoDrop counts as on, and a height typed into seMoveY is kept without a drop.
    // Otherwise a turn that leaves the lowest point at -5 is followed by a lift of 5. The
    // correction becomes part of the edit matrix, and the whole edit is applied again.
    if ((!autoDrop || *autoDrop) && ui.seMoveY->value() == 0) {
        const float minY = project.selectionBounds().min.y;
        if (minY != 0) {
            editMatrix() = editMatrix() * mTranslation(V3f(0, -minY, 0));
            transformSelection(project, editMatrix(), false);
        }
    }
}

void ObjectPanels::updateObjEditControls()
{
    const TarnAABBox3 box = project.selectionBounds();
    const V3f extent = box.max - box.min;
    updateScaleSizeEdit(ui.seScaleXmm, ui.seScaleX, extent.x, shownSize.x);
    updateScaleSizeEdit(ui.seScaleYmm, ui.seScaleY, extent.y, shownSize.y);
    updateScaleSizeEdit(ui.seScaleZmm, ui.seScaleZ, extent.z, shownSize.z);

    const bool selection = project.hasSelection();
    for (QDoubleSpinBox* w : editWidgets)
        w->setEnabled(selection);
    // Without an open edit and the focus in one of the twelve fields, their values are only shown,
    // so numbers written there by mouse editing are not applied as typed input.
    if (!selection || !editFocusWidget)
        return;
    QWidget* focused = QApplication::focusWidget();
    if (!editWidgets.contains(qobject_cast<QDoubleSpinBox*>(focused)))
        return;
    // The matrices are compared, not the fields: an edit with a drop in it is worked out again on
    // the next tick and ends in the same matrix, which needs no repaint.
    const M44f applied = editMatrix();
    applyTypedEdit(focused);
    if (!sameElements(applied, editMatrix()))
        repaintView();
}

// ---- Commands ----

void ObjectPanels::removeObj()
{
    // Refused before anything is read or changed, so a running job keeps the objects it works on.
    if (refuseDuringJob("removeObj"))
        return;
    if (!project.hasSelection())
        return;
    project.removeSelected();
    record("remove");
    repaintView();
}

void ObjectPanels::on_bDrop_clicked()
{
    if (refuseDuringJob("on_bDrop_clicked"))
        return;
    bool changed = false;
    for (Obj& o : project.objects) {
        if (!o.selected)
            continue;
        // Element 13 is the height part of the translation: at 12 with the lowest point at 3 it
        // becomes 9.
        const float y = o.matrix.e[13] - o.worldBB().min.y;
        // Compared after the float subtraction, so an offset too small to alter the translation
        // counts as dropped and costs neither support bars nor an undo step.
        if (y == o.matrix.e[13])
            continue;
        o.matrix.e[13] = y;
        project.removeSupportBars(o);
        changed = true;
    }
    if (changed)
        record("drop");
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
        // The reset works on a copy, so an object that comes out equal keeps its support bars and
        // does not count as changed.
        M44f m = o.matrix;
        reset(m);
        if (m == o.matrix)
            continue;
        // startMatrix has to follow, since Escape restores objects from it; left behind, it would
        // bring the old rotation or scale back.
        o.matrix = o.startMatrix = m;
        project.removeSupportBars(o);
        changed = true;
    }
    return changed;
}

} // namespace

void ObjectPanels::on_bRotReset_clicked()
{
    if (refuseDuringJob("on_bRotReset_clicked"))
        return;
    if (resetSelected(project, [](M44f& m) { m.setRotation(identityM44f()); }))
        record("rotReset");
    repaintView();
}

void ObjectPanels::on_bScaleReset_clicked()
{
    if (refuseDuringJob("on_bScaleReset_clicked"))
        return;
    if (resetSelected(project, [](M44f& m) { m.setScale(V3f(1, 1, 1)); }))
        record("scaleReset");
    repaintView();
}

void ObjectPanels::on_bRealign_clicked()
{
    if (refuseDuringJob("on_bRealign_clicked"))
        return;
    // The selection decides the scope. Unlike the resets, both branches record an undo step even
    // when nothing moved.
    if (project.hasSelection()) {
        project.realignSel();
        record("realignSel");
    } else {
        project.realignAll();
        record("realignAll");
    }
    repaintView();
}

void ObjectPanels::on_bMultiply_clicked()
{
    if (refuseDuringJob("on_bMultiply_clicked"))
        return;
    const QVector<int> selected = project.selectionIndices();
    if (selected.isEmpty()) {
        showMessage("Select some objects first!");
        return;
    }
    // The texts keep the window's translation context: the catalogues hold them there.
    bool ok = false;
    const QString text = QInputDialog::getText(ui.centralWidget->window(),
        selected.size() == 1 ? QCoreApplication::translate("FrmMain", "Multiply object")
                             : QCoreApplication::translate("FrmMain", "Multiply objects"),
        QCoreApplication::translate("FrmMain", "How many total instances you want?"), QLineEdit::Normal, "1", &ok,
        Qt::WindowFlags(), Qt::ImhDigitsOnly);
    if (!ok)
        return;
    // toInt also fails on an empty text and on numbers beyond the int range, so these get the
    // format message too.
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok) {
        showMessage(QCoreApplication::translate("FrmMain", "Invalid number format."));
        return;
    }
    if (n < 0) {
        showMessage(QCoreApplication::translate("FrmMain", "Can not multiply by negative numbers."));
        return;
    }
    // n includes the original, so n - 1 copies are made per selected object: 3 selected out of 10
    // with n = 4 give 3 * 3 + 10 = 19. The product is taken in 64 bits because n can reach two
    // billion.
    if (qint64(n - 1) * selected.size() + project.objects.size() > kMaxInstances) {
        showMessage(
            QCoreApplication::translate("FrmMain", "Can not make more than %n objects.", nullptr, kMaxInstances));
        return;
    }
    if (n == 0) {
        project.removeSelected();
    } else {
        // Starting at 1 counts the original, so n = 1 adds nothing. The indices were collected
        // before the loop, so the copies, though selected too, are not multiplied again; this
        // relies on cloneObj leaving the originals' indices unchanged.
        for (int pass = 1; pass < n; ++pass)
            for (int index : selected) {
                const int copy = project.cloneObj(index, true);
                project.realignLast();
                project.objects[copy].selected = true;
            }
    }
    record(QString("multiply(%1)").arg(n));
    repaintView();
}

void ObjectPanels::mirror(int axisId)
{
    // Checked first because axisId indexes the scale vector below: 0 is x, 1 the height y and 2 z.
    if (axisId < 0 || axisId > 2)
        raiseError(QString("FrmMain::mirror() invalid axisId %1").arg(axisId));
    if (refuseDuringJob("mirror"))
        return;
    if (!project.hasSelection())
        return;
    // Mirroring about the centre of the bounds keeps them in place: with x from 10 to 30 the
    // centre is 20, and a point at 12 goes to 28.
    const TarnAABBox3 box = project.selectionBounds();
    V3f s(1, 1, 1);
    s[axisId] = -1;
    // Taken fresh, so the mirror builds on the objects as they stand and not on the start of an
    // earlier edit.
    copyStartMatrices(project);
    // The mirrored objects lose their bars; bars of other objects stay with them, where they are.
    transformSelection(project, scaleAbout((box.min + box.max) * 0.5f, s), false);
    project.supportFacesValid = false;
    record("mirror");
    repaintView();
}

void ObjectPanels::mirrorAllX()
{
    if (refuseDuringJob("mirrorAllX"))
        return;
    // Mirrors about the plane x = 0 and not about a centre, so the whole layout turns over: a
    // point at x = 15 lands at -15. No selection is needed.
    const M44f edit = scaleMatrix(V3f(-1, 1, 1));
    copyStartMatrices(project);
    transformSelection(project, edit, true);
    // The bars go over with the same matrix. Both ends and the four corners at foot and head are
    // moved before rebuild runs, so it sees the final points.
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
    record("mirror x all");
    repaintView();
}

// The button only flips the tick, which leadTypedScale reads when a scale field is typed in.
void ObjectPanels::on_bUniformScale_clicked() { ui.chUniformScale->setChecked(!ui.chUniformScale->isChecked()); }

namespace {

// A spin box rounds to its decimals and clamps to its range, so the values read back can differ
// from v.
void showInFields(const V3f& v, QDoubleSpinBox* x, QDoubleSpinBox* y, QDoubleSpinBox* z)
{
    x->setValue(v.x);
    y->setValue(v.y);
    z->setValue(v.z);
}

} // namespace

void ObjectPanels::setEditMove(const V3f& offset) { showInFields(offset, ui.seMoveX, ui.seMoveY, ui.seMoveZ); }

void ObjectPanels::setEditRot(const V3f& degrees) { showInFields(degrees, ui.seRotX, ui.seRotY, ui.seRotZ); }

void ObjectPanels::setEditScale(const V3f& percent) { showInFields(percent, ui.seScaleX, ui.seScaleY, ui.seScaleZ); }

// Puts the nine move, rotation and percentage fields at rest. The neutral percentage is 100; 0
// would flatten the selection.
void ObjectPanels::clearEdits()
{
    // The size fields in millimetres are left alone.
    setEditMove(V3f(0, 0, 0));
    setEditRot(V3f(0, 0, 0));
    setEditScale(V3f(100, 100, 100));
}

void ObjectPanels::selectInObjListView(const QString& name)
{
    ZVPresetTable* list = ui.objListView;
    if (!list->columns().contains("Name"))
        return; // the list has no rows before it is set up
    // The loop does not stop at the first match, so each row of that name is passed to selectRow.
    // An unknown name leaves the selection as it is.
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->getValueOf(row, "Name") == name)
            list->selectRow(row);
}

// A base of 0.5 with a scale of 4 gives 2.
float ObjectPanels::supportBarThickness() const
{
    // The scale (1 to 10) multiplies the base thickness.
    return float(ui.seSupportBarThickness->value() * ui.seSupportBarScale->value());
}
