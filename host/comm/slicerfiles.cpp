#include "host/comm/slicerfiles.h"

#include "common/utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

QString zyvaneDataPath() { return extractFilePath(removeTrailingPathDelimiter(appDataPath())) + "Zyvane/"; }

bool isTempGCodeFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A path that climbs out of a folder could name the slicer's folder from anywhere, or leave it: it never
    // counts, so the host deletes nothing it was not plainly handed.
    if (QDir::fromNativeSeparators(path).split('/').contains(".."))
        return false;
    const QFileInfo file(QDir::cleanPath(QDir(currentPath()).absoluteFilePath(path)));
    return file.path() + "/" == QDir::cleanPath(zyvaneDataPath()) + "/" && file.fileName().startsWith("temp_")
        && sameFileExt(file.fileName(), ".gco");
}

void deleteTempGCodeFile(const QString& path)
{
    if (isTempGCodeFile(path))
        fileDelete(path);
}

namespace {

// Settings files are a few kilobytes; anything far larger is not one and is not read into memory.
constexpr qint64 kMaxSettingsFile = 64 << 20;

QJsonObject readFormState(const QString& settingsFile)
{
    // A plain read: the slicer's settings store would write the file back when destroyed, and the slicer
    // may be running and writing it itself.
    QFile file(settingsFile);
    if (!notARegularFile(settingsFile).isEmpty() || file.size() > kMaxSettingsFile || !file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject settings = QJsonDocument::fromJson(file.readAll()).object();
    return QJsonDocument::fromJson(settings.value("iniData").toString().toUtf8()).object();
}

} // namespace

AccelSettings readAccelSettingsFile(const QString& settingsFile)
{
    const QJsonObject form = readFormState(settingsFile);
    // The slicer keeps the corner coefficient with decimals, so every value is read as a number.
    auto number = [&](const char* key, double defaultValue) {
        const QJsonValue v = form.value(QLatin1String(key));
        return v.isDouble() ? v.toDouble() : defaultValue;
    };
    AccelSettings s;
    s.enabled = number("FrmOptions.chAccelEnable", 0) != 0;
    s.maxAccel = float(number("FrmOptions.seAccelMax", 800));
    s.cornerCoef = float(number("FrmOptions.seAccelCornerCoef", 4));
    s.minSpeed = float(number("FrmOptions.seAccelMinSpeed", 10));
    s.timeStep = float(number("FrmOptions.seAccelTimeStep", 40));
    return s;
}

AccelSettings readSlicerAccelSettings() { return readAccelSettingsFile(zyvaneDataPath() + "settings.json"); }
