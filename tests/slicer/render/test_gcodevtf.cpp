// The G-code list draws moves packed into texture memory, as capsules and as ribbons, on both context
// kinds. Moves are packed by a small packer of the preview's record layout; the palette is literal text.

#include "glharness.h"
#include "movepacker.h"
#include "slicer/render/GLListVTF.h"
#include "slicer/render/ShaderCache.h"
#include "slicer/render/ShaderPrecompile.h"
#include "slicer/render/TexMem.h"
#include "tests/testutil.h"

#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

#include <cmath>

namespace {

// Types up to 13 red, travel and hidden blue, every head green.
QByteArray testPalette(quint32 extrusionColor = 0xFFFF0000)
{
    return "vec4 palette_SegType(float i) { return i > 13.5 ? decodeRGBA7773(" + encodePaletteColor(0xFF0000FF)
        + ") : decodeRGBA7773(" + encodePaletteColor(extrusionColor)
        + "); }\n"
          "vec4 palette_ToolHead(float i) { return decodeRGBA7773("
        + encodePaletteColor(0xFF00FF00)
        + "); }\n"
          "vec4 palette_ExtrusionRate(float i) { return vec4(0.0); }\n"
          "vec4 palette_FeedRate(float i) { return vec4(0.0); }\n";
}

// A camera 4 units in front of the origin; 16 pixels per unit in the plane z = 0.
void setCamera()
{
    glst.m = identityM44f();
    glst.v = identityM44f();
    glst.v.e[14] = -4;
    glst.p = identityM44f();
    glst.p.frustum(-0.1f, 0.1f, -0.1f, 0.1f, 0.2f, 20);
    glst.lightPos = V3f(0, 3, 5);
}

enum class Seen { Nothing, Red, Blue, Green, Grey };

const char* seenName(Seen s)
{
    static const char* const kNames[] = {"nothing", "red", "blue", "green", "grey"};
    return kNames[int(s)];
}

Seen classify(const RGBA& c)
{
    if (c.r + c.g + c.b < 24)
        return Seen::Nothing;
    if (std::abs(c.r - c.g) < 10 && std::abs(c.g - c.b) < 10)
        return Seen::Grey;
    if (c.r > 2 * std::max(c.g, c.b))
        return Seen::Red;
    if (c.b > 2 * std::max(c.r, c.g))
        return Seen::Blue;
    if (c.g > 2 * std::max(c.r, c.b))
        return Seen::Green;
    return Seen::Nothing;
}

// What a column shows: the brightest pixel between rows y0 and y1.
Seen columnSeen(GLHarness& h, int x, int y0 = 14, int y1 = 40)
{
    RGBA best;
    for (int y = y0; y <= y1; ++y) {
        const RGBA c = h.pixel(x, y);
        if (c.r + c.g + c.b > best.r + best.g + best.b)
            best = c;
    }
    return classify(best);
}

struct DrawParams
{
    QString name = "GCodeVTF";
    bool showTravel = true;
    bool clip = false;
    QVector<float> mix = {1, 0, 0, 0, 0};
    QByteArray palette = testPalette();
    int texMemSize = 2048;
};

class GCodeDrawing
{
public:
    GCodeDrawing()
        : tm("gcode")
    {
        tm.reset();
        fillCornerStream(list);
        setCamera();
    }
    ~GCodeDrawing()
    {
        // The snippets are process-wide: other suites of this program expect them undefined.
        shaderPreprocessorCodes.remove("GCode_palette_functions");
        shaderPreprocessorCodes.remove("texMemSize");
    }

    // A red ribbon line drawn with p, which the caller may change for further draws.
    void drawRibbonLine(DrawParams& p)
    {
        packLine(5, 0, 0.3f);
        p.name = "GCodeVTF/simple";
        draw(p);
    }

    // One horizontal move at the given type, head and radius (a second, hidden move follows it).
    void packLine(int type, int head, float radius, float feed = 3000)
    {
        run = packMoves(tm, {{-1.5f, 0, 0, head, type, radius, feed}, {1.5f, 0, 0, head, 15, 0, feed}});
    }

    void draw(const DrawParams& d)
    {
        list.drawBegin(d.name, d.palette, d.texMemSize, d.mix, kFrAdd, kFrMul, 0, d.showTravel, false, 0);
        list.setClipPlane(d.clip, V3f(1, 0, 0), V3f(0, 0, 0));
        tm.upload(run.ptr);
        const int o = tm.bind(run.ptr);
        list.draw(4 * run.moves, o, 8 * (o + run.moves + 1), run.scale, run.shift);
        list.drawEnd();
        glst.unBindTex(0);
    }

