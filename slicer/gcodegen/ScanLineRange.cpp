/*
 * Combines regions line by line and strings the intervals that remain into zig-zag fill paths.
 * Lines are matched by number alone, so both operands must share angle and spacing. Difference and
 * union are reduced to the intersection loop by complementing an input. The range-combining
 * functions return a new range and leave their operands unchanged, while toPolyLine rebuilds the
 * range's own segments, whose used flags chainZigZag then sets as chains take them.
 */
#include "slicer/gcodegen/ScanLineRange.h"

#include "slicer/geometry/PolyLines.h"

#include <cmath>
#include <limits>

namespace {

bool linesMeet(const ScanLineRange& a, const ScanLineRange& b)
{
    return a.hasLines() && b.hasLines() && a.firstLine <= b.lastLine() && b.firstLine <= a.lastLine();
}

// A range without lines, in a's direction.
ScanLineRange emptyLike(const ScanLineRange& a)
{
    ScanLineRange r;
    r.reset(0, 0, a.dirIndex, a.d, a.angle);
    return r;
}

// Null when L lies outside the range, which the union and the difference read as a line without
// intervals. The pointer is good only until lines is resized.
const ScanLine* lineOf(const ScanLineRange& r, int L)
{
    const int k = L - r.firstLine;
    return k >= 0 && k < r.lineCount() ? &r.lines[size_t(k)] : nullptr;
}

} // namespace

// Leaves count empty lines, none for a negative count, and drops segments built from earlier
// lines. The spacing must not be zero, since invD is its reciprocal.
void ScanLineRange::reset(int first, int count, int dirIndex_, float spacing, float angle_)
{
    dirIndex = dirIndex_;
    angle = angle_;
    c = std::cos(angle_);
    s = std::sin(angle_);
    d = spacing;
    invD = 1.0f / spacing;
    firstLine = first;
    lines.assign(size_t(std::max(count, 0)), ScanLine());
    segments.clear();
}

bool ScanLineRange::hasIntervals() const
{
    for (const ScanLine& l : lines)
        if (!l.empty())
            return true;
    return false;
}

V2f ScanLineRange::pointAt(int L, float u) const
{
    const float Ld = float(L) * d;
    return V2f(u * c + Ld * s, Ld * c - u * s);
}

// Walks both lists in step and emits the overlap of the two front intervals. out is cleared first,
// so it must be a different object from a and b.
void intersectLineIntervals(ScanLine& a, ScanLine& b, ScanLine& out)
{
    out.clear();
    while (a.size() >= 2 && b.size() >= 2) {
        const float as = a[0], ae = a[1], bs = b[0], be = b[1];
        const float lo = std::max(as, bs);
        const float hi = std::min(ae, be);
        if (hi - lo > 0) {
            // A piece starting exactly where the last one ended extends it: 0..2, 2..5 against
            // 0..5 gives 0..5, not two pieces.
            if (!out.empty() && out.back() == lo)
                out.back() = hi;
            else {
                out.push_back(lo);
                out.push_back(hi);
            }
        }
        // The interval that ends first cannot overlap anything later in the other list, so it
        // goes; the longer one stays for the next comparison. Two pops keep starts and ends
        // paired.
        ScanLine& done = ae <= be ? a : b;
        done.pop_front();
        done.pop_front();
    }
    a.clear();
    b.clear();
}

void uniteLineIntervals(const ScanLine& a, const ScanLine& b, ScanLine& out)
{
    if (a.empty()) {
        out = b;
        return;
    }
    if (b.empty()) {
        out = a;
        return;
    }
    // Union through De Morgan: the complements between lo and hi are intersected.
    const float lo = std::nextafter(std::min(a.front(), b.front()), -std::numeric_limits<float>::max());
    // Stepping one float beyond the outermost bounds gives both complements a first and a last
    // piece of non-zero length, so the merged list begins with lo and ends with hi, and these two
    // are stripped below. For 1..3 and 2..5 the merge yields lo, 1, 5, hi, leaving 1..5.
    const float hi = std::nextafter(std::max(a.back(), b.back()), std::numeric_limits<float>::max());
    ScanLine ca = ScanLine::bracketed(lo, a, hi), cb = ScanLine::bracketed(lo, b, hi);
    intersectLineIntervals(ca, cb, out);
    if (!out.empty())
        out.pop_front();
    if (!out.empty())
        out.pop_back();
}

ScanLineRange andScanLineRanges(const ScanLineRange& a, const ScanLineRange& b)
{
    if (!linesMeet(a, b))
        return emptyLike(a);
    const int first = std::max(a.firstLine, b.firstLine);
    const int last = std::min(a.lastLine(), b.lastLine());
    ScanLineRange r;
    r.reset(first, last - first + 1, a.dirIndex, a.d, a.angle);
    // Consumed copies and the line being built: their arrays serve every line, and a result line is
    // copied out at its final size, in one allocation rather than one per doubling.
    ScanLine x, y, built;
    for (int L = first; L <= last; ++L) {
        // linesMeet has ensured that both ranges hold L, so lineOf is not null here. The copies
        // are needed because the merge empties its inputs.
        x = *lineOf(a, L);
        y = *lineOf(b, L);
        intersectLineIntervals(x, y, built);
        if (!built.empty())
            r.lines[size_t(L - first)] = built;
    }
    return r;
}

