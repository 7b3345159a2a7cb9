#include "slicer/options/FrmOptions.h"

#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/options/VerticalScrollArea.h"
#include "slicer/options/ZVPresetTable.h"
#include "slicer/options/ZVPresetWidget.h"
#include "slicer/params/SlicerPresets.h"
#include "ui_FrmOptions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QSettings>
#include <QTimer>

#include <omp.h>

FrmOptions* frmOptions = nullptr;

namespace {

const char kCurrentTab[] = "FrmOptions.currentTab";
const char kDefaultGCodeFilter[] = "gcode; gco";
constexpr float kChangeCheckSeconds = 1.0f / 30.0f;

// The former version's form state ("iniData" of its platform settings) as a JSON object; empty when absent
// or unreadable.
QJsonObject formerFormState()
{
    const QSettings former(QSettings::NativeFormat, QSettings::UserScope, "Helmarin", "Zyvane");
    if (!former.contains("iniData"))
        return QJsonObject();
    return QJsonDocument::fromJson(former.value("iniData").toByteArray()).object();
}

} // namespace

FrmOptions::FrmOptions(QWidget* parent)
    : FrmOptions(nullptr, parent)
{
}

FrmOptions::FrmOptions(CommandRegistry& commands, QWidget* parent)
    : FrmOptions(&commands, parent)
{
}

FrmOptions::FrmOptions(CommandRegistry* commands, QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint)
    , ownKeyCommands(commands ? nullptr : new CommandRegistry(theSettings))
    , keyCommands(commands ? *commands : *ownKeyCommands)
    , ui(new Ui::FrmOptions)
{
    frmOptions = this;
    ui->setupUi(this);
    // Long pages scroll, so the dialog fits a laptop screen (the keyboard page has a scroll area of its own).
    for (QWidget* page : {ui->tabGeneral, ui->tabGraphics, ui->tabColors, ui->tabPrinter})
        VerticalScrollArea::wrapPage(page);
    initSegTypeColorControls();
    setProgramTitle(QCoreApplication::applicationName());
    QByteArray notes = fileRead(resFileName("description.html"));
    const int end = notes.indexOf('\0');
    if (end >= 0)
        notes.truncate(end);
    ui->lChangelog->setHtml(QString::fromUtf8(notes));

    hidContent = new ZVHidContentWidget(keyCommands);
    ui->kbScrollArea->setWidget(hidContent);

    setUpPrinterPresets();
    setUpColorPresets();

    iniRead(iniWidgets());
    // The limit follows what the slicing threads can use; a stored 0 (which the spin box would clip to 1)
    // asks for that limit too.
    const int limit = omp_get_max_threads() * omp_get_num_procs();
    if (iniRead("FrmOptions.seMaxCores", 1) <= 0 || ui->seMaxCores->value() > limit)
        ui->seMaxCores->setValue(limit);

    ui->cbRenderingApi->setEnabled(false);
    ui->ch_zvprj->setChecked(true);
    ui->ch_zvsp->setChecked(true);
    ui->gbFileAssoc->setEnabled(false);

    ui->grSegTypeColors->updateBindedBuffer();
    fillSegTypeColorEdits();
    updateColorBuffers();

    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &FrmOptions::on_timer);
    timer->start(15);
    tickClock.start();

    const int tab = iniRead(kCurrentTab, 0);
    if (tab >= 0 && tab < ui->tabWidget->count())
        ui->tabWidget->setCurrentIndex(tab);

    ui->lbIcon->setToolTip(QString());
    ui->bLangES->hide();
    ui->bLangNL->hide();
    ui->bLangTR->hide();
    ui->bImportSlicerPresetsOf114->setEnabled(formerFormState().contains("Presets"));
    fitPagesToContent();
}

FrmOptions::~FrmOptions()
{
    // The owner's hooks may reach a window that is going too; the tables' last writes need no repaint.
    setColorTableHooks(nullptr, nullptr);
    storeOptions();
    // The editor stores through the registry as it goes, and a registry of the dialog's own goes before the
    // dialog's child widgets do.
    delete hidContent;
    hidContent = nullptr;
    for (ZVPresetWidget* w : presetWidgetList())
        if (ZVPresetWidget::presetWidgets.value(w->settingsKey) == w)
            ZVPresetWidget::presetWidgets.remove(w->settingsKey);
    if (frmOptions == this)
        frmOptions = nullptr;
}

