/*
 * Keeps named presets of a settings group and moves their values between widgets, memory, the
 * settings and preset files. The owner registers variables and built-in presets first; init then
 * calls load, which fills the presets and the widgets. Three states exist side by side: the stored
 * presets, currentValues, which get reads, and what the widgets show. An edit changes the widget
 * and its mark; storePreset brings the three together and calls save. A group with a form layout
 * instead works as a colour table, built in setVisible and kept under its own settings key.
 */
#include "slicer/options/ZVPresetWidget.h"

#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/wholefile.h"
#include "common/zvsettings.h"
#include "slicer/options/FrmOptions.h"
#include "slicer/options/InputRunners.h"
#include "slicer/options/ZVClickableLabel.h"
#include "slicer/options/ZVPresetTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

QMap<QString, ZVPresetWidget*> ZVPresetWidget::presetWidgets;

namespace {

// Stands in the stored JSON beside the presets and names the selected one, so no preset may bear
// this name; isReserved sees to that.
const char kCurrentPreset[] = "currentPreset";
// Prefix under which a built-in preset keeps the earlier default of a variable; loadVariable uses
// it to tell an outdated default from a user's value.
const char kOld[] = "__OLD__";
// A preset file is a few kilobytes; anything far larger is not one and must not be read whole.
constexpr qint64 kMaxPresetFileSize = 16 * 1024 * 1024;

// Gives the exact class, so a derived class with its own Q_OBJECT is not taken for its base. A
// null widget gives an empty text, which matches no branch of the callers.
QString className(const QWidget* w) { return w ? QString::fromLatin1(w->metaObject()->className()) : QString(); }

// A null from JSON can arrive as a variant that holds a nullptr, which the second test covers.
bool isNullValue(const QVariant& v) { return v.isNull() || v.userType() == QMetaType::Nullptr; }

// The order is by character, so "10" comes before "2". In load it decides which of two clashing
// names stays plain and which gets a number.
QStringList sortedKeys(const QJsonObject& o)
{
    QStringList keys = o.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

QString presetKeyOfDialogs()
{
    return frmOptions && frmOptions->useDifferentPaths() ? QObject::tr("Printer preset") : QString("unified");
}

QString presetFilter() { return QObject::tr("Zyvane Printer Preset") + " (*.zvpp)"; }

} // namespace

// ---- Variables and their widgets ----

void ZVPresetWidget::PresetVariable::bind(ZVPresetWidget* owner)
{
    // Each branch sets up the widget first and connects it last, so the values set here are not
    // reported to the owner as edits. Tables, clickable labels and null widgets match no branch
    // and stay unconnected.
    const QString kind = className(widget);
    if (kind == "QComboBox") {
        auto* combo = static_cast<QComboBox*>(widget);
        QStringList entries;
        for (const QString& item : items) {
            // An entry may be written as "3=Fine" or "Fine"; both show "Fine". One with more than
            // one '=' is dropped. The value of the variable is the position in the finished list,
            // not the number before the '='.
            const QStringList parts = item.split('=');
            if (parts.size() <= 2)
                entries << parts.last().trimmed();
        }
        // Clearing and filling would otherwise report index changes to whoever is already
        // connected to the list.
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(entries);
        combo->setCurrentIndex(defaultValue.toInt());
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), owner,
            QOverload<int>::of(&ZVPresetWidget::onValueChanged));
    } else if (kind == "QSpinBox") {
        auto* spin = static_cast<QSpinBox*>(widget);
        spin->setValue(defaultValue.toInt());
        spin->setMaximum(maximum.toInt());
        spin->setMinimum(minimum.toInt());
        connect(spin, &QSpinBox::textChanged, owner, QOverload<const QString&>::of(&ZVPresetWidget::onValueChanged));
    } else if (kind == "QDoubleSpinBox") {
        auto* spin = static_cast<QDoubleSpinBox*>(widget);
        spin->setValue(double(defaultValue.toFloat()));
        spin->setMaximum(double(maximum.toFloat()));
        spin->setMinimum(double(minimum.toFloat()));
        connect(
            spin, &QDoubleSpinBox::textChanged, owner, QOverload<const QString&>::of(&ZVPresetWidget::onValueChanged));
    } else if (kind == "QCheckBox") {
        auto* check = static_cast<QCheckBox*>(widget);
        check->setCheckState(defaultValue.toBool() ? Qt::Checked : Qt::Unchecked);
        connect(check, &QCheckBox::stateChanged, owner, QOverload<int>::of(&ZVPresetWidget::onValueChanged));
    } else if (kind == "QGroupBox") {
        auto* group = static_cast<QGroupBox*>(widget);
        group->setChecked(defaultValue.toBool());
        connect(group, &QGroupBox::toggled, owner, QOverload<bool>::of(&ZVPresetWidget::onValueChanged));
    } else if (kind == "QPlainTextEdit") {
        auto* edit = static_cast<QPlainTextEdit*>(widget);
        // The text starts empty; the default comes with load, whose updateUI sets the widgets.
        edit->clear();
        connect(edit, &QPlainTextEdit::textChanged, owner, &ZVPresetWidget::onTextChanged);
    }
}

// Returns a form that setWidgetValue takes back: an index for a list, the CSV text for a table,
// the icon's file name for a clickable label. Without a widget the value is invalid; an unknown
// class gives 0.
QVariant ZVPresetWidget::PresetVariable::widgetValue() const
{
    if (!widget)
        return QVariant();
    const QString kind = className(widget);
    if (kind == "QComboBox")
        return static_cast<QComboBox*>(widget)->currentIndex();
    if (kind == "QSpinBox")
        return static_cast<QSpinBox*>(widget)->value();
    if (kind == "QDoubleSpinBox")
        return static_cast<QDoubleSpinBox*>(widget)->value();
    if (kind == "QCheckBox")
        return static_cast<QCheckBox*>(widget)->checkState() == Qt::Checked;
    if (kind == "QGroupBox")
        return static_cast<QGroupBox*>(widget)->isChecked();
    if (kind == "QPlainTextEdit")
        return static_cast<QPlainTextEdit*>(widget)->toPlainText();
    if (kind == "ZVPresetTable")
        return static_cast<ZVPresetTable*>(widget)->toCSV();
    if (kind == "ZVClickableLabel")
        return widget->property("iconFile").toString();
    return 0;
}

