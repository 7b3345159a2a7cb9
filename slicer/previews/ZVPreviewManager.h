#pragma once

#include "slicer/model/Project.h"
#include "slicer/previews/HintStore.h"
#include "slicer/previews/Preview.h"
#include "slicer/previews/PreviewStore.h"
#include "slicer/previews/ZVPreviewEditor.h"
#include "slicer/previews/ZVTextEditorDialog.h"
#include "slicer/render/ClipPlane.h"
#include "slicer/viewer/MouseState.h"

#include <QGroupBox>
#include <QHash>
#include <QList>
#include <QMenu>
#include <QPoint>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>

class QCheckBox;
class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class SlicerParams;
class ZVPresetTable;
class ZVPresetWidget;
class ZVPreviewGLWidget;
struct PrinterPreset;

// The preview-and-hint pane of the slicing settings dialog, the one pane of the program. It registers
// the dialog's settings widgets as fields, follows the focus from field to field, has the focused field's
// sample sliced in the background and shown, and colours every setting (and tab) that differs from the
// selected slicing preset. All of it runs on the GUI thread.
class ZVPreviewManager : public QGroupBox
{
    Q_OBJECT

public:
    enum PreviewType {
        ptSlice = 0, // the sliced sample
        ptSpeed = 1, // the moving head of a speed setting
    };
    using PreviewItem = ::PreviewItem;

    explicit ZVPreviewManager(QWidget* parent = nullptr);
    ~ZVPreviewManager() override;

    // The pane of the open slicing dialog; null when none exists.
    static ZVPreviewManager* instance;

    // ---- Set by the owning dialog (the dialogs library builds on this one) ----
    std::function<SlicerParams()> currentParams; // the profile the dialog's widgets show
    std::function<void()> presetListChanged; // refresh of its preset row after the store took a change
    std::function<void(bool)> setLoadPresetEnabled;
    std::function<void()> sizeWindow; // first sizing when no geometry was stored
    std::function<void()> updatePreview; // the dialog's hint and preview refresh
    // The language id of the hint files; unset: no language file is read, and the program counts as English.
    std::function<QString()> hintLanguage;

    // ---- Fields ----
    // The object name without its leading run of lowercase letters: "seHShellCnt" gives "HShellCnt".
    static QString fieldNameToFieldKey(const QString& name);
    // Binds the pane to its dialog: finds the view and the tab widget, registers every settings widget
    // as a field, installs the pane as their event filter and connects each widget once.
    void build();
    // All descendants of the dialog of class T; registers each except the preview editor's own, the
    // preset rows, the pane and unnamed group boxes. The list holds every widget found.
    template <class T> QList<T*> collectFields(bool installFilter);
    QList<QPushButton*> collectPushButtons(QDialog* dialog, bool textless);
    // Sets the registered field's widget by its kind; a percent box takes value x 100. No widget: nothing.
    void setFieldValue(const QString& key, const QVariant& value);

    // Hides QObject::blockSignals on purpose: silences every watched widget, so values set in between
    // start no rule, no store update and no preview.
    void blockSignals(bool block);
    // Colours every setting that differs from the selected preset and the tabs holding one; enables the
    // dialog's Load button exactly when one differs. A style sheet is only set when it changes.
    void colorizeChanges();
    void disableAllFieldsExcept(const QString& key);
    void restoreAllDisabledFields();

    // ---- Previews ----
    void requestPreview();
    void startSlice();
    void makePreview(const QString& projName, bool unused = false);
    void showPreview(PreviewType type);
    void clearPreview();
    void startBlink(int ms);
    QString nameOfFocusedEditor() const { return focusedFieldKey; }
    Preview getPreview(const QString& key) { return store.getPreview(key); }
    void fromJson(const QString& text) { store.fromJson(text); }
    QString toJson() const { return store.toJson(this); }

    // ---- Authoring ----
    // Lets the user pick one of the field keys; the focused key when cancelled.
    QString chooseExistingID(const QString& title);
    void addMenuItem(QMenu& menu, const QString& text, const std::function<void()>& action);
    // The page of the settings tabs holding the widget; -1 outside them.
    int getTabIndex(QWidget* widget) const;

    // ---- Mouse on the view: camera and section plane ----
    void pickAtMouse();
    void mouseWheelZoom();
    void mousePan();
    void mouseLookAround();
    void mouseRotateAroundCenter();
    void handleClipPlaneEditingMouse();
    // The handle under the mouse ray; -1 unless forced or the view's plane is shown.
    void checkClipPlaneAxes(bool force);
    // Puts the view's camera (and with storePlane the edited plane) into the focused recipe and reopens
    // the preview editor with it.
    void updateEditor(bool storePlane);
    void updateView() const; // the dialog's preview refresh and repaint

    // ---- Hints ----
    // The hint of the key, or of the focused field when the key is empty; clears hintChanged.
    QString getHint(const QString& key = QString());
    void updateFieldNames() { fieldNamesNeedUpdate = true; }

    // Shown: binds to the dialog, restores its positions and loads previews and hints. Hidden: stores the
    // positions and hides the pane.
    void setVisible(bool visible) override;
    // Stores positions, edited hints (under an English language only) and edited previews; with
    // reloadMainScene the view gives the main window its project back.
    void set(bool reloadMainScene);
    void storePositions() const;
    void restorePositions() const;

