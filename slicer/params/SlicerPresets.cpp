#include "slicer/params/SlicerPresets.h"

#include "common/dxf.h"
#include "common/utils.h"
#include "common/zvsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>

namespace {

QString cutAtNul(const QString& s)
{
    const int nul = s.indexOf(QChar(0));
    return nul < 0 ? s : s.left(nul);
}

const QString kPresetsKey = QStringLiteral("Presets");
const QString kCurrentPresetKey = QStringLiteral("CurrentPreset");

// The reserved presets are stored under these source texts, whatever the language of the run that wrote
// them, and shown in the run's language.
const char* const kReservedKeys[] = {
    QT_TRANSLATE_NOOP("QObject", "Current Easy Preset"),
    QT_TRANSLATE_NOOP("QObject", "Default Preset"),
};

// Every name a reserved preset has had in a store: its key and its text in each shipped catalogue (earlier
// releases stored the run's translation). Read once from the catalogues themselves.
const QHash<QString, QString>& reservedNamesOfAllLanguages()
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> h;
        for (const char* key : kReservedKeys)
            h.insert(QString::fromLatin1(key), QString::fromLatin1(key));
        const QDir folder(QStringLiteral(":/res/lang"));
        for (const QString& file : folder.entryList({QStringLiteral("zv_*.qm")}, QDir::Files)) {
            QTranslator catalogue;
            if (!catalogue.load(folder.filePath(file)))
                continue;
            for (const char* key : kReservedKeys) {
                const QString text = catalogue.translate("QObject", key);
                if (!text.isEmpty())
                    h.insert(text, QString::fromLatin1(key));
            }
        }
        return h;
    }();
    return names;
}

// Several entries that stand for one reserved preset (a store written in more than one language): the
// current one was in use last, else the one in the run's language, else the one under its key, else the
// first read.
int reservedWinner(const QList<SlicerPreset>& candidates, const QString& key, const QString& current)
{
    const QString own = SlicerPresetsManager::displayName(key);
    for (const QString& name : {current, own, key})
        for (int i = 0; i < candidates.size(); ++i)
            if (candidates[i].name == name)
                return i;
    return 0;
}

} // namespace

// ---- SlicerPreset ----

SlicerPreset::SlicerPreset()
    : name(SlicerPresetsManager::defaultPresetName())
{
}

SlicerPreset::SlicerPreset(const QString& name_, const SlicerParams& params_)
    : name(sanitizeName(name_))
    , params(params_)
{
}

QString SlicerPreset::sanitizeName(const QString& name)
{
    QString s = name;
    for (QChar c : {QChar('\\'), QChar('/'), QChar(':'), QChar('*'), QChar('?'), QChar('"'), QChar('<'), QChar('>')})
        s.replace(c, QLatin1Char('_'));
    return s;
}

QJsonObject SlicerPreset::toJsonObject() const
{
    QJsonObject o;
    o.insert(QStringLiteral("Key"), cutAtNul(name));
    o.insert(QStringLiteral("Value"), QString::fromUtf8(params.toJsonBytes()));
    return o;
}

void SlicerPreset::fromJsonObject(const QJsonObject& o)
{
    const QJsonValue key = o.value(QStringLiteral("Key"));
    name = key.isString() ? cutAtNul(key.toString()) : QString();
    const QJsonValue value = o.value(QStringLiteral("Value"));
    params = SlicerParams(value.isString() ? cutAtNul(value.toString()).toUtf8() : QByteArray());
    name = sanitizeName(name);
}

void SlicerPreset::fromJsonBytes(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (doc.isObject())
        fromJsonObject(doc.object());
}

bool presetMapContains(const SlicerPresetMap& map, const QString& name, bool exact)
{
    if (exact)
        return map.contains(name);
    const QString upper = name.toUpper();
    for (auto it = map.keyBegin(); it != map.keyEnd(); ++it)
        if (it->toUpper() == upper)
            return true;
    return false;
}

// ---- Persistence ----

QString slicerPresetsStateRead(const QString& key) { return iniRead(key, QString()); }

void slicerPresetsStateWrite(const QString& key, const QString& text) { iniWrite(key, text); }

// ---- SlicerPresetsManager ----

QString SlicerPresetsManager::defaultPresetName() { return QStringLiteral("Default Preset"); }

QString SlicerPresetsManager::easyPresetName() { return QStringLiteral("Current Easy Preset"); }

QString SlicerPresetsManager::reservedKeyOf(const QString& name)
{
    return reservedNamesOfAllLanguages().value(name);
}

QString SlicerPresetsManager::displayName(const QString& key)
{
    for (const char* reserved : kReservedKeys)
        if (key == QLatin1String(reserved))
            return QCoreApplication::translate("QObject", reserved);
    return key;
}

QString SlicerPresetsManager::keyOfDisplayed(const QString& shown)
{
    for (const char* reserved : kReservedKeys)
        if (shown == displayName(QString::fromLatin1(reserved)))
            return QString::fromLatin1(reserved);
    return shown;
}