// A bound widget reports the change back to the owner, so callers must expect onValueChanged to
// run in the middle of this call. Spin boxes pull the value into their range, which storePreset
// relies on.
void ZVPresetWidget::PresetVariable::setWidgetValue(const QVariant& value) const
{
    const QString kind = className(widget);
    if (kind == "QComboBox")
        static_cast<QComboBox*>(widget)->setCurrentIndex(value.toInt());
    else if (kind == "QSpinBox")
        static_cast<QSpinBox*>(widget)->setValue(value.toInt());
    else if (kind == "QDoubleSpinBox")
        static_cast<QDoubleSpinBox*>(widget)->setValue(double(value.toFloat()));
    else if (kind == "QCheckBox")
        static_cast<QCheckBox*>(widget)->setCheckState(value.toBool() ? Qt::Checked : Qt::Unchecked);
    else if (kind == "QGroupBox")
        static_cast<QGroupBox*>(widget)->setChecked(value.toBool());
    else if (kind == "QPlainTextEdit")
        static_cast<QPlainTextEdit*>(widget)->setPlainText(value.toString());
    else if (kind == "ZVPresetTable")
        static_cast<ZVPresetTable*>(widget)->fromCSV(value.toString());
    else if (kind == "ZVClickableLabel") {
        const QString file = value.toString();
        static_cast<ZVClickableLabel*>(widget)->setPixmap(QPixmap(resFileName(file)));
        // A pixmap does not remember its file, so the name is kept as a property for widgetValue
        // to read.
        widget->setProperty("iconFile", file);
    }
}

// ---- Construction and set-up ----

ZVPresetWidget::ZVPresetWidget(QWidget* parent)
    : QGroupBox(parent)
    , controlPanel(nullptr)
{
    setFlat(true);
    // load leaves out presets of the names in this list, both built-in and stored ones.
    skippedNames << "Orvex Vanta Grand";
    connect(&controlPanel.bStore, &QPushButton::clicked, this, &ZVPresetWidget::onStore);
    connect(&controlPanel.bLoad, &QPushButton::clicked, this, &ZVPresetWidget::onLoad);
    connect(&controlPanel.bDelete, &QPushButton::clicked, this, &ZVPresetWidget::onDelete);
    connect(&controlPanel.bImport, &QPushButton::clicked, this, &ZVPresetWidget::onImport);
    connect(&controlPanel.bExport, &QPushButton::clicked, this, &ZVPresetWidget::onExport);
    // onPresetChanged works with names, so the index is turned into its text; index -1, with
    // nothing selected, gives an empty name.
    connect(&controlPanel.cbPresets, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        [this](int index) { onPresetChanged(controlPanel.cbPresets.itemText(index)); });
    // The first entry moves the index from -1 to 0 and so already runs onPresetChanged; its test
    // of initialised is there to hold back save until init.
    controlPanel.cbPresets.addItem(currentPresetName);
}

ZVPresetWidget::~ZVPresetWidget()
{
    // Before init nothing has been loaded, and saving would put that state over the stored
    // presets. It has to come before clearPresets, which empties what save writes.
    if (initialised)
        save();
    clearPresets();
    // The panel may sit in the parent's layout; it is a member, so it must leave the parent first.
    controlPanel.setParent(nullptr);
}

// Matches the end of the object name, so "Mode" finds "cbMode" but would also find "cbFillMode".
// The first match among the children wins, so names need distinct endings.
QWidget* ZVPresetWidget::findWidget(const QString& name) const
{
    for (QWidget* w : findChildren<QWidget*>())
        if (w->objectName().endsWith(name))
            return w;
    return nullptr;
}

QWidget* ZVPresetWidget::addVariable(VariableType, const QString& name, const QVariant& defaultValue, QWidget* widget,
    const QString& itemSpec, const QString&, const QVariant&, const QVariant& minimum, const QVariant& maximum, int)
{
    PresetVariable v;
    v.defaultValue = defaultValue;
    v.minimum = minimum;
    v.maximum = maximum;
    v.items = itemSpec.split('|');
    // A widget passed in wins over the search by name; when neither gives one, the variable still
    // holds values but shows them nowhere.
    v.widget = widget ? widget : findWidget(name);
    // The connections lead to this object and not to v, so copying v into the map afterwards does
    // not break them.
    v.bind(this);
    variables.insert(name, v);
    return v.widget;
}

void ZVPresetWidget::forceDefaultOnStore(const QString& name)
{
    // An unknown name is ignored, so the call has to follow addVariable.
    if (variables.contains(name))
        variables[name].forceDefault = true;
}

void ZVPresetWidget::defaultWhenImportLacks(const QString& name)
{
    if (variables.contains(name))
        variables[name].defaultWhenImportLacks = true;
}

void ZVPresetWidget::setInDefaultPreset(
    const QString& preset, const QString& name, const QVariant& value, const QVariant& previousValue)
{
    Values& values = builtInPresets[preset];
    values[name] = value;
    // The earlier default is stored beside the new one. If the default went from 0.2 to 0.25, a
    // stored 0.2 is later recognised as untouched and raised to 0.25.
    if (!previousValue.isNull())
        values[kOld + name] = previousValue;
    // For a table the value also becomes the variable's general default, whichever preset it was
    // given for, so the last call counts.
    auto v = variables.find(name);
    if (v != variables.end() && className(v->widget) == "ZVPresetTable")
        v->defaultValue = value;
}