    static QStringList printOrderModeTitles();

    // ---- State (read by the dialog and by tests) ----
    PreviewStore store;
    QHash<QString, PreviewItem>& previews = store.previews;
    HintStore hintStore;
    QHash<QString, QString> fieldControllers; // field widget name -> the switch that enables or locks it

    QList<QSpinBox*> spinBoxes;
    QList<QDoubleSpinBox*> doubleSpinBoxes;
    QList<QGroupBox*> groupBoxes;
    QList<QComboBox*> comboBoxes;
    QList<QCheckBox*> checkBoxes;
    QList<ZVPresetTable*> presetTables;
    QList<ZVPresetWidget*> presetWidgets;
    QList<QPlainTextEdit*> plainTextEdits;
    QList<QWidget*> disabledFields;

    QDialog* settingsDialog = nullptr;
    ZVPreviewGLWidget* glView = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* focusedWidget = nullptr;
    QString focusedFieldKey;
    QString requestedProject; // sample last handed to the preview slicer
    Preview currentPreview = emptyPreview;
    PreviewType previewType = ptSlice;
    bool settingsChanged = true;
    bool projectChanged = true;
    bool focusTracking = true;
    bool freeCamera = false;
    bool previewChanged = false;
    bool hintsModified = false;
    bool previewsModified = false;
    bool fieldNamesNeedUpdate = false;
    int editMode = 0; // the preview editor's EditMode
    int lastEditKind = 0; // 0 none, 1 hint, 2 preview

    ZVPreviewEditor editor {this};
    ZVTextEditorDialog hintEditor {this, size()};
    QMenu contextMenu {tr("Context menu"), this};
    Preview previewBeforeEdit = emptyPreview; // the focused recipe when the editor was last opened
    QString lastChosenKey;
    QMetaObject::Connection editorConnection;

    MouseState ownMouseState; // the tracker when there is no view
    ClipPlaneSettings editedPlane; // every plane edit starts from it and ends in it
    bool planeEdited = false; // the view's plane is being dragged (Alt held, section box checked)
    int dragMode = 0; // 0 idle, 11 moving the plane, 12 and 13 turning it about its axis 1 or 2
    bool mouseInView = true;
    V3f rayStart, rayEnd, pointUnderMouse;
    float mouseDepth = 0.5f; // normalised depth of pointUnderMouse
    RayIntersection gizmoHit;
    QPoint lastMousePos, mouseDelta;

    QTimer blinkTimer;
    float blinkValue = 1.0f;
    int blinkDuration = 0; // ms
    int blinkElapsed = 0; // ms

public Q_SLOTS:
    void showContextMenu(const QPoint& pos);
    void openPreviewEditor();
    void choosePreview();
    void openHintEditor();
    void chooseHint();
    void onEditorDataSet(const QString& id, const Preview& data, ZVPreviewEditor::EditMode mode, bool makePreview);
    void onMouseChanged(MouseState& ms);
    void onExtendsCamera();
    void onTopCamera();
    void onBottomCamera();
    void onLeftCamera();
    void onRightCamera();
    void onFrontCamera();
    void onBackCamera();
    void onResetIntersectPlane();
    void onStoreChanges();
    void onIgnoreChanges();
    void onFocusChanged(QWidget* old, QWidget* now);
    void onTextChanged();
    void onValueChanged(bool value);
    void onIntValueChanged(int value);
    void onValueChanged(double value);
    void onValueChanged(const QString& value);
    void onValueChanged();
    void onBlinkTimer();
    void onSlicingStarted();
    void onSlicingFinished(bool success);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void registerField(const QString& key, QWidget* widget);
    void recordChange(); // the dialog's profile becomes the store's current settings
    void onSettingChanged(bool slices);
    void showStoredResult(); // the last result again, with the focused field's camera
    void showSliceResult();
    float fieldValue(const QWidget* widget) const;
    bool englishLanguage() const;
    void warnAboutLockedField(QWidget* w);
    void flashWarning(QGroupBox* box);
    bool editorShown() const;
    const QObject* editorWidget() const; // the preview editor, whose widgets are never fields
    void connectView(); // the view's mouse reports reach the pane
    MouseState& tracker();
    void fixedView(const V3f& direction, const V3f& offset);
    void setFocusedSection(const ClipPlaneSettings& plane);

    // The view and the preview slicer, reached only through these.
    void connectSlicer();
    void initPreviewSlicer();
    void sliceSample(const QString& name); // hands a sample to the preview slicer
    void cancelPreviewJob();
    void stopPreviewJob(); // cancels a running preview job and waits until it has left the slicing gate
    void uploadResult();
    void emptyView();
    void repaintView();
    void fadeSpinner(bool in);
    void setViewPreview(const Preview& p);
    void applyResultCamera();
    void setViewFade(float f);
    void startSpeedView(float value);
    void stopSpeedView();
    void restoreMainScene();
    void setViewCamera(const QByteArray& cam);
    QByteArray viewCamera() const;
    void connectEditorToView();
    PrinterPreset viewPrinter() const;
    static QString hintListFile();
    QString hintFile(const QByteArray& key) const;

    QSet<const QObject*> connectedWidgets; // each watched widget is connected once, whatever the number of builds
    bool focusConnected = false;
    bool retryPending = false; // the running job was cancelled by a newer preview request
};
