#pragma once
// What each program keeps between runs.
//
// The settings store `theSettings` is a map from key to variant held in memory for the whole run and kept
// in "settings.json" inside a per-program folder of the user's data location. It is read once by `init`
// at the start of the entry point and written once when the store is destroyed at normal program end.
//
// The form-state store `ini` is one JSON object kept as indented JSON text under the settings key
// "iniData". It loads on first use and is copied back into the settings store when changed
// (`iniSaveIfChanged`) and in its exit step, which always runs before the settings store writes its file.
//
// Both stores are used from the GUI thread only and have no lock.

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class QWidget;

class ZVSettings : public QObject
{
    Q_OBJECT
public:
    explicit ZVSettings(QObject* parent = nullptr);
    ~ZVSettings() override; // saves the map

    // Chooses the folder "<data location>/<name>" (no second level when the location already ends with the
    // name), creates it and loads "settings.json" from it.
    void init(const QString& applicationName);

    // The stored value; a missing key is first stored with the default, so it reaches the file.
    QVariant value(const QString& key, QVariant defaultValue);
    void setValue(const QString& key, const QVariant& value, bool saveNow = false);
    // Sets one key in the platform's native settings of the organisation and the program.
    void saveToDefaultLocation(const QString& key, const QVariant& value);

    // Replaces the map by the file's content. A file that is not a JSON object is kept aside as
    // "settings.json.bad" and the store starts empty.
    void load();
    // Writes the whole map. The old file is replaced only by a completely written new one.
    void save() const;

    QString filePath() const { return m_filePath; }
    QString applicationName() const { return m_applicationName; }
    QString organizationName() const { return m_organizationName; }
    const QMap<QString, QVariant>& values() const { return m_values; }

private:
    QString m_filePath;
    QMap<QString, QVariant> m_values;
    QString m_organizationName;
    QString m_applicationName;
};

extern ZVSettings theSettings;

// ---- Form-state store ----

struct Ini
{
    bool loaded = false; // read from the settings store
    bool changed = false; // written to since the last store
    QJsonObject data;

    ~Ini(); // the exit step: store()

    QJsonObject* access(); // loads on first call
    void store(); // copies the text into the settings store when changed
};

extern Ini ini;

void iniSaveIfChanged();

void iniWrite(const QString& key, const QByteArray& value); // an empty array is stored as null
void iniWrite(const QString& key, const QString& value);
void iniWrite(const QString& key, double value);
void iniWrite(const QString& key, float value);
void iniWrite(const QString& key, int value);

QByteArray iniRead(const QString& key); // a text as its UTF-8 bytes; empty when missing
QString iniRead(const QString& key, const QString& defaultValue);
double iniRead(const QString& key, double defaultValue);
float iniRead(const QString& key, float defaultValue);
int iniRead(const QString& key, int defaultValue); // rounded half away from zero

// Widgets, keyed by fullObjName. Classes outside the handled set raise an internal error.
void iniWrite(QWidget* widget);
void iniRead(QWidget* widget);
void iniWrite(const QList<QWidget*>& widgets);
void iniRead(const QList<QWidget*>& widgets);
void iniReadWrite(QWidget* widget, bool read); // nothing for a null widget

// CRC-32 of a widget's current value (0 for a null widget), and over a list of them (0 when empty).
quint32 iniCrc(QWidget* widget);
quint32 iniCrc(const QList<QWidget*>& widgets);

void iniReadWriteStrProp(QObject* object, const char* property, bool read);
void iniReadWriteDblProp(QObject* object, const char* property, bool read);
void iniReadWriteIntProp(QObject* object, const char* property, bool read);
quint32 iniCrcStrProp(QObject* object, const char* property);
quint32 iniCrcDblProp(QObject* object, const char* property);
quint32 iniCrcIntProp(QObject* object, const char* property);

// "<topmost ancestor's name>.<own name>"; the own name alone without parent; "" for null.
QString fullObjName(QObject* object);
QObject* objRoot(QObject* object); // null when the object is null or has no parent

// Window geometry lives in the settings store itself under "<object name>.Geometry" as Base64 text.
void iniWriteFormPos(QWidget& window);
void iniReadFormPos(QWidget& window); // a window never stored goes to 100, 100
