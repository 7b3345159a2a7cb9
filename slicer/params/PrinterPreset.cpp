/*
 * Works out the geometry of a printer from its plain settings: the mapping from G-code to world
 * coordinates, the regions each head can use, parking places and the round bed's edge. setOrigin
 * derives the origin and directions that getMatrix and the G-code parking position rely on. The
 * region boxes are computed afresh on each call from BoxTerms, so they follow later changes of the
 * fields, while the origin does not. The colour tables are shared globals, and GetBedColor reads
 * the tool-head entries at each call.
 */
#include "slicer/params/PrinterPreset.h"

#include <algorithm>
#include <cmath>

quint32 clToolHead[8] = {};
quint32 clSegType[16] = {0xff999999, 0x505050, 0xffffffff, 0xffef3f50, 0xff1495be, 0xff79b500, 0xbd9f53, 0xd82fab,
    0xff007f, 0xff5500, 0xaa8837, 0xff3ea7ab, 0xff106699, 0x55557f, 0xffff00, 0};
quint32 clFeedRate[12] = {0xff0031db, 0xff0f74ff, 0xff27c3e0, 0xff41e3c0, 0xff68f695, 0xffb1ee4d, 0xffddcb27,
    0xfff59818, 0xfff95507, 0xffcd2c01, 0xff8c1400, 0};
quint32 clExtrusionRate[12] = {0xff000003, 0xff000081, 0xff0000ff, 0xff0074fc, 0xff00eafd, 0xff00fe76, 0xff01fe00,
    0xff77fd00, 0xfff0fd00, 0xfffe9e00, 0xfffe2401, 0};

namespace {

M44f scaleM44f(float sx, float sy, float sz)
{
    M44f m = identityM44f();
    m.e[0] = sx;
    m.e[5] = sy;
    m.e[10] = sz;
    return m;
}

// Every box of the printer spans the full build height.
TarnAABBox3 box(float x0, float x1, float z0, float z1, float h) { return {V3f(x0, 0, z0), V3f(x1, h, z1)}; }

} // namespace

QString PrinterPreset::defaultHeader()
{
    return QStringLiteral("G28 X Y ; home horizontally\nG28 Z ; home vertically");
}

// G91 makes the retraction and the lift relative to wherever the print ended. G90 restores
// absolute positions, and homing leaves out Z so that the nozzle is not driven down into the
// finished print.
QString PrinterPreset::defaultFooter()
{
    return QStringLiteral(
        "G91\nG0 E-1 F2400 ; retract 1mm\nG0 Z1 F2400 ; lift Z 1mm\nG90\nG28 X Y ; home horizontally");
}

PrinterPreset defaultPrinterPreset(float width, float depth, float height)
{
    PrinterPreset p;
    // All three sizes count or none: a single missing, negative or NaN value brings back the whole
    // default volume.
    const bool sized = width > 0 && depth > 0 && height > 0;
    p.width = sized ? width : float(DefaultPrinter::width);
    p.depth = sized ? depth : float(DefaultPrinter::depth);
    p.height = sized ? height : float(DefaultPrinter::height);
    // Has to come after the sizes, because the origin is computed from width and depth.
    p.setOrigin(0, 0, 0, 0, DefaultPrinter::xOfs, DefaultPrinter::yOfs);
    return p;
}

// Reads width and depth, so it must be called again when either changes. With the default printer
// (250 x 200, front left, offsets 5 and 0) it gives originX = -5 and originY = 200.
void PrinterPreset::setOrigin(
    int widthOrigin, int depthOrigin, int widthDirectionIndex, int depthDirectionIndex, double xOfs_, double yOfs_)
{
    originX = float(widthOrigin) * width / 2;
    // originY counts from the back edge while depthOrigin counts from the front, hence 2 -
    // depthOrigin: Front (0) gives the full depth, Back (2) gives 0.
    originY = float(2 - depthOrigin) * depth / 2;
    widthDirection = widthDirectionIndex == 0 ? 1.0f : -1.0f;
    depthDirection = depthDirectionIndex == 0 ? -1.0f : 1.0f;
    xOfs = float(xOfs_);
    yOfs = float(yOfs_);
    // The chosen point has G-code coordinates xOfs and yOfs, so zero lies that far back against
    // each axis direction. The directions must therefore be set first.
    originX -= widthDirection * xOfs;
    originY -= depthDirection * yOfs;
}

