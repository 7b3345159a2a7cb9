/*
 * Runs the slicer settings dialog: it shows a SlicerParams profile in widgets, reads it back and
 * keeps related settings consistent. A table of bindings made from the parameter list drives both
 * directions; setParams keeps the whole profile in shown, and getParams starts from that copy, so
 * fields without a widget survive. Slots and a 16 ms timer apply the rules between settings, such
 * as coupled shell counts, vase mode and rafts scaled to the extrusion width. Changes made by
 * these rules run with the preview pane's signals blocked, and the count suffixes are refreshed
 * afterwards. The ways out all pass through leave(), which stores the pane once.
 */
#include "slicer/dialogs/FrmSlicer.h"

#include "ui_FrmSlicer.h"

#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/engine/Pillar.h"
#include "slicer/engine/Slice.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/options/FrmOptions.h"
#include "slicer/options/VerticalScrollArea.h"
#include "slicer/options/ZVItemDelegate.h"
#include "slicer/options/ZVPresetTable.h"
#include "slicer/options/ZVPresetWidget.h"
#include "slicer/params/CSV.h"
#include "slicer/params/IslandOrderOptions.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/ZVPreviewManager.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLayout>
#include <QScreen>
#include <QTimer>

#include <climits>
#include <cmath>
#include <utility>

FrmSlicer* FrmSlicer::instance = nullptr;