// Variables and built-in presets must be registered before this, because load fills the presets
// from them. The initial name holds until load settles on a preset.
void ZVPresetWidget::init(const QString& fileExtension, const QString& initialPresetName, const QString& legacyDefaults,
    const QString& rowNamePrefix)
{
    this->rowNamePrefix = rowNamePrefix;
    this->legacyDefaults = legacyDefaults;
    currentPresetName = initialPresetName;
    this->fileExtension = fileExtension;
    fillCurrentWithDefaults();
    initialised = true;
    load();
}

// ---- Storage ----

QString ZVPresetWidget::valueText(const QVariant& value) { return value.toString().remove('\r'); }

void ZVPresetWidget::clearPresets() { presets.clear(); }

void ZVPresetWidget::fillCurrentWithDefaults()
{
    for (auto v = variables.cbegin(); v != variables.cend(); ++v)
        currentValues[v.key()] = v->defaultValue;
}

void ZVPresetWidget::fillWithDefaults(const QString& preset, const QString& templatePreset)
{
    Values& values = presets[preset];
    for (auto v = variables.cbegin(); v != variables.cend(); ++v) {
        // Without a template the preset takes its own built-in values. With one it takes the
        // template's, except that variables marked forceDefault get their general default.
        if (templatePreset.isEmpty() || !v->forceDefault)
            values[v.key()] = getFromDefaultPreset(templatePreset.isEmpty() ? preset : templatePreset, v.key());
        else
            values[v.key()] = v->defaultValue;
    }
}

QVariant ZVPresetWidget::getFromGlobalDefaults(const QString& name) const
{
    return variables.contains(name) ? variables[name].defaultValue : QVariant();
}

QVariant ZVPresetWidget::getFromDefaultPreset(const QString& preset, const QString& name) const
{
    // The built-in preset answers first and the variable's general default second; a name that
    // neither knows gives an invalid value.
    const QVariant v = lookupValue(builtInPresets, preset, name);
    return v.isValid() ? v : getFromGlobalDefaults(name);
}

QVariant ZVPresetWidget::lookupValue(const QMap<QString, Values>& map, const QString& preset, const QString& name)
{
    const auto p = map.find(preset);
    if (p == map.end())
        return QVariant();
    return p->value(name);
}

ZVPresetWidget::Values* ZVPresetWidget::defaultValues(const QString& preset)
{
    // An empty name stands for the current preset, and an unknown one gives null. The pointer
    // leads into the map, so it must not be used after that preset is removed.
    const auto p = builtInPresets.find(preset.isEmpty() ? currentPresetName : preset);
    return p == builtInPresets.end() ? nullptr : &*p;
}

ZVPresetWidget::Values* ZVPresetWidget::presetValues(const QString& preset)
{
    const auto p = presets.find(preset.isEmpty() ? currentPresetName : preset);
    return p == presets.end() ? nullptr : &*p;
}

void ZVPresetWidget::save()
{
    // A group without a key, such as one that nothing is to be stored for, is left out of the
    // settings.
    if (settingsKey.isEmpty())
        return;
    // The current preset is replaced by currentValues, so these must already belong to
    // currentPresetName; onPresetChanged therefore runs updateUI before it saves.
    presets[currentPresetName] = currentValues;
    QJsonObject root;
    // The current name can be empty when nothing is selected in the list; such an entry is not
    // written.
    for (auto p = presets.cbegin(); p != presets.cend(); ++p)
        if (!p.key().isEmpty())
            root[p.key()] = QJsonObject::fromVariantMap(*p);
    root[kCurrentPreset] = currentPresetName;
    // Written to the file at once: a crash later in the run must not cost the user a stored preset.
    theSettings.setValue(settingsKey, QJsonDocument(root).toJson(QJsonDocument::Indented), true);
}

void ZVPresetWidget::keepUnreadableText(const QByteArray& text)
{
    // Nothing the user had is dropped: the text stays beside the key for repair by hand.
    theSettings.setValue(settingsKey + ".bad", text, true);
}

// Decides what a stored value becomes under a possibly newer set of defaults. The preset is
// already filled with defaults when this runs. currentPresetName can change on the way, while
// loadedName keeps the name the preset was read under.
void ZVPresetWidget::loadVariable(const QString& loadedName, const QString& name, const QJsonValue& stored)
{
    const PresetVariable& var = variables[name];
    QVariant value;
    if (var.forceDefault) {
        value = presets[loadedName].value(name);
    } else if (stored.isUndefined()) {
        // The stored preset lacks this variable, so it keeps the default that fillWithDefaults has
        // put in.
        value = presets[currentPresetName].value(name);
    } else {
        value = stored.toVariant();
        // Built-in presets follow the program's values. With an earlier default of 0.2 and a new
        // one of 0.25, a stored 0.2 becomes 0.25, while a stored 0.3 matches neither and goes on
        // to the conflict below.
        if (isBuiltIn(currentPresetName)) {
            QString s = valueText(value);
            const QVariant newDefault = presets[currentPresetName].value(name);
            const QString d = valueText(newDefault);
            const QVariant previous = builtInPresets[currentPresetName].value(kOld + name);
            if (previous.isValid() && s == valueText(previous)) {
                value = newDefault;
                s = d;
            }
            if (s != d) {
                // Settings without a version keep the differing value in a copy of the preset;
                // with a version the built-in value wins.
                if (theSettings.values().value("version").toString().isEmpty()) {
                    showMessage(tr("A conflicting printer preset '%1' has been found, and is renamed to '%1 Modified'")
                                    .arg(currentPresetName));
                    const QString copy = getUniquePresetName(currentPresetName + " Modified");
                    // From here on the remaining variables of this preset go into the copy, as set
                    // writes to the current preset. Those read earlier matched the built-in
                    // values, so filling the copy from that template loses nothing.
                    currentPresetName = copy;
                    appendToList(copy);
                    fillWithDefaults(copy, loadedName);
                } else {
                    value = presets[loadedName].value(name);
                }
            }
        }
    }
    set(name, value, true, true);
}

