// Binding the preview pane to the slicing dialog: which of its widgets are fields, under which keys, and
// which change signals reach the pane.
#include "slicer/previews/ZVPreviewManager.h"

#include "common/texthelpers.h"
#include "slicer/options/FrmOptions.h"
#include "slicer/options/ZVPresetTable.h"
#include "slicer/options/ZVPresetWidget.h"
#include "slicer/previews/ZVPreviewGLWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <cmath>

namespace {
// Both collectors skip widgets that hasAncestor finds under this name, so the editor's own inputs
// do not become fields.
const QString kEditorName = QStringLiteral("ZVPreviewEditor");
} // namespace

// Cuts the leading lower-case letters off a widget name: sbLayerHeight becomes LayerHeight.
// Anything else ends the prefix, a digit or underscore too, and a name in lower case throughout
// gives an empty key.
QString ZVPreviewManager::fieldNameToFieldKey(const QString& name)
{
    int i = 0;
    while (i < name.size() && name.at(i).isLower())
        ++i;
    return name.mid(i);
}

// insert replaces the whole entry, recipe included, so recipes have to be filled in after
// registration. Of two widgets with the same key the later one stays.
void ZVPreviewManager::registerField(const QString& key, QWidget* widget)
{
    PreviewItem item;
    item.widget = widget;
    previews.insert(key, item);
}

// Registers the dialog's widgets of one type, subclasses included, and returns the full list
// found. Skipped widgets are in that list too, so callers that connect signals must filter again.
template <class T> QList<T*> ZVPreviewManager::collectFields(bool installFilter)
{
    if (!settingsDialog)
        return {};
    const QList<T*> found = settingsDialog->findChildren<T*>();
    for (T* w : found) {
        if (hasAncestor(w, kEditorName))
            continue;
        const QString name = w->objectName();
        // Tested first, because the name contains Preset and the next branch would skip it.
        if (name == QLatin1String("tbRaftPreset"))
            registerField(QStringLiteral("RaftConfig"), w);
        else if (name.contains(QLatin1String("Preset")) || name == QLatin1String("previewAndHintManager")
            || name.contains(QLatin1String("groupBox_")))
            continue;
        else
            registerField(fieldNameToFieldKey(name), w);
        if (installFilter)
            w->installEventFilter(this);
    }
    return found;
}

// The template body lives in this source file, so a type used elsewhere needs its instantiation
// here to link.
template QList<QSpinBox*> ZVPreviewManager::collectFields<QSpinBox>(bool);
template QList<QDoubleSpinBox*> ZVPreviewManager::collectFields<QDoubleSpinBox>(bool);
template QList<QGroupBox*> ZVPreviewManager::collectFields<QGroupBox>(bool);
template QList<QComboBox*> ZVPreviewManager::collectFields<QComboBox>(bool);
template QList<QCheckBox*> ZVPreviewManager::collectFields<QCheckBox>(bool);
template QList<ZVPresetTable*> ZVPreviewManager::collectFields<ZVPresetTable>(bool);
template QList<ZVPresetWidget*> ZVPreviewManager::collectFields<ZVPresetWidget>(bool);
template QList<QPlainTextEdit*> ZVPreviewManager::collectFields<QPlainTextEdit>(bool);

// Like collectFields, returns skipped buttons as well. With textless set, buttons that carry a
// text are passed over.
QList<QPushButton*> ZVPreviewManager::collectPushButtons(QDialog* dialog, bool textless)
{
    if (!dialog)
        return {};
    const QList<QPushButton*> found = dialog->findChildren<QPushButton*>();
    for (QPushButton* b : found) {
        if (hasAncestor(b, kEditorName) || (textless && !b->text().isEmpty()))
            continue;
        registerField(fieldNameToFieldKey(b->objectName()), b);
        b->installEventFilter(this);
    }
    return found;
}

