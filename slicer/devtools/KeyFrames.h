#pragma once
// Camera key frames of a recorded flight over the G-code preview, and the smooth path through them.
//
// Key frame i starts at T(i), the sum of the durations before it; the last key's duration is stored but
// takes no part in the timeline. Each segment (key i to key i + 1) is cut into max(1, round(duration))
// evenly spaced in-between frames ("virtual" frames, matrices blended linearly); a uniform cubic
// B-spline through the virtual frames gives the camera, while layer and line are blended linearly
// between the real keys. Nothing is cached: every query walks the list.
//
// An empty list has no path: virtualKeyFrame and interpolate raise an internal error then. A segment
// of zero (or negative) duration holds no time; a non-finite or absurd duration still holds at most
// maxVirtualSegSize virtual frames, so that no query grows with a corrupt duration.

#include "slicer/geometry/M44f.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

struct KeyFrame
{
    float duration = 0; // seconds to the next key frame
    M44f camera; // the camera's eye matrix; elements 12 to 14 the position
    int32_t layer = 0; // top G-code layer shown
    int32_t linePos = 0; // G-code line as a position in the line slider's range, millionths (0..1000000)
};
// The key-frame file stores the record byte for byte.
static_assert(sizeof(KeyFrame) == 76, "a key frame is 76 bytes without gaps");

class KeyFrames : public QVector<KeyFrame>
{
public:
    static constexpr int maxVirtualSegSize = 86400; // a day of frames per segment at most

    float duration() const; // the timeline's length; 0 with fewer than two keys
    int virtualSegSize(int i) const; // max(1, round(duration of key i)), halves away from zero
    int virtualCount() const; // 0 empty, 1 one key, else 1 + the virtual sizes of all segments
    KeyFrame virtualKeyFrame(int v) const; // v < 0 and v past the end give the last key
    // camera mLerp'ed with rotation repair; layer and linePos blended in float and truncated; no duration.
    static KeyFrame lerpKeyFrame(const KeyFrame& a, const KeyFrame& b, float t);
    float virtualIndexFromTime(float t) const;
    float keyIndexFromTime(float t) const; // count - 1 from duration() on
    float timeAtKey(int k) const; // k clamped to the list; 0 for an empty list
    int nearestKeyIndex(float t) const; // -1 for an empty list
    // The smooth state at t, clamped to the timeline (a NaN time counts as 0); duration not set.
    KeyFrame interpolate(float t) const;
};

// Uniform cubic B-spline basis for the fraction t in [0, 1].
float BSP_B0(float t);
float BSP_B1(float t);
float BSP_B2(float t);
float BSP_B3(float t);

// B-spline blend of n control matrices at t in [0, n - 1]; the end indices are repeated so the curve
// starts on the first and ends on the last matrix. Rotation repaired keeping axis lengths; identity for
// n = 0. A get without target throws std::bad_function_call.
M44f mInterpBSP(const std::function<M44f(int)>& get, int n, float t);
M44f mInterpLinear(const QVector<M44f>& ms, float t); // identity for an empty vector
int iInterpLinear(const std::function<int(int)>& get, int n, float t); // rounded; 0 for n = 0

// The key-frame file: the records in order, 76 little-endian bytes each, no header.
QByteArray keyFramesToBytes(const KeyFrames& frames);
// Reads size / 76 records (trailing bytes ignored). A record with a non-finite number or a negative
// duration makes the whole file unusable: false with the record named in error, frames untouched.
bool keyFramesFromBytes(const QByteArray& bytes, KeyFrames& frames, QString* error = nullptr);

// The recorder's file, "keyframes.dat" in the per-user data folder (the recorder keeps one flight).
QString keyFramesFilePath();
// A missing file reads as no key frames; an unusable one leaves frames untouched: false with the reason.
bool loadKeyFramesFile(KeyFrames& frames, QString* error = nullptr);
bool saveKeyFramesFile(const KeyFrames& frames, QString* error = nullptr);