SlicerPresetsManager& SlicerPresetsManager::instance()
{
    static SlicerPresetsManager manager = [] {
        SlicerPresetsManager m;
        m.load();
        return m;
    }();
    return manager;
}

SlicerParams SlicerPresetsManager::referenceParams() const
{
    auto it = mPresets.constFind(mCurrent.name);
    if (it != mPresets.constEnd())
        return it->params;
    if (!mPresets.isEmpty())
        return mPresets.last().params;
    return SlicerParams();
}

void SlicerPresetsManager::load()
{
    mPresets.clear();
    const QByteArray current = slicerPresetsStateRead(kCurrentPresetKey).toUtf8();
    SlicerPreset stored = mCurrent; // unreadable text: the current preset stays as it was
    stored.fromJsonBytes(current);
    parsePresets(mPresets, slicerPresetsStateRead(kPresetsKey).toUtf8(), stored.name);

    if (current.isEmpty()) {
        selectLastOrDefault();
        return;
    }

    mCurrent = stored;
    if (const QString key = reservedKeyOf(mCurrent.name); !key.isEmpty())
        mCurrent.name = key;
    if (!mPresets.contains(mCurrent.name)) {
        // A current preset without its stored preset has nothing to be compared with: start from
        // "Default Preset", re-created when it is missing (a stored one keeps its settings).
        if (!mPresets.contains(defaultPresetName()))
            insertDefaultPreset();
        selectPreset(defaultPresetName());
        return;
    }
    const SlicerParams reference = referenceParams();
    mCurrentValues = mCurrent.params.toVariantMap();
    mStoredValues = reference.toVariantMap();
    mChanged = !SlicerParams::equals(mCurrent.params, reference);
}

