#include "common/filedownloader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

const QByteArray kEnd = "end of chain";

// A small HTTP/1.1 server on 127.0.0.1 with its own thread, so that the downloads that block the test's
// thread (the free downloadFile waits without processing events) still get answers.
//   /hop/N      N > 0: 302 to the relative "/hop/N-1"; N = 0: 200 "end of chain"
//   /abs/N      302 to the absolute address of /hop/N
//   /big        200 with a 300000-byte body
//   /bighop     302 to /big
//   /located    200, empty body, "Location: /hop/0"
//   /emptybody  200, empty body, no Location
//   /tofile     302 to file:///etc/hostname
//   /toftp      302 to ftp://127.0.0.1/x
//   /loop       302 to itself
//   /stall      headers and 10 of 100 promised bytes, then silence
//   /unsized    200 with a 300000-byte body and no Content-Length (the end is the connection's)
//   anything else 404
class TestHttpServer : public QThread
{
public:
    TestHttpServer()
    {
        start();
        m_ready.acquire();
    }
    ~TestHttpServer() override
    {
        quit();
        wait();
    }

    QString url(const QString& path) const { return QString("http://127.0.0.1:%1%2").arg(m_port).arg(path); }
    int requests() const { return m_requests.load(); }
    static QByteArray bigBody() { return QByteArray(300000, 'b'); }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, [&server, this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                auto* buffer = new QByteArray;
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QObject::destroyed, [buffer] { delete buffer; });
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    *buffer += s->readAll();
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    const QByteArray path = buffer->split(' ').value(1);
                    buffer->clear();
                    ++m_requests;
                    answer(s, QString::fromUtf8(path));
                });
            }
        });
        m_ready.release();
        exec();
    }

private:
    static void reply(QTcpSocket* s, const QByteArray& status, const QByteArray& headers, const QByteArray& body)
    {
        s->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n" + headers + "\r\n" + body);
        s->disconnectFromHost();
    }

    void answer(QTcpSocket* s, const QString& path)
    {
        const QString base = url("");
        if (path.startsWith("/hop/")) {
            const int n = path.mid(5).toInt();
            if (n == 0)
                reply(s, "200 OK", "", kEnd);
            else
                reply(s, "302 Found", "Location: /hop/" + QByteArray::number(n - 1) + "\r\n", "");
        } else if (path.startsWith("/abs/")) {
            reply(s, "302 Found", "Location: " + (base + "/hop/" + path.mid(5)).toUtf8() + "\r\n", "");
        } else if (path == "/big") {
            reply(s, "200 OK", "", bigBody());
        } else if (path == "/bighop") {
            reply(s, "302 Found", "Location: /big\r\n", "");
        } else if (path == "/located") {
            reply(s, "200 OK", "Location: /hop/0\r\n", "");
        } else if (path == "/emptybody") {
            reply(s, "200 OK", "", "");
        } else if (path == "/tofile") {
            reply(s, "302 Found", "Location: file:///etc/hostname\r\n", "");
        } else if (path == "/toftp") {
            reply(s, "302 Found", "Location: ftp://127.0.0.1/x\r\n", "");
        } else if (path == "/loop") {
            reply(s, "302 Found", "Location: /loop\r\n", "");
        } else if (path == "/unsized") {
            s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + bigBody());
            s->disconnectFromHost();
        } else if (path == "/stall") {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
        } else {
            reply(s, "404 Not Found", "", "missing");
        }
    }

    QSemaphore m_ready;
    quint16 m_port = 0;
    std::atomic<int> m_requests {0};
};

// Records the signals of one downloader.
struct Recorder
{
    explicit Recorder(FileDownloader& d)
    {
        QObject::connect(&d, &FileDownloader::downloaded, [this] { ++done; });
        QObject::connect(&d, &FileDownloader::downloadFailed, [this](const QString&) { ++failed; });
        QObject::connect(&d, &FileDownloader::downloadProgress, [this](qint64 r, qint64 t) {
            progress.append({r, t});
        });
    }
    // Processes events until the download has ended one way or the other.
    bool waitForEnd(int timeoutMs = 20000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (done + failed == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        return done + failed > 0;
    }
    int done = 0;
    int failed = 0;
    QList<QPair<qint64, qint64>> progress;
};

class Downloads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedStallTimeout = downloadStallTimeout();
        // Short enough for the stalling cases, long enough that a loaded machine (other suites running
        // beside this one) does not stall the test server's thread past it.
        setDownloadStallTimeout(1500);
    }
    void TearDown() override { setDownloadStallTimeout(savedStallTimeout); }
    TestHttpServer server;
    int savedStallTimeout = 0;
};

using BlockingForm = std::function<QByteArray(const QString&)>;

struct FormCase
{
    const char* label;
    BlockingForm fetch;
};

const FormCase kForms[] = {
    {"member", [](const QString& a) { return FileDownloader().downloadFile(a); }},
    {"nonblock", [](const QString& a) { return downloadFile_nonblock(a); }},
    {"pool", [](const QString& a) { return downloadFile(a); }},
};

} // namespace

