#pragma once
// The prime pillar of two-head prints: a small tower beside the objects on which a head that has just
// become active primes before its own paths. The rings are kept in mm around the pillar centre; a job
// moves them to one of three positions (left of the objects, right of them, or the shared one in front
// or behind) and into its raster when a layer needs them.

#include "common/TarnAABBox.h"
#include "slicer/geometry/PolyLine.h"

class SliceScene;
class Slicer;
class SlicerParams;

class Pillar
{
public:
    V2f trans[3]; // mm, pillar centres: 0 left, 1 right, 2 shared (front or behind)
    PolyLine hollowLine; // rings from the outside in up to the prime length (all rings when solid fill)
    PolyLine solidLine; // all rings
    int loopCount = 0; // rings in hollowLine

    // Rebuilds the rings and places the pillar. With HasPillar off only the lines are emptied.
    void setParams(const SlicerParams& p, const SliceScene& project);
    // Places the three centres beside the objects' footprint (around the origin with no objects).
    void getPosition(const SlicerParams& p, const SliceScene& project);
    // Moves each centre in use that would leave the bed (a box of the world frame: where every head that primes on
    // the pillar reaches), with the first-layer aid of the profile around it, to the nearest place beside the
    // objects that keeps both on it; a centre that fits where it is, or fits nowhere, stays. The aid's loop counts
    // are those of a two-head print (doubled). On a round bed (roundRadius > 0, around the world origin) both must
    // lie inside its circle as well.
    void fitOnBed(const SlicerParams& p, const TarnAABBox3& bed, const SliceScene& project, float roundRadius = 0);
    // How far the profile's first-layer aid reaches beyond a pillar (mm) on a print whose objects and pillars span
    // the box (world x, z): the skirt with half its offset and the loop count of a two-head print (more loops the
    // shorter the way around), the brim's loops, or the raft's offset; 0 without any.
    static float aidMargin(const SlicerParams& p, const TarnAABBox2& all);
    // How far beyond the objects' edge a pillar placed beside them reaches, with that aid.
    static float standOff(const SlicerParams& p, const TarnAABBox2& all);
    // 0 and 1 the head's own centre; any other value the shared one.
    V2f getTrans(int position) const;
    // A pillar path of SegType Pillar in the job's raster, at the given position.
    PolyLine getPolyLine(const Slicer& job, bool solid, int position) const;
    // The hollow path in mm at the given position.
    PolyLine getPolyLine(int position) const;
};