M44f PrinterPreset::getMatrix(int head) const
{
    M44f m = identityM44f();
    if (widthDirection < 0)
        m = m * scaleM44f(-1, 1, 1);
    if (depthDirection < 0)
        m = m * scaleM44f(1, 1, -1);
    // Moves from edge-based to bed-centred coordinates. For the default printer the shifts are -5
    // - 125 = -130 and 200 - 100 = 100, so G-code X 5, Y 0 lands on the front-left corner at x =
    // -125, z = 100.
    m.e[12] += originX - width / 2;
    m.e[14] += originY - depth / 2;
    // Only the copying modes treat the second head differently. The two terms of the parallel
    // shift add up to half the width: for 250 and an offset of 52, 99 + 26 = 125.
    if (head != 0) {
        if (dualMode == MirrorMode)
            m = m * scaleM44f(-1, 1, 1);
        else if (dualMode == ParallelMode)
            m = m * mTranslation(V3f((width - headOffsetX) / 2 + headOffsetX / 2, 0, 0));
    }
    return m;
}

// Notation of the boxes: W, H, D the build volume, o and q the head offsets; hx, cx half the travel of
// one head along X and its centre offset, hz, cz the same along the depth; m the head offset limited by
// xOfs; s the strip of the second head in parallel mode. Computed in single precision, in this order.
namespace {

struct BoxTerms
{
    // Members are initialised in this order, and hx to s are computed from the ones before them,
    // so keep W, H, D, o and q in front. Example for the boxes below, with W = 250, D = 200, o =
    // 52, q = 0, xOfs = 5: hx = 99, cx = 26, hz = 100, cz = 0, m = 5, s = 125.
    float W, H, D, o, q, hx, cx, hz, cz, m, s;

    explicit BoxTerms(const PrinterPreset& p)
        : W(p.width)
        , H(p.height)
        , D(p.depth)
        , o(p.headOffsetX)
        , q(p.headOffsetY)
        , hx((W - o) / 2)
        , cx(o / 2)
        , hz((D - q) / 2)
        , cz(q / 2)
        , m(p.xOfs > o ? o : p.xOfs)
        , s(p.parallelDistance != 0 ? p.parallelDistance : W / 2)
    {
    }
};

} // namespace

TarnAABBox3 PrinterPreset::getUnionBB() const
{
    const BoxTerms t(*this);
    return box(-t.cx - t.hx, t.hx + t.cx, -t.cz - t.hz, t.hz + t.cz, t.H);
}

// In the example head 0 reaches x from -125 to 78 and head 1 from -78 to 125: each misses the far
// side by the head offset less m, 47 mm.
TarnAABBox3 PrinterPreset::getSingleBB(int head) const
{
    const BoxTerms t(*this);
    if (head == 0)
        return box(-t.cx - t.hx, (t.m - t.cx) + t.hx, -t.cz - t.hz, -t.cz + t.hz, t.H);
    if (head == 1)
        return box((t.cx - t.m) - t.hx, t.hx + t.cx, t.cz - t.hz, t.hz + t.cz, t.H);
    return TarnAABBox3();
}

// The overlap of the two reaches, -78 to 78 in the example.
TarnAABBox3 PrinterPreset::getIntersectionBB() const
{
    const BoxTerms t(*this);
    return box((t.cx - t.hx) - t.m, (t.hx - t.cx) + t.m, t.cz - t.hz, t.hz - t.cz, t.H);
}