    ZVTexMemManager tm;
    GLList_GCodeVTF list;
    PackedRun run;
};

struct MoveCase
{
    std::string label;
    bool ribbon;
    int type;
    int head;
    float radius;
    bool showTravel;
    int selectedToolHead;
    Seen expected;
};

std::vector<MoveCase> moveCases()
{
    const MoveCase base[] = {
        {"extrusion", false, 5, 0, 0.3f, true, -1, Seen::Red},
        {"travel shown", false, 14, 0, 0.3f, true, -1, Seen::Blue},
        // travel moves vanish when travel is not shown
        {"travel hidden", false, 14, 0, 0.3f, false, -1, Seen::Nothing},
        // type 15 is never drawn
        {"hidden type", false, 15, 0, 0.3f, true, -1, Seen::Nothing},
        // width code 0: no line at all
        {"width code 0", false, 5, 0, 0, true, -1, Seen::Nothing},
        // another head is selected: this one's moves turn grey
        {"other head greyed", false, 5, 0, 0.3f, true, 1, Seen::Grey},
        {"selected head", false, 5, 1, 0.3f, true, 1, Seen::Red},
    };
    std::vector<MoveCase> out;
    for (const MoveCase& c : base) {
        out.push_back(c);
        out.back().label = "capsule " + c.label;
        out.push_back(c);
        out.back().label = "ribbon " + c.label;
        out.back().ribbon = true;
    }
    return out;
}

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.label; }

class GCodeMoves : public GLCaseTest<MoveCase>
{
};

TEST_P(GCodeMoves, ShowOrHide)
{
    const MoveCase& c = param();
    GCodeDrawing d;
    d.packLine(c.type, c.head, c.radius);
    glst.selectedToolHead = c.selectedToolHead;
    DrawParams p;
    p.name = c.ribbon ? "GCodeVTF/simple" : "GCodeVTF";
    p.showTravel = c.showTravel;
    d.draw(p);
    harness->save();
    EXPECT_EQ(seenName(columnSeen(*harness, 32)), std::string(seenName(c.expected)));
    EXPECT_EQ(seenName(columnSeen(*harness, 10)), std::string(seenName(c.expected)));
}

INSTANTIATE_CASES_FOR_BOTH_CONTEXTS(GCodeMoves, MoveCase, moveCases());

class GCodeVTF : public GLTest
{
};

TEST_P(GCodeVTF, SectionPlaneCutsBothVariants)
{
    for (const char* name : {"GCodeVTF", "GCodeVTF/simple"}) {
        harness->clear(0, 0, 0, 0);
        GCodeDrawing d;
        d.packLine(5, 0, 0.3f);
        DrawParams p;
        p.name = name;
        p.clip = true;
        d.draw(p);
        harness->save(name[8] ? "ribbon" : "capsule");
        EXPECT_EQ(columnSeen(*harness, 12), Seen::Nothing) << name << ": the negative side is cut away";
        EXPECT_EQ(columnSeen(*harness, 50), Seen::Red) << name;
    }
}

// The brightest and the darkest pixel along the line, each column's brightest.
std::pair<int, int> brightnessRange(GLHarness& h)
{
    int lo = 1 << 30, hi = 0;
    for (int x = 12; x <= 52; ++x) {
        int best = 0;
        for (int y = 14; y <= 40; ++y) {
            const RGBA c = h.pixel(x, y);
            best = std::max(best, c.r + c.g + c.b);
        }
        lo = std::min(lo, best);
        hi = std::max(hi, best);
    }
    return {lo, hi};
}

TEST_P(GCodeVTF, FeedRateStripesDarkenAlongTheMove)
{
    for (const char* name : {"GCodeVTF", "GCodeVTF/simple"}) {
        for (float amount : {0.0f, 1.0f}) {
            harness->clear(0, 0, 0, 0);
            GCodeDrawing d;
            d.packLine(5, 0, 0.3f, 60); // 1 mm/s: one stripe per unit of length
            DrawParams p;
            p.name = name;
            p.mix = {1, 0, 0, 0, amount};
            d.draw(p);
            harness->save(std::string(name[8] ? "ribbon" : "capsule") + (amount > 0 ? "-stripes" : "-plain"));
            const auto range = brightnessRange(*harness);
            if (amount == 0)
                EXPECT_GT(range.first * 10, range.second * 8) << name << ": even along the move";
            else
                EXPECT_LT(range.first * 4, range.second * 3) << name << ": stripes";
        }
    }
}

