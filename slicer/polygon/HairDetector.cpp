/*
 * Turns runs of pixels, listed per band of 16 rows, into centre lines with widths and cuts those
 * lines to a width window. pass0 enters the run centres in a shared grid as they lie; pass1 adds a
 * second set with x and y exchanged and then links the points, so pass0 has to come first where
 * both are used. Smoothing, a width correction by direction and filterWidth follow. A separate
 * part replaces hdpPerim from a constants file.
 */
#include "slicer/polygon/HairDetector.h"

#include "common/utils.h"
#include "slicer/geometry/PolyLines.h"

#include <cmath>
#include <cstring>

HairDetectorParams hdpPerim = {45, 75, 4, 10, 3.91f, 7.62f};
HairDetectorParams hdpLoop = {45, 75, 6, 14, 7.22f, 9.99f};
HairDetectorParams hdpNone = {0, 0, 0, 0, 0, 0};

namespace {
const char* const kHdConstsFile = "c:/hdConsts.dat";
}

// Keeps the address of p, so p must outlive the detector, and a later change of hdpPerim reaches
// detectors already built on it.
HairDetector::HairDetector(const HairDetectorParams& p, const TarnVector2T<int, false>& s)
    : params(&p)
    , size(s)
{
}

void HairDetector::setupGrid() { grid.setup((size.x + 31) >> 5, (size.y + 31) >> 5); }

void HairDetector::pass0(const Bands& bands)
{
    setupGrid();
    appendHairData(bands, true);
}

void HairDetector::appendHairData(const Bands& bands, bool horizontal)
{
    for (int r = 0; r < bands.size(); ++r)
        for (const Rec& rec : bands[r]) {
            // x less half the width: x 20 and w 6 give 17. The row is taken at its middle: band 2
            // with dy 5 gives 37.5.
            const float a = float(rec.x) - float(rec.w) * 0.5f;
            const float b = 16.0f * float(r) + 0.5f + float(rec.dy);
            PointRec pr;
            pr.x = horizontal ? a : b;
            pr.y = horizontal ? b : a;
            pr.w = float(rec.w);
            grid.add(pr);
        }
}

PolyLines HairDetector::pass1(const Bands& bands, SegType st)
{
    if (grid.cells.empty())
        setupGrid();
    appendHairData(bands, false);
    PolyLines lines = grid.buildPolyLines(st, 2.0f);
    for (PolyLine& l : lines)
        if (!l.closed)
            l = l.smoothed(3);
    compensateDiagonalSegs(lines);
    return filterWidth(lines, params->minWidth, params->maxWidth);
}

void compensateDiagonalSegs(PolyLine& line)
{
    const int n = line.count();
    if (line.w.count() != n)
        return;
    TarnDynamicArray<float> w = line.w;
    for (int i = 0; i < n; ++i) {
        // Direction comes from both neighbours, or from one side at an end. The factor is 1 along
        // an axis and 0.8 for direction (3, 4); coinciding neighbours leave the width alone.
        const V2f v = line.p[std::min(i + 1, n - 1)] - line.p[std::max(i - 1, 0)];
        const float l = v.len();
        if (l > 0 && std::isfinite(l))
            w[i] = line.w[i] * std::max(std::fabs(v.x), std::fabs(v.y)) / l;
    }
    line.w = w;
}

void compensateDiagonalSegs(PolyLines& lines)
{
    for (int i = 0; i + 1 < lines.count(); ++i)
        compensateDiagonalSegs(lines[size_t(i)]);
}

PolyLines filterWidth(const PolyLines& lines, float lo, float hi)
{
    PolyLines out;
    for (const PolyLine& l : lines) {
        const int n = l.count();
        if (n < 2 || l.w.count() != n)
            continue;
        auto in = [&](int i) { return lo <= l.w[i] && l.w[i] <= hi; };
        int start = -1;
        for (int i = 0; i < n; ++i) {
            // A piece keeps one outside vertex at either side, and a lone outside vertex does not
            // cut it: for the window 4..8, widths 1, 2, 5, 6, 9, 10 give the piece 2, 5, 6, 9.
            const bool nextIn = i + 1 < n && in(i + 1);
            if (start < 0) {
                if (in(i) || nextIn)
                    start = i;
                continue;
            }
            if (!in(i) && i + 1 < n && !nextIn) {
                out.append(l.mid(start, i - start + 1));
                start = -1;
            }
        }
        if (start >= 0)
            out.append(l.mid(start, n - start));
    }
    return out;
}

bool checkReadHDConsts() { return fileExists(kHdConstsFile); }

bool tryReadHDConsts()
{
    if (!fileExists(kHdConstsFile))
        return false;
    const QByteArray data = fileRead(kHdConstsFile, false);
    const QString path = devPath(kHdConstsFile);
    if (data.size() < 24)
        raiseError(QString("Hair detector constants \"%1\": %2 bytes, 24 needed; the built-in constants stay")
                       .arg(path)
                       .arg(data.size()));
    float f[6];
    for (int i = 0; i < 6; ++i) {
        const auto* b = reinterpret_cast<const unsigned char*>(data.constData()) + 4 * i;
        const uint32_t u = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        std::memcpy(&f[i], &u, 4);
    }
    const float b0 = std::trunc(f[0]), b1 = std::trunc(f[1]), b2 = std::round(f[2]), b3 = std::round(f[3]);
    for (float b : {b0, b1, b2, b3})
        if (!(b >= 0 && b <= 255))
            raiseError(QString("Hair detector constants \"%1\": a count is not within 0..255; the built-in "
                               "constants stay")
                           .arg(path));
    if (!std::isfinite(f[4]) || !std::isfinite(f[5]))
        raiseError(QString("Hair detector constants \"%1\": a width is not a number; the built-in constants stay")
                       .arg(path));
    // Assignment waits until the six values have passed, so a refused file cannot leave a mixed
    // set. This relies on raiseError not returning.
    hdpPerim.v0 = uint8_t(b0);
    hdpPerim.v1 = uint8_t(b1);
    hdpPerim.v2 = uint8_t(b2);
    hdpPerim.v3 = uint8_t(b3);
    hdpPerim.minWidth = f[4];
    hdpPerim.maxWidth = f[5];
    fileDelete(kHdConstsFile);
    return true;
}