void ZVPresetWidget::load()
{
    // loading keeps onPresetChanged from saving a half-read set, and the blocker below keeps the
    // list from calling it at all while entries come and go.
    loading = true;
    const QSignalBlocker quiet(&controlPanel.cbPresets);
    const QByteArray text = theSettings.value(settingsKey, QString()).toByteArray();
    if (text.isEmpty()) {
        // Older form: the first start of this widget, values from the dialog's form state if any.
        const QJsonObject form = *ini.access();
        clearPresets();
        controlPanel.cbPresets.clear();
        currentPresetName.clear();
        for (auto b = builtInPresets.cbegin(); b != builtInPresets.cend(); ++b) {
            // The first built-in preset in name order that is not skipped becomes the current one.
            if (skippedNames.contains(b.key()))
                continue;
            appendToList(b.key());
            fillWithDefaults(b.key(), QString());
            if (currentPresetName.isEmpty())
                currentPresetName = b.key();
        }
        if (currentPresetName.isEmpty()) {
            currentPresetName = "default";
            appendToList(currentPresetName);
            fillWithDefaults(currentPresetName, QString());
        }
        for (auto v = variables.cbegin(); v != variables.cend(); ++v) {
            // Values go into the preset alone here; updateUI below carries them to the widgets and
            // to currentValues. An entry "FrmOptions." plus the widget's object name in the form
            // state wins over the default.
            QVariant value = getFromDefaultPreset(currentPresetName, v.key());
            const QString key = v->widget ? "FrmOptions." + v->widget->objectName() : QString();
            if (v->widget && form.contains(key))
                value = form.value(key).toVariant();
            set(v.key(), value, false, true);
        }
        selectInList(currentPresetName);
        updateUI();
        controlPanel.bDelete.setEnabled(!isBuiltIn(currentPresetName));
        loading = false;
        return;
    }

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // Set aside now, because the next save writes over the key.
    if (!doc.isObject())
        keepUnreadableText(text);
    const QJsonObject root = doc.object();
    clearPresets();
    controlPanel.cbPresets.clear();
    QMap<QString, QString> loadedNames; // stored key to the name it loaded under
    if (root.isEmpty()) {
        currentPresetName = "default";
        appendToList(currentPresetName);
        fillWithDefaults(currentPresetName, QString());
    } else {
        for (const QString& key : sortedKeys(root)) {
            if (key.isEmpty() || key == kCurrentPreset || skippedNames.contains(key))
                continue;
            const QJsonObject stored = root.value(key).toObject();
            // Cleaning may turn two stored keys into the same name, so the result is made unique
            // as well.
            const QString name = getUniquePresetName(sanitizeFilename(key));
            // Must be set before the values are read, since loadVariable and set work on the
            // current preset.
            currentPresetName = name;
            appendToList(name);
            // Fills in each variable first, so one that the stored text lacks still has a value.
            fillWithDefaults(name, QString());
            loadedNames[key] = name;
            for (auto v = variables.cbegin(); v != variables.cend(); ++v)
                loadVariable(name, v.key(), stored.value(v.key()));
        }
    }

    // Copies " Modified" that hold nothing but another preset's values are leftovers of earlier upgrades.
    QStringList queued;
    for (auto p = presets.cbegin(); p != presets.cend(); ++p) {
        const QString& name = p.key();
        // Considers names such as "Fine Modified" and "Fine Modified (2)"; both have the base
        // "Fine" and are compared with the other presets whose names start with it.
        if ((!name.endsWith(" Modified") && !name.contains(" Modified (")) || queued.contains(name))
            continue;
        const QString base = name.left(name.indexOf(" Modified"));
        for (auto q = presets.cbegin(); q != presets.cend(); ++q) {
            // Presets already queued do not count as a match. Otherwise two equal copies could
            // each be dropped because of the other, and the values would be lost.
            if (q.key() == name || queued.contains(q.key()) || !q.key().startsWith(base))
                continue;
            bool same = true;
            // Variables marked forceDefault are left out of the comparison, as their values are
            // not the user's choice.
            for (auto v = p->cbegin(); v != p->cend() && same; ++v)
                if (!(variables.contains(v.key()) && variables[v.key()].forceDefault))
                    same = q->value(v.key()) == *v;
            if (same) {
                queued << name;
                break;
            }
        }
    }

    const QString storedCurrent = root.value(kCurrentPreset).toString();
    // The stored current name is a raw key, while its preset may have loaded under a cleaned or
    // numbered name; the map leads from one to the other.
    currentPresetName = loadedNames.value(storedCurrent, storedCurrent);
    for (const QString& name : queued) {
        // deleteCurrent works on the current preset, so the queued name is made current for the
        // call. Afterwards the former name returns, unless it was the one just deleted; then the
        // list's own choice is taken.
        const bool wasCurrent = name == currentPresetName;
        const QString current = currentPresetName;
        currentPresetName = name;
        selectInList(name);
        deleteCurrent();
        currentPresetName = wasCurrent ? controlPanel.cbPresets.currentText() : current;
    }
    // A current name that names no preset (dropped, or never stored) falls back to the first entry.
    if (controlPanel.cbPresets.findText(currentPresetName) < 0 && controlPanel.cbPresets.count() > 0)
        currentPresetName = controlPanel.cbPresets.itemText(0);
    selectInList(currentPresetName);
    updateUI();
    // Setting the widgets one by one may have marked some as changed; they now show the stored
    // values.
    for (PresetVariable& v : variables)
        v.changed = false;
    colorizeChanges();
    controlPanel.bDelete.setEnabled(!isBuiltIn(currentPresetName));
    loading = false;
}