TEST_P(GCodeVTF, ProgramRebuildsOnlyForANewPalette)
{
    GCodeDrawing d;
    DrawParams p;
    d.drawRibbonLine(p);
    QOpenGLShaderProgram* const built = d.list.program;
    d.draw(p);
    EXPECT_EQ(d.list.program, built) << "one name and palette build once";
    p.texMemSize = 1024; // a new row length alone keeps the program
    d.draw(p);
    EXPECT_EQ(d.list.program, built);
    p.texMemSize = 2048;
    p.palette = testPalette(0xFF00FF00); // extrusions now green
    harness->clear(0, 0, 0, 0);
    d.draw(p);
    EXPECT_NE(d.list.program, built) << "a new palette builds anew";
    EXPECT_EQ(columnSeen(*harness, 32), Seen::Green);
    harness->save("new-palette");
}

TEST_P(GCodeVTF, FailingCapsuleDrawsRibbons)
{
    QFile resource(":/res/GCodeVTF.fsh");
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    QByteArray text = resource.readAll();
    ASSERT_TRUE(text.contains("gl_FragDepth = depth;"));
    text.replace("gl_FragDepth = depth;", "gl_FragDepth = depth; no_such_function();");
    ProgramFolderFile broken("GCodeVTF.fsh", text);

    GCodeDrawing d;
    d.packLine(5, 0, 0.3f);
    EXPECT_EQ(thrownText([&] { d.draw(DrawParams()); }), "<no error>");
    harness->save();
    EXPECT_EQ(columnSeen(*harness, 32), Seen::Red) << "ribbons are drawn";
    EXPECT_TRUE(shaderPrograms.value(quintptr(QOpenGLContext::currentContext())).contains("GCodeVTF/simple"));
    const int builds = shaderProgramNames.size();
    d.draw(DrawParams());
    EXPECT_EQ(shaderProgramNames.size(), builds) << "the capsule build is not tried again";
    EXPECT_TRUE(d.list.capsuleFailed.contains(quintptr(QOpenGLContext::currentContext())));
}

TEST_P(GCodeVTF, DrawPassIsDisabled)
{
    GLList_GCodeVTF list;
    glst.blendMode = 0;
    EXPECT_EQ(thrownText([&] { list.draw(); }), "GLList_GCodeVTF is a custom shader. drawPass() is disabled.");
}

TEST_P(GCodeVTF, PaletteChangeReachesEveryContext)
{
    GCodeDrawing d;
    DrawParams p;
    d.drawRibbonLine(p);
    // A second context draws with the same list and a new palette, then the first draws again.
    {
        GLHarness other(GetParam());
        ASSERT_TRUE(other.ok());
        ZVTexMemManager tm2("other");
        tm2.reset();
        d.list.clear();
        fillCornerStream(d.list);
        PackedRun run2 = packMoves(tm2, {{-1.5f, 0, 0, 0, 5, 0.3f, 3000}, {1.5f, 0, 0, 0, 15, 0, 3000}});
        p.palette = testPalette(0xFF00FF00);
        d.list.drawBegin(p.name, p.palette, 2048, p.mix, kFrAdd, kFrMul, 0, true, false, 0);
        EXPECT_EQ(d.list.context, QOpenGLContext::currentContext());
        d.list.setClipPlane(false, V3f(1, 0, 0), V3f());
        tm2.upload(run2.ptr);
        const int o = tm2.bind(run2.ptr);
        d.list.draw(4, o, 8 * (o + 2), run2.scale, run2.shift);
        d.list.drawEnd();
        EXPECT_EQ(columnSeen(other, 32), Seen::Green);
        glst.deleteTexWithPrefix("other");
    }
    ASSERT_TRUE(harness->makeCurrent());
    setCamera(); // the other harness reset glst
    d.list.clear();
    fillCornerStream(d.list);
    harness->clear(0, 0, 0, 0);
    d.tm.reset();
    d.packLine(5, 0, 0.3f);
    d.draw(p);
    harness->save();
    EXPECT_EQ(columnSeen(*harness, 32), Seen::Green) << "the first context rebuilt with the new palette";
}

INSTANTIATE_FOR_BOTH_CONTEXTS(GCodeVTF);

} // namespace