TEST_F(Downloads, BlockingFormsFollowAndRefuse)
{
    struct Case
    {
        const char* path;
        QByteArray expected; // empty: failure
    } cases[] = {
        {"/hop/3", kEnd}, // relative targets, resolved against the address they came from
        {"/abs/2", kEnd}, // absolute targets
        {"/hop/10", kEnd}, // the most redirections followed
        {"/hop/11", ""}, // one more is a failure
        {"/located", kEnd}, // empty 200 with a Location header
        {"/emptybody", ""}, // empty 200 without one
        {"/tofile", ""}, // never to local files
        {"/toftp", ""}, // nor to any scheme but http and https
        {"/loop", ""}, // a cycle ends at the bound
        {"/missing", ""}, // an HTTP error
        {"/stall", ""}, // no data within the stall time-out
    };
    for (const FormCase& form : kForms) {
        for (const Case& c : cases) {
            const int before = server.requests();
            EXPECT_EQ(form.fetch(server.url(c.path)), c.expected) << form.label << " " << c.path;
            EXPECT_LE(server.requests() - before, kMaxDownloadRedirects + 1) << form.label << " " << c.path;
        }
    }
}

TEST_F(Downloads, MemberFormReportsProgressAndEndsOnce)
{
    FileDownloader d;
    Recorder r(d);
    EXPECT_EQ(d.downloadFile(server.url("/bighop")), TestHttpServer::bigBody());
    EXPECT_EQ(r.done, 1);
    ASSERT_GE(r.progress.size(), 1);
    EXPECT_EQ(r.progress.last(), (QPair<qint64, qint64>(300000, 300000)));
    EXPECT_EQ(d.data(), TestHttpServer::bigBody());
    EXPECT_TRUE(d.errorText().isEmpty());
}

TEST_F(Downloads, MemberFormKeepsTheLastGoodDataOnFailure)
{
    FileDownloader d;
    Recorder r(d);
    EXPECT_EQ(d.downloadFile(server.url("/hop/1")), kEnd);
    EXPECT_EQ(d.downloadFile(server.url("/tofile")), kEnd);
    EXPECT_TRUE(d.errorText().contains("file:///etc/hostname")) << d.errorText().toStdString();
    EXPECT_EQ(d.downloadFile(server.url("/stall")), kEnd);
    EXPECT_FALSE(d.errorText().isEmpty());
    EXPECT_EQ(r.done, 3) << "the end is signalled after failures too";
}

TEST_F(Downloads, AsynchronousForm)
{
    struct Case
    {
        const char* path;
        QByteArray expected; // empty: failure
    } cases[] = {
        {"/abs/3", kEnd},
        {"/big", TestHttpServer::bigBody()},
        {"/tofile", ""},
        {"/loop", ""},
        {"/missing", ""},
        {"/stall", ""},
    };
    for (const Case& c : cases) {
        FileDownloader d(server.url(c.path), nullptr);
        Recorder r(d);
        EXPECT_TRUE(r.waitForEnd()) << c.path;
        EXPECT_EQ(r.done, c.expected.isEmpty() ? 0 : 1) << c.path;
        EXPECT_EQ(r.failed, c.expected.isEmpty() ? 1 : 0) << c.path;
        EXPECT_TRUE(r.progress.isEmpty()) << "the asynchronous form reports no progress";
        EXPECT_EQ(d.data(), c.expected) << c.path;
    }
}

TEST_F(Downloads, SizeLimitAbortsLargerBodies)
{
    using LimitedForm = std::function<QByteArray(const QString&, qint64)>;
    const std::pair<const char*, LimitedForm> forms[] = {
        {"member",
            [](const QString& a, qint64 limit) {
                FileDownloader d;
                d.setMaxBytes(limit);
                const QByteArray body = d.downloadFile(a);
                if (body.isEmpty() && limit < 300000) {
                    EXPECT_EQ(d.errorText(), downloadTooLargeText(limit));
                }
                return body;
            }},
        {"nonblock", [](const QString& a, qint64 limit) { return downloadFile_nonblock(a, limit); }},
        {"pool", [](const QString& a, qint64 limit) { return downloadFile(a, limit); }},
    };
    struct Case
    {
        const char* path;
        qint64 limit;
        bool kept;
    } cases[] = {
        {"/big", 1000, false}, // refused by its announced length
        {"/unsized", 1000, false}, // refused as it grows
        {"/bighop", 1000, false}, // after a redirection too
        {"/big", 300000, true}, // a body of exactly the limit is kept
        {"/unsized", 300000, true}, {"/hop/2", 12, true}, // redirections' own bodies do not count
    };
    for (const auto& [label, fetch] : forms) {
        for (const Case& c : cases) {
            const QByteArray body = fetch(server.url(c.path), c.limit);
            EXPECT_EQ(!body.isEmpty(), c.kept) << label << " " << c.path << " " << c.limit;
            EXPECT_LE(body.size(), c.limit) << label << " " << c.path;
        }
    }
}
