#pragma once
// Named presets of a group of widget values: a group box whose declared variables are each bound to one
// widget of the owning dialog. The user picks a preset, edits the widgets and stores, reloads, deletes,
// imports or exports presets; the program supplies built-in presets whose values may change between
// releases (a stored built-in value equal to the previous default is upgraded, one differing from both is
// kept as a " Modified" copy). All presets of one widget are one JSON text under one settings key:
//
//   { "<preset name>": { "<variable>": value, ... }, ..., "currentPreset": "<name>" }
//
// Users keep their printers, colours and raft presets here, so no stored preset may be lost: every
// Store, Delete, Import and preset choice writes the settings file at once, and a stored text that does
// not parse is kept under the key plus ".bad" before anything is written over it.
//
// Table mode: a preset widget whose layout is a form turns the label and line-edit rows of the form into
// a ZVPresetTable bound to a colour array; the table then keeps its own text under its object name.

#include "slicer/options/ZVPresetControlPanel.h"

#include <QGroupBox>
#include <QJsonValue>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class QFormLayout;
class ZVPresetTable;

class ZVPresetWidget : public QGroupBox
{
    Q_OBJECT
public:
    // The declaration's kind; accepted and not used: the bound widget's class decides the handling.
    enum VariableType {
        dtCombo = 0,
        dtFloat = 1,
        dtInt = 2,
        dtText = 3,
        dtTable = 4,
        dtBool = 5,
    };

    struct PresetVariable
    {
        bool changed = false; // the widget shows a value other than the current stored preset's
        QVariant defaultValue;
        QVariant minimum;
        QVariant maximum;
        QStringList items; // the item text split at "|"
        QWidget* widget = nullptr; // not owned; null when none was found
        bool forceDefault = false; // stored and exported as the declared default
        bool defaultWhenImportLacks = false; // an imported file without the variable gives the declared default

        void bind(ZVPresetWidget* owner);
        QVariant widgetValue() const; // invalid without a widget
        void setWidgetValue(const QVariant& value) const;
    };
    using Values = QVariantMap;

    explicit ZVPresetWidget(QWidget* parent = nullptr);
    ~ZVPresetWidget() override; // saves when initialised

    // ---- Set-up, in this order ----
    QString settingsKey; // set by the owner before init
    static QMap<QString, ZVPresetWidget*> presetWidgets; // settings key to widget; entered by the owners
    // A null widget binds the first descendant whose object name ends with the name.
    QWidget* addVariable(VariableType type, const QString& name, const QVariant& defaultValue, QWidget* widget = nullptr,
        const QString& itemSpec = QString(), const QString& unit = QString(), const QVariant& step = 1,
        const QVariant& minimum = 0, const QVariant& maximum = 100, int decimals = 1);
    void forceDefaultOnStore(const QString& name);
    // Import otherwise keeps what the widget shows for a variable the file lacks.
    void defaultWhenImportLacks(const QString& name);
    // A built-in value; previousValue, when not null, is the default of the former release that a stored
    // value is silently upgraded from.
    void setInDefaultPreset(
        const QString& preset, const QString& name, const QVariant& value, const QVariant& previousValue = QVariant());
    void init(const QString& fileExtension, const QString& initialPresetName, const QString& legacyDefaults = QString(),
        const QString& rowNamePrefix = QString());
    // Table mode: the owner sets these before the widget is first shown.
    unsigned int* boundArray = nullptr;
    int boundCount = 0;
    QString boundColumn;
    ZVPresetTable* presetTable = nullptr; // not owned

    // ---- Storage ----
    void load();
    void save(); // also writes the settings file
    void clearPresets();
    void fillCurrentWithDefaults();
    void fillWithDefaults(const QString& preset, const QString& templatePreset);
    QVariant getFromGlobalDefaults(const QString& name) const;
    QVariant getFromDefaultPreset(const QString& preset, const QString& name) const;
    Values* defaultValues(const QString& preset); // the current preset's for an empty name; null when none
    Values* presetValues(const QString& preset);
    static QVariant lookupValue(const QMap<QString, Values>& map, const QString& preset, const QString& name);

    // ---- Values ----
    void set(const QString& name, const QVariant& value, bool updateWidget, bool toPreset);
    // The value last applied (not an edit in progress); a table variable's cell when row is given.
    QVariant get(const QString& name, const QString& row = QString()) const;
    void updateUI();
    void updateVariable(const QString& name, const QVariant& value);
    QString getSelectedPresetName() const;
    QString toJSON() const;
    QWidget* findWidget(const QString& name) const;
    const QMap<QString, PresetVariable>& variableMap() const { return variables; }
    QStringList presetNames() const; // the list's entries in order

    // ---- Changes ----
    void colorizeValueChange(const QString& name);
    void colorizeChanges();
    bool colorizeEnabled = false;
    QString currentPresetName;

    // ---- User operations ----
    void storePreset(QString name, const QVariantMap* values);
    bool sanitizePresetName(QString& name);
    QString getUniquePresetName(QString name) const;
    // The values map of an export file; false with a message naming the file when it cannot be read or
    // holds no JSON object.
    static bool readPresetFile(const QString& path, QVariantMap& values, QString* error);
    bool importPresetFile(const QString& path); // one file of Import
    bool exportPresetFile(const QString& path); // Export to a chosen path

    // ---- Names and placement ----
    void updateNameOfControls();
    QString nameOfControl() const;
    void retranslate();
    ZVPresetControlPanel* panel() { return &controlPanel; }

    // ---- Table mode ----
    void buildTableFromForm(QFormLayout* form);
    unsigned int* updateBindedBuffer();
    void fromLegacyJSON(const QString& json, const char* const* names = nullptr, int count = 0);
    QString toLegacyJSON(bool numbered, const QString& lastSeparator);

public Q_SLOTS:
    void setVisible(bool visible) override;

private Q_SLOTS:
    void onLoad();
    void onStore();
    void onDelete();
    void onImport();
    void onExport();
    void onPresetChanged(const QString& text);
    void onTextChanged();
    void onValueChanged(bool value);
    void onValueChanged(int value);
    void onValueChanged(const QString& text);

private:
    bool isBuiltIn(const QString& name) const { return builtInPresets.contains(name); }
    // Built-in names, and the stored form's own member name, which would replace a preset of that name.
    bool isReserved(const QString& name) const;
    bool listHoldsAnyCase(const QString& name) const;
    void appendToList(const QString& name);
    void selectInList(const QString& name);
    void deleteCurrent();
    void loadVariable(const QString& loadedName, const QString& name, const QJsonValue& stored);
    void senderChanged();
    void keepUnreadableText(const QByteArray& text);
    static QString valueText(const QVariant& value);

    QString legacyDefaults;
    ZVPresetControlPanel controlPanel;
    QStringList skippedNames;
    QString rowNamePrefix;
    Values currentValues;
    QMap<QString, Values> presets;
    QMap<QString, Values> builtInPresets;
    bool initialised = false;
    QMap<QString, PresetVariable> variables;
    QString fileExtension;
    bool loading = false;
};