namespace {

// ---------------------------------------------------------------------------------------------------------
// The binding: one entry per setting a widget shows, in profile order, made from the rows of
// SlicerParamsList.h. Each pairs the row's widget with the record's field of its key, and the compiler checks
// that the widget is of the class the row's kind asks for.

// The kinds are the rows' kind column.
using Kind = ParamKind;

// Left without a body on purpose: a kind that has no specialisation, such as Table or Unshown,
// cannot be bound to a widget by mistake, as the binding would not compile.
template <Kind K> struct WidgetOf;
template <> struct WidgetOf<Kind::Number>
{
    using type = QDoubleSpinBox;
};
template <> struct WidgetOf<Kind::Percent>
{
    using type = QDoubleSpinBox;
};
template <> struct WidgetOf<Kind::Count>
{
    using type = QSpinBox;
};
template <> struct WidgetOf<Kind::Seconds>
{
    using type = QSpinBox;
};
template <> struct WidgetOf<Kind::Check>
{
    using type = QCheckBox;
};
template <> struct WidgetOf<Kind::Group>
{
    using type = QGroupBox;
};
template <> struct WidgetOf<Kind::Choice>
{
    using type = QComboBox;
};
template <> struct WidgetOf<Kind::Text>
{
    using type = QPlainTextEdit;
};

// Plain function pointers made from lambdas without captures, so one constant table serves every
// dialog and every profile.
struct Binding
{
    const char* key;
    Kind kind;
    QWidget* (*widget)(const Ui::FrmSlicer*);
    // The field's type is lost here and the compiler does not check it. showValue and readValue
    // cast by kind: Number, Percent and Seconds must be float, Count and Choice qint32, Check and
    // Group bool, Text QByteArray.
    void* (*field)(SlicerParams&);
};

// Assigning the widget to a pointer of the kind's class is what makes a wrong row fail to compile;
// a class derived from it is accepted.
#define ZV_BIND(kind, key, widgetName)                                                                                 \
    {#key, Kind::kind,                                                                                                 \
        [](const Ui::FrmSlicer* u) -> QWidget* {                                                                       \
            WidgetOf<Kind::kind>::type* w = u->widgetName;                                                             \
            return w;                                                                                                  \
        },                                                                                                             \
        [](SlicerParams& p) -> void* { return &p.key; }},
#define ZV_BIND_Number ZV_BIND
#define ZV_BIND_Percent ZV_BIND
#define ZV_BIND_Count ZV_BIND
#define ZV_BIND_Seconds ZV_BIND
#define ZV_BIND_Check ZV_BIND
#define ZV_BIND_Group ZV_BIND
#define ZV_BIND_Choice ZV_BIND
#define ZV_BIND_Text ZV_BIND
#define ZV_BIND_Table(kind, key, widgetName) // the raft table is filled and read on its own
// Expands to nothing, so such a field is neither shown nor read and keeps the value it has in
// shown.
#define ZV_BIND_Unshown(kind, key, widgetName)
// The row's kind picks the macro by name. A new kind therefore needs a ZV_BIND_ macro here, a
// WidgetOf if it is bound, and a case in both showValue and readValue.
#define ZV_SETTING(type, name, def, kind, lo, hi, unit, widget) ZV_BIND_##kind(kind, name, widget)

const Binding kBindings[] = {
#include "slicer/params/SlicerParamsList.h"
};
#undef ZV_SETTING
#undef ZV_BIND_Unshown
#undef ZV_BIND_Table
#undef ZV_BIND_Text
#undef ZV_BIND_Choice
#undef ZV_BIND_Group
#undef ZV_BIND_Check
#undef ZV_BIND_Seconds
#undef ZV_BIND_Count
#undef ZV_BIND_Percent
#undef ZV_BIND_Number
#undef ZV_BIND

constexpr float kPercent = 0.01f; // the read-back factor, taken in single precision as stored profiles were

// Text bytes up to the first NUL byte.
QByteArray beforeNul(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

// The widgets clamp to their range and round to their decimals, so a value outside these limits
// reads back changed even if the user touched nothing.
void showValue(const Binding& b, QWidget* w, SlicerParams& p)
{
    void* f = b.field(p);
    switch (b.kind) {
    case Kind::Number:
        // NaN or infinity is not put into the spin box; it keeps its earlier number, and that is
        // what readValue then stores.
        if (std::isfinite(*static_cast<float*>(f)))
            static_cast<QDoubleSpinBox*>(w)->setValue(double(*static_cast<float*>(f)));
        break;
    case Kind::Percent:
        if (std::isfinite(*static_cast<float*>(f)))
            static_cast<QDoubleSpinBox*>(w)->setValue(double(*static_cast<float*>(f) * 100.0f));
        break;
    case Kind::Count:
        static_cast<QSpinBox*>(w)->setValue(*static_cast<qint32*>(f));
        break;
    // 12.7 seconds show as 12 and read back as 12.0.
    case Kind::Seconds: {
        // Truncated toward zero; kept within int first, as a cast of a value beyond it is undefined.
        const float s = *static_cast<float*>(f);
        if (std::isfinite(s))
            static_cast<QSpinBox*>(w)->setValue(int(std::trunc(qBound(float(INT_MIN / 2), s, float(INT_MAX / 2)))));
        break;
    }
    case Kind::Check:
        static_cast<QCheckBox*>(w)->setChecked(*static_cast<bool*>(f));
        break;
    case Kind::Group:
        static_cast<QGroupBox*>(w)->setChecked(*static_cast<bool*>(f));
        break;
    case Kind::Choice:
        // An index without an item leaves the combo with no current item; readValue then keeps the
        // number from the profile.
        static_cast<QComboBox*>(w)->setCurrentIndex(*static_cast<qint32*>(f));
        break;
    case Kind::Text:
        static_cast<QPlainTextEdit*>(w)->setPlainText(QString::fromUtf8(beforeNul(*static_cast<QByteArray*>(f))));
        break;
    case Kind::Table:
    case Kind::Unshown:
        break; // no binding has these kinds
    }
}

// p must come in as a copy of the profile shown, because a combo without a current item leaves its
// field untouched.
void readValue(const Binding& b, const QWidget* w, SlicerParams& p)
{
    void* f = b.field(p);
    switch (b.kind) {
    case Kind::Number:
        *static_cast<float*>(f) = float(static_cast<const QDoubleSpinBox*>(w)->value());
        break;
    // 25 on the widget becomes 25 * double(0.01f), rounded to float, about 0.25. Multiplying by a
    // plain double 0.01 could end on a neighbouring float and make an untouched profile look
    // changed.
    case Kind::Percent:
        *static_cast<float*>(f) = float(static_cast<const QDoubleSpinBox*>(w)->value() * double(kPercent));
        break;
    case Kind::Count:
        *static_cast<qint32*>(f) = static_cast<const QSpinBox*>(w)->value();
        break;
    case Kind::Seconds:
        *static_cast<float*>(f) = float(static_cast<const QSpinBox*>(w)->value());
        break;
    case Kind::Check:
        *static_cast<bool*>(f) = static_cast<const QCheckBox*>(w)->isChecked();
        break;
    case Kind::Group:
        *static_cast<bool*>(f) = static_cast<const QGroupBox*>(w)->isChecked();
        break;
    case Kind::Choice:
        // A combo left without an item keeps the value shown, rather than storing -1.
        if (const int i = static_cast<const QComboBox*>(w)->currentIndex(); i >= 0)
            *static_cast<qint32*>(f) = i;
        break;
    case Kind::Text: {
        const QByteArray text = static_cast<const QPlainTextEdit*>(w)->toPlainText().toUtf8();
        *static_cast<QByteArray*>(f) = beforeNul(text);
        break;
    }
    case Kind::Table:
    case Kind::Unshown:
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Raft tables

const char* const kRaftPLA = "Type; LayerHeight; FillDensity; Angle; ExtrusionAdjust; RaftSpeed\n"
                             "1;    0.3;         0.10;        90;    1;               10.0\n"
                             "1;    0.3;         0.30;        0;     1;               40.0\n"
                             "1;    0.3;         1.00;        90;    1;               40.0\n"
                             "1;    0.3;         1.00;        0;     1;               40.0\n"
                             "1;    0.2;         1.00;        90;    1;               40.0\n";
// Differs from the PLA table only in the first layer's ExtrusionAdjust, 5 instead of 1.
const char* const kRaftABS = "Type; LayerHeight; FillDensity; Angle; ExtrusionAdjust; RaftSpeed\n"
                             "1;    0.3;         0.10;        90;    5;               10.0\n"
                             "1;    0.3;         0.30;        0;     1;               40.0\n"
                             "1;    0.3;         1.00;        90;    1;               40.0\n"
                             "1;    0.3;         1.00;        0;     1;               40.0\n"
                             "1;    0.2;         1.00;        90;    1;               40.0\n";
// These two names are also the keys of the built-in raft presets; selecting, loading and rescaling
// them all look them up by this text.
const char* const kPLA = "PLA";
const char* const kABS = "ABS on PerfBoard";

// x rounded half away from zero, never below one shell.
int fit(float x)
{
    // The bound keeps the conversion to int defined, also for the infinite quotient of a zero
    // width. 0.9 / 0.4 = 2.25 gives 2, while 0.1 / 0.4 = 0.25 would round to 0 and becomes 1.
    const int n = int(std::round(qBound(-1e6f, x, 1e6f)));
    return n == 0 ? 1 : n;
}

QString thickness(double mm) { return QString::number(mm, 'f', 3) + " mm"; }

// The icons are loaded once, at the first call, since shellLockTick asks for them on every tick.
const QIcon& lockIcon(bool locked)
{
    static const QIcon lockedIcon(resFileName("locked.png"));
    static const QIcon unlockedIcon(resFileName("unlocked.png"));
    return locked ? lockedIcon : unlockedIcon;
}

// Vase mode and spiralize keep what they override in a "save" property of the widget they change.
void saveAndSet(QDoubleSpinBox* w, double v)
{
    // The old value has to be read before the new one is set. Saving twice without a restore in
    // between replaces the user's value with the imposed one.
    w->setProperty("save", w->value());
    w->setValue(v);
}
void saveAndSet(QSpinBox* w, int v)
{
    w->setProperty("save", w->value());
    w->setValue(v);
}
template <class Checkable> void saveAndSet(Checkable* w, bool v)
{
    w->setProperty("save", w->isChecked());
    w->setChecked(v);
}
// Without an earlier save the property is empty and this sets 0, so callers first check a
// "restore" property.
void restore(QDoubleSpinBox* w) { w->setValue(w->property("save").toDouble()); }
void restore(QSpinBox* w) { w->setValue(w->property("save").toInt()); }
template <class Checkable> void restoreChecked(Checkable* w) { w->setChecked(w->property("save").toBool()); }

} // namespace

QByteArray FrmSlicer::raftTablePLA() { return stripBlanksToUtf8(kRaftPLA); }
QByteArray FrmSlicer::raftTableABS() { return stripBlanksToUtf8(kRaftABS); }

// The raft table and the unshown rows have no binding, so their keys are missing from this list.
QStringList FrmSlicer::boundKeys()
{
    QStringList keys;
    for (const Binding& b : kBindings)
        keys << QString::fromLatin1(b.key);
    return keys;
}

// ---------------------------------------------------------------------------------------------------------
// Construction and teardown

FrmSlicer::FrmSlicer(QWidget* parent, Window host)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , services(std::move(host))
    , ui(new Ui::FrmSlicer)
{
    // setupUi also connects slots named on_<widget>_<signal> by their names. Renaming such a
    // widget or slot breaks the connection without a compile error.
    ui->setupUi(this);
    // Each unit is a function of the count, so that translations can choose the plural form that
    // fits the number.
    countUnits = {{ui->seVShellCnt, [](int n) { return tr(" loops", "perimeters of the wall", n); }},
        {ui->seSkirtMinCount, [](int n) { return tr(" loops", nullptr, n); }},
        {ui->seBrimCount, [](int n) { return tr(" loops", nullptr, n); }},
        {ui->seFanDisableOnFirstNLayer, [](int n) { return tr(" layers", nullptr, n); }},
        {ui->seFan2DisableOnFirstNLayer, [](int n) { return tr(" layers", nullptr, n); }}};
    for (const CountUnit& c : countUnits)
        connect(c.spin, QOverload<int>::of(&QSpinBox::valueChanged), c.spin, [c] { c.refresh(); });
    // The values that come with the form were set before the connections above, so their suffixes
    // are written once by hand.
    refreshCountUnits();
    // Before anything shows a hint or a preview: the pane reads the language from the first tick on.
    ui->lPreview->shell = services.preview;
    ui->previewAndHintManager->hintLanguage = services.hintLanguage;
    for (VerticalScrollArea* page : findChildren<VerticalScrollArea*>())
        page->fitWidthToContent();

    // The raft presets and the raft table.
    ZVPresetWidget* raft = ui->gbRaftEnable;
    // The key comes first because the next line registers the widget under it.
    raft->settingsKey = "RaftPresets";
    ZVPresetWidget::presetWidgets[raft->settingsKey] = raft;
    raft->addVariable(ZVPresetWidget::dtFloat, "RaftOffset", 5.0, nullptr, QString(), "mm", 1.0, 1, 100);
    raft->addVariable(ZVPresetWidget::dtFloat, "RaiseFirstObjectLayer", 0.0, nullptr, QString(), "mm", 0.1, 0, 20.0);
    raft->addVariable(ZVPresetWidget::dtBool, "RaftOnlyUnderSupport", false, nullptr, QString(), QString(), 1, 0, 100);
    raft->addVariable(ZVPresetWidget::dtTable, "RaftPreset", 0, nullptr, QString(), QString(), 1, 0, 100);
    for (const char* name : {"RaftOffset", "RaiseFirstObjectLayer", "RaftOnlyUnderSupport", "RaftPreset"})
        raft->forceDefaultOnStore(name);
    const std::pair<const char*, QByteArray> builtIns[] = {{kPLA, raftTablePLA()}, {kABS, raftTableABS()}};
    for (const auto& [name, table] : builtIns) {
        raft->setInDefaultPreset(name, "RaftOffset", 5.0);
        raft->setInDefaultPreset(name, "RaiseFirstObjectLayer", 0.25);
        raft->setInDefaultPreset(name, "RaftOnlyUnderSupport", false);
        raft->setInDefaultPreset(name, "RaftPreset", QString::fromUtf8(table));
        // The loop ends with the ABS name as current; selectRaftPreset further down makes PLA the
        // selected one.
        raft->currentPresetName = name;
    }
    ZVPresetTable* table = ui->tbRaftPreset;
    // The columns below carry the names in the header line of the built-in raft tables, in the
    // same order; a column renamed here must be renamed there and in updateDefaults.
    table->deleteAllRows();
    table->AddField(new ZVItemDelegate(table, true, ZVItemDelegate::dtCombo, "Type", 1,
        "0=nothing        |1=lines        |2=squre grid        |3=triangle grid        ", QString(), 1, 0, 100, 1));
    table->AddField(
        new ZVItemDelegate(table, true, ZVItemDelegate::dtFloat, "LayerHeight", 0.3, QString(), " mm", 0.1, 0, 10, 3));
    table->AddField(
        new ZVItemDelegate(table, true, ZVItemDelegate::dtPercent, "FillDensity", 100, QString(), "%", 10, 0, 100, 1));
    table->AddField(
        new ZVItemDelegate(table, true, ZVItemDelegate::dtInt, "Angle", 45, QString(), " deg", 5, 0, 180, 1));
    table->AddField(new ZVItemDelegate(
        table, true, ZVItemDelegate::dtPercent, "ExtrusionAdjust", 100, QString(), "%", 10, 10, 1000, 1));
    table->AddField(new ZVItemDelegate(
        table, true, ZVItemDelegate::dtFloat, "RaftSpeed", 40, QString(), " mm/sec", 0.5, 0.5, 100, 0));
    table->FinalizeHeader(20, true);
    raft->init("rfpp", "Default", QString(), QString());
    autoRaft.init(ui);

    const QStringList orders = ZVPreviewManager::printOrderModeTitles();
    // on_timer compares an option's id with the combo's index, so the titles have to come in the
    // order of the ids.
    ui->cbOrderId->clear();
    ui->cbOrderId->addItems(orders);

    SlicerPresetsManager::instance().load();

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &FrmSlicer::on_timer);
    timer->start(16);

    // Filling the two fields fires their change slots, and clearing the combo reports index -1.
    // The flag keeps these from being written back to the options dialog.
    updatingThreadOptions = true;
    if (frmOptions) {
        ui->seMaxCores->setValue(frmOptions->maxCores());
        ui->cbThreadPriority->clear();
        ui->cbThreadPriority->addItems(frmOptions->threadPriorityItems());
        ui->cbThreadPriority->setCurrentIndex(frmOptions->threadPriorityIdx());
    }
    updatingThreadOptions = false;

    on_timer();

    const int tab = iniRead("FrmSlicer.currentTab", 0);
    // The stored number may come from a form with more tabs; one that does not exist is ignored
    // and the form's own tab stays.
    if (tab >= 0 && tab < ui->tabWidget->count())
        ui->tabWidget->setCurrentIndex(tab);

    setAcceptDrops(true);

    // The callback may be empty, which counts as a single head.
    const bool dual = services.printerIsDualHead && services.printerIsDualHead();
    for (QWidget* w :
        std::initializer_list<QWidget*> {ui->chFan2Enable, ui->chHead2TempEnabled, ui->chHead2StandbyEnabled,
            ui->chHeadStandbyEnabled, ui->chHead2TempWait, ui->seHead2Temp, ui->seHead2Standby, ui->seHeadStandby})
        w->setVisible(dual);
    ui->chHeadTempEnabled->setText(dual ? tr("Head 1 Temperature") : tr("Head Temperature"));
    ui->chFanEnable->setTitle(dual ? tr("Enable Fan 1 Speed") : tr("Fan Speed"));

    // From a quarter of the smallest extrusion width to 0.8 of the largest: widths from 0.1 to 1.0
    // allow layers from 0.025 to 0.8.
    ui->seLayerHeight->setRange(double(float(ui->seExtrusionWidth->minimum() * 0.25)),
        double(float(ui->seExtrusionWidth->maximum() * double(0.8f))));

    ui->gbGcodePostProcessing->hide();
    ui->lWeightCloseToSource->hide();
    ui->seWeightCloseToSource->hide();

    hShellLocked = theSettings.value("FrmSlicer.HShellLocked", true).toBool();
    handVShellsLocked = theSettings.value("FrmSlicer.HandVShellsLocked", true).toBool();

    // Runs after raft->init and before the two load buttons are connected, so the dialog starts
    // with the PLA values without storing them as the user's choice.
    selectRaftPreset(kPLA);
    raft->updateNameOfControls();
    raft->panel()->hide();
    connect(ui->bLoadRaftPLA, &QPushButton::clicked, this, &FrmSlicer::onLoadRaftPLA);
    connect(ui->bLoadRaftPbABS, &QPushButton::clicked, this, &FrmSlicer::onLoadRaftPbABS);

    // The pane registers the dialog's widgets again each time it is shown; it is bound here already, so that
    // profiles shown before that are shown with the watched signals blocked.
    ZVPreviewManager* pane = ui->previewAndHintManager;
    // The pane reaches the dialog only through these callbacks, which are all in place before
    // build() runs.
    pane->currentParams = [this] { return getParams(); };
    pane->presetListChanged = [this] { updatePresetListUI(); };
    pane->setLoadPresetEnabled = [this](bool on) { setLoadPresetEnabled(on); };
    pane->updatePreview = [this] { updatePreview(); };
    pane->sizeWindow = [this] { setSize(); };
    pane->build();
}

FrmSlicer::~FrmSlicer()
{
    // Reads the current tab from the form, so it has to come before ui is deleted.
    iniSave();
    theSettings.setValue("FrmSlicer.HShellLocked", hShellLocked, false);
    theSettings.setValue("FrmSlicer.HandVShellsLocked", handVShellsLocked, false);
    if (instance == this)
        instance = nullptr;
    delete ui;
    ui = nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Binding

void FrmSlicer::setParams(const SlicerParams& params)
{
    ZVPreviewManager* pane = ui->previewAndHintManager;
    pane->blockSignals(true);
    // Keeps the whole profile, including fields without a widget. It must be set before the
    // widgets are read again, which updatePillarLoopCount does below.
    shown = params;
    for (const Binding& b : kBindings)
        showValue(b, b.widget(ui), shown);
    // The lock follows the profile: 3 top and 3 bottom layers lock it, 3 and 4 unlock it, so that
    // the next edit does not level counts that were meant to differ.
    hShellLocked = params.HShellCnt == params.HShellCntBottom;
    fillRaftTable(params.RaftConfig);
    // Reads the settings back through getParams, so it needs the bound widgets and the raft table
    // filled first.
    updatePillarLoopCount();
    pane->blockSignals(false);
    refreshCountUnits();
    pane->colorizeChanges();
}

void FrmSlicer::CountUnit::refresh() const { spin->setSuffix(unit(spin->value())); }

void FrmSlicer::refreshCountUnits()
{
    for (const CountUnit& c : countUnits)
        c.refresh();
}

SlicerParams FrmSlicer::getParams() const
{
    // Starting from the profile shown, and not from defaults, carries unshown fields and combos
    // without a current item through unchanged.
    SlicerParams p = shown;
    for (const Binding& b : kBindings)
        readValue(b, b.widget(ui), p);
    p.RaftConfig = readRaftTable();
    return p;
}

void FrmSlicer::fillRaftTable(const QByteArray& table)
{
    // The header takes one line, so a text with fewer than two lines that are not empty has no
    // rows.
    const QString text = QString::fromUtf8(beforeNul(table));
    // A table of no rows empties the editor, rather than leaving the rows of the profile shown before.
    if (text.split('\n', Qt::SkipEmptyParts).size() < 2)
        ui->tbRaftPreset->deleteAllRows();
    ui->tbRaftPreset->fromCSV(text);
}

QByteArray FrmSlicer::readRaftTable() const { return ui->tbRaftPreset->toCSV().toUtf8(); }

// ---------------------------------------------------------------------------------------------------------
// The dialog

void FrmSlicer::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // Each showing loads the store's current profile into the widgets, so edits that never reached
    // the store are replaced.
    if (visible)
        updateUI();
}

void FrmSlicer::updateUI()
{
    updatePresetListUI();
    setParams(SlicerPresetsManager::instance().mCurrent.params);
    // Set by hand because the toggled signal does not come when the check box already had the
    // profile's state.
    ui->seAvoidThreshold->setEnabled(ui->chAvoidThresholdEnabled->isChecked());
}

void FrmSlicer::updatePresetListUI()
{
    const SlicerPresetsManager& store = SlicerPresetsManager::instance();
    QComboBox* cb = ui->cbPreset;
    // Clearing and refilling would otherwise look like the user choosing another preset. A preset
    // with changes is named with a star, "Draft" as "Draft*".
    const QSignalBlocker block(cb);
    cb->clear();
    cb->addItems(store.displayNames());
    cb->setCurrentText(SlicerPresetsManager::displayName(store.mCurrent.name) + (store.mChanged ? "*" : ""));
}

void FrmSlicer::iniSave()
{
    SlicerPresetsManager::instance().save();
    iniWrite("FrmSlicer.currentTab", ui->tabWidget->currentIndex());
}

void FrmSlicer::setLoadPresetEnabled(bool enabled) { ui->bLoadPreset->setEnabled(enabled); }

// Runs every 16 ms, and once from the constructor so that locks, thickness labels and the hint are
// filled before the first tick. Keep the work small here.
void FrmSlicer::on_timer()
{
    shellLockTick();
    const int order = ui->cbOrderId->currentIndex();
    // The first option is the fallback, which also covers a combo without a current item, index
    // -1.
    const IslandOrderOption* option = &islandOrderOptions[0];
    for (const IslandOrderOption& o : islandOrderOptions)
        if (o.id == order)
            option = &o;
    ui->cbOrderId->setToolTip(option->description);
    updatePreview();
    // The form's minimum width is a floor that the layout never raises by itself: longer translated texts, or a
    // wider page shown for the first time, would be squeezed and pushed over the window's right edge.
    const int needs = layout()->totalMinimumSize().width();
    if (minimumWidth() < needs)
        setMinimumWidth(needs);
}

void FrmSlicer::updatePreview() const
{
    ZVPreviewManager* pane = ui->previewAndHintManager;
    if (pane->hintStore.hintChanged) {
        QString hint = pane->getHint(QString());
        if (hint.isEmpty())
            hint = tr("No hint available. (Most control elements have hints, just click on them!)");
        // The text last set is kept in a property, because a text widget returns its HTML
        // rewritten and could not be compared. Setting the same hint again would throw the reader
        // back to its start.
        if (ui->eHint->property("hint").toString() != hint) {
            ui->eHint->setHtml(hint);
            ui->eHint->setProperty("hint", hint);
        }
    }
    pane->previewChanged = false;
}

void FrmSlicer::setSize()
{
    // The room of the screen the dialog opens on, its main window's: a smaller screen beside it would cramp it.
    const QWidget* main = services.mainWindow ? services.mainWindow() : nullptr;
    const QScreen* screen = (main ? main : this)->screen();
    // Without a screen the height is unlimited, and the test against h / 2 below then leaves the
    // size alone.
    const int h = screen ? screen->availableGeometry().height() : INT_MAX;
    VerticalScrollArea* basic = ui->tabBasicScrollArea;
    // Expanded before the size hints are asked for, so that they count the basic page at its full
    // height. On a screen 1000 high, a hint above 500 leads to a resize.
    basic->activateExpansion(h);

    if (sizeHint().height() > h / 2) {
        // A basic page too tall to show whole scrolls in all the height the screen has, not in the least height the
        // dialog can take; deactivateExpansion then takes off the window frame.
        const bool pageScrolls
            = basic->widget() && basic->minimumHeight() < basic->widget()->minimumSizeHint().height();
        const QSize least = minimumSizeHint();
        resize(least.width(), pageScrolls ? std::max(least.height(), h) : least.height());
    }
    // The expansion is taken back a little later, when the resize and the layout have been carried
    // out; doing it at once would let the layout shrink again first.
    QTimer::singleShot(100, this, &FrmSlicer::deactivateExpansion);
}

void FrmSlicer::deactivateExpansion()
{
    ui->tabBasicScrollArea->deactivateExpansion();
    // The tab widget, the splitters and their parents keep the expanded page's height as their minimum until
    // each is asked again: without that the dialog could not shrink to the screen.
    for (QWidget* w = ui->tabBasicScrollArea; w && w != this; w = w->parentWidget())
        w->updateGeometry();
    // The expanded page may have made the dialog taller than the screen; without the expansion it can shrink
    // to the screen. Centred over the main window, on the main window's screen.
    fitWindowToScreen(*this, services.mainWindow ? services.mainWindow() : nullptr);
}

// The pillar's loop count depends on several settings and on the project, so it is worked out when
// a page is opened instead of on each edit.
void FrmSlicer::on_tabWidget_currentChanged(int) { updatePillarLoopCount(); }

// The options dialog keeps the thread settings; these fields only mirror them.
void FrmSlicer::on_seMaxCores_valueChanged(int value)
{
    if (!updatingThreadOptions && frmOptions)
        frmOptions->setMaxCores(value);
}

void FrmSlicer::on_cbThreadPriority_currentIndexChanged(int index)
{
    if (!updatingThreadOptions && frmOptions)
        frmOptions->setThreadPriorityIdx(index);
}

// ---------------------------------------------------------------------------------------------------------
// Ways out

void FrmSlicer::leave()
{
    if (paneStored)
        return;
    // One way out can come here more than once: the slice button calls this and then accept(),
    // which calls it again through done(). The flag lets the pane store only the first time.
    paneStored = true;
    ui->previewAndHintManager->set(true);
}

void FrmSlicer::on_bSlice_clicked()
{
    // Taken before leave() lets the pane store its state, so the profile given to the store at the
    // end is what the user saw when pressing the button.
    const SlicerParams params = getParams();
    leave();
    iniSave();
    iniSaveIfChanged();
    SlicerPresetsManager::instance().setCurrentParams(params);
    accept();
}

void FrmSlicer::on_bBasicSettings_clicked()
{
    // If the question about unsaved changes is cancelled, the dialog stays open and nothing has
    // been altered yet.
    if (!enforcePresetSaveOrDiscard())
        return;
    autoRaft.initBaseValues();
    // Both this button and an ordinary cancel end in reject(); the flag tells the caller which one
    // it was.
    basicSettingsRequested = true;
    leave();
    reject();
}

void FrmSlicer::done(int result)
{
    // accept() and reject() both arrive here, so a running preview slice is cancelled whichever
    // way the dialog ends.
    cancelSlice(true);
    leave();
    QDialog::done(result);
}

void FrmSlicer::closeEvent(QCloseEvent* event)
{
    leave();
    cancelSlice(true);
    // A slicer that is still there after the cancel may still use the dialog, so closing is
    // refused and the user can try again.
    if (currentSlicer.load()) {
        paneStored = false; // still open: the real way out stores again
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------------------
// Raft table and presets

void FrmSlicer::on_bRaftInsertBefore_clicked() { ui->tbRaftPreset->onInsertRowBefore(); }
void FrmSlicer::on_bRaftInsertAfter_clicked() { ui->tbRaftPreset->onInsertRowAfter(); }
void FrmSlicer::on_bRaftDelete_clicked() { ui->tbRaftPreset->onDeleteRow(); }
void FrmSlicer::onLoadRaftPLA() { loadRaftPreset(kPLA); }
void FrmSlicer::onLoadRaftPbABS() { loadRaftPreset(kABS); }

void FrmSlicer::selectRaftPreset(const QString& name)
{
    ZVPresetWidget* raft = ui->gbRaftEnable;
    const bool colour = raft->colorizeEnabled;
    // Loading a preset is not an edit: colouring is off meanwhile and goes back to its earlier
    // state, and the combo's signal is blocked so that setting its text does not select the preset
    // a second time.
    raft->colorizeEnabled = false;
    raft->currentPresetName = name;
    {
        const QSignalBlocker block(&raft->panel()->cbPresets);
        raft->panel()->cbPresets.setCurrentText(name);
    }
    raft->updateUI();
    raft->colorizeEnabled = colour;
}

void FrmSlicer::loadRaftPreset(const QString& name)
{
    selectRaftPreset(name);
    // Reads the entire dialog, so other edits not stored yet go into the current profile together
    // with the raft. updateUI then shows that profile again.
    SlicerPresetsManager::instance().setCurrentParams(getParams());
    updateUI();
}

void FrmSlicer::AutoRaftRaft::init(Ui::FrmSlicer* ui)
{
    form = ui;
    raftPresetWidget = ui->gbRaftEnable;
    initBaseValues();
}

void FrmSlicer::AutoRaftRaft::initBaseValues()
{
    // The base values are those of a fresh profile. Each scaling starts from them, so going from
    // one width to another and back does not add up rounding.
    const SlicerParams defaults;
    baseNozzleWidth = defaults.ExtrusionWidth;
    baseFirstLayerHeight = defaults.FirstLayerHeight;
    baseRaiseFirstObjectLayer = defaults.RaiseFirstObjectLayer;
}

void FrmSlicer::AutoRaftRaft::updateRaftSettingsForNewNozzleWidth(double width)
{
    // Written as a negation so that a NaN width is refused together with zero and negative ones.
    if (!form || !(baseNozzleWidth > 0))
        return;
    // A width of 0.6 on a base of 0.4 gives 1.5, and the first layer's height and the raise are
    // then 1.5 times their base.
    const double ratio = width / baseNozzleWidth;
    form->seFirstLayerHeight->setValue(baseFirstLayerHeight * ratio);
    form->seRaiseFirstObjectLayer->setValue(baseRaiseFirstObjectLayer * ratio);
    if (!form->tbRaftPreset || !raftPresetWidget)
        return;
    // Always scaled from the original tables, never from the result of an earlier scaling.
    updateDefaults(ratio, kPLA, raftTablePLA());
    updateDefaults(ratio, kABS, raftTableABS());
    for (const char* name : {kPLA, kABS}) {
        ZVPresetWidget::Values* defaults = raftPresetWidget->defaultValues(name);
        ZVPresetWidget::Values* stored = raftPresetWidget->presetValues(name);
        // The stored copies of the two built-in presets are overwritten too, which replaces
        // changes made to their tables.
        if (defaults && stored)
            (*stored)["RaftPreset"] = defaults->value("RaftPreset");
    }
    // The table on screen changes only when a built-in preset is selected; one of the user's own
    // presets keeps its rows.
    const QString current = raftPresetWidget->currentPresetName;
    if (current == kPLA || current == kABS)
        if (ZVPresetWidget::Values* defaults = raftPresetWidget->defaultValues(current))
            form->tbRaftPreset->fromCSV(defaults->value("RaftPreset").toString());
}

void FrmSlicer::AutoRaftRaft::updateDefaults(double ratio, const QString& presetName, const QByteArray& tableText)
{
    CSV csv(QString::fromUtf8(tableText), ";");
    for (int i = 0; i < csv.rowCount(); ++i) {
        // Only the heights are scaled, and written with three significant digits: at a ratio of
        // 1.5, 0.3 becomes 0.45 and 0.2 becomes 0.3. Density, angle, adjustment and speed stay as
        // they are.
        const float h = float(double(csv.cellFloat(i, "LayerHeight", 0.0f)) * ratio);
        csv.setCellStr(i, "LayerHeight", QString::number(double(h), 'g', 3));
    }
    if (raftPresetWidget)
        if (ZVPresetWidget::Values* defaults = raftPresetWidget->defaultValues(presetName))
            (*defaults)["RaftPreset"] = csv.toString(";");
}

// ---------------------------------------------------------------------------------------------------------
// Rules between settings

void FrmSlicer::withWatchedBlocked(const std::function<void()>& change)
{
    // Lets a rule set several fields without each one counting as an edit. It ends by unblocking
    // whatever the state was before, so change must not call this function again. The suffixes are
    // refreshed because blocked counts did not report their new values.
    ui->previewAndHintManager->blockSignals(true);
    change();
    ui->previewAndHintManager->blockSignals(false);
    refreshCountUnits();
}

void FrmSlicer::on_gbSkirtEnable_clicked(bool checked)
{
    // Skirt, brim and raft exclude each other. This hangs on clicked, which only the user causes,
    // so unchecking the other two starts no handler in turn and showing a profile changes nothing.
    // All three may be off.
    if (checked) {
        ui->gbBrimEnable->setChecked(false);
        ui->gbRaftEnable->setChecked(false);
    }
}

void FrmSlicer::on_gbBrimEnable_clicked(bool checked)
{
    if (checked) {
        ui->gbSkirtEnable->setChecked(false);
        ui->gbRaftEnable->setChecked(false);
    }
}

void FrmSlicer::on_gbRaftEnable_clicked(bool checked)
{
    if (checked) {
        ui->gbSkirtEnable->setChecked(false);
        ui->gbBrimEnable->setChecked(false);
    }
}

void FrmSlicer::on_bHShellLock_clicked()
{
    // Releasing this lock also stops the coupling with the walls, since shellLockTick wants both
    // locks closed for it.
    hShellLocked = !hShellLocked;
    if (hShellLocked)
        ui->bHShellLock->setEnabled(true);
    ui->bHShellLock->setProperty("locked", hShellLocked);
}

void FrmSlicer::on_bHandVShellsLock_clicked()
{
    handVShellsLocked = !handVShellsLocked;
    if (!handVShellsLocked)
        return;
    // Coupling the walls to the top and bottom only works when those two are equal, so this lock
    // closes the other one as well.
    hShellLocked = true;
    ui->bHShellLock->setEnabled(true);
    ui->bHShellLock->setProperty("locked", true);
    // The click that locks couples the thicker side's count once.
    const float lh = float(ui->seLayerHeight->value());
    const float w = float(ui->seExtrusionWidth->value());
    const float hT = float(ui->seHShellCnt->value()) * lh;
    const float vT = float(ui->seVShellCnt->value()) * w;
    // With layers of 0.2 and a width of 0.4, 4 layers (0.8) against 1 loop (0.4) raise the loops
    // to 2. In the other direction, 3 loops (1.2) against 4 layers raise the layers to 6. Equal
    // thicknesses change nothing.
    if (hT > vT) {
        ui->seVShellCnt->setValue(fit(hT / w));
    } else if (hT < vT) {
        ui->seHShellCnt->setValue(fit(vT / lh));
        // Copies what the top field holds after its own limits were applied, so that both stay
        // equal.
        ui->seHShellCntBottom->setValue(ui->seHShellCnt->value());
    }
}

void FrmSlicer::shellLockTick()
{
    const float lh = float(ui->seLayerHeight->value());
    const float w = float(ui->seExtrusionWidth->value());
    QPushButton* hLock = ui->bHShellLock;
    // While the button carries a warning, its icon is left alone.
    if (!hLock->property("warning").toBool())
        refreshIcon(hLock, lockIcon(hShellLocked));
    hLock->setProperty("locked", hShellLocked);
    refreshIcon(ui->bHandVShellsLock, lockIcon(handVShellsLocked));
    ui->bHandVShellsLock->setEnabled(true);

    // Only a field the user changed while it has the focus drives the coupling, once per change.
    QWidget* field = editedShellField && editedShellField->hasFocus() ? editedShellField : nullptr;
    // Cleared before the counts are set below. Those fields do not have the focus, so their change
    // slots do not note them as edited and the coupling cannot set itself off again.
    editedShellField = nullptr;
    QSpinBox* top = ui->seHShellCnt;
    QSpinBox* bottom = ui->seHShellCntBottom;
    QSpinBox* vertical = ui->seVShellCnt;
    // Full coupling: with layers of 0.2 and a width of 0.4, typing 4 top layers sets 4 at the
    // bottom and 2 loops; typing 3 loops sets 6 layers at both top and bottom.
    if (field && handVShellsLocked && hShellLocked) {
        const float hT = float(top->value()) * lh;
        const float vT = float(vertical->value()) * w;
        if (field == top) {
            bottom->setValue(top->value());
            vertical->setValue(fit(hT / w));
        } else if (field == bottom) {
            top->setValue(bottom->value());
            vertical->setValue(fit(hT / w));
        } else if (field == vertical) {
            top->setValue(fit(vT / lh));
            bottom->setValue(top->value());
        }
    }
    // With only the top and bottom locked, the field just edited wins. Without an edit nothing is
    // levelled, so a profile is not changed merely by being shown.
    if (field && hShellLocked && top->value() != bottom->value()) {
        if (field == top)
            bottom->setValue(top->value());
        else if (field == bottom)
            top->setValue(bottom->value());
    }

    ui->lBrimThickness->setText(thickness(ui->seBrimCount->value() * double(w)));
    ui->lVShellThickness->setText(thickness(vertical->value() * double(w)));
    ui->lHShellThickness->setText(
        thickness(top->value() * double(lh)) + ", " + thickness(bottom->value() * double(lh)));
}

void FrmSlicer::on_seLayerHeight_valueChanged(double h)
{
    withWatchedBlocked([&] {
        // The minimum goes first: when the layer height falls from 0.3 to 0.2, the old minimum
        // would hold the first layer at 0.3. The raise becomes 0.25 then.
        ui->seFirstLayerHeight->setMinimum(h);
        ui->seFirstLayerHeight->setValue(h);
        ui->seRaiseFirstObjectLayer->setValue(h + 0.05);
    });
}

void FrmSlicer::on_seExtrusionWidth_valueChanged(double w)
{
    withWatchedBlocked([&] { autoRaft.updateRaftSettingsForNewNozzleWidth(w); });
}

void FrmSlicer::on_gbVaseMode_toggled(bool on)
{
    withWatchedBlocked([&] {
        if (on) {
            // Both locks are remembered and opened before the counts change, so that the coupling
            // cannot undo the zero layers set below.
            ui->bHShellLock->setProperty("save", hShellLocked);
            hShellLocked = false;
            ui->bHShellLock->setProperty("locked", false);
            ui->bHandVShellsLock->setProperty("save", handVShellsLocked);
            handVShellsLocked = false;
            ui->bHandVShellsLock->setProperty("locked", false);
            saveAndSet(ui->gbInfillEnabled, false);
            saveAndSet(ui->seHShellCnt, 0);
            saveAndSet(ui->seLeadInLen, 0.0);
            saveAndSet(ui->seLeadOutLen, 0.0);
            // Spiralize is already on, so what is saved here may be its own 1 loop and gap of 2.0
            // and not the user's values; on_chSpiralize_toggled allows for that gap.
            if (ui->chSpiralize->isChecked()) {
                saveAndSet(ui->seVShellCnt, 1);
                saveAndSet(ui->sePerimeterGap, 2.0);
                ui->chSpiralize->setProperty("restore", true);
            }
            saveAndSet(ui->seWeightFacingTowardsSource, 0.0);
            saveAndSet(ui->seWeightProperCornerAngle, 0.0);
            saveAndSet(ui->seWeightNearToPreviousPoint, 1.0);
            saveAndSet(ui->chAlternatingLoopDir, false);
            // Marks the saved values as valid. turnOffVaseMode clears the mark, and leaving vase
            // mode then keeps the fields as they are.
            ui->gbVaseMode->setProperty("restore", true);
        } else if (ui->gbVaseMode->property("restore").toBool()) {
            hShellLocked = ui->bHShellLock->property("save").toBool();
            handVShellsLocked = ui->bHandVShellsLock->property("save").toBool();
            restoreChecked(ui->gbInfillEnabled);
            restore(ui->seHShellCnt);
            restore(ui->seLeadInLen);
            restore(ui->seLeadOutLen);
            // The wall count and gap return only if they were saved and spiralize is still on;
            // once it has been switched off, its own handler has dealt with them.
            if (ui->chSpiralize->isChecked() && ui->chSpiralize->property("restore").toBool()) {
                restore(ui->seVShellCnt);
                restore(ui->sePerimeterGap);
                ui->chSpiralize->setProperty("restore", false);
            }
            restore(ui->seWeightFacingTowardsSource);
            restore(ui->seWeightProperCornerAngle);
            restore(ui->seWeightNearToPreviousPoint);
            restoreChecked(ui->chAlternatingLoopDir);
        }
    });
    ui->previewAndHintManager->startSlice();
}

void FrmSlicer::on_chSpiralize_toggled(bool on)
{
    withWatchedBlocked([&] {
        QCheckBox* spiral = ui->chSpiralize;
        if (on) {
            // A spiral is one continuous wall, hence a single loop. The old count and gap are kept
            // for switching it off.
            saveAndSet(ui->seVShellCnt, 1);
            saveAndSet(ui->sePerimeterGap, 2.0);
            spiral->setProperty("restore", true);
        } else if (spiral->property("restore").toBool()) {
            restore(ui->seVShellCnt);
            const double gap = ui->sePerimeterGap->property("save").toDouble();
            // A saved gap of 2.0 is taken for the one spiralize set itself, so the gap becomes 0.5
            // instead of staying at the spiral's value.
            ui->sePerimeterGap->setValue(gap == 2.0 ? 0.5 : gap);
            spiral->setProperty("restore", false);
        } else {
            // Nothing was saved, for instance when the profile was shown with spiralize on, so
            // only the gap is reset and the loop count stays.
            ui->sePerimeterGap->setValue(0.5);
        }
    });
    ui->previewAndHintManager->startSlice();
}

void FrmSlicer::turnOffVaseMode()
{
    withWatchedBlocked([&] {
        // The mark goes before the box is unchecked: the user has just changed a setting that vase
        // mode had fixed, and a restore would overwrite that edit with the saved value.
        ui->gbVaseMode->setProperty("restore", false);
        ui->gbVaseMode->setChecked(false);
    });
}

void FrmSlicer::on_chAlternatingLoopDir_toggled(bool on)
{
    // Vase mode switches this off, so switching it on ends vase mode. The handlers below follow
    // the same rule: a value other than the one vase mode sets ends it.
    if (on)
        turnOffVaseMode();
}

void FrmSlicer::on_seVShellCnt_valueChanged(int n)
{
    // The focus tells typing from a value set by the program; only a typed count drives the
    // coupling at the next tick.
    if (ui->seVShellCnt->hasFocus())
        editedShellField = ui->seVShellCnt;
    // Vase mode fixes the loop count only together with spiralize, so without it any count is
    // allowed.
    if (n != 1 && ui->chSpiralize->isChecked())
        turnOffVaseMode();
}

void FrmSlicer::on_seHShellCnt_valueChanged(int n)
{
    if (ui->seHShellCnt->hasFocus())
        editedShellField = ui->seHShellCnt;
    if (n != 0)
        turnOffVaseMode();
}

void FrmSlicer::on_seHShellCntBottom_valueChanged(int)
{
    // The bottom count takes part in the coupling but does not end vase mode, which never sets it.
    if (ui->seHShellCntBottom->hasFocus())
        editedShellField = ui->seHShellCntBottom;
}

void FrmSlicer::on_gbInfillEnabled_clicked(bool checked)
{
    if (checked)
        turnOffVaseMode();
}

void FrmSlicer::on_seLeadInLen_valueChanged(double x)
{
    if (x != 0)
        turnOffVaseMode();
}

void FrmSlicer::on_seLeadOutLen_valueChanged(double x)
{
    if (x != 0)
        turnOffVaseMode();
}

void FrmSlicer::on_seWeightFacingTowardsSource_valueChanged(double x)
{
    if (x != 0)
        turnOffVaseMode();
}

void FrmSlicer::on_seWeightProperCornerAngle_valueChanged(double x)
{
    if (x != 0)
        turnOffVaseMode();
}

void FrmSlicer::on_seWeightNearToPreviousPoint_valueChanged(double x)
{
    // Vase mode sets this weight to 1, not 0, so here 1 is the value that lets it stay on.
    if (x != 1)
        turnOffVaseMode();
}

void FrmSlicer::on_chAvoidThresholdEnabled_toggled(bool on) { ui->seAvoidThreshold->setEnabled(on); }

void FrmSlicer::on_cbInfillType_currentIndexChanged(int i)
{
    // Index 0 gets an angle of 45 with an increment of 90, index 1 gets 45 and 0, and the others 0
    // and 0. Choosing a type overwrites angles typed before.
    ui->seInfillAngle->setValue(i == 0 || i == 1 ? 45 : 0);
    ui->seInfillAngleInc->setValue(i == 0 ? 90 : 0);
}

void FrmSlicer::updatePillarLoopCount()
{
    const SlicerParams params = getParams();
    const SliceScene* project = services.pillarProject ? services.pillarProject() : nullptr;
    // Stands in as an empty scene when no project is at hand, so the pillar can still be worked
    // out from the settings. With the pillar switched off the label shows 0 whatever the result.
    static const SliceScene none;
    Pillar pillar;
    pillar.setParams(params, project ? *project : none);
    ui->lbPillarLoopCount->setText(tr("%n loops", nullptr, params.HasPillar ? pillar.loopCount : 0));
}
