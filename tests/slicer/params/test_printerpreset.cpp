/*
 * Checks the geometry a printer preset derives from its bed size, origin and dual-head settings:
 * the matrix from G-code to scene coordinates, the boxes the heads can reach, the clipping box per
 * mode, parking positions, the bounding sphere and the bed colours. In the scene the bed is
 * centred on x and z, and y is the height, so the sample bed spans -125 to 125, -100 to 100 and 0
 * to 180. Nearly every expected number here follows from that bed and its X offset of 5.
 */
#include "printerfixtures.h"
#include "slicer/params/PrinterPreset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// 250 x 200 x 180 bed, G-code origin at the front left corner shifted by XOfs 5, axes left to right and
// front to back.
PrinterPreset sampleBed(float headOffset = 0, bool dual = false, int mode = 0)
{
    // printerOf takes the head offset last, while this helper takes it first.
    PrinterPreset p = printerOf(250, 200, 180, dual, mode, headOffset);
    // Replaces the unshifted origin that printerOf has already set.
    p.setOrigin(0, 0, 0, 0, 5, 0);
    return p;
}

struct XZ
{
    float x0, x1, z0, z1;
};

// Takes the x and z edges from e; the y range must be exactly 0 to h, since boxes stand on the
// bed.
void expectBox(const TarnAABBox3& b, XZ e, float h, const char* what)
{
    EXPECT_FLOAT_EQ(b.min.x, e.x0) << what;
    EXPECT_FLOAT_EQ(b.max.x, e.x1) << what;
    EXPECT_FLOAT_EQ(b.min.z, e.z0) << what;
    EXPECT_FLOAT_EQ(b.max.z, e.z1) << what;
    EXPECT_EQ(b.min.y, 0) << what;
    EXPECT_EQ(b.max.y, h) << what;
}

// The answer for a head or mode that does not exist is a default box, which is what this
// recognises.
bool isZero(const TarnAABBox3& b) { return b == TarnAABBox3(); }

} // namespace

TEST(PrinterPreset, EmptyPreset)
{
    const PrinterPreset p;
    EXPECT_EQ(p.width, 0);
    // The direction is 0 until setOrigin gives it a sign; sampleBed gets 1 for the width and -1
    // for the depth.
    EXPECT_EQ(p.widthDirection, 0);
    EXPECT_FALSE(p.dualExtruder || p.circularPlatform);
    // Made without start and end G-code of its own, a printer still homes and takes the nozzle off the print.
    EXPECT_EQ(p.printerHeader.toStdString(), "G28 X Y ; home horizontally\nG28 Z ; home vertically");
    EXPECT_EQ(p.printerFooter.toStdString(),
        "G91\nG0 E-1 F2400 ; retract 1mm\nG0 Z1 F2400 ; lift Z 1mm\nG90\nG28 X Y ; home horizontally");
}

TEST(PrinterPreset, OriginAndMatrix)
{
    const PrinterPreset p = sampleBed();
    EXPECT_EQ(p.originX, -5);
    EXPECT_EQ(p.originY, 200);
    EXPECT_EQ(p.widthDirection, 1);
    EXPECT_EQ(p.depthDirection, -1);
    // X is 5 - 5 - 125 = -125, the left edge: the offset shifts the bed so that it starts at
    // G-code X 5. G-code Y 0 is the front, at z 100, and Y 200 the back, at z -100.
    const V3f w = p.getMatrix(0).transformNoProj(V3f(5, 0, 0));
    EXPECT_FLOAT_EQ(w.x, -125);
    EXPECT_FLOAT_EQ(w.z, 100);
    const V3f far = p.getMatrix(0).transformNoProj(V3f(255, 7, 200));
    EXPECT_FLOAT_EQ(far.x, 125);
    EXPECT_FLOAT_EQ(far.y, 7);
    EXPECT_FLOAT_EQ(far.z, -100);

    // Centre origin, right to left, back to front, offsets on both axes.
    PrinterPreset q = sampleBed();
    q.setOrigin(1, 2, 1, 1, 10, 20);
    EXPECT_FLOAT_EQ(q.originX, 125 + 10);
    EXPECT_FLOAT_EQ(q.originY, 0 - 20);
    // With X running right to left, 135 - 10 - 125 gives 0; for z, -20 + 20 - 100 gives -100.
    const V3f c = q.getMatrix(0).transformNoProj(V3f(10, 0, 20)); // the chosen origin point
    EXPECT_FLOAT_EQ(c.x, 0);
    EXPECT_FLOAT_EQ(c.z, -100);
}

