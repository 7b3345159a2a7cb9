#include "slicer/previews/ZVPreviewManager.h"

#include "common/zvsettings.h"
#include "slicer/options/ZVPresetTable.h"
#include "slicer/params/IslandOrderOptions.h"
#include "slicer/params/SlicerParams.h"
#include "slicer/params/SlicerPresets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>

ZVPreviewManager* ZVPreviewManager::instance = nullptr;

ZVPreviewManager::ZVPreviewManager(QWidget* parent)
    : QGroupBox(parent)
{
    instance = this;
    connect(qApp, &QApplication::focusChanged, this, &ZVPreviewManager::onFocusChanged);
}

ZVPreviewManager::~ZVPreviewManager()
{
    if (instance == this)
        instance = nullptr;
}

void ZVPreviewManager::watch(const QList<QPair<QString, QWidget*>>& keyedWidgets)
{
    for (const auto& kw : keyedWidgets) {
        QWidget* w = kw.second;
        watched.append({kw.first, w});
        if (auto* d = qobject_cast<QDoubleSpinBox*>(w))
            connect(d, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &ZVPreviewManager::onWatchedChanged);
        else if (auto* s = qobject_cast<QSpinBox*>(w))
            connect(s, qOverload<int>(&QSpinBox::valueChanged), this, &ZVPreviewManager::onWatchedChanged);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, &ZVPreviewManager::onWatchedChanged);
        else if (auto* c = qobject_cast<QCheckBox*>(w))
            connect(c, &QCheckBox::toggled, this, &ZVPreviewManager::onWatchedChanged);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            connect(g, &QGroupBox::toggled, this, &ZVPreviewManager::onWatchedChanged);
        else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
            connect(e, &QPlainTextEdit::textChanged, this, &ZVPreviewManager::onWatchedChanged);
        else if (auto* t = qobject_cast<ZVPresetTable*>(w))
            connect(t, &ZVPresetTable::dataChanged, this, &ZVPreviewManager::onWatchedChanged);
    }
}

void ZVPreviewManager::blockSignals(bool block)
{
    for (const auto& kw : watched) {
        if (!kw.second)
            continue;
        kw.second->blockSignals(block);
        if (auto* t = qobject_cast<ZVPresetTable*>(kw.second.data()); t && t->itemModel())
            t->itemModel()->blockSignals(block);
    }
}

void ZVPreviewManager::onWatchedChanged()
{
    if (!currentParams)
        return;
    SlicerPresetsManager::instance().setCurrentParams(currentParams());
    if (presetListChanged)
        presetListChanged();
}

QString ZVPreviewManager::keyOf(const QWidget* w) const
{
    for (; w; w = w->parentWidget())
        for (const auto& kw : watched)
            if (kw.second == w)
                return kw.first;
    return QString();
}

void ZVPreviewManager::onFocusChanged(QWidget*, QWidget* now)
{
    const QString key = keyOf(now);
    if (key.isEmpty() || key == currentField)
        return;
    currentField = key;
    hintRefresh = true;
}

void ZVPreviewManager::colorizeChanges()
{
    if (!currentParams)
        return;
    const QVariantMap shown = currentParams().toVariantMap();
    SlicerPresetsManager& store = SlicerPresetsManager::instance();
    const SlicerPreset* selected = nullptr;
    auto it = store.mPresets.constFind(store.mCurrent.name);
    if (it != store.mPresets.constEnd())
        selected = &it.value();
    const QVariantMap reference = selected ? selected->params.toVariantMap() : SlicerParams().toVariantMap();

    QSet<QWidget*> changedPages;
    bool anyChanged = false;
    for (const auto& kw : watched) {
        QWidget* w = kw.second;
        if (!w)
            continue;
        const QVariant a = shown.value(kw.first);
        const QVariant b = reference.value(kw.first);
        bool same;
        if (kw.first == QLatin1String("RaftConfig"))
            same = SlicerParams::raftConfigEquals(a, b);
        else if (a.userType() == QMetaType::Float || a.userType() == QMetaType::Double)
            same = paramNumbersEqual(a.toDouble(), b.toDouble());
        else
            same = a == b;
        anyChanged = anyChanged || !same;
        const QString name = w->objectName();
        w->setStyleSheet(
            same ? QString() : QString("#%1:enabled{color:%2} :disabled{color:%3}").arg(name, "#CCFF00", "#608000"));
        if (!same)
            for (QWidget* p = w; p; p = p->parentWidget())
                changedPages.insert(p);
    }
    for (QTabWidget* tabs : window()->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            tabs->tabBar()->setTabTextColor(
                i, changedPages.contains(tabs->widget(i)) ? QColor(0xCC, 0xFF, 0x00) : QColor(Qt::white));
    if (setLoadPresetEnabled)
        setLoadPresetEnabled(anyChanged);
}

QString ZVPreviewManager::getHint(const QString& key)
{
    hintRefresh = false;
    Q_UNUSED(key);
    // The hint texts come with the hint files; until then no field has one.
    return QString();
}

void ZVPreviewManager::startSlice() { ++sliceRequests; }

void ZVPreviewManager::set(bool store)
{
    if (!store)
        return;
    if (QWidget* dlg = window(); dlg != this)
        iniWriteFormPos(*dlg);
    storePositions();
}

void ZVPreviewManager::storePositions() const
{
    const QWidget* dlg = window();
    if (auto* s = dlg->findChild<QSplitter*>("splitterPreview"))
        theSettings.setValue("FrmSlicer.SplitterPreview", QString::fromLatin1(s->saveState().toBase64()));
    if (auto* s = dlg->findChild<QSplitter*>("splitterTab"))
        theSettings.setValue("FrmSlicer.SplitterTab", QString::fromLatin1(s->saveState().toBase64()));
}

void ZVPreviewManager::restorePositions()
{
    QWidget* dlg = window();
    const QByteArray geometry
        = QByteArray::fromBase64(theSettings.value("FrmSlicer.Geometry", QVariant()).toByteArray());
    if (!geometry.isEmpty() && dlg != this)
        dlg->restoreGeometry(geometry);
    else if (sizeWindow)
        sizeWindow();
    const std::pair<const char*, const char*> splitters[]
        = {{"splitterPreview", "FrmSlicer.SplitterPreview"}, {"splitterTab", "FrmSlicer.SplitterTab"}};
    for (const auto& [name, key] : splitters) {
        const QByteArray state = QByteArray::fromBase64(theSettings.value(key, QVariant()).toByteArray());
        if (auto* s = dlg->findChild<QSplitter*>(name); s && !state.isEmpty())
            s->restoreState(state);
    }
}

void ZVPreviewManager::showEvent(QShowEvent* event)
{
    QGroupBox::showEvent(event);
    if (!positionsRestored) {
        positionsRestored = true;
        restorePositions();
    }
}

QStringList ZVPreviewManager::printOrderModeTitles()
{
    QStringList titles;
    for (const IslandOrderOption& o : islandOrderOptions)
        titles << QCoreApplication::translate("Hint", o.shortForm.toUtf8().constData());
    return titles;
}
