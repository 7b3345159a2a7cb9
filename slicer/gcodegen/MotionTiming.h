#pragma once
// Motion timing of collected moves: acceleration ramps and early extrusion, both computed into the
// G-code itself. Each transform takes a run of motion states and returns a new run that starts with a
// copy of the first input state; a run of fewer than two states gives an empty result.

#include <QVector>

#include <cstdint>

// One motion state of the G-code writer.
struct State
{
    float x = 0, y = 0, z = 0; // mm, printer coordinates
    float e = 0; // extruder position, mm of filament
    float f = 0; // feed of the move that ends here, mm/min
    uint8_t segType = 0; // SegType
};

// Splits every XY move into time steps: the feed rises under constant acceleration from the speed
// allowed at the start corner to the planned feed and falls to the speed allowed at the end corner.
// accelMax mm/s², cornerCoef (used x 0.001), minSpeed mm/s, timeStepMs ms. An acceleration or time step
// that is not positive would never advance, so the run is then returned unchanged. A ramp takes at most
// maxRampSteps steps: where the time step would need more, the ramp steps by a longer time, so that no
// time step, however small, makes a move's output unbounded.
constexpr int maxRampSteps = 256;
QVector<State> applyAcceleration(
    const State* states, int count, float accelMax, float cornerCoef, float minSpeed, float timeStepMs);

// Takes every state's extruder position from where the path is delayMs later, and adds a point delayMs
// before each state, so extrusion starts and stops earlier by that delay.
QVector<State> applyEarlyExtrusion(const State* states, int count, float delayMs);

// Read-only view of a run of states and the times (min) at which the path reaches them. Needs at least
// one state; owns nothing.
class StateInterpolator
{
public:
    StateInterpolator(const State* states, int count, const float* times);
    // The state at time t: the first at or before the first time, the last at or after the last time,
    // in between linear in x, y, z and e with f and segType of the state the move ends at.
    State stateAt(float t) const;
    // The extruder position at time t, linear in time between the enclosing states.
    float eAt(float t) const;

private:
    int segmentAt(float t) const; // largest a with times[a] <= t
    const State* states;
    int last;
    const float* times;
};