// ---- Values ----

void ZVPresetWidget::set(const QString& name, const QVariant& value, bool updateWidget, bool toPreset)
{
    // Writes to one place, the current preset or currentValues, and not to both. If the current
    // preset does not exist the value is dropped and no preset is made for it.
    if (toPreset) {
        auto p = presets.find(currentPresetName);
        if (p != presets.end())
            (*p)[name] = value;
    } else {
        currentValues[name] = value;
    }
    if (updateWidget && variables.contains(name))
        variables[name].setWidgetValue(value);
}

QVariant ZVPresetWidget::get(const QString& name, const QString& row) const
{
    if (!currentValues.contains(name))
        return QVariant();
    const auto v = variables.find(name);
    // A row matters for tables alone; other variables give their whole value. A row of digits such
    // as "3" is taken as a row number, other text is looked up in the "Name" column.
    if (row.isEmpty() || v == variables.end() || className(v->widget) != "ZVPresetTable")
        return currentValues.value(name);
    auto* table = static_cast<ZVPresetTable*>(v->widget);
    bool isNumber = false;
    const int r = row.toInt(&isNumber);
    return isNumber ? table->getValueOf(r, name) : table->getValueOf(row, name);
}

void ZVPresetWidget::updateUI()
{
    const auto p = presets.find(currentPresetName);
    if (p == presets.end())
        return;
    const Values values = *p; // widgets reporting changes must not see the map change under them
    for (auto v = values.cbegin(); v != values.cend(); ++v) {
        // Values without a registered variable have no widget, but they still reach currentValues
        // and so survive the next save.
        if (variables.contains(v.key()))
            variables[v.key()].setWidgetValue(*v);
        currentValues[v.key()] = *v;
    }
}

void ZVPresetWidget::updateVariable(const QString& name, const QVariant& value)
{
    // Changes the widget alone. Preset and currentValues stay as they are, so on a bound widget it
    // counts as an edit that is not stored yet.
    if (variables.contains(name))
        variables[name].setWidgetValue(value);
    colorizeChanges();
}

QString ZVPresetWidget::getSelectedPresetName() const { return controlPanel.cbPresets.currentText(); }

QString ZVPresetWidget::toJSON() const
{
    // Gives the stored values of the current preset, without edits that are still just in the
    // widgets; exportPresetFile takes the widgets instead.
    const auto p = presets.find(currentPresetName);
    if (p == presets.end())
        return QString();
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(*p)).toJson(QJsonDocument::Indented));
}

QStringList ZVPresetWidget::presetNames() const
{
    QStringList names;
    for (int i = 0; i < controlPanel.cbPresets.count(); ++i)
        names << controlPanel.cbPresets.itemText(i);
    return names;
}

// ---- Change marks ----

void ZVPresetWidget::colorizeValueChange(const QString& name)
{
    auto v = variables.find(name);
    if (v == variables.end())
        return;
    // While a preset is being switched, marks are just cleared; onPresetChanged restyles the
    // widgets once at the end.
    if (!colorizeEnabled) {
        v->changed = false;
        return;
    }
    const auto p = presets.find(currentPresetName);
    if (p == presets.end() || !p->contains(name))
        v->changed = false;
    else
        v->changed = valueText(p->value(name)) != valueText(v->widgetValue());
    colorizeChanges();
}

void ZVPresetWidget::colorizeChanges()
{
    bool any = false;
    for (const PresetVariable& v : variables) {
        if (!v.widget)
            continue;
        any = any || v.changed;
        // Naming the object in the selector keeps the colour for the enabled state off the child
        // widgets.
        v.widget->setStyleSheet(
            QString("#%1:enabled{color:%2} :disabled{color:%3}")
                .arg(v.widget->objectName(), v.changed ? "#CCFF00" : "", v.changed ? "#608000" : ""));
    }
    // Load puts the stored values back, so the button is of use just while something differs.
    controlPanel.bLoad.setEnabled(any);
}

void ZVPresetWidget::senderChanged()
{
    // Depends on the naming rule that a widget is called two characters plus the variable:
    // "cbMode" reports "Mode". An unknown result is ignored. sender is null when the slot was
    // called directly and not by a signal.
    if (const QObject* s = sender())
        colorizeValueChange(s->objectName().mid(2));
}

void ZVPresetWidget::onTextChanged() { senderChanged(); }
void ZVPresetWidget::onValueChanged(bool) { senderChanged(); }
void ZVPresetWidget::onValueChanged(int) { senderChanged(); }
void ZVPresetWidget::onValueChanged(const QString&) { senderChanged(); }

// ---- User operations ----

void ZVPresetWidget::onPresetChanged(const QString& text)
{
    // Marks stay off while updateUI sets the widgets, as each would otherwise restyle the group.
    // Edits not yet stored are overwritten by the values of the new preset.
    colorizeEnabled = false;
    currentPresetName = text;
    updateUI();
    colorizeEnabled = true;
    colorizeChanges();
    controlPanel.bDelete.setEnabled(!isBuiltIn(text));
    // Saving keeps the new choice of preset. It comes after updateUI, because save copies
    // currentValues into the preset that is now current.
    if (initialised && !loading)
        save();
}

void ZVPresetWidget::onLoad()
{
    // Edits do not touch currentValues before they are stored, so putting the widgets back is
    // enough to undo them.
    const auto p = presets.find(currentPresetName);
    if (p != presets.end()) {
        const Values values = *p;
        for (auto v = values.cbegin(); v != values.cend(); ++v)
            if (variables.contains(v.key()))
                variables[v.key()].setWidgetValue(*v);
    }
    colorizeChanges();
}

