#pragma once
// The lines that reach the log while a LogCapture lives, from any thread, as "<category> <kind>: <text>" (kind
// debug, info, warning or other). Its end also drops the logging rules a test set.

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

class LogCapture
{
public:
    LogCapture()
    {
        QMutexLocker lock(&mutex());
        store().clear();
        previous = qInstallMessageHandler(keep);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&mutex());
        return store();
    }

private:
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        const char* kind = type == QtDebugMsg ? "debug"
            : type == QtInfoMsg               ? "info"
            : type == QtWarningMsg            ? "warning"
                                              : "other";
        QMutexLocker lock(&mutex());
        store() << QString("%1 %2: %3").arg(context.category ? context.category : "", kind, text);
    }
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList& store()
    {
        static QStringList list;
        return list;
    }

    QtMessageHandler previous = nullptr;
};