QByteArray SlicerPresetsManager::presetsToJsonBytes(const SlicerPresetMap& map)
{
    QJsonArray array;
    for (const SlicerPreset& p : map)
        array.append(p.toJsonObject());
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

void SlicerPresetsManager::save() const
{
    slicerPresetsStateWrite(kPresetsKey, QString::fromUtf8(presetsToJsonBytes(mPresets)));
    slicerPresetsStateWrite(
        kCurrentPresetKey, QString::fromUtf8(QJsonDocument(mCurrent.toJsonObject()).toJson(QJsonDocument::Indented)));
}

void SlicerPresetsManager::parsePresets(SlicerPresetMap& map, const QByteArray& json, const QString& current)
{
    map.clear();
    QList<SlicerPreset> ordinary;
    QMap<QString, QList<SlicerPreset>> reserved; // by key, in the order read
    const QJsonArray array = QJsonDocument::fromJson(json).array();
    for (const QJsonValue& element : array) {
        SlicerPreset preset;
        preset.fromJsonObject(element.toObject());
        if (const QString key = reservedKeyOf(preset.name); !key.isEmpty())
            reserved[key].append(preset);
        else
            ordinary.append(preset);
    }

    // A reserved preset read under several names (a store used in several languages) is kept once; the
    // others are dropped when they hold the same settings and otherwise kept as ordinary presets under a
    // free name, so no settings are lost.
    QList<SlicerPreset> displaced;
    for (auto it = reserved.cbegin(); it != reserved.cend(); ++it) {
        const QList<SlicerPreset>& candidates = it.value();
        const int winner = reservedWinner(candidates, it.key(), current);
        map.insert(it.key(), SlicerPreset(it.key(), candidates[winner].params));
        for (int i = 0; i < candidates.size(); ++i)
            if (i != winner && !SlicerParams::equals(candidates[i].params, candidates[winner].params)
                && std::none_of(displaced.cbegin(), displaced.cend(),
                    [&](const SlicerPreset& p) { return SlicerParams::equals(p.params, candidates[i].params); }))
                displaced.append(candidates[i]);
    }
    for (SlicerPreset preset : qAsConst(ordinary)) {
        // Names that differ only in letter case would be the same file name on export and look the
        // same in the list; every colliding name gets its own key, so no stored preset is dropped.
        while (presetMapContains(map, preset.name, false))
            preset.name += QLatin1Char('_');
        map.insert(preset.name, preset);
    }
    for (SlicerPreset preset : qAsConst(displaced)) {
        const QString base = preset.name;
        for (int n = 1; presetMapContains(map, preset.name, false) || isReservedName(preset.name); ++n)
            preset.name = base + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
        map.insert(preset.name, preset);
    }
}

void SlicerPresetsManager::setCurrentPreset(const SlicerPreset& preset)
{
    mCurrentValues = preset.params.toVariantMap();
    mStoredValues = mCurrentValues;
    mCurrent = preset;
    mChanged = false;
}

void SlicerPresetsManager::setCurrentParams(const SlicerParams& params)
{
    if (SlicerParams::equals(params, mCurrent.params))
        return;
    mCurrentValues = params.toVariantMap();
    mCurrent.params = params;
    mChanged = !SlicerParams::equals(params, referenceParams());
}

void SlicerPresetsManager::selectPreset(const QString& name)
{
    auto it = mPresets.constFind(name);
    if (it != mPresets.constEnd())
        setCurrentPreset(*it);
    else
        selectLastOrDefault();
}

void SlicerPresetsManager::selectLastOrDefault()
{
    if (!mPresets.isEmpty()) {
        setCurrentPreset(mPresets.last());
    } else {
        insertDefaultPreset();
        selectPreset(defaultPresetName());
    }
}

void SlicerPresetsManager::insertDefaultPreset()
{
    const SlicerPreset def;
    mPresets.insert(def.name, def);
}

bool SlicerPresetsManager::remove(const QString& name)
{
    if (mPresets.size() == 1 && mPresets.firstKey() == defaultPresetName()
        && mPresets.first().name == defaultPresetName())
        return false;
    const bool removed = mPresets.remove(name) > 0;
    if (name == mCurrent.name)
        selectLastOrDefault();
    return removed;
}

bool SlicerPresetsManager::storeCurrent()
{
    mPresets[mCurrent.name] = mCurrent;
    mStoredValues = mCurrentValues;
    mChanged = false;
    return true;
}

void SlicerPresetsManager::discardChanges()
{
    if (!mChanged)
        return;
    mCurrent.params = referenceParams();
    mCurrentValues = mCurrent.params.toVariantMap();
    mStoredValues = mCurrentValues;
    mChanged = false;
}

bool SlicerPresetsManager::storeAs(const QString& name)
{
    if (name.isEmpty() || name.endsWith(QLatin1Char('*')) || !isValidFilename(name))
        return false;
    const SlicerPreset preset(name, mCurrent.params);
    mPresets.insert(preset.name, preset);
    return true;
}

QStringList SlicerPresetsManager::displayNames() const
{
    QStringList names;
    for (auto it = mPresets.keyBegin(); it != mPresets.keyEnd(); ++it)
        names.append(displayName(*it) + (mChanged && *it == mCurrent.name ? QStringLiteral("*") : QString()));
    return names;
}

QString SlicerPresetsManager::canonicalName(const QString& name) { return instance().canonicalNameIn(name); }

bool SlicerPresetsManager::holdsLayerScript(const QByteArray& script) const
{
    for (const SlicerPreset& p : mPresets)
        if (p.params.LayerScript == script)
            return true;
    return false;
}

QString SlicerPresetsManager::canonicalNameIn(const QString& name) const
{
    if (name.endsWith(QLatin1Char('*')))
        return name.left(name.size() - 1);
    const QString upper = name.toUpper();
    for (const QString& shown : displayNames())
        if (shown.toUpper() == upper)
            return shown;
    return name;
}

QString SlicerPresetsManager::makeUniqueName(QString name) const
{
    static const QRegularExpression numbered(QStringLiteral(" \\(([0-9]+)\\)$"));
    while (presetMapContains(mPresets, name, false)) {
        qint64 k = 0;
        const QRegularExpressionMatch m = numbered.match(name);
        bool ok = false;
        const int n = m.hasMatch() ? m.captured(1).toInt(&ok) : 0;
        // A suffix too large for a number is part of the name: count from 1 behind it.
        if (m.hasMatch() && ok) {
            k = n;
            name.chop(m.capturedLength(0));
        }
        name += QStringLiteral(" (") + QString::number(k + 1) + QLatin1Char(')');
    }
    return name;
}

bool SlicerPresetsManager::isReservedName(const QString& name) { return !reservedKeyOf(name).isEmpty(); }

// ---- Preset files ----

bool isSlicerPresetFile(const QString& path) { return sameFileExt(path, QStringLiteral(".zvsp")); }

bool slicerParamsFromPresetText(const QByteArray& text, SlicerParams* params)
{
    if (!QJsonDocument::fromJson(text).isObject())
        return false;
    *params = SlicerParams(text);
    return true;
}

bool readSlicerPresetFile(const QString& path, SlicerParams* params, QString* error)
{
    // Pipes and devices are refused like missing files: opening one could wait for ever.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        *error = QCoreApplication::translate("QObject", "File not found \"%1\"").arg(path);
        return false;
    }
    // One byte past the limit is read, so a file that grew after the size check is refused all the same.
    const QByteArray text = info.size() > kMaxSlicerPresetFileBytes
        ? QByteArray()
        : fileRead(path, false, 0, int(kMaxSlicerPresetFileBytes + 1));
    if (text.size() > kMaxSlicerPresetFileBytes || !slicerParamsFromPresetText(text, params)) {
        *error = QCoreApplication::translate("QObject", "\"%1\" is not a slicer preset.").arg(path);
        return false;
    }
    return true;
}

QString presetNameOfFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
    if (SlicerPresetsManager::isReservedName(name))
        return SlicerPresetsManager::instance().makeUniqueName(QStringLiteral("Imported ") + name);
    return name;
}
