#pragma once
// What the main 3D view reads of the window around it: the printer presets, the section plane and its
// handle's opacity, the G-code view's layer, line and head getters, the options it draws with, the
// printer's picture, the steepness of the support editor, the client size, and where it hands over idle
// time and the GL description. The main window implements it; the view never reaches the application
// library itself. The hooks with a body are joins for parts that come later and do nothing until then.

#include "slicer/params/PrinterPreset.h"
#include "slicer/render/ClipPlane.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "slicer/viewer/GCodeScreen.h"

#include <QPoint>
#include <QSize>
#include <QString>

class MouseState;
class ZVPausedLayerSlider;

// The main 3D view's editing mode, and the screen each lives on: 0 to 7 the objects screen (Select, Move,
// Rotate, Scale, Drop, Bisect, Split, Dual), 8 the supports screen, 9 the G-code screen.
enum EditMode { emSelect, emMove, emRotate, emScale, emDrop, emBisect, emSplit, emDual, emSupport, emGCode };

// The main window's current screen (0 objects, 1 supports, 2 G-code) and the drawn screen, which glides
// after it during a slide.
extern int screenId;
extern float screenId_animated;

// The options the view draws with, read once per frame.
struct ViewerOptions
{
    bool showBackFaces = false;
    bool editorEnvMap = false;
    bool gcodeEnvMap = false;
    bool zuzorShader = false;
    bool transparentObjects = false;
    float outsideMarkWidth = 0; // 0..1
    float remainingAlpha = 0;
    QString filamentPrices;
    QString languageId; // the interface language of the run, for times of day
};

// The G-code screen's switches kept in the form state ("showTravel", "showLegend", "showGCode",
// "showStats").
struct GCodeViewFlags
{
    bool showTravel = false;
    bool showLegend = true;
    bool showGCode = false;
    bool showStats = false;
};

class ViewerWindow : public GCodeScreen
{
public:
    // The options' printer preset, and the override that stands in for it whenever one of its three sizes
    // is non-zero (only while an off-screen G-code image renders).
    virtual const PrinterPreset& currentPrinterPreset() const = 0;
    virtual PrinterPreset& overridePrinterPreset() = 0;
    virtual QString printerIcon() const = 0;

    // The free section plane: the target the menu sets, the drawn copy that glides after it, whether it is
    // switched on and not hidden, and the opacity of its handle.
    virtual ClipPlaneSettings& sectionPlane() = 0;
    virtual ClipPlaneSettings& sectionPlaneAnimated() = 0;
    virtual bool sectionPlaneEnabled() const = 0;
    virtual bool sectionPlaneHidden() const = 0;
    virtual float& sectionGizmoOpacity() = 0;

    // The G-code view: layer range, whether the line spin box is shown, its line and line range, and the
    // state of the head at that line.
    virtual int gcodeBottomLayer() const = 0;
    virtual int gcodeTopLayer() const = 0;
    virtual bool gcodeLineShown() const = 0;
    virtual int gcodeLine() const = 0;
    virtual void gcodeTopLineRange(int& first, int& last) const = 0;
    virtual HeadInfo headInfo() = 0;
    virtual GCodeViewFlags gcodeViewFlags() const = 0;

    virtual ViewerOptions viewerOptions() const = 0;
    virtual float steepnessDeg() const = 0; // the support editor's overhang angle
    virtual QSize clientSize() const = 0;
    virtual QString shortcut(const QString& command) const = 0; // the key text bound to a command
    virtual ZVPausedLayerSlider* pauseSlider() = 0; // null when the window has none
    // Asks the window to change to the edit mode, the way its own controls do.
    virtual void changeEditMode(EditMode mode) = 0;

    // Hand-overs to the usage statistics and the options dialog.
    virtual void addIdleTime(double seconds) = 0; // a pause of more than 2 s between two frames
    virtual void setGLInformation(const QString& text) = 0; // built once per run, at the first frame

    // On-screen buttons join here: they see the mouse first (true: the pointer is over a button or a
    // button took the input, and the view does nothing else with that update) and are drawn into the
    // overlay with their tooltip.
    virtual bool buttonsTakeMouse(MouseState&, QSize) { return false; }
    virtual void drawButtons(QSize) { }
    // The top-left corner of the view's part that the shown screen's top row and left column of buttons
    // leave free, so that texts drawn there stay clear of them.
    virtual QPoint clearOfButtons(QSize) { return {}; }
    virtual QString tooltipText() const { return QString(); }
    virtual float tooltipOpacity() const { return 0; }
    // The camera path of the key-frame recorder joins here, drawn in every edit mode while its panel shows.
    virtual bool isKeyFramesVisible() const { return false; }
    virtual void drawCameraPath() { }

    // ---- Editing with the mouse: the window's edit fields, settings and undo ----
    virtual void setEditMove(const V3f& offset) = 0; // shows a drag's offset in the move fields
    virtual void setEditRot(const V3f& degrees) = 0; // shows a drag's angles in the rotate fields
    virtual void setEditScale(const V3f& percent) = 0; // shows a drag's factors (100 = unchanged) in the scale fields
    virtual void clearEdits() = 0; // move and rotate fields to 0, scale percentages to 100
    virtual void selectInObjListView(const QString& name) = 0; // selects the object list's row of that name
    virtual void clipPlaneSettingsAdjust() = 0; // fits the section plane to the work area after a drag
    virtual float supportBarThickness() const = 0; // of a new support bar, mm
    virtual bool isAngleSnapOn() const = 0; // the rotate and drop panels' angle-snap switch
    virtual float angleSnapDegrees() const = 0; // its step, degrees
    virtual bool isAutoDropOn() const = 0; // setting "autoDrop": the selection rests on the bed after a free edit
    virtual void chg(const QString& caption) = 0; // records the scene as one undo step named caption
};

// The override preset while it has a size, else the options' preset.
const PrinterPreset& printerPresetInForce(ViewerWindow& window);
