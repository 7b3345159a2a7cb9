#pragma once
// The slicing and G-code screen of the main window: one slicing job at a time with its progress pump and
// cancel, the G-code preview's loading and emptying, the layer and line controls of the form's G-code panel
// (connected here), the messages after a job or a load, saving the G-code and handing it to the printer
// host, and slicing profiles from files and G-code trailers stored as presets. It owns the G-code editor and
// is the pause-marker slider's screen.
//
// The main window owns it and lends it the form, the G-code preview and, behind the narrow Window
// interface, the rest of the window (screen slides, the disabled state during a job, the 3D view's
// repaints). Without a window the screen works on the form and the preview alone: nothing here needs GL.
// GUI thread only; a job runs on this thread and pumps events through the progress function.

#include "slicer/app/FileOps.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "slicer/viewer/GCodeScreen.h"
#include "slicer/viewer/ZVGCodeEditor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class FrmOptions;
class Project;
class SessionStats;
class SlicerParams;
class ZVPausedLayerSlider;
struct PrinterPreset;

namespace Ui {
class FrmMain;
}

class SliceScreen : public QObject, public GCodeScreen
{
    Q_DECLARE_TR_FUNCTIONS(SliceScreen)

public:
    // What the screen asks of the window around it.
    class Window
    {
    public:
        virtual ~Window() = default;
        // True, recording the entry, while a job pumps events: the entry must not run then.
        virtual bool refuseDuringJob(const char* what) = 0;
        virtual void showGCodeScreen() = 0; // slides to the G-code screen
        virtual void finishScreenSlide() = 0; // the slide under way jumps to its end
        virtual void disableUI() = 0;
        virtual void enableUI() = 0; // when still disabled
        virtual void repaintView(bool now) = 0; // the 3D view: at once, or a request
        virtual int framesDrawn() const = 0; // by the 3D view so far; -1 while it shows nothing
        // During a job the slice buttons read "Cancel..." and are the only on-screen buttons that work.
        virtual void labelSliceButtons(bool slicing) = 0;
    };

    // The references outlive the screen; projectFileName is the document's name, empty for an unnamed one.
    SliceScreen(Project& project, const QString& projectFileName, const PrinterPreset& printer, FrmOptions& options,
        SessionStats& stats);
    ~SliceScreen() override;
    SliceScreen(const SliceScreen&) = delete;
    SliceScreen& operator=(const SliceScreen&) = delete;

    // Once the form is set up: connects the G-code panel's controls and becomes the pause slider's screen.
    // The form and the preview outlive the screen's use of them; window may be null.
    void attach(Ui::FrmMain& form, GCodeDrawer& drawer, std::unique_ptr<Window> window);

    // ---- Slicing ----
    // One job with this profile; "" when it ran to the end and made G-code that prints something, else why not
    // (and the screen shows again what it showed before). Refused while a job runs. An interactive job shows its
    // error, why it has nothing to print, and the notices after it.
    QString sliceJob(const SlicerParams& profile, bool interactive);
    void cancelSliceBackground(); // the preview empties when the job has returned
    void prepareGCodeViewerForSlicing();
    std::function<void(int)> progressFunction(); // one round of events, with a repaint request for -1
    bool jobRunning() const { return sliceRunning; }
    // The click now let go was pressed while a job ran: it was meant for "Cancel...", whatever the button
    // reads by the time it is let go.
    bool clickPressedDuringJob() const { return pressedDuringJob; }
    // From a job's end until the frame that shows it is drawn, the window's clicks and keys were meant for the
    // job and are dropped.
    bool droppingJobInput() const { return jobEnding; }

    // ---- The G-code screen ----
    bool loadGCode(const QString& path, bool showName, int layer) override;
    void displayGCode();
    void clickClearGCode();
    void TheGCodeDrawerClear();
    void clearPausedLayersFromUI();
    void updateGCodeLayerSlider();
    void updateGCodeLineSlider() override;
    int gcodeTopLayer() const;
    int gcodeBottomLayer() const; // may be below 0
    bool getGCodeTopLineRange(int& first, int& last) const; // false with (0, -1) when no line can be picked
    int gcodeLine() const; // -1 when no line can be picked
    HeadInfo getHeadInfo() const;
    void setLayerSlider(int layer) const;
    void setNumGcodeLines(int n) const;
    int getNumGcodeLines() const;
    void setPathColoring(PathColoringEnum coloring) const;
    int processAndRepaintGCode_V1(int);
    void showSlicerScriptErrors();
    // The box that the printed moves leave the printer's bed, when they do and the user has not turned it off, with
    // which part leaves it, where and what to change: a job's G-code in the words of offTheBedVerdict, a file's
    // against the window's printer with the default profile's skirt.
    void showSlicerGcodeOutsideInfo();
    // A job that ran to its end with nothing to print: the reason, as the command-line slicer gives it.
    void tellNothingToPrint(QString reason);
    // The panel's controls kept in step.
    void onLayerSpinChanged(int value);
    void onLayerSliderChanged(int value);
    void onLineSpinChanged(int value);
    void onLineSliderChanged(int value);
    void onAdditionalLayersChanged(int);

