// The update worker and its update object: the two runs the host uses, end to end on the emulator.
#include "SambaEmulator.h"
#include "fwtestutil.h"

#include "host/comm/FWGuardLines.h"
#include "host/comm/FWUpdater.h"
#include "host/comm/mWORKER.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using fwtest::makeContainer;
using fwtest::pattern;

namespace {

const std::array<QByteArray, 4> kSections = {pattern(700, 10), pattern(300, 11), pattern(650, 12), pattern(260, 13)};

// Waits (processing events) until the update's task has ended; false after two minutes.
bool finish(const FWUpdater& f)
{
    QElapsedTimer t;
    t.start();
    while (f.working() && t.elapsed() < 120000) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return !f.working();
}

} // namespace

TEST(FwWorker, StartWhenNotIdleReturnsFalseAndChangesNothing)
{
    mWORKER w;
    w.Init({}, nullptr, {}, {}, {}, {}, {});
    EXPECT_TRUE(w.Start(mWORKER::STAT_START_WORK, "a", false));
    EXPECT_FALSE(w.Start(mWORKER::STAT_DISPLAY_GUARD, "b", true));
    EXPECT_EQ(w.state(), mWORKER::STAT_START_WORK);
    EXPECT_EQ(w.previousState(), mWORKER::STAT_IDLE);
}

TEST(FwWorker, BlockedStageEndsTheRunAtOnceSendingNothing)
{
    SambaEmulator emulator(false);
    mWORKER w;
    w.Init({}, nullptr, {}, {}, {}, {}, {}); // no SetMode(0): stage -1
    ASSERT_TRUE(w.Start(mWORKER::STAT_START_WORK, emulator.slavePath(), false));
    EXPECT_EQ(w.Run(), 0);
    EXPECT_EQ(w.state(), mWORKER::STAT_IDLE);
    EXPECT_EQ(w.previousState(), mWORKER::STAT_START_WORK);
    EXPECT_FALSE(emulator.waitForBytes(1, 100));
}

TEST(FwWorker, DateStampHasNoLineEnd)
{
    EXPECT_EQ(mWORKER::dateStamp(QDateTime(QDate(2024, 3, 5), QTime(9, 7))), "M1889 D20240305S0907");
}

// The main-board run: the section for the hardware id the applet reports lands in flash at 0x80000.
struct MainRun
{
    const char* name;
    quint32 strapCode;
    int hardwareId; // before the run
    int section;
    int idAfter;
};

void PrintTo(const MainRun& c, std::ostream* os) { *os << c.name; }

class FwWorkerMainBoard : public ::testing::TestWithParam<MainRun>
{
};

TEST_P(FwWorkerMainBoard, WritesTheSectionOfTheHardwareId)
{
    const MainRun& r = GetParam();
    SambaEmulator emulator(false);
    emulator.withChip([&](AppletChip& c) { c.setStrapCode(r.strapCode); });
    int hardwareId = r.hardwareId;
    FWUpdater f(false, emulator.slavePath(), makeContainer(kSections), &hardwareId);
    ASSERT_TRUE(f.valid());
    ASSERT_TRUE(finish(f));
    EXPECT_TRUE(f.done()) << f.status().toStdString();
    EXPECT_EQ(hardwareId, r.idAfter);
    const QByteArray& s = kSections[size_t(r.section)];
    EXPECT_EQ(emulator.flash(0, s.size()), s);
    EXPECT_EQ(emulator.flash(s.size(), 1), QByteArray(1, char(0xFF)));
    EXPECT_EQ(f.worker().state(), mWORKER::STAT_IDLE);
}

INSTANTIATE_TEST_SUITE_P(Cases, FwWorkerMainBoard,
    ::testing::Values(
        // Pins open: id 1, the first generation's main board.
        MainRun {"Id1FromStraps", 31, -1, 0, 1},
        // Strap code 5: id 8, the second generation.
        MainRun {"Id8FromStraps", 5, -1, 2, 8},
        // A known id is kept, whatever the straps say.
        MainRun {"KnownId6", 4, 6, 0, 6}, MainRun {"KnownId7", 31, 7, 2, 7}),
    [](const ::testing::TestParamInfo<MainRun>& i) { return i.param.name; });

