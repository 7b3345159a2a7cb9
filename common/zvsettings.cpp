#include "common/zvsettings.h"

#include "common/checksum.h"
#include "common/commonlog.h"
#include "common/utils.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <climits>
#include <cmath>
#include <cstring>

// Both stores live in this one file on purpose: statics of one translation unit are destroyed in the
// reverse order of their definitions, so `ini` (defined second) always runs its exit step into a still
// living `theSettings` before the settings file is written. Statics spread over several files would
// leave that order to the linker.
ZVSettings theSettings;
Ini ini;

namespace {

const char* const kIniDataKey = "iniData";

// The toolkit reads whole JSON numbers as 64-bit integers; every number of the file is a double value to
// its readers, whatever it looks like.
QVariant numbersAsDouble(const QVariant& v)
{
    switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QVariant(v.toDouble());
    case QMetaType::QVariantList: {
        QVariantList list = v.toList();
        for (QVariant& item : list)
            item = numbersAsDouble(item);
        return list;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map = v.toMap();
        for (QVariant& item : map)
            item = numbersAsDouble(item);
        return map;
    }
    default:
        return v;
    }
}

void logFileProblem(const QFileDevice& file, const char* where, bool reading)
{
    // A settings file not there yet is a first start; one that cannot be written loses the user's settings.
    if (reading)
        qCDebug(lcCommon).noquote() << where << file.errorString() + ": " + file.fileName();
    else
        qCWarning(lcCommon).noquote() << where << file.errorString();
}

} // namespace

#define ZV_WHERE (QByteArray(__FILE__) + ":" + QByteArray::number(__LINE__)).constData()

// ---- Settings store ----

ZVSettings::ZVSettings(QObject* parent)
    : QObject(parent)
    , m_organizationName("Helmarin")
{
}

ZVSettings::~ZVSettings() { save(); }

void ZVSettings::init(const QString& applicationName)
{
    m_applicationName = applicationName;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (!folder.endsWith(applicationName))
        folder = includeTrailingPathDelimiter(folder) + applicationName;
    QDir().mkpath(folder);
    m_filePath = includeTrailingPathDelimiter(folder) + "settings.json";
    load();
}

QVariant ZVSettings::value(const QString& key, QVariant defaultValue)
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        it = m_values.insert(key, defaultValue);
    return it.value();
}

void ZVSettings::setValue(const QString& key, const QVariant& value, bool saveNow)
{
    m_values.insert(key, value);
    if (saveNow)
        save();
}

void ZVSettings::saveToDefaultLocation(const QString& key, const QVariant& value)
{
    QSettings native(m_organizationName, m_applicationName);
    native.setValue(key, value);
}

void ZVSettings::load()
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        logFileProblem(file, ZV_WHERE, true);
        return;
    }
    m_values.clear();
    const QByteArray text = file.readAll();
    file.close();
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (doc.isObject()) {
        m_values = doc.object().toVariantMap();
        for (QVariant& v : m_values)
            v = numbersAsDouble(v);
        return;
    }
    // Keep what the user had: a damaged file may still be repaired by hand, and the file written at
    // program end would otherwise replace it.
    const QString bad = m_filePath + ".bad";
    QFile::remove(bad);
    if (QFile::rename(m_filePath, bad))
        qCWarning(lcCommon).noquote() << "Settings file does not hold a JSON object; kept as" << bad;
    else
        qCWarning(lcCommon).noquote() << "Settings file does not hold a JSON object and could not be kept as" << bad;
}

void ZVSettings::save() const
{
    if (m_filePath.isEmpty())
        return;
    // Written beside the old file and renamed over it only when complete, so a crash or a full disk in the
    // middle of the write never leaves a truncated settings file.
    QSaveFile file(m_filePath);
    // Unbuffered, so that a short write (a full disk, a file-size limit) shows in the count written here;
    // QSaveFile does not notice one that happens while flushing its buffer and would commit a cut file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        logFileProblem(file, ZV_WHERE, false);
        return;
    }
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(m_values)).toJson();
    if (file.write(text) != text.size()) {
        logFileProblem(file, ZV_WHERE, false);
        file.cancelWriting();
        return;
    }
    if (!file.commit())
        logFileProblem(file, ZV_WHERE, false);
}