TEST(PrinterPreset, SecondHeadMatrixPerMode)
{
    // In these modes both heads share one coordinate system, so the head offset must not show in
    // the matrix.
    for (int mode : {0, 1, 4})
        EXPECT_EQ(sampleBed(50, true, mode).getMatrix(1), sampleBed(50, true, mode).getMatrix(0)) << mode;

    const PrinterPreset mirror = sampleBed(50, true, PrinterPreset::MirrorMode);
    // Head 0 puts this point at x -125; the mirrored head puts it at the opposite edge.
    const V3f m = mirror.getMatrix(1).transformNoProj(V3f(5, 0, 0));
    EXPECT_FLOAT_EQ(m.x, 125);
    EXPECT_FLOAT_EQ(m.z, 100);

    PrinterPreset parallel = sampleBed(50, true, PrinterPreset::ParallelMode);
    parallel.parallelDistance = 80; // not used by the placement
    // Head 0 puts this point at -125, and the second head lands half the bed width, 125, further
    // right.
    const V3f s = parallel.getMatrix(1).transformNoProj(V3f(5, 0, 0));
    EXPECT_FLOAT_EQ(s.x, 0);
}

TEST(PrinterPreset, Boxes)
{
    const float h = 180;
    // Head offset 50 with XOfs 5: each head misses a 45 mm strip on the far side.
    const PrinterPreset p = sampleBed(50, true);
    // The strip is head offset less X offset, 50 - 5 = 45, so head 0 ends at 125 - 45 = 80 and
    // head 1 starts at -80. The guarded halves stop 25 short of the middle, half the head offset.
    expectBox(p.getUnionBB(), {-125, 125, -100, 100}, h, "union");
    expectBox(p.getSingleBB(0), {-125, 80, -100, 100}, h, "single 0");
    expectBox(p.getSingleBB(1), {-80, 125, -100, 100}, h, "single 1");
    expectBox(p.getIntersectionBB(), {-80, 80, -100, 100}, h, "intersection");
    expectBox(p.getSubstractionBB(0), {-125, -80, -100, 100}, h, "subtraction 0");
    expectBox(p.getSubstractionBB(1), {80, 125, -100, 100}, h, "subtraction 1");
    expectBox(p.getHalfBB(0), {-125, 0, -100, 100}, h, "half 0");
    expectBox(p.getHalfBB(1), {0, 125, -100, 100}, h, "half 1");
    expectBox(p.getGuardedHalfBB(0), {-125, -25, -100, 100}, h, "guarded 0");
    expectBox(p.getGuardedHalfBB(1), {25, 125, -100, 100}, h, "guarded 1");
    expectBox(p.getParallelBB(0), {-125, 0, -100, 100}, h, "parallel 0, no distance");
    expectBox(p.getParallelBB(1), {0, 125, -100, 100}, h, "parallel 1, no distance");

    PrinterPreset d = p;
    d.parallelDistance = 100;
    // The edge between the two boxes moves from 0 to 25, which is 125 - 100.
    expectBox(d.getParallelBB(0), {-125, 25, -100, 100}, h, "parallel 0");
    expectBox(d.getParallelBB(1), {25, 125, -100, 100}, h, "parallel 1");

    // XOfs at least the head offset: the heads reach the whole bed, the strips have no width.
    PrinterPreset wide = sampleBed(5, true);
    expectBox(wide.getSingleBB(0), {-125, 125, -100, 100}, h, "wide single 0");
    expectBox(wide.getIntersectionBB(), {-125, 125, -100, 100}, h, "wide intersection");
    expectBox(wide.getSubstractionBB(0), {-125, -125, -100, 100}, h, "wide subtraction 0");
    expectBox(wide.getSubstractionBB(1), {125, 125, -100, 100}, h, "wide subtraction 1");

    // One index past the last head and one below the first both give the default box.
    for (int head : {2, -1}) {
        EXPECT_TRUE(isZero(p.getSingleBB(head)));
        EXPECT_TRUE(isZero(p.getSubstractionBB(head)));
        EXPECT_TRUE(isZero(p.getHalfBB(head)));
        EXPECT_TRUE(isZero(p.getParallelBB(head)));
        EXPECT_TRUE(isZero(p.getGuardedHalfBB(head)));
    }
}