QList<QWidget*> FrmOptions::iniWidgets() const
{
    QList<QWidget*> list {ui->eFilamentPrices, ui->chCheckForUpdatesOnStartup, ui->chShareUsageStats, ui->eGCodeFilter,
        ui->eGCodeFileNamePrefix, ui->eGCodeFileNameSuffix, ui->chUseDifferentPaths, ui->cbEditorPanelAlignment,
        ui->chEditorPanelAutoHide, ui->chDisableGCodeWarning, ui->chGCodeEnvMap, ui->chEditorEnvMap,
        ui->chTransparentObjects, ui->chShowBackFaces, ui->cbFontSize, ui->cbRenderingApi, ui->chZuzorShader,
        ui->slOutsideMarkWidth, ui->seMaxCores, ui->cbThreadPriority};
    for (const ColorEdit& c : colorEdits)
        list << c.edit;
    list << ui->chAccelEnable << ui->seAccelMax << ui->seAccelCornerCoef << ui->seAccelMinSpeed << ui->seAccelTimeStep
         << ui->chIgnoreUnknownGCode;
    return list;
}

QList<ZVPresetWidget*> FrmOptions::presetWidgetList() const
{
    return {ui->PrinterPreset, ui->grExtrusionRateColors, ui->grFeedRateColors, ui->grToolHead, ui->grSegTypeColors};
}

void FrmOptions::storeOptions()
{
    iniWrite(iniWidgets());
    iniWrite(kCurrentTab, ui->tabWidget->currentIndex());
    if (hidContent && hidContent->loaded())
        hidContent->store();
    for (ZVPresetWidget* w : presetWidgetList())
        w->save();
    iniSaveIfChanged();
    theSettings.save();
}

int FrmOptions::exec()
{
    const int api = ui->cbRenderingApi->currentIndex();
    const int font = ui->cbFontSize->currentIndex();
    if (execHook)
        QTimer::singleShot(0, this, [this] { execHook(*this); });
    // The dialog has no parent: it opens over the window that opens it, on that window's screen.
    QWidget* opener = QApplication::activeWindow();
    fitPagesToContent();
    fitWindowToScreen(*this, opener != this ? opener : nullptr);
    const int result = QDialog::exec();
    storeOptions();
    if (ui->cbRenderingApi->currentIndex() != api)
        showMessage(tr("In order to use the selected Rendering API, You must restart the application."));
    if (ui->cbFontSize->currentIndex() != font)
        showMessage(tr("In order to use the selected Font Size, You must restart the application."));
    return result;
}

// A page's scroll area learns its content's width only when the page is first shown, so the dialog would open
// as wide as its first page and jump wider (or, where the window system is slow to follow, stay too narrow) when
// a wider page is chosen: in Russian the printer page needs more than the form's width. Every page is measured
// before the dialog shows, so it opens as wide as its widest page.
void FrmOptions::fitPagesToContent()
{
    // Measured as they will show: the texts the timer keeps up to date as they will read, and every widget and
    // layout afresh (a change in a page never shown reaches no layout above it, which keeps its old measure).
    updateOriginOnBed();
    for (QWidget* w : findChildren<QWidget*>())
        w->updateGeometry();
    for (QLayout* layout : findChildren<QLayout*>())
        layout->invalidate();
    for (VerticalScrollArea* page : findChildren<VerticalScrollArea*>())
        page->fitWidthToContent();
}

void FrmOptions::setProgramTitle(const QString& title) { ui->lVersion->setText(tr("Current version") + ": " + title); }

void FrmOptions::reject() { accept(); }
void FrmOptions::setVisible(bool visible) { QDialog::setVisible(visible); }
void FrmOptions::on_bOk_clicked() { accept(); }

void FrmOptions::retranslate()
{
    const int alignment = ui->cbEditorPanelAlignment->currentIndex();
    ui->retranslateUi(this);
    ui->cbFontSize->setCurrentIndex(0);
    ui->cbEditorPanelAlignment->setCurrentIndex(alignment);
    for (ZVPresetWidget* w : presetWidgetList())
        w->retranslate();
}

// ---- Stored options ----

AccelSettings FrmOptions::accelSettings() const
{
    AccelSettings a;
    a.enabled = ui->chAccelEnable->isChecked();
    a.maxAccel = float(ui->seAccelMax->value());
    a.cornerCoef = float(ui->seAccelCornerCoef->value());
    a.minSpeed = float(ui->seAccelMinSpeed->value());
    a.timeStep = float(ui->seAccelTimeStep->value());
    return a;
}

