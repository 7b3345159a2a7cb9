#pragma once
// The main window's object panels: the object list, the typed move, rotate and scale fields with the
// one-click transform commands, cut by plane and split, the camera menu and the section plane's switches,
// the dual-head and support panels. Owns their state and connects their widgets of the window's form;
// works on the window's project, printer preset and section plane. FrmMain owns and wires it; the 3D view
// is optional (nullable `view`), so the panels run on a bare form. GUI thread only.

#include "slicer/model/Project.h"
#include "slicer/render/ClipPlane.h"
#include "slicer/viewer/ViewerWindow.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <functional>

class FrmOptions;
class GCodeSim;
class GlViewer;
class QDoubleSpinBox;
class QPushButton;
class ZVProgressOverlay;
class QStandardItem;

namespace Ui {
class FrmMain;
}

// What the panels ask of the window around them. Unset hooks leave a bare form working: nothing is
// repainted or recorded, a disabled central widget refuses the scene commands and the support generator
// disables the central widget only.
struct ObjectPanelsHooks
{
    std::function<void()> repaint; // the 3D view
    std::function<void(const QString& caption)> record; // one undo step
    std::function<bool(const char* command)> refuseDuringJob; // true: a job pumps events, the command waits
    std::function<void(bool enabled)> enableInput; // the window's input around a job
};

class ObjectPanels : public QObject
{
    Q_OBJECT
public:
    // The references outlive the panels; the form is set up before setup() and not touched by the destructor.
    ObjectPanels(Ui::FrmMain& ui, Project& project, FrmOptions& options, PrinterPreset& currentPrinterPreset,
        ClipPlaneSettings& clipPlane, ClipPlaneSettings& clipPlaneAnimated);

    // Once, after the form is set up: the list's columns and the widgets' connections.
    void setup();
    // The table outlives the panels: an editor still open commits while the widgets go, and must not reach
    // the panels then.
    void release();

    ObjectPanelsHooks hooks;
    GlViewer* view = nullptr; // the 3D view, when there is one
    const PrinterPreset* overridePrinterPreset = nullptr; // in force while one of its sizes is not 0
    const bool* autoDrop = nullptr; // setting "autoDrop"; unset counts as on

    // ---- Object list ----
    void initObjListView();
    // Rebuilds the table when the project's list checksum moved (or force); recolor gives every object its
    // head's colour first.
    void updateObjListView(bool recolor, bool force);
    void updateObjectListViewForDualExtruderMode();
    void on_ObjListViewChanged(); // the table's selection
    void onOnObjListViewChanged(int row); // a row edited; the sender is the table
    void on_itemChanged(QStandardItem*) { }
    void on_bSelectAll_clicked();
    void on_bSelectNone_clicked();
    void onToolHeadColorChanged(int row);
    void selectInObjListView(const QString& name);

    // ---- Typed edit and transform commands ----
    void updateObjEditControls(); // once per tick
    void typedEditEvent(QObject* watched, QEvent* event); // the transaction of the twelve transform fields
    void commitTypedEdit(QObject* watched);
    void restartTypedEdit(); // fresh fields, start matrices and bounds: the edit goes on from the scene as it is
    void setEditMove(const V3f& offset);
    void setEditRot(const V3f& degrees);
    void setEditScale(const V3f& percent);
    void clearEdits(); // the size fields in millimetres are left alone
    V3f getEditMove() const;
    V3f getEditRot() const;
    V3f getEditScale() const;
    void removeObj();
    void on_bDrop_clicked();
    void on_bRotReset_clicked();
    void on_bScaleReset_clicked();
    void on_bRealign_clicked();
    void on_bMultiply_clicked();
    void mirror(int axisId); // 0 x, 1 y (up), 2 z; another axis is an internal error
    void mirrorAllX();
    void on_bUniformScale_clicked();

    // ---- Cut and split ----
    bool doAutoRealignAfterTool() const;
    void on_bCutByPlane_clicked();
    void on_bDecompose_clicked();

    // ---- Camera menu and section plane ----
    void showClipPlane(bool show, bool gcodeScreen);
    void clipPlaneSettingsAdjust(); // through the centre of the build volume
    IntersectSettings intersectSettings() const;
    TarnAABBox3 workAreaBounds() const;
    void ccToggle() const;
    void ccOff() const;
    void ccLookFrom(const V3f& direction) const;
    void on_bccHome_clicked();
    void on_bccExtends_clicked();

    // ---- Dual head and supports ----
    // The Dual Mode panel shows the printer preset's dual-head mode and custom parallel distance, which the next
    // slice is given; each of these writes the preset and shows it.
    void on_cbDualMode_currentIndexChanged(int index);
    // A mode outside the combo's is Dual Extruder Mode; a custom distance (0: none, half the bed) that the
    // printer's two heads cannot print at (below their offset, beyond the bed's width, not finite) is none.
    void setDualMode(int mode, float parallelDistance);
    // The printer chosen in Options: the window's mode and custom distance go on with it, as setDualMode takes them.
    void takePrinter(const PrinterPreset& printer);
    void updateParallelDistance(); // the custom distance box or its field edited
    void updateWorkareaCenter();
    void updateParkingX(GCodeSim& sim) const;
    void on_cbShowToolHead_currentIndexChanged(int index) const;
    void on_bGenSupport_clicked();
    void on_bClearSupport_clicked();
    float supportBarThickness() const;
    void incSupportBarScale(int step) const;

    QVector<QDoubleSpinBox*> editWidgets; // the twelve transform fields, filled by setup()
    int objListCrc = 0; // the checksum the table was built from; 0 forces a rebuild
    bool objListUpdating = false;
    QPointer<QWidget> editFocusWidget; // the typed edit is open while set
    V3f shownSize; // the selection's size last shown in the size fields
    QStringList decomposeErrors; // why objects of the last split stayed whole
    float angleSnapStep = 15; // degrees
    bool angleSnap = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override; // for a form without a window's own filter

private:
    class SupportJob; // the generator's spinner, cancel and input
    const PrinterPreset& presetInForce() const;
    void refreshDualModePanel(); // the combo, the box and the field from the preset
    void repaintView() const;
    void record(const QString& caption);
    bool refuseDuringJob(const char* command);
    void enableInput(bool enabled);
    void connectWidgets();
    // The edit in progress relative to the start matrices, and the selection's box when it began: the
    // view's own while there is a view, which draws them.
    M44f& editMatrix();
    TarnAABBox3& editStartBounds();
    // The typed field leads the scale fields (a size field its percentage, the uniform lock the other axes),
    // then the fields' transform is shown on the selection.
    void leadTypedScale(const QObject* typed);
    void applyTypedEdit(const QObject* typed);

    Ui::FrmMain& ui;
    Project& project;
    FrmOptions& options;
    PrinterPreset& currentPrinterPreset;
    ClipPlaneSettings& clipPlane;
    ClipPlaneSettings& clipPlaneAnimated;
    QMetaObject::Connection objListItemConnection, objListSelectionConnection; // made once by initObjListView
    // Made at the first generation: the spinner over the 3D view and the cancel button beside it.
    QPointer<ZVProgressOverlay> supportSpinner;
    QPointer<QPushButton> bCancelSupports;
    M44f ownEditMatrix = identityM44f();
    TarnAABBox3 ownEditStartBounds;
};