// The run waits with plain sleeps and timed reads on the thread it runs on (the update's pool thread): it never
// runs that thread's events, for on the GUI thread those would be every printer's status step and every box.
TEST(FwWorker, RunsNoEventsOfItsThread)
{
    SambaEmulator emulator(false);
    mWORKER w;
    int hardwareId = 1;
    QStringList statuses;
    w.Init(FWUpdater(QByteArray()).applet(), &hardwareId, kSections[0], kSections[1], kSections[2], kSections[3],
        [&](const QString& text, int, int) { statuses << text; });
    w.SetMode(0);
    ASSERT_TRUE(w.Start(mWORKER::STAT_START_WORK, emulator.slavePath(), false));
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    EXPECT_EQ(w.Run(), 0);
    EXPECT_EQ(w.lastResult(), 0);
    EXPECT_EQ(emulator.flash(0, kSections[0].size()), kSections[0]);
    EXPECT_TRUE(statuses.contains("Writing data into flash...")) << "the client reported its steps";
    EXPECT_FALSE(ran) << "a timer of the calling thread fired inside the run";
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST(FwWorker, RefusedProgrammingFailsTheUpdateWithItsCode)
{
    SambaEmulator emulator(false);
    emulator.withChip([](AppletChip& c) { c.setStrapCode(0); }); // id 0
    int hardwareId = -1;
    FWUpdater f(false, emulator.slavePath(), makeContainer(kSections), &hardwareId);
    ASSERT_TRUE(finish(f));
    EXPECT_FALSE(f.done());
    EXPECT_EQ(f.status(), "Programming failed (9)");
    EXPECT_EQ(f.worker().lastResult(), 9);
}

TEST(FwWorker, PortThatCannotOpenEndsWithTheSystemsText)
{
    int hardwareId = 1;
    FWUpdater f(false, "zv-no-such-port", makeContainer(kSections), &hardwareId);
    ASSERT_TRUE(finish(f));
    EXPECT_FALSE(f.done());
    EXPECT_EQ(f.status(), QString::fromLocal8Bit(std::strerror(ENOENT)));
}

// A display board that fails half-way leaves the main firmware passing bytes on to it unless the worker ends
// the pass-through: then the printer answers again, and a second run programs the display board whole.
TEST(FwWorker, FailedDisplayRunEndsThePassThroughAndASecondRunFinishes)
{
    SambaEmulator emulator(true);
    emulator.setShortWrites(true);
    int hardwareId = 7;
    {
        FWUpdater f(true, emulator.slavePath(), makeContainer(kSections), &hardwareId);
        ASSERT_TRUE(finish(f));
        ASSERT_FALSE(f.done());
    }
    const QByteArray closing = QByteArray("\nEXITSAMBA\nM105\n") + fwguard::kClosing;
    QElapsedTimer t;
    t.start();
    while (!emulator.received().endsWith(closing) && t.elapsed() < 10000)
        QThread::msleep(10);
    EXPECT_TRUE(emulator.firmwareBytes().endsWith("EXITSAMBA\nM105\n" + QByteArray(fwguard::kClosing)));

    emulator.setShortWrites(false);
    FWUpdater again(true, emulator.slavePath(), makeContainer(kSections), &hardwareId);
    ASSERT_TRUE(finish(again));
    EXPECT_TRUE(again.done()) << again.status().toStdString();
    EXPECT_EQ(emulator.flash(0, kSections[3].size()), kSections[3]);
}

TEST(FwWorker, DisplayRunPassesThroughTheMainFirmware)
{
    SambaEmulator emulator(true);
    int hardwareId = 7;
    FWUpdater f(true, emulator.slavePath(), makeContainer(kSections), &hardwareId);
    ASSERT_TRUE(finish(f));
    EXPECT_TRUE(f.done()) << f.status().toStdString();
    EXPECT_EQ(emulator.flash(0, kSections[3].size()), kSections[3]);

    // The version query (whose answer says the main firmware runs), guard line, date stamp without line end,
    // "M1106\n", and at the end the 25-byte write, which nothing
    // answers: the emulator may still be reading it.
    const QByteArray closing = QByteArray("\nEXITSAMBA\nM105\n") + fwguard::kClosing;
    ASSERT_EQ(closing.size(), 25);
    QElapsedTimer t;
    t.start();
    while (!emulator.received().endsWith(closing) && t.elapsed() < 10000)
        QThread::msleep(10);
    EXPECT_TRUE(emulator.received().endsWith(closing));
    const QByteArray firmware = emulator.firmwareBytes();
    const QRegularExpression opening(
        QString("^M1003\\n") + QRegularExpression::escape(fwguard::kDisplayUpdate) + "M1889 D\\d{8}S\\d{4}M1106\\n");
    EXPECT_TRUE(opening.match(QString::fromLatin1(firmware)).hasMatch()) << firmware.toStdString();
    EXPECT_TRUE(firmware.endsWith("EXITSAMBA\nM105\n" + QByteArray(fwguard::kClosing)));
}