int FrmOptions::maxCores() const { return ui->seMaxCores->value(); }
void FrmOptions::setMaxCores(int cores) const { ui->seMaxCores->setValue(cores); }
bool FrmOptions::ignoreUnknownGCode() const { return ui->chIgnoreUnknownGCode->isChecked(); }
bool FrmOptions::checkForUpdatesOnStartup() const { return ui->chCheckForUpdatesOnStartup->isChecked(); }
void FrmOptions::setCheckForUpdatesOnStartup(bool on) const { ui->chCheckForUpdatesOnStartup->setChecked(on); }
bool FrmOptions::shareUsageStats() const { return ui->chShareUsageStats->isChecked(); }
bool FrmOptions::EditorDisableGCodeWarning() const { return ui->chDisableGCodeWarning->isChecked(); }
void FrmOptions::setEditorDisableGCodeWarning(bool on) const { ui->chDisableGCodeWarning->setChecked(on); }
int FrmOptions::EditorPanelAlignment() const { return ui->cbEditorPanelAlignment->currentIndex(); }
bool FrmOptions::EditorPanelAutoHide() const { return ui->chEditorPanelAutoHide->isChecked(); }
bool FrmOptions::ShowBackFaces() const { return ui->chShowBackFaces->isChecked(); }
bool FrmOptions::EditorEnvMap() const { return ui->chEditorEnvMap->isChecked(); }
bool FrmOptions::GCodeEnvMap() const { return ui->chGCodeEnvMap->isChecked(); }
bool FrmOptions::zuzorShader() const { return ui->chZuzorShader->isChecked(); }
bool FrmOptions::TransparentObjects() const { return ui->chTransparentObjects->isChecked(); }

float FrmOptions::OutsideMarkWidth() const
{
    return float(ui->slOutsideMarkWidth->value()) / float(ui->slOutsideMarkWidth->maximum());
}

QString FrmOptions::filamentPrices() const { return ui->eFilamentPrices->text(); }
QString FrmOptions::gcodeFileNamePrefix() const { return ui->eGCodeFileNamePrefix->text(); }
QString FrmOptions::gcodeFileNameSuffix() const { return ui->eGCodeFileNameSuffix->text(); }
bool FrmOptions::useDifferentPaths() const { return ui->chUseDifferentPaths->isChecked(); }

QThread::Priority FrmOptions::threadPriority() const
{
    return ui->cbThreadPriority->currentIndex() == 1 ? QThread::HighPriority : QThread::NormalPriority;
}

QStringList FrmOptions::threadPriorityItems() const
{
    QStringList items;
    for (int i = 0; i < ui->cbThreadPriority->count(); ++i)
        items << ui->cbThreadPriority->itemText(i);
    return items;
}

int FrmOptions::threadPriorityIdx() const { return ui->cbThreadPriority->currentIndex(); }
void FrmOptions::setThreadPriorityIdx(int index) const
{
    // An index of no item would leave no choice at all.
    if (index >= 0 && index < ui->cbThreadPriority->count())
        ui->cbThreadPriority->setCurrentIndex(index);
}

void FrmOptions::setGLInformation(const QByteArray& text)
{
    const int end = text.indexOf('\0');
    ui->mGLInformation->setPlainText(QString::fromUtf8(end < 0 ? text : text.left(end)));
}

QString FrmOptions::glInformationText() const { return ui->mGLInformation->toPlainText(); }

// ---- G-code file names ----

namespace {

// The list's entries in order, empty parts dropped, each trimmed and without the dots a user may have
// typed (".gcode" must not become "..gcode"); a blank entry stays as an empty one.
QStringList gcodeExtEntries(const QString& list)
{
    QStringList entries;
    for (const QString& part : list.split(';', Qt::SkipEmptyParts)) {
        QString e = part.trimmed();
        while (e.startsWith('.'))
            e.remove(0, 1);
        entries << e;
    }
    return entries;
}

} // namespace

QString FrmOptions::gcodeFilter_internal(bool withStar, QChar separator) const
{
    QStringList patterns;
    // A blank entry would match every file without an extension: it is left out of the patterns.
    for (const QString& e : gcodeExtEntries(ui->eGCodeFilter->text()))
        if (!e.isEmpty())
            patterns << (withStar ? "*." : ".") + e;
    return patterns.join(separator);
}

QString FrmOptions::gcodeFilter() const { return gcodeFilter_internal(true, ' '); }
QString FrmOptions::gcodeExts() const { return gcodeFilter_internal(false, '|'); }

QString FrmOptions::gcodeExt(int i) const
{
    const QString entry = gcodeExtEntries(ui->eGCodeFilter->text()).value(i);
    return entry.isEmpty() ? QString() : "." + entry;
}

void FrmOptions::on_pGCodeExtDefaults_clicked() { ui->eGCodeFilter->setText(kDefaultGCodeFilter); }
void FrmOptions::on_eGCodeFilter_textChanged(const QString&) { }

