/*
 * Computes the timing of a run of moves in two independent transforms. The acceleration transform
 * first settles one speed limit per state, from the corner geometry and then from what the
 * neighbouring states allow, so that afterwards each move can be split into ramps on its own. The
 * early extrusion transform builds a table of arrival times and samples the run through the
 * interpolator, reading the position at one time and the extruder at a later one.
 */
#include "slicer/gcodegen/MotionTiming.h"

#include "common/accel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

inline bool sameXY(const State& a, const State& b) { return a.x == b.x && a.y == b.y; }

inline float xyLen(const State& a, const State& b)
{
    float dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Corner limit of state i (mm/s) before the forward and backward passes.
float cornerLimit(const State* s, int count, int i, float k, float minSpeed)
{
    float v = 0;
    // The first and last state, and a state with a move on either side that has no XY travel, keep
    // v at 0 and so end up at minSpeed.
    if (i > 0 && i < count - 1) {
        bool inMoves = !sameXY(s[i], s[i - 1]);
        bool outMoves = !sameXY(s[i + 1], s[i]);
        float vin = inMoves ? s[i].f / 60 : 0;
        float vout = outMoves ? s[i + 1].f / 60 : 0;
        v = std::min(vin, vout);
        if (inMoves && outMoves && v > 0) {
            float ix = s[i].x - s[i - 1].x, iy = s[i].y - s[i - 1].y;
            float ox = s[i + 1].x - s[i].x, oy = s[i + 1].y - s[i].y;
            float il = 1 / std::sqrt(ix * ix + iy * iy), ol = 1 / std::sqrt(ox * ox + oy * oy);
            float hx = ix * il - ox * ol, hy = iy * il - oy * ol;
            // h is the squared length of the difference between the two unit directions: 0
            // straight on, 1 for a 60 degree turn, 2 for a right angle, capped at 1.41. With k =
            // 10 the 60 degree turn is limited to 10 mm/s and the right angle to about 7.1.
            // Straight on, the test below fails, so there is no division by zero.
            float h = std::min(hx * hx + hy * hy, 1.41f);
            if (h * v > k)
                v = k / h;
        }
    }
    return std::max(minSpeed, v);
}

// The time step of one ramp from one speed to another that speedChange apart: the profile's step, or a
// longer one where the ramp would take more than maxRampSteps of it.
float rampTimeStep(float speedChange, float accel, float dt)
{
    // A change of 100 mm/s at 1000 mm/s² takes 0.1 s, so the step is at least 0.39 ms; a profile
    // step of 5 ms stays as it is.
    return std::max(dt, speedChange / (accel * float(maxRampSteps)));
}

} // namespace

QVector<State> applyAcceleration(
    const State* states, int count, float accelMax, float cornerCoef, float minSpeed, float timeStepMs)
{
    QVector<State> out;
    if (count < 2)
        return out;
    const float a = accelMax;
    const float dt = timeStepMs / 1000;
    // The negated comparisons also catch NaN, which a plain <= 0 would let through.
    if (!(a > 0) || !(dt > 0) || !std::isfinite(a) || !std::isfinite(dt)) {
        out.reserve(count);
        for (int i = 0; i < count; ++i)
            out.append(states[i]);
        return out;
    }
    const float k = cornerCoef * 0.001f * a;

    std::vector<float> lim(count);
    for (int i = 0; i < count; ++i)
        lim[i] = cornerLimit(states, count, i, k, minSpeed);
    // Nothing can leave a corner faster than v² = v0² + 2ad allows: from 10 mm/s at 1000 mm/s², 1
    // mm of travel reaches at most about 45.8 mm/s.
    for (int i = 1; i < count; ++i) {
        float d = xyLen(states[i - 1], states[i]);
        lim[i] = std::min(lim[i], std::sqrt(lim[i - 1] * lim[i - 1] + 2 * a * d));
    }
    // The same bound for braking, walked from the end so that a slow corner reaches back over
    // several short moves. A start speed lowered here is still no less than the end speed, so the
    // forward bound continues to hold.
    for (int i = count - 1; i >= 1; --i) {
        float d = xyLen(states[i - 1], states[i]);
        lim[i - 1] = std::min(lim[i - 1], std::sqrt(lim[i] * lim[i] + 2 * a * d));
    }

    out.reserve(count);
    out.append(states[0]);
    std::vector<State> braking;
    for (int i = 0; i + 1 < count; ++i) {
        const State& p = states[i];
        const State& q = states[i + 1];
        // A move in z or e alone has no XY length to ramp over, and ePerMm would divide by zero,
        // so it passes through with its own feed.
        if (sameXY(p, q)) {
            State st = q;
            st.x = p.x;
            st.y = p.y;
            st.segType = p.segType;
            out.append(st);
            continue;
        }
        const float len = xyLen(p, q);
        const float dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z, de = q.e - p.e;
        const float len3 = std::sqrt(dx * dx + dy * dy + dz * dz);
        const float ux = dx / len3, uy = dy / len3, uz = dz / len3, ePerMm = de / len;
        auto at = [&](float s, float v) {
            State st;
            st.x = p.x + s * ux;
            st.y = p.y + s * uy;
            st.z = p.z + s * uz;
            st.e = p.e + s * ePerMm;
            st.f = v * 60;
            st.segType = p.segType;
            return st;
        };
        const float vs = lim[i], ve = lim[i + 1];
        // Neither vs nor ve exceeds this, since each corner limit is already capped by this move's
        // feed or by minSpeed; where one equals it, that ramp is left out.
        const float vmax = std::max(q.f / 60, minSpeed);

        // The braking loop is handed s and v as the acceleration leaves them, so the two loops
        // cannot change places. No points are added for the cruise: it is the stretch between the
        // last accelerating and the first braking point.
        float s = 0, v = vs;
        if (vmax > vs) {
            const float dtUp = rampTimeStep(vmax - vs, a, dt);
            for (int step = 0; step <= maxRampSteps && stepCloserFwd(s, v, a, dtUp, len, ve); ++step) {
                if (v >= vmax) {
                    v = vmax;
                    out.append(at(s, v));
                    break;
                }
                out.append(at(s, v));
            }
        }
        if (vmax > ve) {
            braking.clear();
            float r = len, w = ve;
            const float dtDown = rampTimeStep(vmax - ve, a, dt);
            for (int step = 0; step <= maxRampSteps && stepCloserBack(s, v, a, dtDown, r, w) != 0; ++step) {
                if (w >= vmax) {
                    w = vmax;
                    braking.push_back(at(r, w));
                    break;
                }
                braking.push_back(at(r, w));
            }
            // Braking was stepped from the move's end towards its start, so its points are
            // appended in reverse to follow the path.
            for (auto it = braking.rbegin(); it != braking.rend(); ++it)
                out.append(*it);
        }
        // Ending on q itself keeps rounding in the ramp steps from carrying over into the next
        // move.
        State end = q;
        end.f = ve * 60;
        end.segType = p.segType;
        out.append(end);
    }
    return out;
}

