#pragma once
// HTTP downloads with plain GET requests. Every form follows redirections, but only to http and https
// addresses and at most kMaxDownloadRedirects of them, and gives up when no data arrives for the stall
// time-out (30 s). An empty result means failure.
//
// - FileDownloader(address): asynchronous; `downloaded` on success, `downloadFailed` on failure.
// - FileDownloader::downloadFile: blocks while keeping the calling thread's events running, reports
//   `downloadProgress`, and returns the body (the previous data on failure, with errorText set).
// - downloadFile_nonblock: blocks while processing the calling thread's events.
// - downloadFile: runs downloadFile_nonblock on the global thread pool and waits without processing events.
//
// The blocking forms take a size limit (0: none): a body that announces or reaches more bytes than that is
// refused, its reply aborted at once, so a server cannot make the caller hold more than about the limit.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

class QNetworkReply;

constexpr int kMaxDownloadRedirects = 10;

class FileDownloader : public QObject
{
    Q_OBJECT
public:
    FileDownloader(const QString& address, QObject* parent); // sends the GET at once
    explicit FileDownloader(QObject* parent = nullptr); // idle, for downloadFile
    ~FileDownloader() override;

    QByteArray data() const { return m_data; }
    // The error text of the last failed download; empty until one fails.
    QString errorText() const { return m_errorText; }

    // Emits `downloaded` when done, also after a failure.
    QByteArray downloadFile(const QString& address);
    // The size limit of downloadFile, in bytes; 0 (the start) means none.
    void setMaxBytes(qint64 maxBytes) { m_maxBytes = maxBytes; }

    // Appends a line to a developer's trace file; nothing in the programs calls it.
    static void dbg(const QString& text);

Q_SIGNALS:
    void downloaded();
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    // The asynchronous form's failure: a network or HTTP error, a refused redirection or a stall.
    void downloadFailed(const QString& error);

private Q_SLOTS:
    void onFinished(QNetworkReply* pReply);
    void onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);

private:
    QByteArray downloadFileHops(const QString& address, int& hops);

    QString m_errorText;
    QByteArray m_data;
    QNetworkAccessManager m_manager;
    int m_hops = 0; // redirections followed by the asynchronous form
    qint64 m_maxBytes = 0;
};

QByteArray downloadFile_nonblock(const QString& address, qint64 maxBytes = 0);
QByteArray downloadFile(const QString& address, qint64 maxBytes = 0);
// The error text of a body past the limit.
QString downloadTooLargeText(qint64 maxBytes);

// Milliseconds without any received data after which a download fails (30000 unless changed).
int downloadStallTimeout();
void setDownloadStallTimeout(int ms);
