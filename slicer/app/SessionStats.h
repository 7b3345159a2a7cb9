#pragma once
// What the user did in one session of the slicer and how long it lasted, sent once at quit as a scrambled
// form post to "/sessionstats" on the statistics server (setting "statsServer"; empty sends nothing). The
// scramble only keeps the text from being read at a glance. Every value is percent-encoded, so no value can
// add or split a field. GUI thread only.

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QObject>

class QNetworkReply;

class SessionStats : public QObject
{
    Q_OBJECT
public:
    struct Counter
    {
        qint32 count = 0;
        qint32 bytes = 0;
    };

    SessionStats();
    ~SessionStats() override;

    // The statistics as form text; adds the time since the last assembly to sessionTime.
    QByteArray assembleData();
    // "data=" + the percent-encoded Base64 of the scrambled data, stamped with the time given.
    static QByteArray encode(const QByteArray& data, const QDateTime& now = QDateTime::currentDateTime());
    // The reverse, for the statistics server and the tests: the time must fall in the same hour as the
    // encoding's. Empty when the body is not an encoded one.
    static QByteArray decode(const QByteArray& body, const QDateTime& when);
    void post();
    // Keeps events running until the post finished (true, at once when nothing was posted) or ms passed.
    bool waitFor(int ms) const;

    QElapsedTimer sessionTimer;
    float sessionTime = 0; // seconds
    float idleTime = 0; // seconds
    QByteArray glInfo; // CR LF-ended "name: value" lines
    Counter slices, prints, gcodeLoads, gcodeSaves, objectLoads, projectLoads;
    QNetworkAccessManager networkManager;
    bool postPending = false;

public Q_SLOTS:
    void onFinished(QNetworkReply* reply);
    // Leaves a record in the error file when the object goes while its post is still on its way.
    void onDestroyed(QObject* object) const;
};

QString _getCPUInfo();
QString _getGPUInfo();
int _getOSBits();