    // ---- GCodeScreen ----
    GCodeDrawer* gcodeDrawer() override { return drawer; }
    ZVGCodeEditor* gcodeEditor() override { return &editor; }
    void repaintView() override { requestRepaint(); }

    // ---- G-code files and the hand-over to the printer host ----
    // The bed rule over a job's G-code as the screen shows it now: "" when every printed move lies where the printer
    // can print it, else which part leaves, beyond which edge, how far and what to change. The G-code is judged
    // against the printer and dual-head mode the job was sliced for (its moves and its mode line were made for
    // them, whatever the window has switched to since), and then against the printer chosen now running it in that
    // mode, where the printer has changed. Read afresh each time, so it follows the screen (a new job, an edit the
    // editor reloads, a cancelled job that shows the earlier G-code again with its own printer) and never hangs on
    // whether the after-job box was shown. A G-code file the user opened is the user's own and is not judged (""
    // until a job replaces it).
    QString offTheBedVerdict() const;
    // Every way the G-code leaves the window (saved, handed to the printer host) passes here first: true when the
    // verdict is empty, or when the user lets it go all the same; Cancel, the default, lets nothing out.
    enum class Exit { Save, Print };
    bool letGCodeOut(Exit exit);
    void calcSuggestedGCodeFileName();
    QString defaultUnsavedGCodeDisplayName() const;
    // Refused with a message when the screen holds no complete G-code (nothing, or a job's or a load's part).
    void clickSaveGCode();
    void print();
    // The screen shows G-code that is all there: of a job that ran to its end or a load that read to the end.
    bool hasWholeGCode() const;
    // G-code edited on screen (pauses, text edits) is nowhere else: before it is replaced or the program
    // closes, the save question. Nothing to ask (discard) when it is not edited.
    SaveOnClose trySaveEditedGCode();

    // ---- Presets from profile files and G-code trailers ----
    void storeSlicerPreset(QString name, const SlicerParams& profile, bool overwrite, bool select);
    // True when the profile file was stored as the current preset (the slicing dialogs show it next).
    bool importSettings(const QString& path);
    void loadGCodePreset(const QByteArray& bytes);
    void removeSlicerPreset(const QString& name);

    SliceScene sliceScene; // the project as the last job saw it
    bool sliceCancelled = false;
    bool sliceRunning = false; // inside slice(), and while the input its end left queued is read
    QStringList slicerScriptErrors; // of the last job
    QString suggestedGCodeFileName;
    int layerToShow = -1; // selected when the layer controls are refitted; -1 the top layer
    // The preview shows the G-code editor's working file: the file the label names is stale.
    bool gcodeEdited = false;
    bool gcodeWhole = false; // the preview's document is a whole job's or file's, not a part or nothing
    bool gcodeLinePicked = false; // a line below the top layer's last is inspected; a new layer clears it

private:
    // The G-code shown when a job starts, shown again when the job leaves none of its own (cancelled or
    // failed): under its name, at its layer, edited or not.
    struct ShownGCode
    {
        QString label;
        QString suggestedName;
        bool edited = false;
        int layer = -1; // -1: the top one
        int additionalLayers = 0;
        QString file; // the file that holds it: the one it came from, or the editor's working file
        std::unique_ptr<GCode> kept; // its text, when no file holds it (a job's, not saved yet)
    };
    ShownGCode takeShownGCode();
    void showAgain(ShownGCode& shown);
    // loadGCode without the screen slide; takePreset: the G-code's profile becomes the current preset.
    bool readGCode(const QString& path, bool showName, int layer, bool takePreset);
    // Application-wide: notes whether each press comes during a job; drops presses and keys while the end
    // of a job is on its way to the screen.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool isJobWindowInput(QObject* receiver) const;
    void dropInputUntilTheEndIsShown();
    void watchJobEnd();
    bool refuseDuringJob(const char* what);
    void disableUI();
    void enableUI();
    void requestRepaint() const;
    void repaintNow() const;
    QWidget* dialogParent() const;

    Project& project;
    const QString& projectFileName;
    const PrinterPreset& printer;
    FrmOptions& options;
    SessionStats& stats;
    Ui::FrmMain* ui = nullptr;
    QPointer<ZVPausedLayerSlider> layerSlider; // told to forget the screen when the screen goes first
    GCodeDrawer* drawer = nullptr;
    std::unique_ptr<Window> window;
    ZVGCodeEditor editor;
    bool pressedDuringJob = false; // the last mouse press came while a job ran
    bool jobEnding = false; // from a job's end until the frame after it is drawn and the input queued meanwhile read
    int framesAtJobEnd = 0;
    QElapsedTimer sinceJobEnd;
    QTimer jobEndWatch;
    // What the job whose G-code the screen shows was sliced with: its profile (the bed rule names the skirt or the
    // brim from it) and the printer with the dual-head mode in force when it ran. Null while the screen shows a
    // file's G-code or none; a cancelled job leaves the earlier job's in place with its G-code.
    struct ShownJob;
    std::unique_ptr<const ShownJob> shownJob;
};
