/*
 * Checks how the times of a simulated G-code stream change once acceleration is taken into
 * account. Streams are built by hand or simulated from text; accelJunctionSpeeds gives the speed
 * at each state, and _applyAccelTimes rewrites the accumulated times in place. The simulator's
 * applyAccelTimes does the same and then takes the last time over into its own total and state.
 * Feeds are per minute and speeds per second, so a feed of 3000 is a speed of 50.
 */
#include "common/accel.h"
#include "common/gcodesim.h"
#include "tests/common/test_gcodeutil.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The time may stay 0 for later states, since the pass computes them anew from the first one.
GCodeState st(float x, float y, float z, float e, float f, float time = 0)
{
    GCodeState s = motionState<GCodeState>(x, y, z, e, f);
    s.time = time;
    return s;
}

AccelSettings defaults()
{
    // Enabled explicitly, because a plain AccelSettings is off, which the first test relies on.
    AccelSettings a;
    a.enabled = true;
    return a;
}

TEST(AccelModel, DisabledOrTooShort)
{
    GCodeSim sim;
    GCodeStream s = simulateText(sim, "G1 X10 F600\nG1 X20\n");
    GCodeStream before = s;
    // A value no move could give, so that the takeover of the last time shows even with the model
    // off.
    sim.totalTime = 99;
    AccelSettings off;
    sim.applyAccelTimes(s, off);
    EXPECT_EQ(s[1].time, before[1].time);
    EXPECT_EQ(sim.totalTime, double(before[1].time)); // the simulator still takes the last time
    EXPECT_EQ(sim.state.time, before[1].time);

    // A single state has no move to time.
    GCodeStream one {st(1, 2, 3, 0, 600, 5)};
    _applyAccelTimes(one, defaults());
    EXPECT_EQ(one[0].time, 5.0f);
}

TEST(AccelModel, CollinearMovesKeepCruiseSpeed)
{
    GCodeStream s {st(0, 0, 0, 0, 3000, 2), st(10, 0, 0, 0, 3000), st(30, 0, 0, 0, 3000)};
    // The first and last states get cruise speed too: the stream is not assumed to start or end at
    // rest.
    std::vector<float> v = accelJunctionSpeeds(s, defaults());
    for (float j : v)
        EXPECT_FLOAT_EQ(j, 50.0f);
    _applyAccelTimes(s, defaults());
    EXPECT_EQ(s[0].time, 2.0f); // the first time is never changed
    EXPECT_FLOAT_EQ(s[1].time, 2.0f + 10.0f / 50.0f);
    EXPECT_FLOAT_EQ(s[2].time, 2.0f + 30.0f / 50.0f);
}

TEST(AccelModel, RightAngleCorner)
{
    GCodeStream s {st(0, 0, 0, 0, 3000), st(20, 0, 0, 1, 3000), st(20, 20, 0, 2, 3000)};
    std::vector<float> v = accelJunctionSpeeds(s, defaults());
    EXPECT_FLOAT_EQ(v[1], 10.0f); // 3.2 / 1.41 is below the minimum speed
    GCodeStream timed = s;
    _applyAccelTimes(timed, defaults());
    // Braking into the corner and accelerating out of it costs time over the cruise time.
    EXPECT_GT(timed[1].time, 20.0f / 50.0f);
    // Upper bound: the whole 20 at the minimum speed of 10 would take 2 s, against 0.4 s at cruise
    // speed.
    EXPECT_LT(timed[1].time, 20.0f / 10.0f);
    EXPECT_GT(timed[2].time - timed[1].time, 20.0f / 50.0f);
}

TEST(AccelModel, ZOnlyAndShortMoves)
{
    GCodeStream z {st(5, 5, 0, 0, 3000), st(5, 5, 0.2f, 0, 600)};
    _applyAccelTimes(z, defaults());
    // 0.2 at 600 / 60 = 10 per second gives 0.02 s.
    EXPECT_FLOAT_EQ(z[1].time, 0.02f);

    GCodeStream e {st(5, 5, 0, 0, 1200), st(5, 5, 0, -2, 1200)};
    _applyAccelTimes(e, defaults());
    EXPECT_FLOAT_EQ(e[1].time, 0.1f); // a retraction in place is timed by its length of filament

    // Too short for a speed step, so the move is timed in one go with the speed at its end.
    GCodeStream tiny {st(0, 0, 0, 0, 3000), st(0.05f, 0, 0, 0, 3000)};
    std::vector<float> v = accelJunctionSpeeds(tiny, defaults());
    _applyAccelTimes(tiny, defaults());
    EXPECT_FLOAT_EQ(tiny[1].time, 0.05f / v[1]);
}