QStringList FrmOptions::getExtensionsToAssociate() const
{
    QStringList list;
    const std::pair<QCheckBox*, const char*> boxes[] = {{ui->ch_zvprj, ".zvprj"}, {ui->ch_zvsp, ".zvsp"},
        {ui->ch_stl, ".stl"}, {ui->ch_obj, ".obj"}, {ui->ch_3mf, ".3mf"}};
    for (const auto& b : boxes)
        if (b.first->isChecked() && b.first->isEnabled())
            list << b.second;
    const QCheckBox* gcodeBoxes[] = {ui->ch_gcode_0, ui->ch_gcode_1, ui->ch_gcode_2, ui->ch_gcode_3, ui->ch_gcode_4};
    for (int k = 0; k < 5; ++k)
        if (gcodeBoxes[k]->isVisible() && gcodeBoxes[k]->isChecked() && gcodeBoxes[k]->isEnabled())
            list << gcodeExt(k);
    return list;
}

void FrmOptions::on_bAssociate_clicked()
{
    const QStringList list = getExtensionsToAssociate();
    if (!list.isEmpty())
        associateFile(list);
}

// ---- The tick ----

quint32 FrmOptions::getConfigHash() const { return iniCrc(iniWidgets()); }

void FrmOptions::on_timer()
{
    const int code = getOrigin();
    ui->bOriginFrontLeft->setChecked(code == 0);
    ui->bOriginCenter->setChecked(code == 257);
    updateOriginOnBed();

    const bool any = !getExtensionsToAssociate().isEmpty();
    if (ui->bAssociate->isEnabled() != any) {
        ui->bAssociate->setEnabled(any);
        ui->bAssociate->setStyleSheet(any ? "color:#C0FF00" : "color:#808080");
    }

    tickSeconds += float(tickClock.restart()) / 1000.0f;
    if (tickSeconds < kChangeCheckSeconds)
        return;
    tickSeconds -= kChangeCheckSeconds;
    if (tickSeconds >= kChangeCheckSeconds)
        tickSeconds = 0; // after a stall, one check is enough
    const quint32 hash = getConfigHash();
    if (hash != configHash) {
        configHash = hash;
        repaintRequested = true;
    }
}

// ---- Small handlers ----

void FrmOptions::on_bCheckForUpdates_clicked()
{
    updateCheckRequested = true;
    accept();
}

void FrmOptions::selectLanguage(const char* id) const
{
    if (languageHook)
        languageHook(QString::fromLatin1(id));
}

void FrmOptions::on_bLangEN_clicked() { selectLanguage("en"); }
void FrmOptions::on_bLangHU_clicked() { selectLanguage("hu"); }
void FrmOptions::on_bLangES_clicked() { selectLanguage("es"); }
void FrmOptions::on_bLangTR_clicked() { selectLanguage("tr"); }
void FrmOptions::on_bLangRU_clicked() { selectLanguage("ru"); }
void FrmOptions::on_bLangDE_clicked() { selectLanguage("de"); }

// The G-code simulator always runs tolerant; the main window reads this option at every load to decide
// whether to report the first ignored error, so a running preview has nothing to be told.
void FrmOptions::on_chIgnoreUnknownGCode_stateChanged(int) { }

// ---- Presets of the former version ----

int FrmOptions::importSlicerPresetsOf114(QString* error)
{
    const QJsonObject state = formerFormState();
    const QJsonValue presets = state.value("Presets");
    // The former store kept its presets as one JSON text; an object in its place is read the same.
    const QByteArray text = presets.isString() ? presets.toString().toUtf8()
        : presets.isArray()                    ? QJsonDocument(presets.toArray()).toJson()
                                               : QByteArray();
    SlicerPresetMap old;
    if (!text.isEmpty())
        SlicerPresetsManager::parsePresets(old, text);
    old.remove(QString()); // an entry without a name is no preset
    if (old.isEmpty()) {
        if (error)
            *error = tr("No slicer presets of version 1.14 could be read.");
        return -1;
    }
    presets114 = QString::fromUtf8(text);
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    for (SlicerPreset preset : old) {
        preset.name = store.makeUniqueName(preset.name);
        store.mPresets.insert(preset.name, preset);
    }
    store.save();
    iniSaveIfChanged();
    theSettings.save();
    return old.size();
}

void FrmOptions::on_bImportSlicerPresetsOf114_clicked()
{
    QString error;
    const int count = importSlicerPresetsOf114(&error);
    if (count < 0) {
        showWarningMessage(error);
        return;
    }
    ui->bImportSlicerPresetsOf114->setEnabled(false);
    showMessage(tr("%n slicer preset(s) of version 1.14 imported.", nullptr, count));
}
