/*
 * Retimes a stream of G-code states in two stages. A first pass over the path gives every state a
 * junction speed, limited by the neighbouring feeds, the corner and what the acceleration can
 * reach from either side. Each move with XY travel is then split into acceleration steps from its
 * start and braking steps from its end, and the lengths between those points are summed as time.
 * Other moves are timed whole at their feed. One running point carries the position from move to
 * move, so the moves must be taken in order.
 */
#include "common/accel.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>

namespace {

const float kMilli = 0.001f;
const float kPerMinute = 0.016666668f; // mm/min to mm/s
const float kEndMargin = 0.1f;
// Caps the squared difference of two unit directions, which is 0 straight on, 2 at a right angle
// and 4 for a reversal. Turns above about 73 degrees therefore all get the same limit.
const float kCornerCap = 1.41f;
// A phase longer than this many steps is pathological input (a move of kilometres at the smallest
// acceleration); the rest of such a move is timed as one segment.
const int kMaxPhaseSteps = 1 << 20;

// NaN needs its own test: it compares false with both bounds and would pass through min and max
// unchanged.
inline float clampRange(float v, float lo, float hi) { return std::isnan(v) ? lo : std::min(std::max(v, lo), hi); }

inline float rsqrtApprox(float v) { return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(v))); }

inline bool planar(const GCodeState& a, const GCodeState& b) { return b.x - a.x != 0 || b.y - a.y != 0; }

inline float feedSpeed(const GCodeState& s) { return s.f * kPerMinute; }

inline float xyDist(const GCodeState& a, const GCodeState& b)
{
    float dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

inline MotionPoint pointOf(const GCodeState& s, float f) { return MotionPoint {s.x, s.y, s.z, s.e, f}; }

} // namespace

AccelSettings AccelSettings::sanitized() const
{
    AccelSettings s = *this;
    s.maxAccel = clampRange(maxAccel, 1, 4000);
    s.cornerCoef = clampRange(cornerCoef, 0, 1000);
    s.minSpeed = clampRange(minSpeed, 1, 1000);
    s.timeStep = clampRange(timeStep, 1, 300);
    return s;
}

// The new speed also moves the position: at 800 mm/s^2 and 0.04 s, 10 mm/s becomes 42 and the head
// advances 1.68 mm. The margin test comes first so that the root below gets a positive remaining
// distance.
bool stepCloserFwd(float& pos, float& speed, float accel, float dt, float end, float endSpeed)
{
    float v = accel * dt + speed;
    float p = dt * v + pos;
    if (p >= end - kEndMargin)
        return false;
    if (v > std::sqrt((end - p) * (accel + accel) + endSpeed * endSpeed))
        return false;
    pos = p;
    speed = v;
    return true;
}

float stepCloserBack(float start, float startSpeed, float accel, float dt, float& pos, float& speed)
{
    float v = accel * dt + speed;
    float p = pos - dt * v;
    if (start + kEndMargin >= p)
        return 0;
    if (v > std::sqrt((p - start) * (accel + accel) + startSpeed * startSpeed))
        return 0;
    pos = p;
    speed = v;
    return 1;
}

void incTime(float& time, MotionPoint& prev, const MotionPoint& next)
{
    float dx = next.x - prev.x, dy = next.y - prev.y;
    float dist = std::sqrt(dx * dx + dy * dy);
    if (dist == 0)
        dist = std::fabs(next.z - prev.z);
    if (dist == 0)
        dist = std::fabs(next.e - prev.e);
    float speed = next.f * kPerMinute;
    if (speed != 0)
        time += dist / speed;
    // prev advances even at feed 0, so the next call doesn't measure this stretch again.
    prev = next;
}