ScanLineRange subtractScanLineRanges(const ScanLineRange& a, const ScanLineRange& b)
{
    if (!a.hasIntervals())
        return emptyLike(a);
    if (!b.hasIntervals())
        return a;
    // The complement of b between -100000 and 100000, over all of a's lines.
    const int first = std::min(a.firstLine, b.firstLine);
    // Lines of a that b lacks must be present too: they get the whole bracket as complement, so
    // a's intervals there survive.
    const int last = std::max(a.lastLine(), b.lastLine());
    ScanLineRange T;
    T.reset(first, last - first + 1, b.dirIndex, b.d, b.angle);
    for (int L = first; L <= last; ++L) {
        const ScanLine* src = lineOf(b, L);
        // With b = 3..4 the complement is -100000..3, 4..100000, which cuts a = 0..10 into 0..3
        // and 4..10. Parts of a beyond the bracket are lost.
        T.lines[size_t(L - first)] = ScanLine::bracketed(-100000.0f, src ? *src : ScanLine(), 100000.0f);
    }
    return andScanLineRanges(a, T);
}

ScanLineRange orScanLineRanges(const ScanLineRange& a, const ScanLineRange& b)
{
    if (!a.hasLines())
        return b;
    if (!b.hasLines())
        return a;
    const int first = std::min(a.firstLine, b.firstLine);
    const int last = std::max(a.lastLine(), b.lastLine());
    ScanLineRange r;
    r.reset(first, last - first + 1, a.dirIndex, a.d, a.angle);
    // When the ranges are apart, the lines in the gap belong to neither and stay empty.
    for (int L = first; L <= last; ++L) {
        const ScanLine* x = lineOf(a, L);
        const ScanLine* y = lineOf(b, L);
        ScanLine& out = r.lines[size_t(L - first)];
        if (x && y)
            uniteLineIntervals(*x, *y, out);
        else if (x)
            out = *x;
        else if (y)
            out = *y;
    }
    return r;
}

// Bounds count as inside, so intervals sharing just an end point touch although their intersection
// is empty. The order of arguments matters: a = 0..5 with b = 2..3 gives true, the reverse false.
bool scanLineRangesTouch(const ScanLineRange& a, const ScanLineRange& b)
{
    if (!linesMeet(a, b))
        return false;
    const int first = std::max(a.firstLine, b.firstLine);
    const int last = std::min(a.lastLine(), b.lastLine());
    for (int L = first; L <= last; ++L) {
        const ScanLine& x = *lineOf(a, L);
        const ScanLine& y = *lineOf(b, L);
        if (x.size() < 2 || y.empty())
            continue;
        for (float v : y)
            for (size_t k = 0; k + 1 < x.size(); k += 2)
                if (x[k] <= v && v <= x[k + 1])
                    return true;
    }
    return false;
}

PolyLines ScanLineRange::toPolyLine(SegType type, float minLen)
{
    // One entry per line, kept even when no interval is long enough, so that rows and lines share
    // an index. Rebuilding also resets the used flags.
    segments.assign(lines.size(), TarnDynamicArray<ScanSegment>());
    for (int k = 0; k < lineCount(); ++k) {
        const ScanLine& l = lines[size_t(k)];
        const int L = firstLine + k;
        for (size_t i = 0; i + 1 < l.size(); i += 2) {
            ScanSegment seg;
            seg.start = pointAt(L, l[i]);
            seg.end = pointAt(L, l[i + 1]);
            if (seg.start.dist(seg.end) >= minLen)
                segments[size_t(k)].push_back(seg);
        }
    }
    PolyLines out;
    // Chains only use segments, so the first free segment never lies before the previous one.
    int row = 0;
    size_t index = 0;
    while (row < int(segments.size())) {
        const auto& segs = segments[size_t(row)];
        if (index >= segs.size()) {
            ++row;
            index = 0;
            continue;
        }
        if (segs[index].used) {
            ++index;
            continue;
        }
        // The chain takes this free segment at once, which marks it used, so the scan moves past
        // it on the next pass and the loop ends.
        out.append(chainZigZag(row, int(index), V2f(), true, true, 10.0f, type));
    }
    return out;
}

PolyLine ScanLineRange::chainZigZag(int row, int i, V2f q, bool forward, bool first, float maxDist, SegType type)
{
    PolyLine pl;
    pl.segType = type;
    pl.anyStart = true;
    // One step per scan line, as a loop: a chain may cross as many lines as the range holds.
    for (;; ++row) {
        if (row < 0 || row >= int(segments.size()) || segments[size_t(row)].empty())
            break;
        auto& segs = segments[size_t(row)];
        const int cnt = int(segs.size());
        int cand = i <= cnt - 1 ? i : 0;
        // Stays at this value when the row has no free segment, and the distance test then ends
        // the chain. That holds only while maxDist is at most 100000.
        float best = 100000;
        if (!first) {
            for (int j = 0; j < cnt; ++j) {
                if (segs[size_t(j)].used)
                    continue;
                // The distance runs to the end at which the segment would be entered: its start
                // going forward, its end going back.
                const float dist = q.dist(forward ? segs[size_t(j)].start : segs[size_t(j)].end);
                if (dist < best) {
                    best = dist;
                    cand = j;
                }
            }
        }
        if (!(first || best < maxDist))
            break;
        ScanSegment& seg = segs[size_t(cand)];
        const V2f P1 = forward ? seg.start : seg.end;
        const V2f P2 = forward ? seg.end : seg.start;
        pl.p.push_back(P1);
        pl.p.push_back(P2);
        seg.used = 1;
        q = P2;
        forward = !forward;
        first = false;
        i = cand;
    }
    return pl;
}
