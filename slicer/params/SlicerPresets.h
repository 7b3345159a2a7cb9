#pragma once
// Named slicing presets and the one store of them.
//
// The store keeps a map of presets by name, the current preset (whose settings may have been edited
// since it was selected), a flag telling whether those settings differ from the stored preset of that
// name, and two variant maps from which the dialogs colour changed settings. It persists itself as two
// JSON texts of the form-state store, "Presets" and "CurrentPreset", so unsaved edits survive a restart.
// "Default Preset" is re-created whenever the store would otherwise hold no preset.
//
// The two reserved presets, "Default Preset" and "Current Easy Preset", are kept and stored under these
// source texts and shown translated (displayName), so a change of language neither leaves the old ones
// behind nor makes them ordinary presets. Earlier releases stored the run's translation: reading a store
// recognises the reserved names of every shipped catalogue.
//
// GUI thread only; nothing is locked.

#include "slicer/params/SlicerParams.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

struct SlicerPreset
{
    QString name; // always sanitised
    SlicerParams params;

    // "Default Preset" with default settings.
    SlicerPreset();
    SlicerPreset(const QString& name, const SlicerParams& params);

    // Backslash, "/", ":", "*", "?", double quote, "<" and ">" become "_" (names end up in file names).
    static QString sanitizeName(const QString& name);

    // {"Key": name, "Value": the profile's indented JSON text as one string}
    QJsonObject toJsonObject() const;
    // Name from "Key" (empty when missing), settings from the text of "Value" over the defaults.
    void fromJsonObject(const QJsonObject& o);
    // Fills the record only when the text is a JSON object; otherwise it stays as it was.
    void fromJsonBytes(const QByteArray& json);
};

using SlicerPresetMap = QMap<QString, SlicerPreset>;

// With exact, whether the map holds the key; otherwise whether any key equals name ignoring case.
bool presetMapContains(const SlicerPresetMap& map, const QString& name, bool exact);

// ---- Preset files (".zvsp": the profile's JSON text, the name taken from the file name) ----

// A preset file is a small JSON text; anything larger is refused before it is read.
constexpr qint64 kMaxSlicerPresetFileBytes = 4 * 1024 * 1024;

// Whether a path names a preset file (extension ".zvsp", any letter case).
bool isSlicerPresetFile(const QString& path);
// The settings of a preset text over the defaults; false (nothing set) unless the text is a JSON object.
bool slicerParamsFromPresetText(const QByteArray& text, SlicerParams* params);
// Reads and parses a preset file. On failure returns false with the user's message in *error: "File not
// found" for a file that cannot be read, "is not a slicer preset" for one too large or without a JSON object.
bool readSlicerPresetFile(const QString& path, SlicerParams* params, QString* error);
// The preset name a file imports as: its name up to the first ".", and "Imported " before a reserved name,
// made unique in the store.
QString presetNameOfFile(const QString& path);

// The store's two texts in the program's form-state store (iniRead / iniWrite): the text stored under
// the key, empty when it is missing or not a text.
QString slicerPresetsStateRead(const QString& key);
void slicerPresetsStateWrite(const QString& key, const QString& text);

class SlicerPresetsManager
{
public:
    bool mChanged = false; // current settings differ from the reference preset
    SlicerPreset mCurrent; // name and the settings in use
    QMap<QString, QVariant> mCurrentValues; // variant map of the current settings
    QMap<QString, QVariant> mStoredValues; // variant map of the reference preset at selection or load
    SlicerPresetMap mPresets; // by name, case-sensitive order

    // The program's one store, loaded on first use; its destructor saves nothing.
    static SlicerPresetsManager& instance();

    // An empty store (no presets yet); call load() to read the persisted state.
    SlicerPresetsManager() = default;

    // Re-reads both form-state texts. A current preset that names no stored preset, or a store that
    // reads no preset at all, falls back to "Default Preset".
    void load();
    // Writes both form-state texts; they reach the settings file when the form-state store is saved.
    void save() const;

    // Replaces the map's content by the presets of a "Presets" text. Names that collide (also when they
    // differ only in letter case) get "_" appended until they are free. A reserved preset stored under its
    // name in any language is read under its key; of several such entries the one named `current` (the
    // stored current preset) wins, else the one in the run's language, else the one under the key, else
    // the first. The others are dropped when they hold the winner's settings, otherwise kept as ordinary
    // presets with " (N)" appended to their names.
    static void parsePresets(SlicerPresetMap& map, const QByteArray& json, const QString& current = QString());
    static QByteArray presetsToJsonBytes(const SlicerPresetMap& map);

    // Makes a copy of the preset current; the flag is cleared.
    void setCurrentPreset(const SlicerPreset& preset);
    // Takes edited settings over and recomputes the flag against the reference preset; settings equal
    // to the current ones change nothing.
    void setCurrentParams(const SlicerParams& params);
    // The stored preset of that exact name, else the last one, else a re-created "Default Preset".
    void selectPreset(const QString& name);
    // Stores "Default Preset" with default settings, replacing one of that name; the current preset stays.
    void insertDefaultPreset();
    // Removes the preset of that exact name. Refuses (false) to empty a store whose only preset is
    // "Default Preset". Removing the current name selects the last preset (or a new "Default Preset").
    bool remove(const QString& name);

    // The stored preset of the current name takes the current settings and the flag is cleared. A current
    // name that no stored preset has is stored anew, so the settings the user kept are never dropped.
    bool storeCurrent();
    // Back to the stored preset of the current name (the last one when there is none); nothing while unchanged.
    void discardChanges();
    // Stores the current settings under a new or existing name (file-safe form); the current preset and the
    // flag stay. Refuses (false) an empty name, one ending with "*" or one that is no valid file name.
    bool storeAs(const QString& name);

    // Stored names in order as the user sees them (reserved ones translated); the current one with "*"
    // appended while it is changed.
    QStringList displayNames() const;
    // The name a preset is shown under: a reserved key translated, any other name as it is.
    static QString displayName(const QString& key);
    // The key of a shown name (the inverse of displayName); a name shown as it is stays unchanged.
    static QString keyOfDisplayed(const QString& shown);
    // The reserved key a name stands for (the key itself or its text in any shipped language); empty when
    // the name is not reserved.
    static QString reservedKeyOf(const QString& name);
    // A name no stored preset has, ignoring case: "X" gives "X (1)", "X (7)" gives "X (8)".
    QString makeUniqueName(QString name) const;
    // A displayed or typed name mapped to the stored name it stands for, in the one store: a trailing
    // "*" is dropped, else the first displayed name equal ignoring case, else the name unchanged.
    static QString canonicalName(const QString& name);
    QString canonicalNameIn(const QString& name) const;
    // "Default Preset" and "Current Easy Preset", or their text in any shipped language, compared exactly.
    static bool isReservedName(const QString& name);
    // Whether a stored preset holds this layer script: a script the user kept (typed, or agreed to when it
    // came from a file) is stored with its preset; one from outside is asked about before it is.
    bool holdsLayerScript(const QByteArray& script) const;

    // The keys of the two reserved presets.
    static QString defaultPresetName();
    static QString easyPresetName();

private:
    // The stored preset of the current name, else the last one; defaults when the map is empty.
    SlicerParams referenceParams() const;
    // The last preset, or a new "Default Preset" when there is none.
    void selectLastOrDefault();
};
