/*
 * Turns focus moves and value edits in the slicing dialog into preview work, and marks what
 * differs from the selected preset. A focus change picks the field's sample; an edit is first
 * recorded in the preset store. Both then reach requestPreview, which uses settingsChanged and
 * projectChanged to decide between slicing again and showing the last result. A finished job comes
 * back through onSlicingFinished, which clears both flags on success and starts a short blink.
 * setVisible(true) must run first, because it registers the fields and loads the recipes and hints
 * that the other methods look up.
 */
#include "slicer/previews/ZVPreviewManager.h"

#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/options/FrmOptions.h"
#include "slicer/options/ZVPresetTable.h"
#include "slicer/options/ZVPresetWidget.h"
#include "slicer/params/IslandOrderOptions.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/ZVPreviewGLWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

#include <cmath>

// Set by the constructor and cleared by the destructor, so it is null whenever no pane exists.
ZVPreviewManager* ZVPreviewManager::instance = nullptr;

namespace {
// Which switch enables or locks which fields: releasing the mouse over a field that cannot be changed
// points at its switch. Switches and fields are settings, their widgets the rows' (SlicerParamsList.h); a
// setting whose row names no widget has none to point at. Fields that carry no setting are named as widgets.
struct SwitchedFields
{
    const char* switchKey;
    const char* fieldKeys; // blank-separated
    const char* otherWidgets; // blank-separated widget names of fields that are no setting
};
// The constructor turns this table round into field widget -> switch widget. Each field has one
// entry there, so a field listed under two switches would keep the later one. TopmostShellEnabled
// appears in both roles: a field of HShellEnabled and the switch of its own row.
const SwitchedFields kFieldControllers[] = {
    {"HShellEnabled",
        "HShellCnt HShellCntBottom HShellDensity HShellSpeedMult HShellMinLineLen HShellZigZagOptimization "
        "HShellAngle HShellAngleInc TopmostShellEnabled HShellMicroTravels",
        "bHShellLock"},
    {"InfillEnabled", "InfillType InfillDensity InfillSpeedMult InfillAngleInc", "seInfillThickness"},
    {"VLHEnabled", "VLHMinLayerHeight VLHResolution", ""},
    {"SkirtEnable", "SkirtOffset SkirtMinLength SkirtMinCount", ""},
    {"BrimEnable", "BrimCount", ""},
    {"TopmostShellEnabled", "TopmostShellDensity TopmostShellSpeedMult TopmostShellWidth TopmostShellType", ""},
    {"AccelEnable", "AccelMax AccelCornerCoef AccelMinSpeed AccelTimeStep DisableOrvexAccel", ""},
    {"FarTravel", "AvoidCrossingPerimeters TravelMinDist TravelHeight TravelRetract TravelPrime", ""},
    {"EarlyExtrusionEnable", "EarlyExtrusionDelay", ""},
    {"FanEnable", "FanSpeedPercent FanDisableOnFirstNLayer", ""},
    {"Fan2Enable", "Fan2SpeedPercent Fan2DisableOnFirstNLayer", ""},
    {"RaftEnable", "RaftOffset RaiseFirstObjectLayer RaftOnlyUnderSupport", "tbRaft"},
};

// The widget of a setting; empty for a setting the dialog has no widget for.
QString widgetOf(const QString& key)
{
    // An unknown key stops a debug build at the assertion; a release build gets an empty name,
    // which the constructor skips.
    const ParamRow* row = SlicerParams::row(key);
    Q_ASSERT_X(row, "widgetOf", "the switch table names a setting that does not exist");
    return row ? QString::fromLatin1(row->widget) : QString();
}

// %1 is the widget's object name, %2 and %3 its colours. For seHShellCnt the first rule becomes
// "#seHShellCnt:enabled{color:#CCFF00}"; the name selector keeps that colour from spreading to
// child widgets, which inherit a parent's sheet.
const QString kChangedSheet = QStringLiteral("#%1:enabled{color:%2} :disabled{color:%3}");
const QColor kChangedTab(0xCC, 0xFF, 0x00);
const QString kWarningIcon = QStringLiteral(":/res/Warning_Triangle2.png");
// Both the timer interval and the amount blinkElapsed grows per tick, so the two stay in step.
constexpr int kBlinkTickMs = 33;
constexpr int kFlashMs = 500;

// Whether one setting differs between the store's current settings and its selected preset.
bool settingChanged(const QString& name, const QVariantMap& current, const QVariantMap& stored)
{
    // A setting held by just one of the maps counts as changed, one held by neither as unchanged.
    // The iterators may be dereferenced only after both checks below.
    const auto a = current.constFind(name);
    const auto b = stored.constFind(name);
    const bool inA = a != current.constEnd();
    const bool inB = b != stored.constEnd();
    if (inA != inB)
        return true;
    if (!inA)
        return false;
    // Raft configurations have their own notion of equality, so a plain QVariant comparison is not
    // used for them.
    if (name == QLatin1String("RaftConfig"))
        return !SlicerParams::raftConfigEquals(*a, *b);
    // The current value's type picks the comparison. Floating-point values go through
    // paramNumbersEqual instead of an exact test, with the stored one converted to double first.
    const int type = a->userType();
    if (type == QMetaType::Double || type == QMetaType::Float)
        return !paramNumbersEqual(a->toDouble(), b->toDouble());
    return *a != *b;
}

// The page of the tab widget that holds the widget, or -1 when it lies on none.
int tabOf(const QTabWidget* tabs, const QWidget* w)
{
    // indexOf knows only the pages themselves, so the walk climbs from the widget through its
    // parents until one of them is a page. A null widget gives -1 at once.
    for (; w; w = w->parentWidget())
        if (const int i = tabs->indexOf(const_cast<QWidget*>(w)); i >= 0)
            return i;
    return -1;
}
} // namespace