TEST(PrinterPreset, ClippingBoxPerMode)
{
    // Without a second head the mode has no effect, not even one outside the known range.
    for (int mode = -1; mode <= 5; ++mode)
        for (int head : {0, 1})
            EXPECT_EQ(sampleBed(50, false, mode).getClippingBB(head), sampleBed(50).getUnionBB()) << mode;

    // In modes 2 and 3 head 1 is clipped to the box of head 0, not to its own. An unknown mode
    // gives the default box, so nothing is left to print in.
    const struct
    {
        int mode;
        int head;
        std::function<TarnAABBox3(const PrinterPreset&)> expected;
    } cases[] = {
        {0, 0, [](const PrinterPreset& p) { return p.getSingleBB(0); }},
        {0, 1, [](const PrinterPreset& p) { return p.getSingleBB(1); }},
        {1, 1, [](const PrinterPreset& p) { return p.getIntersectionBB(); }},
        {4, 0, [](const PrinterPreset& p) { return p.getIntersectionBB(); }},
        {2, 1, [](const PrinterPreset& p) { return p.getParallelBB(0); }},
        {3, 1, [](const PrinterPreset& p) { return p.getGuardedHalfBB(0); }},
        {5, 0, [](const PrinterPreset&) { return TarnAABBox3(); }},
    };
    for (const auto& c : cases) {
        const PrinterPreset p = sampleBed(50, true, c.mode);
        EXPECT_EQ(p.getClippingBB(c.head), c.expected(p)) << "mode " << c.mode << " head " << c.head;
    }
}

TEST(PrinterPreset, ParkingAndDualHead)
{
    const struct
    {
        int mode;
        bool parks;
        bool drawsDual;
    } cases[] = {{0, true, true}, {1, true, true}, {2, false, false}, {3, false, false}, {4, true, false},
        {5, true, false}, {-1, true, false}};
    for (const auto& c : cases) {
        const PrinterPreset p = sampleBed(50, true, c.mode);
        EXPECT_EQ(p.hasParkinghead(), c.parks) << c.mode;
        EXPECT_EQ(p.canDrawDualHead(), c.drawsDual) << c.mode;
    }
    EXPECT_FALSE(sampleBed(50, false, 0).canDrawDualHead());

    const PrinterPreset p = sampleBed();
    // Head 0 parks at the left edge and every other index tested at the right. The G-code values
    // are the same edges before the matrix: 5 and 255.
    EXPECT_EQ(p.getParkingX(0), -125);
    EXPECT_EQ(p.getParkingX(1), 125);
    EXPECT_EQ(p.getParkingX(2), 125);
    EXPECT_EQ(p.getParkingGcodeX(0), 5);
    EXPECT_EQ(p.getParkingGcodeX(1), 255);
    EXPECT_EQ(p.getParkingGcodeX(7), 255);
}

TEST(PrinterPreset, BoundingSphere)
{
    PrinterPreset p = sampleBed();
    PrinterPreset::Sphere s = p.boundingSphere();
    EXPECT_EQ(s.center, V3f(0, 90, 0));
    // Half the diagonal of the 250 x 200 x 180 box, about 183.6, around a centre at half the
    // height. A circular bed has no corners, so the depth drops out and the radius is about 154.
    EXPECT_FLOAT_EQ(s.radius, std::sqrt(200.0f * 200 + 180 * 180 + 250 * 250) / 2);
    p.circularPlatform = true;
    s = p.boundingSphere();
    EXPECT_FLOAT_EQ(s.radius, std::sqrt(250.0f * 250 + 180 * 180) / 2);
}

TEST(PrinterPreset, BedColors)
{
    clToolHead[0] = 0xff00aa00;
    clToolHead[1] = 0x00aa007f; // no alpha: still opaque
    const QColor base(10, 20, 30, 0);
    EXPECT_EQ(PrinterPreset::GetBedColor(base, PrinterPreset::bcpDefault), base);
    EXPECT_EQ(PrinterPreset::GetBedColor(base, PrinterPreset::BedColorPart(7)), base);
    EXPECT_EQ(PrinterPreset::GetBedColor(base, PrinterPreset::bcpHead0), QColor(0, 0xaa, 0, 255));
    EXPECT_EQ(PrinterPreset::GetBedColor(base, PrinterPreset::bcpHead1), QColor(0xaa, 0, 0x7f, 255));
    // Each channel is the mean of the two heads, rounded down: 0x7f / 2 gives 0x3f. The reserved
    // colour below halves green and blue once more and sets red to 255.
    EXPECT_EQ(PrinterPreset::GetBedColor(base, PrinterPreset::bcpBothHeads), QColor(0x55, 0x55, 0x3f, 255));
    EXPECT_EQ(PrinterPreset::GetBedColor(base, PrinterPreset::bcpReserved), QColor(255, 0x2a, 0x1f, 255));
    // These colours are global, so they are cleared to keep them out of tests that run later.
    clToolHead[0] = clToolHead[1] = 0;
}
