#include "slicer/gcodegen/MotionTiming.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

State st(float x, float y, float z, float e, float f, uint8_t type = 0)
{
    State s = motionState<State>(x, y, z, e, f);
    s.segType = type;
    return s;
}

std::vector<int> feeds(const QVector<State>& run)
{
    std::vector<int> f;
    for (const State& s : run)
        f.push_back(int(s.f));
    return f;
}

QVector<State> accelDefault(const std::vector<State>& in)
{
    return applyAcceleration(in.data(), int(in.size()), 800, 4, 10, 20);
}

} // namespace

TEST(Acceleration, StraightMoveRampsUpAndDown)
{
    std::vector<State> in = {st(0, 0, 0.3f, 0, 600, 2), st(100, 0, 0.3f, 5, 6000, 5)};
    QVector<State> out = accelDefault(in);
    // The copy of the first state, 6 ramp-up states, 6 braking states mirrored, the end state at 10 mm/s.
    std::vector<int> expected = {600, 1560, 2520, 3480, 4440, 5400, 6000, 6000, 5400, 4440, 3480, 2520, 1560, 600};
    EXPECT_EQ(feeds(out), expected);
    ASSERT_EQ(out.size(), int(expected.size()));
    EXPECT_EQ(out[0].segType, 2); // the first state keeps its own type
    for (int i = 1; i < out.size(); ++i) {
        EXPECT_EQ(out[i].segType, 2) << i; // the move's states take the start state's type
        EXPECT_GT(out[i].x, out[i - 1].x) << i;
        EXPECT_NEAR(out[i].e, out[i].x * 0.05f, 1e-4f) << i; // e proportional to the distance
    }
    EXPECT_EQ(out.last().x, 100);
    EXPECT_EQ(out.last().e, 5);
}

TEST(Acceleration, ShortAndNonPlanarMoves)
{
    // A 0.05 mm move: only the end state, at the end limit.
    QVector<State> out = accelDefault({st(0, 0, 0, 0, 600), st(0.05f, 0, 0, 0.01f, 6000)});
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[1].f, 600);
    EXPECT_EQ(out[1].x, 0.05f);

    // Pure Z and pure E moves add one state each with their planned feed.
    out = accelDefault({st(1, 1, 0.2f, 0, 600), st(1, 1, 0.4f, 0, 600), st(1, 1, 0.4f, -1, 3000)});
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[1].z, 0.4f);
    EXPECT_EQ(out[1].f, 600);
    EXPECT_EQ(out[2].e, -1);
    EXPECT_EQ(out[2].f, 3000);

    // Runs of fewer than two states give nothing.
    EXPECT_TRUE(accelDefault({st(0, 0, 0, 0, 600)}).isEmpty());
    // A time step of 0 would never advance: the run comes back as it was.
    std::vector<State> in = {st(0, 0, 0, 0, 600), st(50, 0, 0, 1, 6000)};
    EXPECT_EQ(applyAcceleration(in.data(), 2, 800, 4, 10, 0).size(), 2);
}

TEST(Acceleration, CornerLimits)
{
    struct Case
    {
        const char* what;
        float x2, y2; // third point after (0,0) -> (50,0)
        float jointFeed; // expected feed (mm/min) written for the joint state
    };
    const Case cases[] = {
        {"straight continuation keeps full speed", 100, 0, 6000},
        {"right angle falls to the minimum speed", 50, 50, 600},
        {"reversal falls to the minimum speed", 0, 0.001f, 600},
    };
    for (const Case& c : cases) {
        std::vector<State> in = {st(0, 0, 0, 0, 6000), st(50, 0, 0, 1, 6000), st(c.x2, c.y2, 0, 2, 6000)};
        QVector<State> out = accelDefault(in);
        // The joint is the end state of the first move: the state whose position equals (50, 0).
        int joint = -1;
        for (int i = 1; i < out.size(); ++i)
            if (out[i].x == 50 && out[i].y == 0 && out[i].e == 1)
                joint = i;
        ASSERT_GE(joint, 0) << c.what;
        EXPECT_EQ(int(out[joint].f), int(c.jointFeed)) << c.what;
    }
}

TEST(EarlyExtrusion, ExtrusionRunsAheadByTheDelay)
{
    // 60 mm at 3600 mm/min takes 1 s; the delay is 100 ms, i.e. 6 mm of path.
    std::vector<State> in = {st(0, 0, 0, 0, 3600), st(60, 0, 0, 6, 3600), st(60, 0, 0, 6, 3600)};
    QVector<State> out = applyEarlyExtrusion(in.data(), 3, 100);
    // Start; still at the start but with the extrusion of the first 100 ms; the point 100 ms before the
    // end with all of it; the end. Events with equal position and extrusion collapse into one state.
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out[0].x, 0);
    EXPECT_EQ(out[0].e, 0);
    EXPECT_EQ(out[1].x, 0);
    EXPECT_NEAR(out[1].e, 0.6f, 1e-4);
    EXPECT_NEAR(out[2].x, 54, 1e-3);
    EXPECT_NEAR(out[2].e, 6, 1e-4);
    EXPECT_EQ(out[3].x, 60);
    EXPECT_EQ(out[3].e, 6);
    ASSERT_TRUE(applyEarlyExtrusion(in.data(), 1, 100).isEmpty());
}

TEST(EarlyExtrusion, EveryInputPointStaysInOrder)
{
    std::vector<State> in = {st(0, 0, 0, 0, 600), st(10, 0, 0, 1, 1200), st(10, 10, 0, 2, 1200), st(0, 10, 0, 2, 6000),
        st(0, 20, 0, 3, 3000)};
    QVector<State> out = applyEarlyExtrusion(in.data(), int(in.size()), 80);
    size_t next = 1;
    for (const State& s : out)
        if (next < in.size() && s.x == in[next].x && s.y == in[next].y)
            ++next;
    EXPECT_EQ(next, in.size());
    EXPECT_EQ(out.last().e, 3); // the final extruder position is kept
    EXPECT_EQ(out[0].x, 0);
}

TEST(StateInterpolator, Lookups)
{
    std::vector<State> s = {st(0, 0, 0, 0, 1, 1), st(10, 0, 0, 1, 2, 2), st(10, 0, 0, 1, 3, 3), st(20, 0, 0, 3, 4, 4)};
    float t[] = {0, 1, 1, 2};
    StateInterpolator ip(s.data(), 4, t);
    EXPECT_EQ(ip.stateAt(-1).x, 0);
    EXPECT_EQ(ip.stateAt(0.5f).x, 5);
    EXPECT_EQ(ip.stateAt(0.5f).segType, 2);
    EXPECT_EQ(ip.stateAt(1).segType, 3); // the zero-duration move is never selected
    State between = ip.stateAt(1.5f);
    EXPECT_EQ(between.x, 15);
    EXPECT_EQ(between.e, 2);
    EXPECT_EQ(between.f, 4);
    EXPECT_EQ(ip.stateAt(2).segType, 4);
    EXPECT_EQ(ip.stateAt(5).x, 20);
}
