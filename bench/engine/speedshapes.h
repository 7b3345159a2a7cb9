#pragma once
// The profile and the shapes slicing speed is measured with: a block with a grid of through-holes (many
// short contours per layer), a twisted gear (long contours whose every layer differs) and a finely
// tessellated sphere (a million triangles to section).

#include "slicer/params/SlicerParams.h"
#include "tests/e2e/meshes.h"

namespace speedshapes {

// 0.4 mm lines, 0.2 mm layers, 2 perimeters, 3 top and 3 bottom layers, 20 % line infill, no skirt.
inline SlicerParams profile()
{
    SlicerParams p;
    p.ExtrusionWidth = 0.4f;
    p.LayerHeight = p.FirstLayerHeight = 0.2f;
    p.VShellCnt = 2;
    p.HShellCnt = p.HShellCntBottom = 3;
    p.InfillType = 0;
    p.InfillDensity = 0.2f;
    p.InfillWidth = 1.0f;
    p.SkirtEnable = false;
    return p;
}

// 100 x 100 x 40 mm with 12 x 12 holes of 5 mm: about 56,800 triangles, 200 layers.
inline TestMesh holeBlock() { return holeGridBlock(100, 100, 40, 12, 12, 2.5f, 64); }

// 24 teeth, 70 mm across, 80 mm tall with half a turn: about 385,000 triangles, 400 layers.
inline TestMesh gear() { return twistedGear(24, 31, 35, 20, 80, 400, 180); }

// 80 mm across, 1,000 x 501: 1,000,000 triangles, 400 layers.
inline TestMesh sphere() { return uvSphere(40, 1000, 501); }

} // namespace speedshapes