TEST(AccelModel, Steps)
{
    float pos = 0, speed = 0;
    // Speed grows by 1024 * 0.0625 = 64 and the position by 64 * 0.0625 = 4. These values are
    // exact in binary, which allows EXPECT_EQ.
    EXPECT_TRUE(stepCloserFwd(pos, speed, 1024, 0.0625f, 100, 0));
    EXPECT_EQ(speed, 64.0f);
    EXPECT_EQ(pos, 4.0f);
    pos = 0;
    speed = 0;
    // The step would end at 4, only 0.05 before the limit. It is refused, and position and speed
    // stay untouched.
    EXPECT_FALSE(stepCloserFwd(pos, speed, 1024, 0.0625f, 4.05f, 0));
    EXPECT_EQ(pos, 0.0f);
    EXPECT_EQ(speed, 0.0f);

    float p = 100, v = 0;
    // The same step taken backwards from the end, 100 - 4 = 96; a result of 0 means that no step
    // was taken.
    EXPECT_EQ(stepCloserBack(0, 0, 1024, 0.0625f, p, v), 1.0f);
    EXPECT_EQ(p, 96.0f);
    EXPECT_EQ(v, 64.0f);
    p = 4.05f;
    v = 0;
    EXPECT_EQ(stepCloserBack(0, 0, 1024, 0.0625f, p, v), 0.0f);
    EXPECT_EQ(p, 4.05f);

    float t = 1;
    MotionPoint a {0, 0, 0, 0, 600}, b {3, 4, 0, 0, 600};
    // A distance of 5 at 10 per second adds 0.5 s. The first point also moves on to the second,
    // ready for the next call.
    incTime(t, a, b);
    EXPECT_FLOAT_EQ(t, 1.5f);
    EXPECT_EQ(a.x, 3.0f);
    MotionPoint stop {9, 9, 0, 0, 0};
    incTime(t, a, stop); // feed 0: no time, no division by zero
    EXPECT_FLOAT_EQ(t, 1.5f);
}

TEST(AccelModel, DegenerateSettingsStillEnd)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Bad
    {
        // Zero, negative, NaN and infinite values could each keep a stepping loop from ever
        // reaching its end.
        float accel, step, minSpeed;
    } cases[] = {{0, 40, 10}, {800, 0, 10}, {-5, -5, -5}, {nan, nan, nan}, {inf, inf, 0}};
    for (const Bad& b : cases) {
        AccelSettings a = defaults();
        a.maxAccel = b.accel;
        a.timeStep = b.step;
        a.minSpeed = b.minSpeed;
        a.cornerCoef = nan;
        GCodeStream s {st(0, 0, 0, 0, 3000), st(50, 0, 0, 1, 3000), st(50, 50, 0, 2, 6000), st(0, 0, 0, 2, 100)};
        _applyAccelTimes(s, a);
        for (const GCodeState& x : s)
            EXPECT_TRUE(std::isfinite(x.time));
        EXPECT_GT(s[3].time, s[2].time);
        AccelSettings c = a.sanitized();
        // Any comparison with NaN is false, so these checks also prove that NaN was replaced.
        EXPECT_GE(c.maxAccel, 1.0f);
        EXPECT_GE(c.timeStep, 1.0f);
        EXPECT_GE(c.minSpeed, 1.0f);
    }
}

TEST(AccelModel, SlowerThanProgrammedFeed)
{
    GCodeSim sim;
    GCodeStream s = simulateText(sim, "G1 X0 Y0 F6000\nG1 X30 Y0 E1\nG1 X30 Y30 E2\nG1 X0 Y30 E3\nG1 X0 Y0 E4\n");
    // Read before the pass, which overwrites the times in the same stream.
    const float programmed = s.last().time;
    sim.applyAccelTimes(s, defaults());
    EXPECT_GT(s.last().time, programmed);
    EXPECT_EQ(sim.state.time, s.last().time);
    // Times accumulate, so none may be smaller than the one before it.
    for (int i = 1; i < s.size(); ++i)
        EXPECT_GE(s[i].time, s[i - 1].time);
}

} // namespace