ZVPreviewManager::ZVPreviewManager(QWidget* parent)
    : QGroupBox(parent)
{
    for (const SwitchedFields& s : kFieldControllers) {
        // A switch without a widget drops its whole row, since there would be nothing to point at.
        const QString controller = widgetOf(QString::fromLatin1(s.switchKey));
        if (controller.isEmpty())
            continue;
        QStringList fields;
        for (const QString& key : QString::fromLatin1(s.fieldKeys).split(' ', Qt::SkipEmptyParts))
            fields << widgetOf(key);
        fields << QString::fromLatin1(s.otherWidgets).split(' ', Qt::SkipEmptyParts);
        for (const QString& f : qAsConst(fields))
            if (!f.isEmpty())
                fieldControllers.insert(f, controller);
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The right mouse button opens the authoring menu, as the pane's tool tips promise.
    connect(this, &QWidget::customContextMenuRequested, this, &ZVPreviewManager::showContextMenu);
    // The pane filters its own events too, so mouse and key input on the pane itself also reaches
    // the tracker.
    installEventFilter(this);
    instance = this;
    connect(&blinkTimer, &QTimer::timeout, this, &ZVPreviewManager::onBlinkTimer);
    connectSlicer();
    blinkTimer.stop();
}

ZVPreviewManager::~ZVPreviewManager()
{
    // A preview job outliving its pane is of no use and must not be running while the program ends.
    stopPreviewJob();
    // A pane created later may already have taken the pointer over; then it must stay.
    if (instance == this)
        instance = nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Focus and preview requests

void ZVPreviewManager::onFocusChanged(QWidget*, QWidget* now)
{
    if (!now || !focusTracking || !now->nativeParentWidget())
        return;
    // The field key is the object name without its lowercase prefix, the same key under which
    // previews holds the recipe. Coming back to the widget that had the focus last starts nothing
    // new.
    const QString key = fieldNameToFieldKey(now->objectName());
    if (key.isEmpty() || now == focusedWidget)
        return;
    // Widgets inside the preview editor can carry names that look like fields, but focusing them
    // must not change the field being edited.
    if (now->nativeParentWidget()->objectName() == QLatin1String("ZVPreviewEditor"))
        return;
    static const QStringList kFieldClasses = {"QSpinBox", "QDoubleSpinBox", "QComboBox", "QCheckBox", "QPlainTextEdit",
        "ZVPresetTable", "QGroupBox", "ZVPresetWidget"};
    // The class name is compared exactly, so a subclass takes part only when it is listed by its
    // own name.
    if (!kFieldClasses.contains(QString::fromLatin1(now->metaObject()->className())))
        return;
    if (!previews.contains(key))
        return;
    // The widget is remembered even while an edit mode of 2 or more is active, but the focused
    // key, the hint and the preview then stay with the field being edited.
    focusedWidget = now;
    if (editMode >= 2)
        return;
    QWidget* parent = now->parentWidget();
    // A cell editor inside a preset table has no recipe of interest of its own; the table's key is
    // used instead.
    focusedFieldKey = parent && parent->inherits("ZVPresetTable") ? fieldNameToFieldKey(parent->objectName()) : key;
    hintStore.focusedFieldKey = focusedFieldKey;
    hintStore.hintChanged = true;
    const PreviewItem item = previews[focusedFieldKey];
    if (item.widget && !item.preview.objName.isEmpty()) {
        setViewPreview(item.preview);
        // Two fields can share a sample. Moving from one to the other leaves this false, and if no
        // setting changed either, requestPreview shows the stored result without slicing.
        projectChanged = requestedProject != textToNul(item.preview.objName);
        currentPreview = item.preview;
        requestPreview();
    }
    editor.reset();
}

void ZVPreviewManager::requestPreview()
{
    // Cases are tested in order: speed view, no preview, nothing changed, slice. The speed test
    // must come first, because a speed recipe has no sample to slice. The other three end a
    // running speed view before they touch the picture.
    const Preview p = previews[focusedFieldKey].preview;
    if (currentPreview.visualizeSpeed())
        showPreview(ptSpeed);
    else if (p.objName == "none") {
        stopSpeedView();
        clearPreview();
    } else if (!settingsChanged && !projectChanged) {
        stopSpeedView();
        showStoredResult();
    } else {
        stopSpeedView();
        // Only a different sample empties the view. After a mere settings change the old result
        // stays visible until the new one arrives.
        if (projectChanged)
            emptyView();
        sliceSample(textToNul(p.objName));
    }
    freeCamera = false;
}

// Slices the focused field's sample without looking at the change flags, unlike requestPreview.
void ZVPreviewManager::startSlice() { makePreview(textToNul(previews[focusedFieldKey].preview.objName)); }

void ZVPreviewManager::makePreview(const QString& projName, bool)
{
    // A speed visualisation or "none" is never a sample to slice: the preview slicer would fail to read it.
    if (projName.contains(QLatin1String("speedVisualise")))
        showPreview(ptSpeed);
    else if (projName == QLatin1String("none"))
        clearPreview();
    else
        sliceSample(projName);
}

void ZVPreviewManager::showPreview(PreviewType type)
{
    previewType = type;
    if (type == ptSlice) {
        showStoredResult();
        return;
    }
    // The speed view takes over the picture, so a running slice job is cancelled and its spinner
    // faded before the view starts.
    cancelPreviewJob();
    fadeSpinner(false);
    const auto it = previews.constFind(focusedFieldKey);
    // Without a registered field, or with a field that has no widget, the visualisation runs with
    // 0.
    startSpeedView(it != previews.constEnd() ? fieldValue(it->widget) : 0.0f);
}

void ZVPreviewManager::clearPreview()
{
    // Forgetting the sample and raising the flag makes the next request for a real sample slice
    // it, instead of showing a result that has been cleared from the view.
    projectChanged = true;
    requestedProject.clear();
    cancelPreviewJob();
    fadeSpinner(false);
    emptyView();
    previewChanged = true;
    repaintView();
}

void ZVPreviewManager::showStoredResult()
{
    // The result is uploaded and painted before showSliceResult applies its camera and starts the
    // blink.
    previewType = ptSlice;
    fadeSpinner(false);
    uploadResult();
    previewChanged = true;
    repaintView();
    showSliceResult();
}

void ZVPreviewManager::showSliceResult()
{
    // The blink lasts 400 ms and draws attention to the fresh or reshown result.
    applyResultCamera();
    startBlink(400);
}

void ZVPreviewManager::onSlicingStarted() { fadeSpinner(true); }

void ZVPreviewManager::onSlicingFinished(bool success)
{
    // The flag is taken and cleared before the outcome is examined, so a success uses it up as
    // well and one cancelled job cannot cause two retries.
    const bool retry = retryPending;
    retryPending = false;
    if (success) {
        // Cleared on success only. After a failed or cancelled job the flags stay as they were,
        // and a later request still knows that slicing is due.
        settingsChanged = false;
        projectChanged = false;
        showStoredResult();
        return;
    }
    // Only a job that gave way to a newer preview request is served again, and only while the pane is
    // shown; a job that gave way to the user's own slicing stays cancelled.
    if (!retry || !isVisible() || previewType != ptSlice || !glView)
        return;
    // The retry serves the field focused now, which may differ from the one the cancelled job was
    // started for.
    makePreview(textToNul(previews[focusedFieldKey].preview.objName));
}

// The value a speed visualisation runs with.
float ZVPreviewManager::fieldValue(const QWidget* w) const
{
    // Percent boxes are rounded to whole percents and turned into a factor: 45.4 with a "%" suffix
    // gives 45 and then 0.45. Other boxes pass their value on unchanged.
    if (auto* d = qobject_cast<const QDoubleSpinBox*>(w))
        return d->suffix().contains('%') ? float(std::round(d->value())) / 100.0f : float(d->value());
    if (auto* s = qobject_cast<const QSpinBox*>(w))
        return float(s->value());
    if (auto* c = qobject_cast<const QCheckBox*>(w))
        return c->isChecked() ? 1.0f : 0.0f;
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->isChecked() ? 1.0f : 0.0f;
    // The index stands for the choice; a combo box with nothing selected gives -1.
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return float(c->currentIndex());
    // Text that is not a number gives 0.
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->toPlainText().toFloat();
    return 0.0f;
}

// ---------------------------------------------------------------------------------------------------------
// Blink

void ZVPreviewManager::startBlink(int ms)
{
    // A duration of zero or less is ignored and leaves a running blink alone; a positive one
    // restarts it from the beginning.
    if (ms <= 0)
        return;
    blinkElapsed = 0;
    blinkDuration = ms;
    if (settingsDialog)
        settingsDialog->update();
    blinkTimer.start(kBlinkTickMs);
    colorizeChanges();
}

void ZVPreviewManager::onBlinkTimer()
{
    // Time left, counted in ticks and not by the clock. A 400 ms blink draws at elapsed 0, 33 and
    // so on up to 396, which is 13 times; at 429 the rest is -29 and the timer stops. The second
    // test also keeps a zero duration out of the division below.
    const int d = blinkDuration - blinkElapsed;
    if (d < 0 || blinkDuration <= 0) {
        blinkTimer.stop();
        return;
    }
    // While the view's frames run over budget its animations are paused, and the blink with them: the view
    // shows the preview in its own colours meanwhile, and the blink goes on from here once frames are back
    // within budget.
    if (glView && glView->animationsPaused()) {
        // Returning before blinkElapsed grows is what lets the blink resume where it paused.
        glView->holdAnimation();
        setViewFade(0);
        return;
    }
    // The cosine runs through 12.56 radians, about two full turns, so the value goes 1, 0, 1, 0, 1
    // over the duration. At 100 of 400 ms it is about 0 and the fade passed on is about 1; near
    // the end the fade is back close to 0, leaving the preview in its own colours.
    blinkValue = float((std::cos((1.0 - double(d) / double(blinkDuration)) * 12.56) + 1.0) * 0.5);
    previewChanged = true;
    repaintView();
    setViewFade(1.0f - blinkValue);
    blinkElapsed += kBlinkTickMs;
}

// ---------------------------------------------------------------------------------------------------------
// Value changes

void ZVPreviewManager::recordChange()
{
    // The store takes the dialog's profile before the preset row is refreshed, so the row is
    // rebuilt from the new state.
    if (currentParams)
        SlicerPresetsManager::instance().setCurrentParams(currentParams());
    if (presetListChanged)
        presetListChanged();
}

void ZVPreviewManager::onSettingChanged(bool slices)
{
    recordChange();
    if (slices) {
        // Must be set before the request, which would otherwise find nothing changed and show the
        // stored result. The colours come after recordChange because they compare the store's
        // values.
        settingsChanged = true;
        requestPreview();
    }
    colorizeChanges();
}

void ZVPreviewManager::onValueChanged(double) { onSettingChanged(true); }
void ZVPreviewManager::onValueChanged(bool) { onSettingChanged(true); }
void ZVPreviewManager::onValueChanged() { onSettingChanged(true); }

void ZVPreviewManager::onValueChanged(const QString&)
{
    // Leaves settingsChanged alone, so the request slices only if a change is already pending;
    // otherwise it shows the stored result again.
    recordChange();
    requestPreview();
    colorizeChanges();
}

// Text edits are recorded and coloured but start no slicing.
void ZVPreviewManager::onTextChanged() { onSettingChanged(false); }

void ZVPreviewManager::onIntValueChanged(int value)
{
    // sender() is null when the slot is called directly; the empty name then counts as an ordinary
    // setting.
    const QString name = sender() ? sender()->objectName() : QString();
    if (name == QLatin1String("cbPreset"))
        return;
    // The core count belongs to the program options and not to the slicing profile, so it goes to
    // the options form and neither records a change nor slices.
    if (name == QLatin1String("seMaxCores")) {
        if (frmOptions)
            frmOptions->setMaxCores(value);
        return;
    }
    onSettingChanged(true);
}

void ZVPreviewManager::colorizeChanges()
{
    if (!tabWidget || !tabWidget->tabBar())
        return;
    const SlicerPresetsManager& presets = SlicerPresetsManager::instance();
    // One flag per tab page, raised by the first changed setting found on it. Pages left unmarked
    // get white text again below, so a tab loses its mark once its last difference is gone.
    QVector<bool> marked(tabWidget->count(), false);
    bool anyChanged = false;
    for (const QString& name : SlicerParams::paramNames()) {
        const auto it = previews.constFind(name);
        if (it == previews.constEnd() || !it->widget)
            continue;
        QWidget* w = it->widget;
        QString sheet;
        if (settingChanged(name, presets.mCurrentValues, presets.mStoredValues)) {
            // The sheet stays empty for an unchanged setting, which removes an earlier marking.
            sheet = kChangedSheet.arg(w->objectName(), "#CCFF00", "#608000");
            if (const int tab = tabOf(tabWidget, w); tab >= 0)
                marked[tab] = true;
            anyChanged = true;
        }
        // Setting a sheet re-polishes the widget: with some 160 settings per change, only real changes count.
        if (w->styleSheet() != sheet)
            w->setStyleSheet(sheet);
    }
    QTabBar* bar = tabWidget->tabBar();
    for (int i = 0; i < marked.size(); ++i) {
        const QColor colour = marked[i] ? kChangedTab : QColor(Qt::white);
        if (bar->tabTextColor(i) != colour)
            bar->setTabTextColor(i, colour);
    }
    if (settingsDialog)
        settingsDialog->update();
    if (setLoadPresetEnabled)
        setLoadPresetEnabled(anyChanged);
}

void ZVPreviewManager::disableAllFieldsExcept(const QString& key)
{
    for (auto it = previews.cbegin(); it != previews.cend(); ++it) {
        QWidget* w = it->widget;
        // Fields that are already disabled, for instance by their switch, are left out of the
        // list; otherwise restoreAllDisabledFields would enable them against that switch. It also
        // keeps a second call from listing a widget twice.
        if (it.key() == key || !w || !w->isEnabled())
            continue;
        disabledFields.append(w);
        w->setEnabled(false);
    }
}

void ZVPreviewManager::restoreAllDisabledFields()
{
    for (QWidget* w : qAsConst(disabledFields))
        w->setEnabled(true);
    // Must end up empty: warnAboutLockedField takes a filled list as a sign that an edit is still
    // going on.
    disabledFields.clear();
}

void ZVPreviewManager::blockSignals(bool block)
{
    // The state is set and not counted, so nested calls do not add up: the first call with false
    // lets signals through again.
    auto blockAll = [block](const auto& list) {
        for (QObject* o : list)
            o->blockSignals(block);
    };
    blockAll(spinBoxes);
    blockAll(doubleSpinBoxes);
    blockAll(groupBoxes);
    blockAll(comboBoxes);
    blockAll(checkBoxes);
    blockAll(plainTextEdits);
    blockAll(presetTables);
    blockAll(presetWidgets);
}

// ---------------------------------------------------------------------------------------------------------
// Showing and storing

void ZVPreviewManager::setVisible(bool visible)
{
    if (!visible) {
        // Positions are read while the pane is still visible, before hiding changes the layout.
        storePositions();
        QGroupBox::setVisible(false);
        return;
    }
    initPreviewSlicer();
    // build finds the dialog and registers the fields, so it comes before the positions are
    // restored and before the hints are loaded for the registered keys.
    build();
    restorePositions();
    emptyView();
    store.load(viewPrinter());
    // The pane can be shown many times; a second connection would run onFocusChanged twice for
    // each focus change.
    if (!focusConnected) {
        focusConnected = true;
        connect(qApp, &QApplication::focusChanged, this, &ZVPreviewManager::onFocusChanged);
    }
    hintStore.load(previews.keys(), [this](const QByteArray& key) { return hintFile(key); });
    fieldNamesNeedUpdate = true;
    QGroupBox::setVisible(true);
}

QString ZVPreviewManager::getHint(const QString& key) { return hintStore.getHint(key); }

bool ZVPreviewManager::englishLanguage() const
{
    // Without a language installed the program speaks English, the language hints are written in.
    const QString id = hintLanguage ? hintLanguage() : QStringLiteral("en");
    return id.contains(QLatin1String("en"), Qt::CaseInsensitive);
}

void ZVPreviewManager::set(bool reloadMainScene)
{
    storePositions();
    if (englishLanguage()) {
        QString source;
        // source is filled by the call and later written to the hint list file, while the returned
        // JSON goes to the settings. Both happen only after an edit; under another language
        // nothing is written and hintsModified stays set.
        const QString json = hintStore.hintsToJson(source);
        if (hintsModified) {
            theSettings.setValue("Hints", json);
            if (lastEditKind == 1)
                QGuiApplication::clipboard()->setText(json);
            fileWrite(hintListFile(), source.toUtf8());
            hintsModified = false;
        }
    }
    if (previewsModified) {
        const QString json = toJson();
        theSettings.setValue("Previews", json);
        // When hints and previews were both edited, this replaces the hint text on the clipboard.
        QGuiApplication::clipboard()->setText(json);
        previewsModified = false;
    }
    if (reloadMainScene)
        restoreMainScene();
}

void ZVPreviewManager::storePositions() const
{
    // Before build has found the dialog, the enclosing window is used. A pane that is itself the
    // top-level window has no form position to store, hence the later test against this.
    QWidget* dlg = settingsDialog ? settingsDialog : window();
    // Splitter states are binary, so they are kept as Base64 text; restorePositions decodes them
    // the same way.
    if (auto* s = dlg->findChild<QSplitter*>("splitterPreview"))
        theSettings.setValue("FrmSlicer.SplitterPreview", QString::fromLatin1(s->saveState().toBase64()));
    if (auto* s = dlg->findChild<QSplitter*>("splitterTab"))
        theSettings.setValue("FrmSlicer.SplitterTab", QString::fromLatin1(s->saveState().toBase64()));
    if (dlg != this)
        iniWriteFormPos(*dlg);
}

void ZVPreviewManager::restorePositions() const
{
    QWidget* dlg = settingsDialog ? settingsDialog : window();
    const QByteArray geometry
        = QByteArray::fromBase64(theSettings.value("FrmSlicer.Geometry", QString()).toString().toLatin1());
    if (!geometry.isEmpty() && dlg != this) {
        dlg->restoreGeometry(geometry);
        fitWindowToScreen(*dlg); // stored on a larger screen, or under a larger font
    } else if (sizeWindow)
        sizeWindow();
    const std::pair<const char*, const char*> splitters[]
        = {{"splitterPreview", "FrmSlicer.SplitterPreview"}, {"splitterTab", "FrmSlicer.SplitterTab"}};
    // Splitters follow the window geometry, because resizing the window afterwards would shift
    // their sections again. A missing splitter or an empty state is skipped.
    for (const auto& [name, key] : splitters) {
        const QByteArray state = QByteArray::fromBase64(theSettings.value(key, QString()).toString().toLatin1());
        if (auto* s = dlg->findChild<QSplitter*>(name); s && !state.isEmpty())
            s->restoreState(state);
    }
}

void ZVPreviewManager::paintEvent(QPaintEvent* event)
{
    hintStore.collectFieldNamesFromUI(settingsDialog, previews);
    if (fieldNamesNeedUpdate) {
        for (const PreviewItem& item : qAsConst(previews)) {
            const QString caption = QCoreApplication::translate("Hint", item.caption.toUtf8().constData());
            if (caption.isEmpty())
                continue;
            // A separate label takes the caption if the field has one; otherwise a check box or
            // group box shows it as its own text. Other widgets without a label get none.
            if (item.label)
                item.label->setText(caption);
            else if (auto* check = qobject_cast<QCheckBox*>(item.widget))
                check->setText(caption);
            else if (auto* box = qobject_cast<QGroupBox*>(item.widget))
                box->setTitle(caption);
        }
        fieldNamesNeedUpdate = false;
    }
    QGroupBox::paintEvent(event);
}

// ---------------------------------------------------------------------------------------------------------
// Warnings on fields that cannot be changed

bool ZVPreviewManager::eventFilter(QObject* watched, QEvent* event)
{
    // The tracker keeps buttons and modifiers current; only the view's own reports move anything.
    MouseState& ms = tracker();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Coordinates are local to the widget that received the event, not to the pane.
        ms.update(e->buttons(), e->modifiers(), qRound(e->localPos().x()), qRound(e->localPos().y()), 0);
        break;
    }
    case QEvent::Wheel: {
        auto* e = static_cast<QWheelEvent*>(event);
        ms.update(
            e->buttons(), e->modifiers(), qRound(e->position().x()), qRound(e->position().y()), e->angleDelta().y());
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Key events carry no position or buttons, so the last known ones are passed on with the
        // new modifiers and no wheel movement.
        ms.update(Qt::MouseButtons(ms.current.buttons), static_cast<QKeyEvent*>(event)->modifiers(), ms.current.x,
            ms.current.y, 0);
        break;
    default:
        break;
    }
    // An event filter sees the release even on a disabled widget, which would itself discard it;
    // that is what makes a warning on locked fields possible.
    if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType())
        warnAboutLockedField(static_cast<QWidget*>(watched));
    return QGroupBox::eventFilter(watched, event);
}

