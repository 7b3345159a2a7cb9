#include "slicer/app/FrmUpdater.h"

#include "common/guihelpers.h"
#include "common/zvsettings.h"
#include "loopbackserver.h"
#include "slicer/options/BuildNo.h"
#include "tests/testutil.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

enum class Server {
    Live, // answers "version" and "description"
    Down, // nothing listens
    None, // no address configured
    Silent, // accepts and never answers
};

struct UpdateCase
{
    const char* name;
    Server server;
    QByteArray version; // "+1" for one above this build, "=" for this build, else the body itself
    bool report;
    QString message; // the box the check shows; empty: none
    bool dialog = false; // the update dialog opens
};

class UpdateCheck : public ::testing::TestWithParam<UpdateCase>
{
protected:
    void SetUp() override
    {
        setMessageBoxRunner([this](QMessageBox& box) {
            messages << box.text();
            return nullptr;
        });
    }
    void TearDown() override
    {
        setMessageBoxRunner({});
        theSettings.setValue("updateServer", QString());
    }
    QStringList messages;
};

QByteArray versionBody(const QByteArray& v)
{
    if (v == "+1")
        return QByteArray::number(buildNo() + 1);
    if (v == "=")
        return QByteArray::number(buildNo());
    if (v == "=\\n")
        return QByteArray::number(buildNo()) + "\n";
    return v;
}

TEST_P(UpdateCheck, AnswersAsDecided)
{
    const UpdateCase& c = GetParam();
    LoopbackServer server;
    server.route("/update/linux/version", {versionBody(c.version), 0, c.server == Server::Silent});
    // The description comes after the dialog has opened.
    server.route(
        "/update/linux/description", {QByteArray("<b>New</b> things\0hidden", 24), 800, c.server == Server::Silent});
    theSettings.setValue("updateServer",
        c.server == Server::None       ? QString()
            : c.server == Server::Down ? LoopbackServer::deadUrl()
                                       : server.url());

    FrmUpdater updater;
    // Short only where the deadline is what the case is about: a loaded machine may be slow to answer.
    updater.setCheckTimeout(c.server == Server::Silent ? 1500 : 20000);
    QElapsedTimer openFor;
    QString descriptionAtOpen = "<never opened>", descriptionLater;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!updater.isVisible())
            return;
        if (descriptionAtOpen == "<never opened>") {
            descriptionAtOpen = updater.findChild<QTextEdit*>("lDescription")->toPlainText();
            openFor.start();
        }
        descriptionLater = updater.findChild<QTextEdit*>("lDescription")->toPlainText();
        // Closed in any case after a while, so that a missing description fails the case instead of hanging it.
        if (!descriptionLater.isEmpty() || openFor.elapsed() > 15000) {
            QDir().mkpath(TEST_SCREENS_DIR);
            updater.grab().save(QString(TEST_SCREENS_DIR) + "/updater-newer.png");
            updater.reject();
        }
    });
    watch.start(20);
    updater.checkNewVersion(c.report);
    // Long enough for every answer, the delayed description and the check's own deadline.
    // Until the expected answer, or for a silent outcome until the server has been asked; then a settling time
    // in which nothing more may show.
    const bool expectSomething = c.dialog || !c.message.isEmpty();
    waitUntil(
        [&] {
            return !messages.isEmpty() || !descriptionLater.isEmpty()
                || (!expectSomething && (c.server != Server::Live || server.requests.size() >= 2));
        },
        20000);
    waitUntil([] { return false; }, 800);

    EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList {c.message});
    if (c.dialog) {
        EXPECT_EQ(descriptionAtOpen, "");
        EXPECT_EQ(descriptionLater, "New things");
        EXPECT_FALSE(updater.isVisible());
        EXPECT_TRUE(updater.findChild<QPushButton*>("bStart")->isVisibleTo(&updater));
        EXPECT_FALSE(updater.findChild<QPushButton*>("bAbort")->isVisibleTo(&updater));
    } else {
        EXPECT_EQ(descriptionAtOpen, "<never opened>");
    }
    if (c.server == Server::None) {
        EXPECT_TRUE(server.requests.isEmpty());
    }
}

const QString kUnable = "Unable to get version information from the server.";
const QString kUpToDate = "The local version is up to date.";

const UpdateCase kUpdateCases[] = {
    // a newer build opens the dialog in both kinds of check
    {"NewerReporting", Server::Live, "+1", true, "", true},
    {"NewerQuiet", Server::Live, "+1", false, "", true},
    // the same build
    {"EqualReporting", Server::Live, "=", true, kUpToDate},
    {"EqualQuiet", Server::Live, "=", false, ""},
    {"EqualWithLineEnd", Server::Live, "=\\n", true, kUpToDate},
    // not a number
    {"GarbageReporting", Server::Live, "12345 and more", true, kUnable},
    {"GarbageQuiet", Server::Live, "12345 and more", false, ""},
    // a failed download is said in a reporting check, not swallowed
    {"DownReporting", Server::Down, "=", true, kUnable},
    {"DownQuiet", Server::Down, "=", false, ""},
    // no server configured: nothing is sent
    {"NoServerReporting", Server::None, "=", true, kUnable},
    {"NoServerQuiet", Server::None, "=", false, ""},
    // a server that never answers runs into the check's time limit
    {"SilentReporting", Server::Silent, "=", true, kUnable},
};

INSTANTIATE_TEST_SUITE_P(Servers, UpdateCheck, ::testing::ValuesIn(kUpdateCases),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return caseName(info.param.name); });

TEST(UpdateCheckForm, AddressesAndForm)
{
    theSettings.setValue("updateServer", "http://127.0.0.1:9");
    FrmUpdater updater;
    EXPECT_EQ(updater.urlBase(), "http://127.0.0.1:9/update/linux/");
    EXPECT_EQ(updater.objectName(), "FrmUpdater");
    EXPECT_EQ(updater.windowTitle(), "Zyvane updater");
    EXPECT_EQ(updater.size(), QSize(512, 596));
    theSettings.setValue("updateServer", QString());
    EXPECT_EQ(updater.urlBase(), "");
    EXPECT_EQ(updater.downloadLink(), "");
}

TEST(UpdateCheckForm, SecondCheckDropsTheFirst)
{
    QStringList messages;
    setMessageBoxRunner([&](QMessageBox& box) {
        messages << box.text();
        return nullptr;
    });
    LoopbackServer slow, fast;
    slow.route("/update/linux/version", {QByteArray::number(buildNo()), 300});
    fast.route("/update/linux/version", {"garbage"});
    FrmUpdater updater;
    theSettings.setValue("updateServer", slow.url());
    updater.checkNewVersion(true);
    theSettings.setValue("updateServer", fast.url());
    updater.checkNewVersion(true);
    waitUntil([] { return false; }, 800);
    EXPECT_EQ(messages, QStringList {"Unable to get version information from the server."});
    setMessageBoxRunner({});
    theSettings.setValue("updateServer", QString());
}

} // namespace
