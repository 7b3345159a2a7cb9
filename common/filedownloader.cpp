/*
 * Downloads over HTTP, following redirections by hand so that each target is checked first. An
 * address given to the FileDownloader constructor is fetched asynchronously and reported by
 * signals; downloadFile and the free functions instead loop over request, waitFor and redirectOf
 * until a reply is final. Each chain of redirections carries one hop counter, which bounds it
 * however the redirections are announced. The free downloadFile moves the same loop to a pool
 * thread and blocks until it is done.
 */
#include "common/filedownloader.h"

#include "common/commonlog.h"
#include "common/signalstack.h"
#include "common/utils.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace {

// Atomic because requests are also made on pool threads. It is read when a request is built, so a
// change affects later requests and later hops, not one already running.
std::atomic<int> g_stallTimeoutMs {QNetworkRequest::DefaultTransferTimeoutConstant};

QNetworkRequest makeRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    // Redirections are followed by hand so that each hop is checked before it is taken.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(g_stallTimeoutMs.load());
    return request;
}

// With Follow, next holds the address to fetch; with Refused, error holds the reason; None means
// that the reply is no redirection.
enum class Hop { None, Follow, Refused };

// Checks one redirection target. A relative target is resolved against the address it came from; only
// http and https are followed, so a server cannot send the download to local files or other schemes.
Hop checkTarget(const QUrl& from, const QUrl& target, int& hops, QUrl& next, QString& error)
{
    // A target such as "/b/file.zip" keeps the scheme and host of from, so the scheme is checked
    // after resolving.
    next = from.resolved(target);
    const QString scheme = next.scheme().toLower();
    if (scheme != "http" && scheme != "https") {
        error = "Redirection to a non-HTTP address refused: " + next.toString();
        return Hop::Refused;
    }
    // Counted before the comparison: exactly kMaxDownloadRedirects hops are followed and the next
    // is refused. The counter belongs to the caller, so it runs on over the whole chain.
    if (++hops > kMaxDownloadRedirects) {
        error = QString("Too many redirections (more than %1)").arg(kMaxDownloadRedirects);
        return Hop::Refused;
    }
    return Hop::Follow;
}

Hop redirectOf(QNetworkReply* reply, int& hops, QUrl& next, QString& error)
{
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (!target.isValid() || target.isNull())
        return Hop::None;
    return checkTarget(reply->url(), target.toUrl(), hops, next, error);
}

// The "Location" header of a successful reply with an empty body, up to its first zero byte.
QString locationHeader(QNetworkReply* reply)
{
    QByteArray loc = reply->rawHeader("Location");
    const int zero = loc.indexOf('\0');
    if (zero >= 0)
        loc.truncate(zero);
    return QString::fromUtf8(loc);
}

// Waits for the reply to end; with a limit, a body announced or grown past it aborts the reply. True when
// the reply ended by itself, false when it was aborted for its size.
bool waitFor(QNetworkReply* reply, qint64 maxBytes)
{
    bool tooLarge = false;
    // Zero or a negative value means no limit, and then no guard is connected.
    if (maxBytes > 0) {
        auto check = [reply, maxBytes, &tooLarge](qint64 received, qint64 total) {
            if (!tooLarge && (received > maxBytes || total > maxBytes)) {
                // Set before abort(), which emits signals from inside the call, so the guard does
                // not abort a second time.
                tooLarge = true;
                reply->abort();
            }
        };
        // An announced length above the limit ends the transfer before the body is read. When no
        // length is known, the count of received bytes decides.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, check] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid())
                check(0, length.toLongLong());
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, check);
    }
    if (!reply->isFinished()) {
        // A nested event loop: the calling thread goes on handling events, so its other slots and
        // timers can run before this function returns.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // finished is not emitted again for a reply that has already ended, so entering the loop
        // then would wait for nothing.
        if (!reply->isFinished())
            loop.exec();
    }
    // The guards hold a reference to this frame: none may run after it.
    if (maxBytes > 0)
        reply->disconnect(reply);
    // The disconnect above removes only connections whose receiver is the reply itself; progress
    // connections to other objects stay.
    return !tooLarge;
}