void ZVPreviewManager::build()
{
    // The dialog's window: before it is first shown it has no native window that nativeParentWidget could find.
    QWidget* host = window();
    // The form is recognised by its meta-object class name. In any other window settingsDialog
    // stays null, and the collectors below return empty lists.
    settingsDialog = host && host->inherits("FrmSlicer") ? static_cast<QDialog*>(host) : nullptr;
    // A view found by an earlier build is kept, and connectView is not run again for it.
    if (!glView && parentWidget()) {
        for (ZVPreviewGLWidget* v : parentWidget()->findChildren<ZVPreviewGLWidget*>())
            if (v->objectName() == QLatin1String("lPreview")) {
                glView = v;
                break;
            }
        connectView();
    }
    spinBoxes = collectFields<QSpinBox>(true);
    doubleSpinBoxes = collectFields<QDoubleSpinBox>(true);
    groupBoxes = collectFields<QGroupBox>(true);
    comboBoxes = collectFields<QComboBox>(true);
    checkBoxes = collectFields<QCheckBox>(true);
    presetTables = collectFields<ZVPresetTable>(true);
    presetWidgets = collectFields<ZVPresetWidget>(true);
    plainTextEdits = collectFields<QPlainTextEdit>(true);

    // A widget is connected on its first build only: a second show must not double every change.
    auto connectOnce = [this](auto* w, auto signal, auto slot) {
        // The lists still hold widgets that collectFields skipped, hence the test for the editor's
        // own children here.
        if (w->parent() == editorWidget() || connectedWidgets.contains(w))
            return;
        connectedWidgets.insert(w);
        connect(w, signal, this, slot);
    };
    for (QSpinBox* w : qAsConst(spinBoxes))
        connectOnce(w, qOverload<int>(&QSpinBox::valueChanged), &ZVPreviewManager::onIntValueChanged);
    for (QDoubleSpinBox* w : qAsConst(doubleSpinBoxes))
        connectOnce(
            w, qOverload<double>(&QDoubleSpinBox::valueChanged), qOverload<double>(&ZVPreviewManager::onValueChanged));
    for (QGroupBox* w : qAsConst(groupBoxes))
        connectOnce(w, &QGroupBox::toggled, qOverload<bool>(&ZVPreviewManager::onValueChanged));
    for (QComboBox* w : qAsConst(comboBoxes))
        connectOnce(w, qOverload<int>(&QComboBox::currentIndexChanged), &ZVPreviewManager::onIntValueChanged);
    for (QCheckBox* w : qAsConst(checkBoxes))
        connectOnce(w, &QCheckBox::toggled, qOverload<bool>(&ZVPreviewManager::onValueChanged));
    for (QPlainTextEdit* w : qAsConst(plainTextEdits))
        connectOnce(w, &QPlainTextEdit::textChanged, &ZVPreviewManager::onTextChanged);
    for (ZVPresetTable* w : qAsConst(presetTables)) {
        if (w->parent() == editorWidget())
            continue;
        // collectFields skips names with Preset, so tables are registered here under their own
        // key. A table named tbRaftPreset thereby has two keys, RaftConfig and RaftPreset.
        registerField(fieldNameToFieldKey(w->objectName()), w);
        connectOnce(w, &ZVPresetTable::dataChanged, &ZVPreviewManager::onIntValueChanged);
    }
    // Keyed by the control's name, not the object name; no change signal is connected for these.
    for (ZVPresetWidget* w : qAsConst(presetWidgets))
        if (w->parent() != editorWidget())
            registerField(fieldNameToFieldKey(w->nameOfControl()), w);

    tabWidget = settingsDialog ? settingsDialog->findChild<QTabWidget*>() : nullptr;
    // Comes last, since setFieldValue finds the widget through the keys registered above.
    if (frmOptions)
        setFieldValue(QStringLiteral("MaxCores"), frmOptions->maxCores());
}

// Writes through the widget's own setter, so a changed value also reaches the slots connected in
// build(). Widgets of other kinds are left alone.
void ZVPreviewManager::setFieldValue(const QString& key, const QVariant& value)
{
    QWidget* w = previews[key].widget;
    if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) {
        const float v = value.toFloat();
        // A percent box shows a fraction as whole percent. Rounding removes the float error: 0.29
        // as a float times 100 is 28.9999992, which becomes 29.
        d->setValue(d->suffix().contains('%') ? double(std::lround(double(v) * 100.0)) : double(v));
    } else if (auto* s = qobject_cast<QSpinBox*>(w))
        s->setValue(value.toInt());
    else if (auto* c = qobject_cast<QCheckBox*>(w))
        c->setChecked(value.toBool());
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setChecked(value.toBool());
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentIndex(value.toInt());
}
