// The compiled-in preview recipes: each literal recipe with the keys that copy it, the camera and section
// texts as the view loads them, the lookup and the equality of recipes.

#include "slicer/previews/PreviewList.h"
#include "slicer/render/Camera.h"
#include "slicer/render/ClipPlane.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// What a literal recipe must contain. The position and side are those of its section and are
// checked even in rows where the section is off.
struct RecipeCase
{
    const char* key;
    QList<QByteArray> copies; // keys that receive a copy
    int segTypes, topLayer, gcodeStyle;
    bool sectionOn;
    float pos[3];
    int side[3];
};

// GoogleTest finds this overload by the argument's namespace and prints the key on a failure;
// without it the parameter would be shown as raw bytes.
void PrintTo(const RecipeCase& c, std::ostream* os) { *os << c.key; }

class LiteralRecipes : public ::testing::TestWithParam<RecipeCase>
{
};

TEST_P(LiteralRecipes, FieldsSectionCameraAndCopies)
{
    const RecipeCase& c = GetParam();
    const Preview p = previewList.get(c.key);
    EXPECT_EQ(p.objName, "testobj");
    EXPECT_EQ(p.segTypes, c.segTypes);
    EXPECT_EQ(p.topLayer, c.topLayer);
    EXPECT_EQ(p.gcodeStyle, c.gcodeStyle);
    // These two are the same for all literal recipes, so they are not columns of the table.
    EXPECT_FALSE(p.showTravels);
    EXPECT_EQ(p.dualHead, 0);

    const QByteArray section = QByteArray::fromBase64(p.is);
    // keys() returns the names sorted, so the list is alphabetical. Comparing whole lists catches
    // an additional key as well as a missing one.
    EXPECT_EQ(QJsonDocument::fromJson(section).object().keys(),
        (QStringList {"enabled", "pos0", "pos1", "pos2", "side0", "side1", "side2"}));
    // The same text goes through the loader, so a value that is present in the JSON but read
    // wrongly fails too.
    IntersectSettings loaded;
    loaded.load(section);
    EXPECT_EQ(loaded.enabled, c.sectionOn);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(loaded.pos[i], c.pos[i]) << i;
        EXPECT_EQ(loaded.side[i], c.side[i]) << i;
    }

    const QJsonObject cam = QJsonDocument::fromJson(QByteArray::fromBase64(p.cam)).object();
    // 16 eye values, 3 centre values and fovy make 20, so together with the checks below no
    // unknown key can be present.
    EXPECT_EQ(cam.size(), 20);
    EXPECT_EQ(cam["fovy"].toDouble(), 60.0);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(cam.contains(QString("eye%1").arg(i))) << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(cam.contains(QString("center%1").arg(i))) << i;
    // The view takes the pose: it differs from the default one.
    Camera camera;
    // The pose of an untouched camera. If load() ignored the text, the second save() would return
    // the same bytes.
    const QByteArray fresh = camera.save();
    camera.load(QByteArray::fromBase64(p.cam));
    EXPECT_NE(camera.save(), fresh);

    // Copies are compared with the recipe's own operator, which leaves out showTravels and
    // dualHead, so a copy that differs only in those would still pass.
    for (const QByteArray& copy : c.copies)
        EXPECT_EQ(previewList.get(copy), p) << copy.constData();
}