QByteArray nonblockHops(QString address, int& hops, qint64 maxBytes)
{
    QByteArray result;
    for (;;) {
        // The manager owns the reply, so both are gone at the end of each pass. Whatever is needed
        // from the reply has to be copied out before continue or break.
        QNetworkAccessManager manager;
        const QUrl url(address);
        qCDebug(lcCommon).noquote() << "Downloading " + address;
        QNetworkReply* reply = manager.get(makeRequest(url));
        if (!reply)
            break;
        if (!waitFor(reply, maxBytes)) {
            qCWarning(lcCommon).noquote() << "Download error: " + downloadTooLargeText(maxBytes);
            break;
        }
        QUrl next;
        QString error;
        // Looked at before the reply's error, so that a redirecting reply is judged by its target.
        const Hop hop = redirectOf(reply, hops, next, error);
        if (hop == Hop::Follow) {
            address = next.toString();
            continue;
        }
        if (hop == Hop::Refused) {
            qCWarning(lcCommon).noquote() << "Download error: " + error;
            break;
        }
        if (reply->error() != QNetworkReply::NoError) {
            qCWarning(lcCommon).noquote() << "Download error: " + reply->errorString();
            break;
        }
        result = reply->readAll();
        qCDebug(lcCommon).noquote() << "Downloaded size:" << result.size();
        // An empty body may come with a Location header that points to the real content. It passes
        // the same scheme check and counts on the same hop counter as an ordinary redirection.
        if (result.isEmpty()) {
            qCDebug(lcCommon).noquote() << "Download redirection";
            const QString loc = locationHeader(reply);
            if (!loc.isEmpty()) {
                if (checkTarget(url, QUrl(loc), hops, next, error) == Hop::Follow) {
                    address = next.toString();
                    continue;
                }
                qCWarning(lcCommon).noquote() << "Download error: " + error;
            }
        }
        break;
    }
    // Empty after any failure; the reason goes only to the log.
    return result;
}

} // namespace

int downloadStallTimeout() { return g_stallTimeoutMs.load(); }
void setDownloadStallTimeout(int ms) { g_stallTimeoutMs.store(ms); }

FileDownloader::FileDownloader(const QString& address, QObject* parent)
    : QObject(parent)
{
    // Connected before the request is sent. The transfer runs on the event loop, so the caller can
    // connect to the signals after construction.
    connect(&m_manager, &QNetworkAccessManager::finished, this, &FileDownloader::onFinished);
    m_manager.get(makeRequest(QUrl(address)));
}

FileDownloader::FileDownloader(QObject* parent)
    : QObject(parent)
{
}

FileDownloader::~FileDownloader() = default;

void FileDownloader::onFinished(QNetworkReply* pReply)
{
    QUrl next;
    QString error;
    const Hop hop = redirectOf(pReply, m_hops, next, error);
    if (hop == Hop::Follow) {
        // The next reply arrives in this same slot, and m_hops keeps counting between the calls.
        m_manager.get(makeRequest(next));
        return;
    }
    if (hop == Hop::None && pReply->error() == QNetworkReply::NoError) {
        m_data = pReply->readAll();
        Q_EMIT downloaded();
        return;
    }
    m_errorText = hop == Hop::Refused ? error : pReply->errorString();
    Q_EMIT downloadFailed(m_errorText);
}

void FileDownloader::onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    Q_EMIT downloadProgress(bytesReceived, bytesTotal);
}

QByteArray FileDownloader::downloadFile(const QString& address)
{
    // Each call from outside starts a new chain with its own count.
    int hops = 0;
    return downloadFileHops(address, hops);
}

QByteArray FileDownloader::downloadFileHops(const QString& address, int& hops)
{
    QString current = address;
    for (;;) {
        QNetworkAccessManager manager;
        const QUrl url(current);
        QNetworkReply* reply = manager.get(makeRequest(url));
        if (!reply)
            break;
        // Connected anew on each pass, as every hop has its own reply; progress therefore starts
        // again after a redirection.
        connect(reply, &QNetworkReply::downloadProgress, this, &FileDownloader::onDownloadProgress);
        if (!waitFor(reply, m_maxBytes)) {
            m_errorText = downloadTooLargeText(m_maxBytes);
            break;
        }
        QUrl next;
        QString error;
        const Hop hop = redirectOf(reply, hops, next, error);
        if (hop == Hop::Follow) {
            current = next.toString();
            continue;
        }
        if (hop == Hop::Refused) {
            m_errorText = error;
            break;
        }
        if (reply->error() != QNetworkReply::NoError) {
            m_errorText = reply->errorString();
            break;
        }
        m_data = reply->readAll();
        if (m_data.isEmpty()) {
            const QString loc = locationHeader(reply);
            if (!loc.isEmpty()) {
                if (checkTarget(url, QUrl(loc), hops, next, error) == Hop::Follow)
                    m_data = downloadFileHops(next.toString(), hops);
                else
                    m_errorText = error;
            }
        }
        break;
    }
    Q_EMIT downloaded();
    return m_data;
}

void FileDownloader::dbg(const QString& text) { fileAppend("c:/dl/dbg_download.txt", (text + "\r\n").toUtf8()); }

QString downloadTooLargeText(qint64 maxBytes)
{
    return QString("Download too large (more than %1 bytes)").arg(maxBytes);
}

QByteArray downloadFile_nonblock(const QString& address, qint64 maxBytes)
{
    int hops = 0;
    return nonblockHops(address, hops, maxBytes);
}

QByteArray downloadFile(const QString& address, qint64 maxBytes)
{
    // The address and limit are captured by value for the other thread. The event loop in waitFor
    // runs there, so the caller's thread handles no events while it waits, unlike with
    // downloadFile_nonblock.
    QFuture<QByteArray> task = QtConcurrent::run([address, maxBytes] {
        // A pool thread has no signal stack of its own: a fault handler needs one for a runaway recursion here too.
        const ThreadSignalStack signalStack;
        return downloadFile_nonblock(address, maxBytes);
    });
    task.waitForFinished();
    return task.result();
}