// What is left of one head's reach beside the overlap: -125 to -78 for head 0 and 78 to 125 for
// head 1.
TarnAABBox3 PrinterPreset::getSubstractionBB(int head) const
{
    const BoxTerms t(*this);
    if (head == 0)
        return box(-t.cx - t.hx, (t.cx - t.m) - t.hx, -t.cz - t.hz, t.cz + t.hz, t.H);
    if (head == 1)
        return box((t.m - t.cx) + t.hx, t.hx + t.cx, -t.cz - t.hz, t.hz + t.cz, t.H);
    return TarnAABBox3();
}

TarnAABBox3 PrinterPreset::getHalfBB(int head) const
{
    const BoxTerms t(*this);
    if (head == 0)
        return box(-t.W / 2, 0, -t.D / 2, t.D / 2, t.H);
    if (head == 1)
        return box(0, t.W / 2, -t.D / 2, t.D / 2, t.H);
    return TarnAABBox3();
}

// The strip of head 1 is s wide and head 0 gets the rest. A parallelDistance of 100 on a 250 mm
// bed gives -125 to 25 and 25 to 125.
TarnAABBox3 PrinterPreset::getParallelBB(int head) const
{
    const BoxTerms t(*this);
    if (head == 0)
        return box(-t.W / 2, t.W / 2 - t.s, -t.D / 2, t.D / 2, t.H);
    if (head == 1)
        return box(t.W / 2 - t.s, t.W / 2, -t.D / 2, t.D / 2, t.H);
    return TarnAABBox3();
}

// Leaves a gap as wide as the head offset in the middle: -125 to -26 and 26 to 125 in the example.
TarnAABBox3 PrinterPreset::getGuardedHalfBB(int head) const
{
    const BoxTerms t(*this);
    if (head == 0)
        return box(-t.cx - t.hx, -t.cx, -t.cz - t.hz, t.hz, t.H);
    if (head == 1)
        return box(t.cx, t.hx + t.cx, -t.hz, t.cz + t.hz, t.H);
    return TarnAABBox3();
}

// In parallel and mirror mode the head argument is ignored, since the second head repeats what
// head 0 prints in its part. A dualMode outside the enum gives the all-zero box.
TarnAABBox3 PrinterPreset::getClippingBB(int head) const
{
    if (!dualExtruder)
        return getUnionBB();
    switch (dualMode) {
    case DualExtruderMode:
        return getSingleBB(head);
    case SupportMode:
    case BackupMode:
        return getIntersectionBB();
    case ParallelMode:
        return getParallelBB(0);
    case MirrorMode:
        return getGuardedHalfBB(0);
    default:
        return TarnAABBox3();
    }
}

float PrinterPreset::parallelCopyShift() const { return BoxTerms(*this).s; }

bool PrinterPreset::parallelCopyMeets(const TarnAABBox3& part, const TarnAABBox3& other) const
{
    if (!dualExtruder || dualMode != ParallelMode)
        return false;
    // The copy lies to the right of the part, as the view draws it; which way the printer's X runs makes no
    // difference to whether any two of head 1's parts meet each other's copy.
    const float d = parallelCopyShift();
    // Touching edges count as meeting, and height is ignored. With a shift of 125, a part from
    // -100 to 0 is copied to 25 to 125 and clears itself, while one 125 mm wide touches its own
    // copy.
    return part.min.x + d <= other.max.x && part.max.x + d >= other.min.x && part.min.z <= other.max.z
        && part.max.z >= other.min.z;
}

bool PrinterPreset::parallelCopyTooNear() const
{
    return dualExtruder && dualMode == ParallelMode && parallelCopyShift() < headOffsetX;
}

