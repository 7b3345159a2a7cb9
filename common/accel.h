#pragma once
// Acceleration time model: rewrites the times of a simulated G-code stream so that the head
// accelerates and brakes with a limited acceleration, slows down in corners and never falls below a
// minimum speed. All arithmetic is single precision.

#include "common/gcodestate.h"

#include <vector>

struct AccelSettings
{
    bool enabled = false;
    float maxAccel = 800; // mm/s^2 (Options range 1..4000)
    float cornerCoef = 4; // corner coefficient, used x 0.001 (range 0..1000)
    float minSpeed = 10; // mm/s (range 1..1000)
    float timeStep = 40; // integration step, ms (range 1..300)

    // The values clamped into the Options ranges (NaN becomes the range's low end): whatever a settings
    // file or a caller holds, the model never divides by zero or steps without progress.
    AccelSettings sanitized() const;
};

// A point on a move with its feed rate (mm/min).
struct MotionPoint
{
    float x = 0, y = 0, z = 0, e = 0, f = 0;
};

// One forward step of the acceleration phase; false (nothing changed) when the head could no longer
// brake to endSpeed before end - 0.1.
bool stepCloserFwd(float& pos, float& speed, float accel, float dt, float end, float endSpeed);
// One step back from the end of a move; 1 when taken, 0 (nothing changed) otherwise.
float stepCloserBack(float start, float startSpeed, float accel, float dt, float& pos, float& speed);
// Adds the time from prev to next at next's feed rate (XY distance, else |dZ|, else |dE|; 0 at feed 0)
// and copies next into prev.
void incTime(float& time, MotionPoint& prev, const MotionPoint& next);

// The junction speed (mm/s) of every state after the corner, forward and backward limits.
std::vector<float> accelJunctionSpeeds(const GCodeStream& stream, const AccelSettings& settings);
// Rewrites the time of every state after the first; nothing when disabled or with fewer than 2 states.
void _applyAccelTimes(GCodeStream& stream, const AccelSettings& settings);