StateInterpolator::StateInterpolator(const State* states_, int count, const float* times_)
    : states(states_)
    , last(count - 1)
    , times(times_)
{
}

int StateInterpolator::segmentAt(float t) const
{
    // Needs times[0] <= t < times[last], which both callers ensure by handling the ends first.
    // Among equal times the last one is taken: for 0, 1, 1, 2 and t = 1 the result is 2, so the
    // interval that follows has a length above zero to divide by.
    return int(std::upper_bound(times, times + last + 1, t) - times) - 1;
}

State StateInterpolator::stateAt(float t) const
{
    if (t <= times[0])
        return states[0];
    if (t >= times[last])
        return states[last];
    int a = segmentAt(t);
    // An exact hit keeps the state's own feed and type; interpolating would give those of the next
    // move.
    if (t == times[a])
        return states[a];
    const State& s0 = states[a];
    const State& s1 = states[a + 1];
    float p = (t - times[a]) / (times[a + 1] - times[a]);
    State st;
    st.x = (1 - p) * s0.x + p * s1.x;
    st.y = (1 - p) * s0.y + p * s1.y;
    st.z = (1 - p) * s0.z + p * s1.z;
    st.e = (1 - p) * s0.e + p * s1.e;
    st.f = s1.f;
    st.segType = s1.segType;
    return st;
}

float StateInterpolator::eAt(float t) const
{
    if (t <= times[0])
        return states[0].e;
    if (t >= times[last])
        return states[last].e;
    int a = segmentAt(t);
    float p = (t - times[a]) / (times[a + 1] - times[a]);
    return (1 - p) * states[a].e + p * states[a + 1].e;
}

QVector<State> applyEarlyExtrusion(const State* states, int count, float delayMs)
{
    QVector<State> out;
    if (count < 2)
        return out;
    // Feeds are in mm/min, so times are in minutes: 30 ms becomes 0.0005, which at 1200 mm/min is
    // 0.6 mm of path.
    const float D = delayMs / 60000;
    std::vector<float> T(count);
    T[0] = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const State& p = states[i];
        const State& q = states[i + 1];
        float d = xyLen(p, q);
        // Moves without XY travel are timed by their z travel, or failing that by their filament
        // length. A zero feed adds no time.
        if (d == 0)
            d = std::fabs(q.z - p.z);
        if (d == 0)
            d = std::fabs(q.e - p.e);
        T[i + 1] = T[i] + (q.f != 0 ? d / q.f : 0);
    }
    StateInterpolator interp(states, count, T.data());
    out.reserve(2 * count);
    auto emit = [&](float t) {
        State st = interp.stateAt(t);
        // Beyond the last time eAt holds the final value, so the last stretch of length D extrudes
        // nothing more. Before time 0 the position stays at the first state while e may already
        // advance.
        st.e = interp.eAt(t + D);
        if (!out.isEmpty()) {
            const State& l = out.last();
            if (l.x == st.x && l.y == st.y && l.z == st.z && l.e == st.e)
                return;
        }
        out.append(st);
    };
    int j = 0, k = 0;
    while (j < count && k < count) {
        // Merges two ascending sequences, the state times and the same times less D, so the output
        // stays in time order. Times 0, 10, 20 with D = 2 are sampled at -2, 0, 8, 10, 18, 20, and
        // at 8 the extruder already has the value planned for 10.
        if (T[j] >= T[k] - D)
            emit(T[k++] - D);
        else
            emit(T[j++]);
    }
    while (k < count)
        emit(T[k++] - D);
    while (j < count)
        emit(T[j++]);
    return out;
}