bool PrinterPreset::headOneHasNoPart() const
{
    if (!dualExtruder)
        return false;
    // In support mode the clipping box is the area shared by both heads, so head 1's own reach is
    // tested instead. A parallel distance equal to the bed width, for instance, leaves a box of
    // zero width.
    const TarnAABBox3 part = dualMode == SupportMode ? getSingleBB(0) : getClippingBB(0);
    // A NaN has no part either.
    return !(part.min.x < part.max.x && part.min.z < part.max.z);
}

// Looks at the mode alone; dualExtruder plays no part in the answer.
bool PrinterPreset::hasParkinghead() const { return dualMode != ParallelMode && dualMode != MirrorMode; }

float PrinterPreset::getParkingX(int head) const
{
    static const float side[2] = {-0.5f, 0.5f};
    return width * side[head == 0 ? 0 : 1];
}

// Simplifies to -originX for head 0 and width - originX otherwise: 5 and 255 for the default
// printer.
float PrinterPreset::getParkingGcodeX(int head) const
{
    if (head == 0)
        return width / 2 + (-width / 2 - originX);
    return width / 2 + (width / 2 - originX);
}

// r is first the diameter, the diagonal of the build volume, and is halved at the end. A round bed
// does not reach the corners, so the longer of the two side diagonals is enough. The default
// volume gives a radius of about 188.7.
PrinterPreset::Sphere PrinterPreset::boundingSphere() const
{
    const float W = width, H = height, D = depth;
    float r;
    if (circularPlatform)
        r = std::max(std::sqrt(W * W + H * H), std::sqrt(D * D + H * H));
    else
        r = std::sqrt(D * D + (H * H + W * W));
    return {V3f(0, H / 2, 0), r / 2};
}

float PrinterPreset::roundBedRadius() const
{
    if (!circularPlatform)
        return 0;
    const TarnAABBox3 b = getUnionBB();
    return std::min(b.max.x - b.min.x, b.max.z - b.min.z) / 2;
}

float PrinterPreset::beyondRoundEdge(float x, float z) const
{
    if (!circularPlatform)
        return -INFINITY;
    // With a radius of 100 the point (90, 120) is 150 from the centre and so 50 beyond the edge.
    return std::sqrt(x * x + z * z) - roundBedRadius();
}

bool PrinterPreset::crossesRoundBed(float at) const
{
    // The small margin keeps a line that merely touches the circle from counting as crossing it.
    return !circularPlatform || std::fabs(at) < roundBedRadius() - 1e-3f;
}

// The unsigned cast turns a negative mode into a huge number, so one comparison accepts just 0 and
// 1.
bool PrinterPreset::canDrawDualHead() const { return dualExtruder && unsigned(dualMode) <= 1; }

// Has to agree with getParallelBB(0) and getGuardedHalfBB(0), whose middles these are. In mirror
// mode with width 250 and offset 52 the part runs from -125 to -26, and its middle is -302 / 4 =
// -75.5.
float PrinterPreset::workareaCenterX() const
{
    if (dualExtruder && dualMode == ParallelMode)
        return parallelDistance != 0 ? -parallelDistance / 2 : -width / 4;
    if (dualExtruder && dualMode == MirrorMode)
        return -(width + headOffsetX) / 4;
    return 0;
}

QColor PrinterPreset::GetBedColor(QColor base, BedColorPart part)
{
    // Replaces the table's alpha byte with 255, so that an entry stored with alpha 0 still shows.
    const auto opaque = [](quint32 rgb) { return QColor(qRed(rgb), qGreen(rgb), qBlue(rgb), 255); };
    const QColor a = opaque(clToolHead[0]);
    const QColor b = opaque(clToolHead[1]);
    const QColor both((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2, 255);
    switch (unsigned(part)) {
    case bcpBothHeads:
        return both;
    case bcpHead0:
        return a;
    case bcpHead1:
        return b;
    case bcpReserved:
        return QColor(255, both.green() / 2, both.blue() / 2, 255);
    default:
        return base;
    }
}