// Test names are taken from the keys, so a key must be unique and consist of letters, digits or
// underscores. The value 105.99999237060547f is the float just below 106.
INSTANTIATE_TEST_SUITE_P(Table, LiteralRecipes,
    testing::Values(RecipeCase {"ExtrusionWidth", {"UseVectorOffsetter"}, 17, 0, 1, false, {100, 100, 0}, {0, 0, 0}},
        RecipeCase {"LayerHeight", {}, -1, 1000, 1, false, {139, 138, 2}, {-1, -1, -1}},
        RecipeCase {"FirstLayerHeight", {"ZAdjust"}, -1, 1000, 1, false, {90, 72, 4}, {-1, -1, -1}},
        RecipeCase {"HShellCnt", {"VShellOffset", "HShellThickness"}, 4, 1000, 1, true, {102, 99, 105.99999237060547f},
            {0, -1, 0}},
        RecipeCase {"HShellCntBottom", {}, 4, 1000, 1, true, {102, 99, 105.99999237060547f}, {0, -1, 0}},
        RecipeCase {"HShellDensity", {"HShellMinLineLen", "PerimeterGap"}, 4, 0, 1, false, {100, 100, 0}, {0, 0, 0}},
        RecipeCase {"HShellType", {"HShellAngle", "HShellMicroTravels"}, 4, 0, 1, false, {100, 100, 0}, {0, 0, 0}},
        RecipeCase {"HShellAngleInc", {}, 4, 1, 1, true, {100, 100, 4}, {0, -1, 0}},
        RecipeCase {"InnerLoopWidth", {"PerimeterWidth"}, 17, 0, 1, false, {100, 100, 0}, {0, 0, 0}},
        RecipeCase {"VShellCnt", {"VShellThickness"}, 17, 1000, 1, true, {102, 99, 105.99999237060547f}, {0, -1, 0}},
        RecipeCase {"InfillType",
            {"InfillDensity", "InfillAngle", "InfillAngleInc", "InfillThickness", "InfillEnabled"}, 5, 1000, 1, true,
            {102, 99, 10}, {0, 0, -1}},
        RecipeCase {"OuterHair", {}, 11, 0, 1, false, {102, 99, 10}, {0, 0, -1}},
        RecipeCase {"InnerHair", {}, 12, 0, 1, false, {102, 99, 10}, {0, 0, -1}},
        RecipeCase {"SkirtEnable",
            {"SkirtOffset", "SkirtMinLength", "SkirtMinCount", "BrimEnable", "BrimCount", "BrimSize"}, 9, 0, 1, false,
            {102, 99, 10}, {0, 0, -1}},
        RecipeCase {"RaftEnable", {"RaftOffset", "RaiseFirstObjectLayer", "RaftConfig"}, 19, 0, 1, false, {102, 99, 10},
            {0, 0, -1}},
        RecipeCase {"PathSmoothing", {"RepairCorners", "LoopInfillOverlap"}, 17, 0, 1, true, {102, 99, 10}, {0, 0, -1}},
        // the one recipe coloured by feed rate
        RecipeCase {"MinLayerTime", {}, -1, 1000, 4, false, {102, 99, 10}, {0, 0, -1}}),
    [](const testing::TestParamInfo<RecipeCase>& i) { return std::string(i.param.key); });

// Camera A is shared by four recipes, B by two; every other literal recipe has a view of its own.
TEST(PreviewList, CamerasSharedAndOwn)
{
    // The set keeps one entry for each distinct text. Of 17 recipes, four with one camera save
    // three entries and two with another save one: 17 - 3 - 1 = 13.
    QSet<QByteArray> cams;
    for (const char* key : {"ExtrusionWidth", "LayerHeight", "FirstLayerHeight", "HShellCnt", "HShellCntBottom",
             "HShellDensity", "HShellType", "HShellAngleInc", "InnerLoopWidth", "VShellCnt", "InfillType", "OuterHair",
             "InnerHair", "SkirtEnable", "RaftEnable", "PathSmoothing", "MinLayerTime"})
        cams.insert(previewList.get(key).cam);
    EXPECT_EQ(cams.size(), 13);
    EXPECT_EQ(previewList.get("ExtrusionWidth").cam, previewList.get("HShellType").cam);
    EXPECT_EQ(previewList.get("SkirtEnable").cam, previewList.get("RaftEnable").cam);
    const QJsonObject a
        = QJsonDocument::fromJson(QByteArray::fromBase64(previewList.get("HShellDensity").cam)).object();
    // The JSON numbers are doubles written from floats, so they are narrowed before a comparison
    // that allows only a few float steps.
    EXPECT_FLOAT_EQ(float(a["eye12"].toDouble()), 5.0214786529541016f);
    EXPECT_FLOAT_EQ(float(a["center0"].toDouble()), 7.0677046775817871f);
    const QJsonObject side
        = QJsonDocument::fromJson(QByteArray::fromBase64(previewList.get("MinLayerTime").cam)).object();
    EXPECT_FLOAT_EQ(float(side["eye12"].toDouble()), -13.88020133972168f);
}

