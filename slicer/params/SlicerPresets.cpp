#include "slicer/params/SlicerPresets.h"

#include "common/dxf.h"
#include "common/utils.h"
#include "common/zvsettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

QString cutAtNul(const QString& s)
{
    const int nul = s.indexOf(QChar(0));
    return nul < 0 ? s : s.left(nul);
}

const QString kPresetsKey = QStringLiteral("Presets");
const QString kCurrentPresetKey = QStringLiteral("CurrentPreset");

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

QString SlicerPresetsManager::defaultPresetName() { return QCoreApplication::translate("QObject", "Default Preset"); }

QString SlicerPresetsManager::easyPresetName() { return QCoreApplication::translate("QObject", "Current Easy Preset"); }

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
    parsePresets(mPresets, slicerPresetsStateRead(kPresetsKey).toUtf8());
    const QByteArray current = slicerPresetsStateRead(kCurrentPresetKey).toUtf8();

    if (current.isEmpty()) {
        selectLastOrDefault();
        return;
    }

    mCurrent.fromJsonBytes(current);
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

void SlicerPresetsManager::parsePresets(SlicerPresetMap& map, const QByteArray& json)
{
    map.clear();
    const QJsonArray array = QJsonDocument::fromJson(json).array();
    for (const QJsonValue& element : array) {
        SlicerPreset preset;
        preset.fromJsonObject(element.toObject());
        // Names that differ only in letter case would be the same file name on export and look the
        // same in the list; every colliding name gets its own key, so no stored preset is dropped.
        while (presetMapContains(map, preset.name, false))
            preset.name += QLatin1Char('_');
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
        names.append(mChanged && *it == mCurrent.name ? *it + QLatin1Char('*') : *it);
    return names;
}

QString SlicerPresetsManager::canonicalName(const QString& name) { return instance().canonicalNameIn(name); }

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

bool SlicerPresetsManager::isReservedName(const QString& name)
{
    return name == defaultPresetName() || name == easyPresetName();
}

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
