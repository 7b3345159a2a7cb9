// The firmware version check of the host window against a loopback firmware server: the leading digits of
// "/version" and "/version.oxv", one check at a time, and 0 when the server is gone or not set.
#include "host/app/FrmMain.h"
#include "host/comm/cabstractprinter.h"
#include "tests/host/app/hostwindow.h"
#include "tests/host/app/httpfake.h"

#include <gtest/gtest.h>

namespace {

class VersionCheck : public HostWindowTest
{
protected:
    void SetUp() override
    {
        HostWindowTest::SetUp();
        OXFWVerOnServer = OXVFWVerOnServer = -1;
    }
    void TearDown() override
    {
        waitFor([&] { return !win->mFWVerFuture.isRunning(); }, 20000);
        OXFWVerOnServer = OXVFWVerOnServer = 0;
        HostWindowTest::TearDown();
    }
    // Starts a check as the minute tick does and waits for it.
    bool check()
    {
        win->on_TimerMinute_timeout();
        return waitFor([&] { return !win->mFWVerFuture.isRunning(); }, 20000);
    }
};

struct VersionCase
{
    const char* name;
    QByteArray version, versionOxv;
    int expected, expectedOxv;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class VersionAnswers : public VersionCheck, public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(VersionAnswers, LeadingDigitsAreTheVersion)
{
    FakeFirmwareServer server;
    server.install();
    server.serve("/version", GetParam().version);
    server.serve("/version.oxv", GetParam().versionOxv);
    ASSERT_TRUE(check());
    EXPECT_EQ(OXFWVerOnServer.load(), GetParam().expected);
    EXPECT_EQ(OXVFWVerOnServer.load(), GetParam().expectedOxv);
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionAnswers,
    ::testing::Values(
        // A line end after the digits is ignored.
        VersionCase {"LineEnd", "123\n", "45\r\n", 123, 45},
        // Digits up to the first other byte.
        VersionCase {"LetterInside", "12a3", "7", 12, 7},
        // No leading digit: 0.
        VersionCase {"LeadingLetter", "v123", "", 0, 0},
        // Too many digits for a number: 0, not a wrapped value.
        VersionCase {"Overflow", "99999999999", "1", 0, 1},
        // Past the 4 KiB bound the answer is refused whole.
        VersionCase {"Oversized", QByteArray(5000, '7'), "3", 0, 3}),
    [](const ::testing::TestParamInfo<VersionCase>& i) { return i.param.name; });

TEST_F(VersionCheck, ACheckStillWaitingIsNotStartedTwice)
{
    FakeFirmwareServer server;
    server.install();
    server.serve("/version", "120");
    server.serve("/version.oxv", "8");
    server.hold();
    win->on_TimerMinute_timeout();
    ASSERT_TRUE(waitFor([&] { return server.requests("/version") == 1; }));
    win->on_TimerMinute_timeout(); // the next minute comes while the server is slow
    win->on_Timer_timeout(); // and the first tick, which checks too
    QTest::qWait(100);
    EXPECT_EQ(server.requests("/version"), 1);
    EXPECT_TRUE(win->mFWVerFuture.isRunning());
    server.release();
    ASSERT_TRUE(waitFor([&] { return !win->mFWVerFuture.isRunning(); }, 20000));
    EXPECT_EQ(OXFWVerOnServer.load(), 120);
    EXPECT_EQ(OXVFWVerOnServer.load(), 8);
    EXPECT_EQ(server.requests("/version"), 1);
}

TEST_F(VersionCheck, AServerGoneOrNotSetGivesZero)
{
    {
        FakeFirmwareServer server;
        server.install();
        server.serve("/version", "120");
        server.serve("/version.oxv", "8");
        ASSERT_TRUE(check());
        EXPECT_EQ(OXFWVerOnServer.load(), 120);
        server.shutDown();
        server.install(); // still pointing at the address nobody answers any more
        ASSERT_TRUE(check());
        EXPECT_EQ(OXFWVerOnServer.load(), 0);
        EXPECT_EQ(OXVFWVerOnServer.load(), 0);
    }
    OXFWVerOnServer = OXVFWVerOnServer = 5;
    ASSERT_TRUE(check()); // no server set: nothing asked, both 0
    EXPECT_EQ(OXFWVerOnServer.load(), 0);
    EXPECT_EQ(OXVFWVerOnServer.load(), 0);
}

} // namespace