// ---- Form-state store ----

Ini::~Ini() { store(); }

QJsonObject* Ini::access()
{
    if (!loaded) {
        loaded = true;
        const QByteArray text = theSettings.value(kIniDataKey, QString()).toByteArray();
        data = QJsonDocument::fromJson(text).object();
    }
    return &data;
}

void Ini::store()
{
    const bool wasChanged = changed;
    changed = false;
    if (!wasChanged)
        return;
    theSettings.setValue(kIniDataKey, QJsonDocument(data).toJson(), false);
}

void iniSaveIfChanged() { ini.store(); }

namespace {

void iniSet(const QString& key, const QJsonValue& value)
{
    ini.access()->insert(key, value);
    ini.changed = true;
}

QJsonValue iniGet(const QString& key) { return ini.access()->value(key); }

int roundToInt(double v)
{
    const double r = std::round(v); // half away from zero
    if (!(r > double(INT_MIN)))
        return std::isnan(r) ? 0 : INT_MIN;
    if (r >= double(INT_MAX))
        return INT_MAX;
    return int(r);
}

} // namespace

void iniWrite(const QString& key, const QByteArray& value)
{
    iniSet(key, value.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromUtf8(value)));
}

void iniWrite(const QString& key, const QString& value) { iniSet(key, value); }
void iniWrite(const QString& key, double value) { iniSet(key, value); }
void iniWrite(const QString& key, float value) { iniSet(key, double(value)); }
void iniWrite(const QString& key, int value) { iniSet(key, value); }

QByteArray iniRead(const QString& key)
{
    const QJsonValue v = iniGet(key);
    if (v.isString())
        return v.toString().toUtf8();
    return v.toVariant().toByteArray();
}

QString iniRead(const QString& key, const QString& defaultValue)
{
    const QJsonValue v = iniGet(key);
    return v.isString() ? v.toString() : defaultValue;
}

double iniRead(const QString& key, double defaultValue)
{
    const QJsonValue v = iniGet(key);
    return v.isDouble() ? v.toDouble() : defaultValue;
}

float iniRead(const QString& key, float defaultValue) { return float(iniRead(key, double(defaultValue))); }

int iniRead(const QString& key, int defaultValue)
{
    const QJsonValue v = iniGet(key);
    return v.isDouble() ? roundToInt(v.toDouble()) : defaultValue;
}

// ---- Widgets ----

QObject* objRoot(QObject* object)
{
    if (!object || !object->parent())
        return nullptr;
    QObject* root = object;
    while (root->parent())
        root = root->parent();
    return root;
}

QString fullObjName(QObject* object)
{
    if (!object)
        return QString();
    QObject* root = objRoot(object);
    if (!root)
        return object->objectName();
    return root->objectName() + "." + object->objectName();
}

namespace {

// current is the property's present value, of the type it is stored as.
template <class T> void iniReadWriteValue(QObject* object, const char* property, bool read, const T& current)
{
    const QString key = fullObjName(object);
    if (read)
        object->setProperty(property, iniRead(key, current));
    else
        iniWrite(key, current);
}

// The CRC of a number's bytes in memory (the platform is little-endian, as the stored form requires).
template <class T> quint32 crcOfValue(T v)
{
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    return crc32(QByteArray(bytes, sizeof bytes));
}

} // namespace

void iniReadWriteStrProp(QObject* object, const char* property, bool read)
{
    iniReadWriteValue(object, property, read, object->property(property).toString());
}

void iniReadWriteDblProp(QObject* object, const char* property, bool read)
{
    iniReadWriteValue(object, property, read, object->property(property).toDouble());
}

void iniReadWriteIntProp(QObject* object, const char* property, bool read)
{
    iniReadWriteValue(object, property, read, object->property(property).toInt());
}

quint32 iniCrcStrProp(QObject* object, const char* property)
{
    return crc32(object->property(property).toString().toUtf8());
}

quint32 iniCrcDblProp(QObject* object, const char* property)
{
    return crcOfValue(object->property(property).toDouble());
}

quint32 iniCrcIntProp(QObject* object, const char* property)
{
    return crcOfValue(qint32(object->property(property).toInt()));
}
