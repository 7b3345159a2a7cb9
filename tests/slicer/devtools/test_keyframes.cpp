// Camera key frames: the timeline, the in-between frames, the smooth path and the key-frame file.

#include "slicer/devtools/KeyFrames.h"
#include "tests/machinespeed.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// A camera turned by angle about the vertical axis, standing at (x, y, z).
M44f cameraAt(float angle, float x, float y, float z)
{
    // Elements 12 to 14 are the translation of a column-major matrix. They are overwritten after
    // the rotation is built, not multiplied in, so x, y and z stand in the camera exactly as
    // given, and the file test can look for x among the bytes.
    M44f m = mRotationY(angle);
    m.e[12] = x;
    m.e[13] = y;
    m.e[14] = z;
    return m;
}

KeyFrame key(float duration, const M44f& camera, int layer, int linePos)
{
    KeyFrame k;
    k.duration = duration;
    k.camera = camera;
    k.layer = layer;
    k.linePos = linePos;
    return k;
}

// Sum of absolute element differences within tol.
::testing::AssertionResult sameCamera(const M44f& got, const M44f& want, float tol = 2e-3f)
{
    const float d = mDistance(got, want);
    // A NaN distance compares false here, so a camera with a broken element is reported as
    // different instead of passing.
    if (d <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cameras differ by " << d;
}

// The argument is the length of the first segment. The 7 s of the second key count only when a
// third key follows.
KeyFrames twoKeys(float duration)
{
    KeyFrames k;
    k.append(key(duration, cameraAt(0.2f, 10, 20, 30), 4, 100000));
    k.append(key(7, cameraAt(1.3f, -40, 25, 90), 12, 900000));
    return k;
}
} // namespace