void ZVPreviewManager::warnAboutLockedField(QWidget* w)
{
    // Two reasons for a disabled field are kept apart: here it was disabled because another field
    // is being edited, and further down because its switch is off. The message is left out while
    // the editor is on screen.
    if (!w->isEnabled() && disabledFields.contains(w)) {
        if (!editorShown()) {
            QMessageBox box(QMessageBox::Warning, "Warning!",
                tr("This Field can not be modified because \n%1 is still edited.").arg(focusedFieldKey),
                QMessageBox::Ok, this);
            runMessageBox(box);
        }
        return;
    }
    const auto controller = fieldControllers.constFind(w->objectName());
    if (controller == fieldControllers.constEnd() || !settingsDialog)
        return;
    QWidget* sw = settingsDialog->findChild<QWidget*>(*controller);
    // With no edit in progress, a disabled field is explained by its switch, and a group box
    // switch flashes. A switch that is not found, or is neither group box nor button, gives no
    // warning.
    if (!w->isEnabled() && disabledFields.isEmpty()) {
        if (auto* box = qobject_cast<QGroupBox*>(sw))
            flashWarning(box);
    } else if (auto* button = qobject_cast<QPushButton*>(sw)) {
        button->setProperty("warning", true);
        button->setIcon(QIcon(kWarningIcon));
        if (button->property("locked").toBool()) {
            button->setEnabled(true);
            update();
            QMessageBox box(QMessageBox::Information, tr("Item locked!"),
                tr("This Field can not be modified because\nthe indicated item is locked."), QMessageBox::Ok, this);
            runMessageBox(box);
        }
        button->setProperty("warning", false);
    }
}