void ZVPresetWidget::deleteCurrent()
{
    // The preset leaves the map first: removing the list entry can move the index and, unless
    // signals are blocked as in load, run onPresetChanged, which saves. The preset would still be
    // written then.
    presets.remove(currentPresetName);
    const int index = controlPanel.cbPresets.findText(currentPresetName);
    controlPanel.cbPresets.removeItem(index >= 0 ? index : controlPanel.cbPresets.currentIndex());
}

void ZVPresetWidget::onDelete()
{
    if (isBuiltIn(currentPresetName))
        return;
    // Deleting is saved at once, so it cannot be undone by leaving without saving: ask first.
    QMessageBox box(QMessageBox::Question, "Zyvane", tr("Delete the preset '%1'?").arg(currentPresetName),
        QMessageBox::Yes | QMessageBox::No, this);
    // No is the default, so a hasty Enter deletes nothing.
    box.setDefaultButton(QMessageBox::No);
    if (runMessageBox(box) != box.button(QMessageBox::Yes))
        return;
    deleteCurrent();
    save();
}

void ZVPresetWidget::onStore()
{
    // A built-in name is reserved and would be refused, so a different one is offered.
    QString suggestion = currentPresetName + (isBuiltIn(currentPresetName) ? " Modified" : "");
    for (;;) {
        TextInputRequest request;
        request.parent = this;
        request.title = tr("Store Preset");
        request.label = tr("Name") + ":";
        request.text = suggestion;
        bool accepted = false;
        const QString text = runTextInput(request, &accepted);
        // Cancelling ends the loop without storing. An accepted but unusable name is asked for
        // again, with the typed text kept for correction.
        if (isValidFilename(text) && !isReserved(text)) {
            if (accepted)
                storePreset(text, nullptr);
            return;
        }
        if (!accepted)
            return;
        showWarningMessage(tr("This preset name is reserved or contains invalid characters!"));
        suggestion = text;
    }
}

// Takes values from the given map or, without one, from the widgets. Variables that the map lacks
// also come from the widgets, or from the default where forceDefault is set.
void ZVPresetWidget::storePreset(QString name, const QVariantMap* values)
{
    if (name.isEmpty())
        name = currentPresetName;
    // May change the name, to the spelling of an existing preset or to a numbered one; false means
    // that nothing is stored.
    if (!sanitizePresetName(name))
        return;
    if (controlPanel.cbPresets.findText(name) < 0) {
        presets[name] = Values();
        appendToList(name);
    } else if (!presets.contains(name)) {
        showErrorMessage(tr("Internal error: Failed to store existing preset!"));
        return;
    }
    currentPresetName = name;
    for (auto v = variables.begin(); v != variables.end(); ++v) {
        QVariant value = v->forceDefault ? v->defaultValue : v->widgetValue();
        const bool fromFile = values && values->contains(v.key());
        if (fromFile) {
            const QVariant given = values->value(v.key());
            // A null in the file asks for the default; another value from the file replaces what
            // was chosen above.
            value = isNullValue(given) ? v->defaultValue : given;
        }
        v->setWidgetValue(value);
        // A file's value is kept as the widget took it: a text where a number belongs, or a number out of
        // range, would otherwise stay in the preset and reach the program unchecked.
        if (fromFile && v->widget && !v->forceDefault)
            value = v->widgetValue();
        // Widget, preset and currentValues now hold the same value, so the mark that the widget's
        // own signal may have set is cleared.
        presets[name][v.key()] = value;
        currentValues[v.key()] = value;
        v->changed = false;
    }
    // Must follow the loop: selecting another entry runs onPresetChanged, which reads the preset
    // back into the widgets and saves it.
    selectInList(name);
    colorizeChanges();
    save();
}

bool ZVPresetWidget::listHoldsAnyCase(const QString& name) const
{
    // Case is ignored, so "fine" counts as taken when "Fine" is in the list.
    const QString upper = name.toUpper();
    for (int i = 0; i < controlPanel.cbPresets.count(); ++i)
        if (controlPanel.cbPresets.itemText(i).toUpper() == upper)
            return true;
    return false;
}

