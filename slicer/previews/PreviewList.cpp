/*
 * Builds the compiled-in table of preview recipes, one per setting key, during static
 * initialisation. The constructor first encodes the shared cameras and sections as text, then
 * inserts full recipes and lets related settings copy them. Most cameras are one side view that
 * ownCamera turns by some angle about the sample. Afterwards the table is only read, through get.
 */
#include "slicer/previews/PreviewList.h"

#include "slicer/params/SlicerParams.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

// Equal numbers give identical bytes, because QJsonObject keeps its keys sorted; operator== on
// recipes compares these texts byte by byte.
QByteArray PreviewList::cameraText(const std::array<float, 3>& centre, const std::array<float, 16>& eye)
{
    QJsonObject o;
    for (int i = 0; i < 3; ++i)
        o[QString("center%1").arg(i)] = double(centre[size_t(i)]);
    for (int i = 0; i < 16; ++i)
        o[QString("eye%1").arg(i)] = double(eye[size_t(i)]);
    o["fovy"] = 60;
    return QJsonDocument(o).toJson(QJsonDocument::Indented).toBase64();
}

// Position and side are stored per axis, so {102, 99, 10} becomes pos0 102, pos1 99 and pos2 10.
// They are written even when the section is disabled.
QByteArray PreviewList::sectionText(bool enabled, const std::array<float, 3>& pos, const std::array<int, 3>& side)
{
    QJsonObject o;
    o["enabled"] = enabled;
    for (int i = 0; i < 3; ++i) {
        o[QString("pos%1").arg(i)] = double(pos[size_t(i)]);
        o[QString("side%1").arg(i)] = side[size_t(i)];
    }
    return QJsonDocument(o).toJson(QJsonDocument::Indented).toBase64();
}

namespace {
const std::array<float, 16> eyeA = {-0.999858558177948f, 4.7567300498485565e-07f, 0.016813939437270164f, 0,
    -0.016656912863254547f, -0.13637638092041016f, -0.9905170202255249f, 0, 0.0022925534285604954f,
    -0.99065709114074707f, 0.13635712862014771f, 0, 5.0214786529541016f, 13.549689292907715f, 0.30636054277420044f, 1};
const std::array<float, 3> centreA = {7.0677046775817871f, 1.3599916696548462f, 0.19944028556346893f};
// The sixteen values run column by column, four to a column; ownCamera treats entries 12 to 14 as
// the camera's position and the three columns before as directions.
const std::array<float, 16> eyeSide = {-0.60388189554214478f, 4.1127204895019531e-06f, -0.79707378149032593f, 0,
    0.060202661901712418f, 0.99714380502700806f, -0.04560580849647522f, 0, 0.79479700326919556f, -0.075526483356952667f,
    -0.6021573543548584f, 0, -13.88020133972168f, 15.696659088134766f, 4.316281795501709f, 1};
const std::array<float, 3> centreSide = {-8.484553337097168f, 14.90083122253418f, 1.0933852195739746f};

// The views of one recipe alone, and camera B, look at the sample from around it: the side view turned
// about the vertical axis through its centre, so the part the setting changes faces the camera.
QByteArray ownCamera(float degrees)
{
    const double a = double(degrees) * 3.14159265358979323846 / 180.0;
    const float c = float(std::cos(a));
    const float s = float(std::sin(a));
    // Turns a pair in the x-z plane and leaves y alone; 90 degrees takes (1, 0) to (0, -1). The
    // new x waits in nx because the new z still needs the old x.
    auto turn = [c, s](float& x, float& z) {
        const float nx = c * x + s * z;
        z = -s * x + c * z;
        x = nx;
    };
    std::array<float, 16> eye = eyeSide;
    // Directions are turned as they are, but the position has to be turned relative to the centre,
    // or the camera would swing around the origin and lose the sample. At 180 degrees x goes from
    // -13.88 to an offset of -5.40, then 5.40, and ends at -3.09; the distance to the centre stays
    // the same.
    for (size_t column = 0; column < 3; ++column)
        turn(eye[column * 4], eye[column * 4 + 2]);
    float x = eye[12] - centreSide[0];
    float z = eye[14] - centreSide[2];
    turn(x, z);
    eye[12] = x + centreSide[0];
    eye[14] = z + centreSide[2];
    return PreviewList::cameraText(centreSide, eye);
}

// The section comes before the camera here, the reverse of the order in Preview. Both are byte
// arrays, so the compiler does not notice if they are swapped.
Preview recipe(int segTypes, int topLayer, int gcodeStyle, const QByteArray& section, const QByteArray& cam)
{
    Preview p;
    p.objName = "testobj";
    p.segTypes = segTypes;
    p.topLayer = topLayer;
    p.gcodeStyle = gcodeStyle;
    p.cam = cam;
    p.is = section;
    return p;
}
} // namespace