std::vector<float> accelJunctionSpeeds(const GCodeStream& s, const AccelSettings& settings)
{
    const AccelSettings cfg = settings.sanitized();
    const int n = s.size();
    std::vector<float> v(size_t(std::max(n, 0)));
    if (n < 2)
        return v;
    const float a = cfg.maxAccel;
    const float twoA = a + a;
    const float vMin = cfg.minSpeed;
    // Largest allowed product of speed and corner measure: 0.004 * 800 = 3.2 with the default
    // settings.
    const float h = (kMilli * cfg.cornerCoef) * a;
    for (int j = 0; j < n; ++j) {
        float vIn = (j > 0 && planar(s[j - 1], s[j])) ? feedSpeed(s[j]) : 0;
        float sp;
        if (j == 0) {
            sp = planar(s[0], s[1]) ? feedSpeed(s[1]) : 0;
        } else if (j == n - 1) {
            sp = vIn;
        } else {
            float vOut = planar(s[j], s[j + 1]) ? feedSpeed(s[j + 1]) : 0;
            sp = std::min(vIn, vOut);
            float ix = s[j].x - s[j - 1].x, iy = s[j].y - s[j - 1].y;
            float ox = s[j + 1].x - s[j].x, oy = s[j + 1].y - s[j].y;
            float ri = rsqrtApprox(ix * ix + iy * iy), ro = rsqrtApprox(ox * ox + oy * oy);
            float ux = ix * ri - ox * ro, uy = iy * ri - oy * ro;
            float c = ux * ux + uy * uy;
            // A neighbour without XY length gives 0 * infinity = NaN here; sp is already 0 in that
            // case, so the cap changes nothing.
            float cc = std::isnan(c) ? kCornerCap : std::min(c, kCornerCap);
            if (cc * sp > h)
                sp = sp * (h / (cc * sp));
        }
        // The floor goes in before the two passes. They can't undercut it, since each root is at
        // least the neighbour's speed: 1 mm after a 10 mm/s junction allows sqrt(1600 + 100) =
        // 41.2 mm/s at 800 mm/s^2.
        v[size_t(j)] = std::max(vMin, sp);
    }
    for (int k = 1; k < n; ++k)
        v[size_t(k)]
            = std::min(v[size_t(k)], std::sqrt(xyDist(s[k - 1], s[k]) * twoA + v[size_t(k - 1)] * v[size_t(k - 1)]));
    for (int k = n - 1; k >= 1; --k)
        v[size_t(k - 1)]
            = std::min(v[size_t(k - 1)], std::sqrt(xyDist(s[k - 1], s[k]) * twoA + v[size_t(k)] * v[size_t(k)]));
    return v;
}

void _applyAccelTimes(GCodeStream& s, const AccelSettings& settings)
{
    const int n = s.size();
    if (!settings.enabled || n < 2)
        return;
    const AccelSettings cfg = settings.sanitized();
    const float a = cfg.maxAccel;
    const float twoA = a + a;
    const float dt = kMilli * cfg.timeStep;
    const float vMin = cfg.minSpeed;
    const std::vector<float> v = accelJunctionSpeeds(s, cfg);

    std::vector<MotionPoint> brakePoints;
    MotionPoint prev = pointOf(s[0], s[0].f);
    for (int j = 0; j + 1 < n; ++j) {
        const GCodeState from = s[j];
        const GCodeState& to = s[j + 1];
        float t = 0;
        if (!planar(from, to)) {
            incTime(t, prev, pointOf(to, to.f));
        } else {
            const float vStart = v[size_t(j)], vEnd = v[size_t(j + 1)];
            // Neither junction speed exceeds this, and a planar move with feed 0 still takes time,
            // at the minimum speed.
            const float vMax = std::max(feedSpeed(to), vMin);
            const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
            const float len = std::sqrt(dx * dx + dy * dy);
            const float len3 = std::sqrt(dx * dx + dy * dy + dz * dz);
            const float inv = 1.0f / len3;
            const float ux = dx * inv, uy = dy * inv, uz = dz * inv;
            const float eRate = (to.e - from.e) / len;
            auto pointAt = [&](float d, float f) {
                return MotionPoint {from.x + d * ux, from.y + d * uy, from.z + d * uz, from.e + d * eRate, f};
            };
            // Last point reached while accelerating and its speed; the braking loop below must
            // stay ahead of it.
            float pA = 0, vA = vStart;
            if (vStart < vMax) {
                float pos = 0, speed = vStart;
                for (int step = 0; step < kMaxPhaseSteps; ++step) {
                    if (!stepCloserFwd(pos, speed, a, dt, len, vEnd))
                        break;
                    vA = std::min(speed, vMax);
                    pA = pos;
                    incTime(t, prev, pointAt(pA, vA * 60));
                    if (!(speed < vMax))
                        break;
                }
            }
            brakePoints.clear();
            if (vEnd < vMax) {
                float w = a * dt + vEnd;
                float q = len - dt * w;
                // Walks back from the end until it meets pA, needs a speed that can't be reached
                // from there, or arrives at vMax. What lies between is cruising.
                while (pA + kEndMargin < q && int(brakePoints.size()) < kMaxPhaseSteps) {
                    if (w > std::sqrt((q - pA) * twoA + vA * vA))
                        break;
                    brakePoints.push_back(pointAt(q, std::min(w, vMax) * 60));
                    if (w >= vMax)
                        break;
                    w = a * dt + w;
                    q = q - dt * w;
                }
            }
            // The points were collected from the end backwards, so they are timed in reverse. The
            // first one also covers the cruise, at its own speed.
            for (auto it = brakePoints.rbegin(); it != brakePoints.rend(); ++it)
                incTime(t, prev, *it);
            incTime(t, prev, pointOf(to, vEnd * 60));
        }
        // Builds on the time just rewritten for the previous state; the first state keeps its own.
        s[j + 1].time = s[j].time + t;
    }
}
