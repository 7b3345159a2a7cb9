#pragma once
// Regions seen along one scan direction: per scan line the sorted end points of the intervals of that
// line that lie inside the region. Ranges are combined by intersection, difference and union (all
// through one merge routine), tested for touching, and turned into zig-zag chains of fill lines.
//
// Scan-line geometry of a direction with angle a, c = cos a, s = sin a and spacing d: scan line L holds
// the points with (x·s + y·c) / d = L; the point of line L at position u is (u·c + L·d·s, L·d·c − u·s).
// Both operands of a binary operation are in the same direction; the result takes the first one's
// direction values.

#include "common/SegType.h"
#include "common/TarnVector.h"

#include <QtGlobal>

#include <algorithm>
#include <initializer_list>
#include <vector>

class PolyLine;
class PolyLines;

// One line's interval bounds: start, end, start, end, ... ascending. One array with a movable start:
// the intersection consumes bounds from the front, and an empty line allocates nothing (a fill region
// has a line per spacing step, many of them empty).
class ScanLine
{
public:
    using value_type = float;
    using iterator = float*;
    using const_iterator = const float*;
    using size_type = size_t;

    ScanLine() = default;
    ScanLine(std::initializer_list<float> v)
        : v_(v)
    {
    }
    ScanLine(const ScanLine& o)
        : v_(o.begin(), o.end())
    {
    }
    ScanLine(ScanLine&& o) noexcept
        : v_(std::move(o.v_))
        , head_(o.head_)
    {
        o.v_.clear();
        o.head_ = 0;
    }
    ScanLine& operator=(const ScanLine& o)
    {
        if (this != &o) {
            v_.assign(o.begin(), o.end()); // keeps this line's capacity
            head_ = 0;
        }
        return *this;
    }
    ScanLine& operator=(ScanLine&& o) noexcept
    {
        v_ = std::move(o.v_);
        head_ = o.head_;
        o.v_.clear();
        o.head_ = 0;
        return *this;
    }

    // The bounds of line with lo before and hi after them.
    static ScanLine bracketed(float lo, const ScanLine& line, float hi)
    {
        ScanLine r;
        r.v_.reserve(line.size() + 2);
        r.v_.push_back(lo);
        r.v_.insert(r.v_.end(), line.begin(), line.end());
        r.v_.push_back(hi);
        return r;
    }

    size_t size() const { return v_.size() - head_; }
    bool empty() const { return v_.size() == head_; }
    float* begin() { return v_.data() + head_; }
    float* end() { return v_.data() + v_.size(); }
    const float* begin() const { return v_.data() + head_; }
    const float* end() const { return v_.data() + v_.size(); }
    float& operator[](size_t i) { return v_[head_ + i]; }
    float operator[](size_t i) const { return v_[head_ + i]; }
    float& front() { return v_[head_]; }
    float front() const { return v_[head_]; }
    float& back() { return v_.back(); }
    float back() const { return v_.back(); }

    // Room for n more bounds: a line written bound by bound then allocates once.
    void reserve(size_t n) { v_.reserve(v_.size() + n); }
    void push_back(float x) { v_.push_back(x); }
    void pop_back()
    {
        v_.pop_back();
        if (head_ > v_.size())
            head_ = v_.size();
    }
    void push_front(float x)
    {
        if (head_ > 0)
            v_[--head_] = x;
        else
            v_.insert(v_.begin(), x);
    }
    void pop_front()
    {
        if (++head_ == v_.size())
            clear();
    }
    void clear()
    {
        v_.clear();
        head_ = 0;
    }

    friend bool operator==(const ScanLine& a, const ScanLine& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator!=(const ScanLine& a, const ScanLine& b) { return !(a == b); }

private:
    std::vector<float> v_;
    size_t head_ = 0; // bounds before it have been taken from the front
};

struct ScanSegment
{
    V2f start;
    V2f end;
    quint8 used = 0;
};

class ScanLineRange
{
public:
    int dirIndex = 0;
    float angle = 0;
    float c = 1;
    float s = 0;
    float d = 1;
    float invD = 1;
    TarnDynamicArray<TarnDynamicArray<ScanSegment>> segments; // filled by toPolyLine
    TarnDynamicArray<ScanLine> lines; // entry k is line firstLine + k
    int firstLine = 0;

    void reset(int first, int count, int dirIndex, float spacing, float angle);
    int lineCount() const { return int(lines.size()); }
    int lastLine() const { return firstLine + lineCount() - 1; }
    bool hasLines() const { return !lines.empty(); }
    bool hasIntervals() const;
    // The point of line L at position u.
    V2f pointAt(int L, float u) const;

    // Zig-zag chains (zig-zag flag set) of the intervals at least minLen long; a chain moves on to the
    // next line's nearest free segment only when the link is shorter than 10 path units.
    PolyLines toPolyLine(SegType type, float minLen);
    // One chain from segment i of line index row; first: take that segment whatever the distance.
    PolyLine chainZigZag(int row, int i, V2f q, bool forward, bool first, float maxDist, SegType type);
};

// Both inputs are consumed (emptied); callers pass copies. Touching pieces of the result join.
void intersectLineIntervals(ScanLine& a, ScanLine& b, ScanLine& out);
// Touching intervals of a and b come out joined.
void uniteLineIntervals(const ScanLine& a, const ScanLine& b, ScanLine& out);

ScanLineRange andScanLineRanges(const ScanLineRange& a, const ScanLineRange& b);
ScanLineRange subtractScanLineRanges(const ScanLineRange& a, const ScanLineRange& b);
ScanLineRange orScanLineRanges(const ScanLineRange& a, const ScanLineRange& b);
// True when an interval end of b lies within an interval of a on a line where both have intervals.
bool scanLineRangesTouch(const ScanLineRange& a, const ScanLineRange& b);