PreviewList::PreviewList()
{
    const QByteArray camA = cameraText(centreA, eyeA);
    const QByteArray camB = ownCamera(180);
    const QByteArray noSection = sectionText(false, {100, 100, 0}, {0, 0, 0});
    // The same plane twice, once stored but disabled and once cutting, so that recipes can share
    // its position.
    const QByteArray zCut = sectionText(false, {102, 99, 10}, {0, 0, -1});
    const QByteArray zCutOn = sectionText(true, {102, 99, 10}, {0, 0, -1});
    const QByteArray yCut = sectionText(true, {102, 99, 105.99999237060547f}, {0, -1, 0});
    // Copies the recipe as it is at this moment, so the source has to be inserted earlier; a
    // source not yet there silently gives an empty recipe. Later changes to the source do not
    // reach the copy.
    auto copy = [this](const char* to, const char* from) { m_list.insert(to, m_list.value(from, Preview())); };
    // Keys are settings, checked by the compiler; the few quoted ones are fields that carry no setting (the
    // shell thicknesses shown beside the counts) and recipes that stored previews and hints still name.

    m_list.insert(ZV_PARAM_KEY(ExtrusionWidth), recipe(17, 0, 1, noSection, camA));
    // The -1 lies outside the colour tables, so getHighlightedColor returns 0 for this recipe.
    m_list.insert(
        ZV_PARAM_KEY(LayerHeight), recipe(-1, 1000, 1, sectionText(false, {139, 138, 2}, {-1, -1, -1}), ownCamera(15)));
    m_list.insert(ZV_PARAM_KEY(FirstLayerHeight),
        recipe(-1, 1000, 1, sectionText(false, {90, 72, 4}, {-1, -1, -1}), ownCamera(-15)));
    copy(ZV_PARAM_KEY(ZAdjust), ZV_PARAM_KEY(FirstLayerHeight));
    copy("UseVectorOffsetter", ZV_PARAM_KEY(ExtrusionWidth));
    // The top and bottom counts share everything but the camera, which is turned 30 degrees one
    // way or the other.
    m_list.insert(ZV_PARAM_KEY(HShellCnt), recipe(4, 1000, 1, yCut, ownCamera(30)));
    m_list.insert(ZV_PARAM_KEY(HShellCntBottom), recipe(4, 1000, 1, yCut, ownCamera(-30)));
    copy(ZV_PARAM_KEY(VShellOffset), ZV_PARAM_KEY(HShellCnt));
    copy("HShellThickness", ZV_PARAM_KEY(HShellCnt));
    m_list.insert(ZV_PARAM_KEY(HShellDensity), recipe(4, 0, 1, noSection, camA));
    copy(ZV_PARAM_KEY(HShellMinLineLen), ZV_PARAM_KEY(HShellDensity));
    m_list.insert(ZV_PARAM_KEY(HShellType), recipe(4, 0, 1, noSection, camA));
    copy(ZV_PARAM_KEY(HShellAngle), ZV_PARAM_KEY(HShellType));
    m_list.insert(
        ZV_PARAM_KEY(HShellAngleInc), recipe(4, 1, 1, sectionText(true, {100, 100, 4}, {0, -1, 0}), ownCamera(60)));
    copy(ZV_PARAM_KEY(HShellMicroTravels), ZV_PARAM_KEY(HShellType));
    m_list.insert(ZV_PARAM_KEY(InnerLoopWidth), recipe(17, 0, 1, noSection, camA));
    copy(ZV_PARAM_KEY(PerimeterWidth), ZV_PARAM_KEY(InnerLoopWidth));
    m_list.insert(ZV_PARAM_KEY(VShellCnt), recipe(17, 1000, 1, yCut, ownCamera(45)));
    copy("VShellThickness", ZV_PARAM_KEY(VShellCnt));
    m_list.insert(ZV_PARAM_KEY(InfillType), recipe(5, 1000, 1, zCutOn, ownCamera(90)));
    for (const char* key : {ZV_PARAM_KEY(InfillDensity), ZV_PARAM_KEY(InfillAngle), ZV_PARAM_KEY(InfillAngleInc),
             "InfillThickness", ZV_PARAM_KEY(InfillEnabled)})
        copy(key, ZV_PARAM_KEY(InfillType));
    m_list.insert("OuterHair", recipe(11, 0, 1, zCut, ownCamera(120)));
    m_list.insert("InnerHair", recipe(12, 0, 1, zCut, ownCamera(-120)));
    m_list.insert(ZV_PARAM_KEY(SkirtEnable), recipe(9, 0, 1, zCut, camB));
    // BrimEnable gets its recipe in this loop and is itself the source of the two copies below, so
    // the loop must stay ahead of them.
    for (const char* key : {ZV_PARAM_KEY(SkirtOffset), ZV_PARAM_KEY(SkirtMinLength), ZV_PARAM_KEY(SkirtMinCount),
             ZV_PARAM_KEY(BrimEnable)})
        copy(key, ZV_PARAM_KEY(SkirtEnable));
    copy(ZV_PARAM_KEY(BrimCount), ZV_PARAM_KEY(BrimEnable));
    copy("BrimSize", ZV_PARAM_KEY(BrimEnable));
    m_list.insert(ZV_PARAM_KEY(RaftEnable), recipe(19, 0, 1, zCut, camB));
    for (const char* key : {ZV_PARAM_KEY(RaftOffset), ZV_PARAM_KEY(RaiseFirstObjectLayer), ZV_PARAM_KEY(RaftConfig)})
        copy(key, ZV_PARAM_KEY(RaftEnable));
    m_list.insert(ZV_PARAM_KEY(PathSmoothing), recipe(17, 0, 1, zCutOn, ownCamera(150)));
    copy("RepairCorners", ZV_PARAM_KEY(PathSmoothing));
    copy(ZV_PARAM_KEY(PerimeterGap), ZV_PARAM_KEY(HShellDensity));
    copy(ZV_PARAM_KEY(LoopInfillOverlap), ZV_PARAM_KEY(PathSmoothing));
    // The one recipe here with colouring style 4 instead of 1; it uses the side view unturned.
    m_list.insert(ZV_PARAM_KEY(MinLayerTime), recipe(-1, 1000, 4, zCut, cameraText(centreSide, eyeSide)));
}

Preview PreviewList::get(QByteArray key) const { return m_list.value(key, Preview()); }

namespace {
// The name stays empty, so visualizeSpeed() is false for this recipe itself.
Preview makeSpeedPreview()
{
    Preview p;
    p.cam = PreviewList::cameraText(centreA, eyeA);
    p.is = PreviewList::sectionText(false, {102, 99, 10}, {0, 0, -1});
    return p;
}
} // namespace

// Built during static initialisation; it uses no global of another file (emptyPreview may not exist yet).
const PreviewList previewList;
// Objects in one source file are initialised in the order they are defined, so this one and
// previewList must stay below the camera constants they read.
const Preview pvSpeed = makeSpeedPreview();
