#include "slicer/model/SelectionTransform.h"

#include "slicer/model/Project.h"

#include <cmath>

namespace {

// Element-wise and exact; a NaN never equals anything, so it always counts as a change.
bool sameElements(const M44f& a, const M44f& b)
{
    for (int i = 0; i < 16; ++i)
        if (!(a.e[i] == b.e[i]))
            return false;
    return true;
}

bool keepsSupports(const M44f& edit)
{
    static const M44f I = identityM44f();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (!(edit.e[c * 4 + r] == I.e[c * 4 + r]))
                return false;
    // Bars stand on the bed: lifting or lowering the object would leave them hanging or sunk.
    return std::fabs(edit.e[13]) < 1.1920929e-07f;
}

} // namespace

void transformSelection(Project& project, const M44f& edit, bool all)
{
    const bool keep = keepsSupports(edit);
    for (Obj& o : project.objects) {
        if (!all && !o.selected)
            continue;
        if (sameElements(o.startMatrix * edit, o.matrix))
            continue;
        o.transformWithRestriction(edit);
        if (keep)
            project.updateSupportBars(o);
        else
            project.removeSupportBars(o);
    }
}

bool selectionTransformChanged(const Project& project)
{
    for (const Obj& o : project.objects)
        if (o.selected && !sameElements(o.matrix, o.startMatrix))
            return true;
    return false;
}

void copyStartMatrices(Project& project)
{
    for (Obj& o : project.objects)
        o.startMatrix = o.matrix;
}