TEST(KeyFrames, OneKeyGivesBackItsCameraLayerAndLineAtAnyTime)
{
    KeyFrames k;
    k.append(key(3, cameraAt(0.7f, 5, 6, 7), 9, 250000));
    EXPECT_EQ(k.duration(), 0);
    EXPECT_EQ(k.virtualCount(), 1);
    for (float t : {-1.0f, 0.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const KeyFrame f = k.interpolate(t);
        EXPECT_TRUE(sameCamera(f.camera, k[0].camera)) << "t " << t;
        EXPECT_EQ(f.layer, 9);
        EXPECT_EQ(f.linePos, 250000);
    }
}

TEST(KeyFrames, TwoKeysApartStartAndEndOnTheirKeys)
{
    const KeyFrames k = twoKeys(2.4f);
    // A segment's frame count comes from its duration: 2.4 s gives 2, and the 0.3 s of the next
    // test still gives 1. The total adds one for the last key, so 2 + 1 = 3.
    EXPECT_EQ(k.virtualSegSize(0), 2);
    EXPECT_EQ(k.virtualCount(), 3);
    EXPECT_FLOAT_EQ(k.duration(), 2.4f);
    const KeyFrame start = k.interpolate(0);
    const KeyFrame end = k.interpolate(2.4f);
    EXPECT_TRUE(sameCamera(start.camera, k[0].camera));
    EXPECT_TRUE(sameCamera(end.camera, k[1].camera));
    EXPECT_EQ(start.layer, 4);
    EXPECT_EQ(end.layer, 12);
    EXPECT_EQ(end.linePos, 900000);
    // Between them the path leaves both keys.
    const KeyFrame mid = k.interpolate(1.2f);
    EXPECT_GT(mDistance(mid.camera, k[0].camera), 1);
    EXPECT_GT(mDistance(mid.camera, k[1].camera), 1);
    // The in-between frames: key 0, one blend, key 1.
    EXPECT_TRUE(sameCamera(k.virtualKeyFrame(0).camera, k[0].camera));
    EXPECT_TRUE(sameCamera(k.virtualKeyFrame(2).camera, k[1].camera));
    EXPECT_EQ(k.virtualKeyFrame(1).layer, 8); // 4 + (12 - 4) / 2
}

TEST(KeyFrames, ShortSegmentStillHoldsOneInBetweenFrame)
{
    const KeyFrames k = twoKeys(0.3f);
    EXPECT_EQ(k.virtualSegSize(0), 1);
    EXPECT_EQ(k.virtualCount(), 2);
    EXPECT_TRUE(sameCamera(k.interpolate(0.3f).camera, k[1].camera));
}

TEST(KeyFrames, TimesOutsideTheTimelineClamp)
{
    KeyFrames k = twoKeys(2.4f);
    k.append(key(1, cameraAt(2.0f, 0, 50, 0), 20, 0));
    const float end = k.duration();
    // Comparing bytes allows no tolerance: a clamped time has to give the very same frame as the
    // end itself, not one close to it.
    auto same = [](const KeyFrame& a, const KeyFrame& b) { return std::memcmp(&a, &b, sizeof(KeyFrame)) == 0; };
    EXPECT_TRUE(same(k.interpolate(-5), k.interpolate(0)));
    EXPECT_TRUE(same(k.interpolate(end + 10), k.interpolate(end)));
}

TEST(KeyFrames, EmptyListHasNoPath)
{
    const KeyFrames k;
    EXPECT_EQ(k.nearestKeyIndex(1), -1);
    EXPECT_EQ(k.virtualCount(), 0);
    // The list has no key 3, and the answer is 0. Here the queries for a number still answer on an
    // empty list, while those for a frame throw.
    EXPECT_EQ(k.timeAtKey(3), 0);
    EXPECT_EQ(thrownText([&] { k.interpolate(0); }), "KeyFrames::interpolate(): no keyframes");
    EXPECT_EQ(thrownText([&] { k.virtualKeyFrame(0); }), "KeyFrames::virtualKeyFrame(): no keyframes");
}

TEST(KeyFrames, LayerAndLineAreRoundedAlongThePathTruncatedInBlends)
{
    KeyFrames k;
    k.append(key(1, cameraAt(0, 0, 0, 0), 0, 0));
    k.append(key(1, cameraAt(0, 10, 0, 0), 3, 3));
    // Half way: 1.5 rounds away from zero along the path and truncates in a blend.
    EXPECT_EQ(k.interpolate(0.5f).layer, 2);
    EXPECT_EQ(k.interpolate(0.5f).linePos, 2);
    // A blend cuts the fraction off: 0 + (3 - 0) * 0.5 = 1.5 becomes 1, where interpolate() gives
    // 2 at the same point.
    const KeyFrame blend = KeyFrames::lerpKeyFrame(k[0], k[1], 0.5f);
    EXPECT_EQ(blend.layer, 1);
    EXPECT_EQ(blend.linePos, 1);
    EXPECT_EQ(iInterpLinear([](int i) { return i == 0 ? 0 : 3; }, 2, 0.5f), 2);
}

struct TimeCase
{
    const char* label;
    float t;
    float keyIndex;
    int nearest;
    float atKey; // timeAtKey(nearest)
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.label; }

class KeyTime : public ::testing::TestWithParam<TimeCase>
{
};

// Keys 1 s, 2 s and a last one: the timeline runs 0..3.
TEST_P(KeyTime, MapsTimeToKeyIndex)
{
    // The keys stand at 0, 1 and 3 s; the last duration, 0.5 s, adds nothing. The key index is
    // fractional: 2.5 s lies (2.5 - 1) / 2 = 0.75 into segment 1, which gives 1.75.
    KeyFrames k;
    k.append(key(1, identityM44f(), 0, 0));
    k.append(key(2, identityM44f(), 0, 0));
    k.append(key(0.5f, identityM44f(), 0, 0));
    const TimeCase& c = GetParam();
    EXPECT_FLOAT_EQ(k.keyIndexFromTime(c.t), c.keyIndex);
    EXPECT_EQ(k.nearestKeyIndex(c.t), c.nearest);
    EXPECT_FLOAT_EQ(k.timeAtKey(c.nearest), c.atKey);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyTime,
    ::testing::Values(
        // before the start: key 0
        TimeCase {"before start", -1, 0, 0, 0},
        // inside segment 0
        TimeCase {"inside first segment", 0.25f, 0.25f, 0, 0},
        // a key's own time
        TimeCase {"on key 1", 1, 1, 1, 1},
        // three quarters into segment 1 rounds to key 2
        TimeCase {"late in second segment", 2.5f, 1.75f, 2, 3},
        // the end is the last key
        TimeCase {"end", 3, 2, 2, 3},
        // past the end
        TimeCase {"past end", 9, 2, 2, 3}),
    [](const ::testing::TestParamInfo<TimeCase>& i) {
        std::string name = caseName(i.param.label);
        // GoogleTest accepts only letters, digits and underscores in the name of a parameterized
        // case.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(KeyFrames, BlendHelpersOfEmptyInput)
{
    EXPECT_TRUE(mInterpBSP([](int) { return M44f(); }, 0, 0.5f).isIdentity());
    EXPECT_TRUE(mInterpLinear({}, 0.5f).isIdentity());
    // The source would give 7, but a count of 0 means that it has no elements, so the result is 0.
    EXPECT_EQ(iInterpLinear([](int) { return 7; }, 0, 0.5f), 0);
    EXPECT_THROW(mInterpBSP(std::function<M44f(int)>(), 3, 1), std::bad_function_call);
    // The basis sums to one.
    for (float t : {0.0f, 0.3f, 1.0f})
        EXPECT_NEAR(BSP_B0(t) + BSP_B1(t) + BSP_B2(t) + BSP_B3(t), 1.0f, 1e-6f);
}

TEST(KeyFrames, CorruptDurationsKeepQueriesBounded)
{
    KeyFrames k;
    k.append(key(1e30f, cameraAt(0, 0, 0, 0), 0, 0));
    k.append(key(std::numeric_limits<float>::quiet_NaN(), cameraAt(1, 5, 0, 0), 2000000000, 0));
    k.append(key(-4, cameraAt(2, 9, 0, 0), -2000000000, 0));
    k.append(key(1, cameraAt(2, 9, 0, 0), 0, 0));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(k.virtualSegSize(0), KeyFrames::maxVirtualSegSize);
    EXPECT_EQ(k.virtualSegSize(1), 1);
    EXPECT_EQ(k.virtualSegSize(2), 1);
    // The capped first segment, one frame each for the NaN and the negative duration, and the last
    // key: the maximum + 1 + 1 + 1.
    EXPECT_EQ(k.virtualCount(), KeyFrames::maxVirtualSegSize + 3);
    // The frames are not compared. The calls only have to return within the limit below, which
    // work growing with a duration of 1e30 s would break.
    for (float t : {0.0f, 1.0f, 1e29f, 1e31f})
        k.interpolate(t);
    EXPECT_LT(timer.elapsed(), machinespeed::boundMs(1000));
}

// ---- The key-frame file ----

TEST(KeyFrameFile, RoundTripsLittleEndianRecordsOf76Bytes)
{
    KeyFrames k = twoKeys(1.5f);
    k[1].layer = -3;
    // A record is the duration, 16 camera floats, the layer and the line: 4 + 64 + 4 + 4 = 76
    // bytes. The layer thus starts at 4 + 64 = 68, and camera element 12, the x, at 4 + 12 * 4 =
    // 52.
    const QByteArray bytes = keyFramesToBytes(k);
    ASSERT_EQ(bytes.size(), 2 * 76);
    // 1.5f is 0x3FC00000, written low byte first; the layer -3 at bytes 68..71 of the second record.
    EXPECT_EQ(bytes.mid(0, 4), QByteArray::fromHex("0000c03f"));
    EXPECT_EQ(bytes.mid(76 + 68, 4), QByteArray::fromHex("fdffffff"));
    EXPECT_EQ(bytes.mid(4 + 12 * 4, 4), QByteArray::fromHex("00002041")); // camera x, 10
    KeyFrames back;
    ASSERT_TRUE(keyFramesFromBytes(bytes, back));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(std::memcmp(back.constData(), k.constData(), 2 * sizeof(KeyFrame)), 0);
    // An empty list is an empty file; trailing bytes of a short record are ignored.
    EXPECT_TRUE(keyFramesToBytes(KeyFrames()).isEmpty());
    // 100 bytes are one whole record and 24 bytes of a second. The list still holds two keys from
    // the first read, so a size of 1 also shows that reading replaces keys instead of appending
    // them.
    ASSERT_TRUE(keyFramesFromBytes(bytes.left(100), back));
    EXPECT_EQ(back.size(), 1);
}

TEST(KeyFrameFile, CorruptRecordIsRefusedAndTheListKept)
{
    KeyFrames k = twoKeys(1);
    QByteArray bytes = keyFramesToBytes(k);
    // Offset 8 skips the duration and the first camera element, so the second element becomes
    // 0x7FC00000, a quiet NaN. The first record stays valid.
    bytes.replace(76 + 8, 4, QByteArray::fromHex("0000c07f")); // a NaN in the second camera
    // Its 4 s differ from the 1 s in the file, so keys stored before the error is found would show
    // in kept[0].duration.
    KeyFrames kept = twoKeys(4);
    QString error;
    EXPECT_FALSE(keyFramesFromBytes(bytes, kept, &error));
    EXPECT_EQ(error, "Key frame 2 of 2 holds a number that is not finite");
    EXPECT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].duration, 4);
    bytes = keyFramesToBytes(k);
    // 0xBF800000 is -1.0f. In memory a negative duration counts as a segment of one frame, but a
    // file holding one is refused.
    bytes.replace(0, 4, QByteArray::fromHex("000080bf")); // -1 s
    EXPECT_FALSE(keyFramesFromBytes(bytes, kept, &error));
    EXPECT_EQ(error, "Key frame 1 of 2 holds a negative duration");
}
