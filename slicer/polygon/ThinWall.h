#pragma once
// Thin-wall reconstruction: turns the crossings of scan lines with offset rings (LFPoint, kept by
// the loop generator in one circular LFPointList) back into tool paths with widths. Where a wall
// is too thin for two passes the generator marks points as hairs; PolyReconstruct cleans the point
// set and walks it into closed paths through all points, closed paths through the non-hair points
// and closed paths through the hair points alone (InnerHair).
//
// Every walk and join ends for any list: a path walk that does not come back to its first point
// within the list's size (a list whose chains do not begin after a drop in u) reports
// "PolyReconstruct: path walk does not end" through raiseError; the join removes one piece per
// round. Grid cells of the offset-vector test are clamped, so points far outside the box of the
// others only cost time.

#include "common/SegType.h"
#include "common/TarnVector.h"

#include <QSet>

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

struct OffsRec;
class PolyLines;
class PolyLine;

struct LFPoint
{
    V2f pt;
    float lineS = 0; // the generator's position along its scan line
    int32_t index0 = 0; // the generator's
    int32_t ringId = 0; // chain (offset ring) of the point
    int32_t index1 = 0, index2 = 0, index3 = 0; // the generator's
    int32_t dirId = 0; // scan direction 0..3
    OffsRec* rec = nullptr; // ring vertex whose edge (rec -> rec.next) the scan line crossed
    int32_t crossing = 0; // +1 or -1 (the generator's)
    float u = 0; // position along the chain; grows along each chain
    float radius = 0;
    uint8_t hair = 0;
    uint8_t zeroWidth = 0;
    uint8_t exempt = 0;
    V2f basePt; // crossing as first found; basePt -> pt is the offset vector
    LFPoint* prev = nullptr;
    LFPoint* next = nullptr;
};

// The list owns its points: they come from blocks of the list, since one loop step makes thousands of
// them and drops them all together. A point unlinked from the ring keeps its place until freeAll.
struct LFPointList
{
    LFPoint* first = nullptr; // head; always the first point of a chain
    uint64_t count = 0;

    static LFPoint* firstOf(const LFPointList& l) { return l.first; } // the head (a field is named first)
    static LFPoint* next(const LFPoint* p) { return p->next; }
    static LFPoint* firstHair(const LFPointList& l);
    // Null when the list holds no hair at all.
    static LFPoint* nextHair(const LFPoint* p);

    // A copy of x in the list's storage, not yet linked in. Inline, as append: a loop makes and links
    // hundreds of thousands of points.
    LFPoint* make(const LFPoint& x)
    {
        if (blocks.empty() || blockUsed == blockCapacity(current))
            nextBlock();
        LFPoint* p = new (blocks[current].get() + sizeof(LFPoint) * blockUsed++) LFPoint(x);
        p->prev = p->next = nullptr;
        return p;
    }
    // Appends at the end (before the head); p comes from make.
    void append(LFPoint* p)
    {
        if (!first) {
            p->prev = p->next = p;
            first = p;
        } else {
            p->next = first;
            p->prev = first->prev;
            first->prev->next = p;
            first->prev = p;
        }
        ++count;
    }
    // Empties the list and releases the storage of every point it made.
    void freeAll();
    // Empties the list; its storage serves the points made next.
    void clear();
    // As clear, but of the storage only the first maxBlocks blocks are kept.
    void clearKeeping(size_t maxBlocks);

    // The points made since the list was last emptied, in the order they were made: made() of them, the k-th
    // at madePoint(k) (k < made()).
    size_t made() const
    {
        if (blocks.empty())
            return 0;
        size_t n = blockUsed;
        for (size_t b = 0; b < current; ++b)
            n += blockCapacity(b);
        return n;
    }
    LFPoint* madePoint(size_t k) const
    {
        size_t b = 0;
        // Past the doubling blocks every block holds the same number of points.
        constexpr size_t doubling = 128 + 256 + 512;
        if (k >= doubling) {
            b = 3 + (k - doubling) / blockCapacity(3);
            k = (k - doubling) % blockCapacity(3);
        } else {
            for (; k >= blockCapacity(b); ++b)
                k -= blockCapacity(b);
        }
        return reinterpret_cast<LFPoint*>(blocks[b].get()) + k;
    }

private:
    // Blocks double up to about 100 kB: small lists stay small, and no block is large enough for the C library
    // to map it on its own (freeing such a block raises the bound for the next ones, and then large blocks
    // stay in the heap).
    static constexpr size_t blockCapacity(size_t i) { return i >= 3 ? 1024 : size_t(128) << i; }
    void nextBlock(); // makes the next block current, allocating it when the list has none yet

    std::vector<std::unique_ptr<unsigned char[]>> blocks; // raw: a point is written when it is made
    size_t current = 0; // the block points are taken from
    size_t blockUsed = 0; // points taken from it
};

class PolyReconstruct
{
public:
    enum LoopType { AllPoints = 0, Inside = 1, HairOnly = 2 };

    LFPointList* list = nullptr; // not owned; changed in place
    float halfW = 0;
    float invHalfW = 0;
    float maxGap = 0;
    QSet<LFPoint*> selection; // empty between operations

    PolyReconstruct(LFPointList* list, float w);

    void doReconstruct(SegType st, PolyLines* paths, PolyLines* inside, PolyLines* innerHair, int unused = 0);

    bool removeTooBigLFPoints();
    bool removeCombined();
    bool removeIntersectingOffsetVectors();
    void intersectAdjacentLFPoints();
    void intersectAdjacentLFPoints(LFPoint* a, LFPoint* b) const;
    PolyLines extractPathPolylines(SegType st, LoopType t);
    PolyLines extractInsidePolylines(SegType st) const;
    static void connectInsidePolyLines(PolyLines& lines);

    // Without a caller in the slicing flow.
    bool removeSelection();
    bool removeSingleHairs();
    bool removeIsolatedLFPoints();
    static void connectPathPolyLines(PolyLines& lines);

private:
    void unlink(LFPoint* p); // its storage stays with the list
    void appendPathPoint(PolyLine& line, const LFPoint* x) const;
};
