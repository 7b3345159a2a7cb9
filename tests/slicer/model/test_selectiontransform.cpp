// One edit transform applied to the selection on top of the start matrices: which objects move, which
// support bars survive, the 1000-unit restriction, and the change test that decides about an undo step.

#include "projectfixtures.h"
#include "tests/testutil.h"

#include "slicer/model/SelectionTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Two cubes, the first selected, each with one bar from the bed to its underside corner area.
class SelectionTransform : public testing::Test
{
protected:
    void SetUp() override
    {
        Obj& a = addCube(p, 10, "a", V3f(0, 0, 0));
        addCube(p, 10, "b", V3f(50, 0, 0));
        a.selected = true;
        p.supportBars.append(SupportBar(V3f(2, 0, 2), V3f(2, 5, 2), p.objects.cbegin(), 1, 0.4f));
        p.supportBars.append(SupportBar(V3f(52, 0, 2), V3f(52, 5, 2), p.objects.cbegin() + 1, 1, 0.4f));
    }
    int barsOf(int object) const
    {
        int n = 0;
        for (const SupportBar& s : p.supportBars)
            n += s.ownerId == p.objects[object].uid ? 1 : 0;
        return n;
    }

    Project p;
};

struct EditRow
{
    const char* name;
    M44f edit;
    bool barsKept;
};

class SelectionTransformEdit : public SelectionTransform, public testing::WithParamInterface<EditRow>
{
};

TEST_P(SelectionTransformEdit, MovesTheSelectionAndKeepsBarsOnlyForSidewaysMoves)
{
    const EditRow& r = GetParam();
    const M44f startB = p.objects[1].matrix;
    transformSelection(p, r.edit, false);
    EXPECT_TRUE(sameMatrix(p.objects[0].matrix, mTranslation(V3f()) * r.edit));
    EXPECT_TRUE(sameMatrix(p.objects[1].matrix, startB)); // not selected
    EXPECT_EQ(barsOf(0), r.barsKept ? 1 : 0);
    EXPECT_EQ(barsOf(1), 1);
    if (r.barsKept) {
        const V3f t(r.edit.e[12], r.edit.e[13], r.edit.e[14]);
        EXPECT_LT((p.supportBars[0].a - (V3f(2, 0, 2) + t)).len(), 1e-5f); // the bar follows its owner
    }
    // Applied again, the same edit changes nothing more: it builds on the start matrix.
    const M44f once = p.objects[0].matrix;
    transformSelection(p, r.edit, false);
    EXPECT_TRUE(sameMatrix(p.objects[0].matrix, once));
}

INSTANTIATE_TEST_SUITE_P(Rows, SelectionTransformEdit,
    testing::Values(
        // sideways on the bed: bars re-cast with the object
        EditRow {"SidewaysMove", mTranslation(V3f(7, 0, -3)), true},
        // a lift of the smallest float step is still sideways
        EditRow {"TinyLift", mTranslation(V3f(7, 1e-8f, 0)), true},
        // a real lift leaves the bars hanging: removed
        EditRow {"Lift", mTranslation(V3f(0, 0.5f, 0)), false}, EditRow {"Rotation", mRotationY(0.3f), false},
        EditRow {"Scale", M44f {{2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, false}),
    [](const testing::TestParamInfo<EditRow>& i) { return std::string(i.param.name); });

TEST_F(SelectionTransform, AllMovesEveryObject)
{
    transformSelection(p, mTranslation(V3f(1, 0, 0)), true);
    EXPECT_EQ(p.objects[0].matrix.e[12], 1);
    EXPECT_EQ(p.objects[1].matrix.e[12], 51);
    EXPECT_EQ(p.supportBars.size(), 2);
}

TEST_F(SelectionTransform, UnchangedObjectsKeepTheirBarsUnderARotation)
{
    // The object already stands where the edit puts it: it is skipped, so a rotation does not cost its bars.
    p.objects[0].matrix = p.objects[0].startMatrix * mRotationY(0.3f);
    transformSelection(p, mRotationY(0.3f), false);
    EXPECT_EQ(barsOf(0), 1);
}

TEST_F(SelectionTransform, BottomCentreAt1000StaysAtItsStart)
{
    const M44f start = p.objects[0].matrix;
    transformSelection(p, mTranslation(V3f(1000, 0, 0)), false);
    EXPECT_TRUE(sameMatrix(p.objects[0].matrix, start));
    transformSelection(p, mTranslation(V3f(999, 0, 0)), false);
    EXPECT_EQ(p.objects[0].matrix.e[12], 999);
}

TEST_F(SelectionTransform, ChangeTestSeesOnlySelectedObjects)
{
    EXPECT_FALSE(selectionTransformChanged(p));
    p.objects[1].matrix.e[12] += 1; // not selected
    EXPECT_FALSE(selectionTransformChanged(p));
    p.objects[0].matrix.e[5] = std::numeric_limits<float>::quiet_NaN(); // NaN differs from itself too
    p.objects[0].startMatrix.e[5] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(selectionTransformChanged(p));
    copyStartMatrices(p);
    p.objects[0].matrix.e[5] = p.objects[0].startMatrix.e[5] = 1;
    EXPECT_FALSE(selectionTransformChanged(p));
    EXPECT_TRUE(sameMatrix(p.objects[1].startMatrix, p.objects[1].matrix));
}

} // namespace