bool ZVPresetWidget::sanitizePresetName(QString& name)
{
    if (listHoldsAnyCase(name)) {
        QMessageBox box(QMessageBox::Question, "Zyvane",
            tr("There is already a preset using this name.\nDo you want to overwrite it?"), QMessageBox::NoButton,
            this);
        QPushButton* overwrite = box.addButton(tr("Overwrite"), QMessageBox::AcceptRole);
        QPushButton* rename = box.addButton(tr("Auto Rename"), QMessageBox::ActionRole);
        box.addButton(tr("Cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(overwrite);
        QAbstractButton* answer = runMessageBox(box);
        if (answer == overwrite) {
            // Takes over the spelling in the list, as storePreset searches by exact name: "fine"
            // typed over "Fine" becomes "Fine" and adds no second entry.
            const QString upper = name.toUpper();
            for (const QString& entry : presetNames())
                if (entry.toUpper() == upper) {
                    name = entry;
                    break;
                }
        } else if (answer == rename) {
            name = getUniquePresetName(name);
        } else {
            return false;
        }
    }
    // Tested after the answer, because overwriting may have turned the name into that of a
    // built-in preset.
    if (isReserved(name)) {
        showWarningMessage(tr("This preset name is reserved or contains invalid characters!"));
        return false;
    }
    return true;
}

bool ZVPresetWidget::isReserved(const QString& name) const { return isBuiltIn(name) || name == kCurrentPreset; }

QString ZVPresetWidget::getUniquePresetName(QString name) const
{
    static const QRegularExpression ending(" \\(([0-9]+)\\)$");
    // With "Fine" taken the result is "Fine (1)"; with that taken too, the ending is cut off and 1
    // + 1 gives "Fine (2)". The counter is 64 bits wide so that adding 1 to the largest int does
    // not overflow.
    qint64 counter = 0;
    while (listHoldsAnyCase(name)) {
        const QRegularExpressionMatch m = ending.match(name);
        bool fits = false;
        const int number = m.hasMatch() ? m.captured(1).toInt(&fits) : 0;
        // A number too large to count on is left in the name, which then gets an ending of its own.
        if (fits) {
            counter = number;
            name.chop(m.capturedLength());
        } else {
            counter = 0;
        }
        name += QString(" (%1)").arg(counter + 1);
    }
    return name;
}

bool ZVPresetWidget::readPresetFile(const QString& path, QVariantMap& values, QString* error)
{
    // On failure the map stays empty and error, if given, holds a text with the path and the
    // reason.
    values.clear();
    auto fail = [&](const QString& why) {
        if (error)
            *error = tr("Cannot import the preset file \"%1\": %2").arg(path, why);
        return false;
    };
    const QString notFile = notARegularFile(path);
    if (!notFile.isEmpty())
        return fail(notFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    if (file.size() > kMaxPresetFileSize)
        return fail(tr("the file is too large to be a preset"));
    // Asks for one byte more than allowed, so a file that grew after the size test, or whose size
    // was not known, is still noticed without being read whole.
    const QByteArray text = file.read(kMaxPresetFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (text.size() > kMaxPresetFileSize)
        return fail(tr("the file is too large to be a preset"));
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parse);
    // Valid JSON that is not an object, such as an array, has no parse error and needs a message
    // of its own.
    if (!doc.isObject())
        return fail(parse.error != QJsonParseError::NoError ? parse.errorString() : tr("it holds no JSON object"));
    values = doc.object().toVariantMap();
    return true;
}

bool ZVPresetWidget::importPresetFile(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    // The name ends at the first dot: "Fine.v2.zvpp" gives "Fine". Without a dot indexOf gives -1,
    // and left then returns the whole name.
    QString name = fileName.left(fileName.indexOf('.'));
    if (isReserved(name))
        name = getUniquePresetName("Imported " + name);
    QVariantMap values;
    QString error;
    if (!readPresetFile(path, values, &error)) {
        showErrorMessage(error);
        return false;
    }
    // For other variables that the file lacks, storePreset takes what the widget shows at the
    // moment; those marked get their default here.
    for (auto v = variables.cbegin(); v != variables.cend(); ++v)
        if (v->defaultWhenImportLacks && !values.contains(v.key()))
            values[v.key()] = v->defaultValue;
    storePreset(name, &values);
    // True means that the file was read; the user may still have cancelled in the question about
    // the name.
    return true;
}

void ZVPresetWidget::onImport()
{
    const QString path
        = getOpenFileName(nullptr, tr("Import Zyvane Printer Preset"), QString(), presetFilter(), presetKeyOfDialogs());
    if (!path.isEmpty())
        importPresetFile(path);
}

bool ZVPresetWidget::exportPresetFile(const QString& path)
{
    QVariantMap values;
    // Takes what the widgets show, so edits not yet stored are exported too, while forceDefault
    // variables go out with their default.
    for (auto v = variables.cbegin(); v != variables.cend(); ++v)
        values[v.key()] = v->forceDefault ? v->defaultValue : v->widgetValue();
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(values)).toJson(QJsonDocument::Indented);
    // The file is replaced only by a completely written new one.
    QString why;
    if (writeWholeFile(path, text, &why))
        return true;
    showErrorMessage(tr("Cannot write the preset file \"%1\": %2").arg(path, why));
    return false;
}

void ZVPresetWidget::onExport()
{
    const QString path = getSaveFileName(
        nullptr, tr("Export Zyvane Printer Preset"), currentPresetName, presetFilter(), presetKeyOfDialogs());
    if (!path.isEmpty())
        exportPresetFile(path);
}

// ---- Names and placement ----

void ZVPresetWidget::appendToList(const QString& name) { controlPanel.cbPresets.addItem(name); }

void ZVPresetWidget::selectInList(const QString& name)
{
    const int index = controlPanel.cbPresets.findText(name);
    // An unknown name leaves the selection as it is.
    if (index >= 0)
        controlPanel.cbPresets.setCurrentIndex(index);
}

void ZVPresetWidget::updateNameOfControls() { controlPanel.setNamesFor(objectName()); }

QString ZVPresetWidget::nameOfControl() const { return controlPanel.cbPresets.objectName(); }

void ZVPresetWidget::retranslate()
{
    if (presetTable)
        presetTable->fillTranslatedHeader();
}

void ZVPresetWidget::setVisible(bool visible)
{
    QGroupBox::setVisible(visible);
    // A form layout marks the table mode. The table is then built again on each call, also when
    // hiding, and the preset row is not placed.
    if (auto* form = qobject_cast<QFormLayout*>(layout())) {
        buildTableFromForm(form);
        return;
    }
    if (!visible)
        return;
    if (QWidget* example = findWidget("bLoadExampleRaftTable"))
        example->hide();
    auto* own = qobject_cast<QVBoxLayout*>(layout());
    auto* outer = parentWidget() ? qobject_cast<QVBoxLayout*>(parentWidget()->layout()) : nullptr;
    QVBoxLayout* target = own ? own : outer;
    // Inserted once, at the top of the group's own layout or else of the parent's. The layout
    // makes the panel a child there, which is why the destructor detaches it.
    if (target && target->indexOf(&controlPanel) < 0)
        target->insertWidget(0, &controlPanel);
}

// ---- Table mode ----

void ZVPresetWidget::buildTableFromForm(QFormLayout* form)
{
    if (!presetTable)
        return;
    const int height = std::max(0, (parentWidget() ? parentWidget()->height() : this->height()) - 10);
    setMinimumSize(width(), height);
    // "grSegTypeColors" gives "SegTypeColors". It serves as title, as variable name and as object
    // name of the table, and so also as the settings key under which the table stores its edits.
    const QString title = QString(objectName()).remove("gr");
    setTitle(title);
    presetTable->setMinimumHeight(height);
    presetTable->setVisible(true);
    presetTable->setObjectName(title);
    // Bound before the rows are read, so that fromCSV fills the array straight away.
    presetTable->bindUintArray(boundArray, boundCount, boundColumn);
    presetTable->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    QString defaults = "Name ; Color\n";
    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
    // Labels and line edits among the children are paired in order: a label "Loop" and an edit
    // "#FF0000" give the row "Loop;#FF0000". They are hidden and not deleted, because a later call
    // reads them again.
    for (QObject* child : children()) {
        if (!label)
            label = qobject_cast<QLabel*>(child);
        if (!edit)
            edit = qobject_cast<QLineEdit*>(child);
        if (label && edit) {
            defaults += label->text() + ";" + edit->text() + "\n";
            label->hide();
            edit->hide();
            label = nullptr;
            edit = nullptr;
        }
    }
    // The table is put into the form once, though this method runs repeatedly.
    if (form->indexOf(presetTable) < 0)
        form->insertRow(1, presetTable);
    setInDefaultPreset("default", title, defaults);
    currentPresetName = "default";

    const QString stored = theSettings.value(title, QString()).toString();
    bool useDefaults = stored.isEmpty();
    if (!useDefaults) {
        if (stored.contains('\n'))
            presetTable->fromCSV(stored);
        // A text that is no table, or whose rows all fail to read, is kept before defaults replace it.
        if (!stored.contains('\n') || (presetTable->getRowCount() == 0 && stored.trimmed().contains('\n'))) {
            // A header line alone does not come here: trimmed, it holds no line break, so a table
            // stored without rows stays empty.
            theSettings.setValue(title + ".bad", stored, true);
            useDefaults = true;
        }
    }
    if (useDefaults) {
        // The default rows must exist before the older values are laid over them, since setValue
        // ignores a row that is not there.
        presetTable->fromCSV(defaults);
        if (!legacyDefaults.isEmpty()) {
            if (objectName() == "grSegTypeColors") {
                static const char* const segTypes[]
                    = {"Unknown", "Grayed", "Perimeter", "Loop", "HShell", "Infill", "Support", "SoftSupport",
                        "SupportTouch", "Skirt", "Raft", "OuterHair", "InnerHair", "Pillar", "Travel"};
                // The position in the list is the row or array element of the colour, so its order
                // must stay and the count must match it.
                fromLegacyJSON(legacyDefaults, segTypes, 15);
            } else {
                fromLegacyJSON(legacyDefaults);
            }
        }
    }
    // Set after filling; from now on setVisible on the table lays out the colour column.
    presetTable->fixedColorColumn = true;
}

unsigned int* ZVPresetWidget::updateBindedBuffer()
{
    // Showing the group builds and fills the table, so the array holds the stored colours even if
    // the user has not opened the page. The group stays shown. Without a table or bound array the
    // result is null.
    setVisible(true);
    if (!presetTable)
        return nullptr;
    presetTable->updateBindBuffer();
    return presetTable->boundArray();
}

void ZVPresetWidget::fromLegacyJSON(const QString& json, const char* const* names, int count)
{
    if (settingsKey.isEmpty())
        return;
    const QJsonObject root = QJsonDocument::fromJson(json.toUtf8()).object();
    const QString prefix = "e" + settingsKey + "_";
    int k = 0;
    for (const QString& key : sortedKeys(root)) {
        if (!key.contains(settingsKey))
            continue;
        // With the key "X", "eX_Loop" leaves "Loop". The row is its place in names if these are
        // given, the number itself for "eX_7", or else the count of matching keys so far.
        const QString rowName = QString(key).remove(prefix);
        int row = -1;
        if (names) {
            row = indexIn(rowName, names, count);
        } else {
            bool isNumber = false;
            row = rowName.toInt(&isNumber);
            if (!isNumber)
                row = k;
        }
        if (presetTable) {
            // Names are left alone for a reversed array: setValue turns the index round for column
            // 1 but not for the name column, so a name would land in another row than its colour.
            if (!presetTable->boundArray() || presetTable->boundCount() >= 0)
                presetTable->setValue(rowNamePrefix + rowName, "Name", row);
            // The '#' makes setValue take the value as colour text and not as a decimal number.
            presetTable->setValue("#" + root.value(key).toVariant().toString(), "Color", row);
        }
        ++k;
    }
    if (presetTable)
        presetTable->updateBindBuffer();
}

QString ZVPresetWidget::toLegacyJSON(bool numbered, const QString& lastSeparator)
{
    if (!presetTable)
        return QString();
    const int rows = presetTable->getRowCount();
    const bool reversed = presetTable->boundArray() && presetTable->boundCount() < 0;
    QString text;
    for (int i = 0; i < rows; ++i) {
        const int row = reversed ? rows - 1 - i : i;
        const QString name = numbered ? QString::number(i) : presetTable->getValue("Name", row).toString();
        const QString colour = presetTable->getValue("Color", row).toString().remove('#');
        // Gives bare lines such as "eX_Loop": "FF0000" without braces; the caller's lastSeparator
        // ends the last one, so the text can be joined into a larger object.
        text += "  \"e" + settingsKey + "_" + name + "\": \"" + colour + "\"" + (i < rows - 1 ? "," : lastSeparator)
            + "\n";
    }
    return text;
}