void ZVPreviewManager::flashWarning(QGroupBox* box)
{
    // The sheet to put back is taken only by the first of overlapping flashes, so a second click within the
    // half second cannot make the warning permanent.
    if (!box->property("flashing").toBool()) {
        box->setProperty("flashing", true);
        box->setProperty("sheetBeforeFlash", box->styleSheet());
    }
    // Restricted to the box's own name, so group boxes nested inside keep their indicators.
    box->setStyleSheet(QString("#%1::indicator {image: url(%2)}").arg(box->objectName(), kWarningIcon));
    box->repaint();
    // Only the newest flash may restore the sheet. With clicks at 0 and 300 ms, the timer at 500
    // ms carries 1, finds 2 and does nothing; the one at 800 ms carries 2 and restores.
    const int generation = box->property("flashGeneration").toInt() + 1;
    box->setProperty("flashGeneration", generation);
    // The box is the timer's context object, so the callback is dropped if the box is destroyed
    // within the half second.
    QTimer::singleShot(kFlashMs, box, [box, generation] {
        if (box->property("flashGeneration").toInt() != generation)
            return;
        box->setStyleSheet(box->property("sheetBeforeFlash").toString());
        box->setProperty("flashing", false);
    });
}

QStringList ZVPreviewManager::printOrderModeTitles()
{
    QStringList titles;
    // Titles keep the order of islandOrderOptions, so a title's index is also the index of its
    // option.
    for (const IslandOrderOption& o : islandOrderOptions)
        titles << QCoreApplication::translate("Hint", o.shortForm.toUtf8().constData());
    return titles;
}
