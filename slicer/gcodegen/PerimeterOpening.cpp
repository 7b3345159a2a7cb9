/*
 * Opens closed rings level by level from the outside in, changing levels in place; an opened ring
 * drops out of the closed search, so passing over a pair of levels ends once no outer polyline
 * finds one.
 */
#include "slicer/gcodegen/Perimeters.h"

#include "slicer/geometry/PolyLines.h"

void openLoops(QVector<PolyLines>& levels, float w)
{
    levels.detach();
    for (int b = 1; b < levels.size(); ++b) {
        PolyLines& outer = levels[b - 1];
        PolyLines& inner = levels[b];
        // An opened ring is no longer closed, so every pass opens at most one ring per outer polyline.
        for (bool opened = true; opened;) {
            opened = false;
            for (const PolyLine& P : outer) {
                const V2f pt = P.pointAtLen(2.5f * w);
                int vertex = 0;
                const int f = inner.findNearestClosedPolyLine(w, pt, vertex);
                if (f < 0)
                    continue;
                PolyLine& R = inner[f];
                // Rotation has to come before unClose, while the ring is still closed; vertex 0
                // needs none.
                if (vertex != 0)
                    R = R.rotatedCopy(vertex, false);
                R.unClose();
                R.refineOpening(pt, 0.2f * w);
                R.makeLeadInOut(0.5f * w, 0, 0, 0, 0, false, nullptr, 0);
                opened = true;
            }
        }
    }
}