TEST(PreviewList, OnlyExactKeysAndTheSpeedCamera)
{
    // The lookup neither folds case nor trims: the third key differs from a real one by a trailing
    // space alone. An unknown key yields a blank recipe, not an error, so a caller can tell it by
    // the empty object name.
    for (const char* key : {"hshellcnt", "HSHELLCNT", "HShellCnt ", "", "NoSuchKey"}) {
        const Preview p = previewList.get(key);
        EXPECT_TRUE(p.objName.isEmpty() && p.cam.isEmpty() && p.is.isEmpty()) << key;
        EXPECT_TRUE(p.segTypes == 0 && p.topLayer == 0 && p.gcodeStyle == 0 && !p.showTravels && p.dualHead == 0);
    }
    // pvSpeed names no object to slice; it supplies a camera, and a section that is switched off
    // but still has a position and side.
    EXPECT_TRUE(pvSpeed.objName.isEmpty());
    IntersectSettings speedSection;
    speedSection.load(QByteArray::fromBase64(pvSpeed.is));
    EXPECT_FALSE(speedSection.enabled);
    EXPECT_FLOAT_EQ(speedSection.pos[0], 102);
    EXPECT_EQ(speedSection.side[2], -1);
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromBase64(pvSpeed.cam)).object()["fovy"].toDouble(), 60.0);
}

// One edit to a copy and whether it must still equal the original. The edit is a plain function
// pointer, so the lambdas in the table cannot capture anything.
struct EqualityCase
{
    const char* name;
    void (*change)(Preview&);
    bool equal;
};

void PrintTo(const EqualityCase& c, std::ostream* os) { *os << c.name; }

class RecipeEquality : public ::testing::TestWithParam<EqualityCase>
{
};

TEST_P(RecipeEquality, ComparesSixFields)
{
    // The original has types 5, top layer 1000 and style 1, so the edits to 4, 1 and 4 are real
    // changes. A new row must also pick a value that this recipe does not have.
    const Preview a = previewList.get("InfillType");
    // The byte arrays are shared with the original until one is written to; an edit then detaches
    // the copy, so a stays as it was.
    Preview b = a;
    GetParam().change(b);
    EXPECT_EQ(a == b, GetParam().equal);
    // Both operators are checked, so that a field added to one and forgotten in the other is
    // noticed.
    EXPECT_EQ(a != b, !GetParam().equal);
}

INSTANTIATE_TEST_SUITE_P(Fields, RecipeEquality,
    testing::Values(
        // not compared
        EqualityCase {"ShowTravels", [](Preview& p) { p.showTravels = true; }, true},
        EqualityCase {"DualHead", [](Preview& p) { p.dualHead = 2; }, true},
        // every other field is
        EqualityCase {"ObjName", [](Preview& p) { p.objName = "circle"; }, false},
        EqualityCase {"SegTypes", [](Preview& p) { p.segTypes = 4; }, false},
        EqualityCase {"TopLayer", [](Preview& p) { p.topLayer = 1; }, false},
        EqualityCase {"GcodeStyle", [](Preview& p) { p.gcodeStyle = 4; }, false},
        // one byte of the camera or the section
        EqualityCase {"CamByte", [](Preview& p) { p.cam[3] = p.cam[3] == 'A' ? 'B' : 'A'; }, false},
        EqualityCase {"SectionByte", [](Preview& p) { p.is.chop(1); }, false}),
    [](const testing::TestParamInfo<EqualityCase>& i) { return std::string(i.param.name); });

// A default recipe has null byte arrays, while one that was filled in may have empty ones. Qt's
// comparison treats the two as equal, and the recipe's operator must not tell them apart either.
TEST(PreviewEquality, NullAndEmptyBytesAreEqual)
{
    Preview a, b;
    b.cam = QByteArray("");
    EXPECT_TRUE(a.cam.isNull());
    EXPECT_EQ(a, b);
}

} // namespace
