// The shared GL state and the error check: matrix stacks, reset, front face, the first-error record,
// error names and the user-interface scale.

#include "glharness.h"
#include "tests/testutil.h"

namespace {

// The offset differs on all three axes for each argument: 2 moves by (2, 4, 6) and 3 by (3, 6, 9),
// so a wrongly restored matrix can't compare equal.
M44f translation(float x) { return mTranslation(V3f(x, 2 * x, 3 * x)); }

class MatrixStacks : public ::testing::TestWithParam<char>
{
protected:
    // glst is global, so a matrix or stack entry left by one run would reach the next, and the
    // empty-stack test needs to start with nothing pushed.
    void TearDown() override { glst.reset(); }

    // Returns a reference into glst, so assigning through it changes the live matrix. 't' has no
    // case of its own: any letter but m, v and p lands on glst.t.
    static M44f& current(char mId)
    {
        switch (mId) {
        case 'm':
            return glst.m;
        case 'v':
            return glst.v;
        case 'p':
            return glst.p;
        default:
            return glst.t;
        }
    }
};

TEST_P(MatrixStacks, PopsRestoreInReverseOrder)
{
    const char mId = GetParam();
    M44f& m = current(mId);
    m = translation(1);
    glst.pushMatrix(mId);
    m = translation(2);
    glst.pushMatrix(mId);
    m = translation(3);
    // The stack holds 1 and 2 here, while 3 was never pushed: this pop overwrites 3 with 2, and
    // the second one brings back 1.
    glst.popMatrix(mId);
    EXPECT_EQ(m, translation(2));
    glst.popMatrix(mId);
    EXPECT_EQ(m, translation(1));
}

TEST_P(MatrixStacks, PopOnAnEmptyStackFailsAndKeepsTheMatrix)
{
    const char mId = GetParam();
    current(mId) = translation(5);
    EXPECT_EQ(thrownText([&] { glst.popMatrix(mId); }), "popMatrix() matrix stack is empty");
    EXPECT_EQ(current(mId), translation(5));
}

INSTANTIATE_TEST_SUITE_P(GLState, MatrixStacks, ::testing::Values('m', 'v', 'p', 't'),
    [](const ::testing::TestParamInfo<char>& i) { return std::string(1, i.param); });

TEST(GLState, InvalidMatrixLettersFail)
{
    EXPECT_EQ(thrownText([] { glst.pushMatrix('x'); }), "pushMatrix() invalid mId");
    EXPECT_EQ(thrownText([] { glst.popMatrix('M'); }), "popMatrix() invalid mId");
    // The file must equal the second message alone, so the text of the pushMatrix() failure may
    // not remain in it.
    EXPECT_EQ(QString::fromUtf8(fileRead(appPath() + "Zyvane.err")), "popMatrix() invalid mId");
}

TEST(GLState, ResetRestoresDrawingFieldsAndKeepsTheRest)
{
    glst.m = translation(1);
    glst.pushMatrix('m');
    glst.invertY = glst.swapRB = glst.useEnvMap = glst.offscreenRender = true;
    glst.color = 0x123456;
    glst.alpha = 0.5f;
    glst.outsideMode = 2;
    glst.outsideMarkWidth = 3;
    glst.blendMode = 7;
    glst.envMapName = "skydome.jpg";
    glst.selectedToolHead = 1;
    glst.zuzor = true;
    glst.maxLineWidth = 4;
    glst.glUsed = true;
    glst.reset();
    EXPECT_TRUE(glst.m.isIdentity());
    EXPECT_TRUE(glst.mStack.isEmpty());
    EXPECT_FALSE(glst.invertY || glst.swapRB || glst.useEnvMap || glst.offscreenRender);
    EXPECT_EQ(glst.color, 0xFFFFFFu);
    EXPECT_EQ(glst.alpha, 1.0f);
    EXPECT_EQ(glst.outsideMode, 0);
    EXPECT_EQ(glst.blendMode, 0);
    EXPECT_TRUE(glst.envMapName.isEmpty());
    EXPECT_EQ(glst.selectedToolHead, -1);
    EXPECT_EQ(glst.saturatedSegTypes, -1);
    // Kept: the outside-marking values other than the mode, zuzor, the line width, glUsed.
    EXPECT_EQ(glst.outsideMarkWidth, 3.0f);
    EXPECT_TRUE(glst.zuzor);
    EXPECT_EQ(glst.maxLineWidth, 4.0f);
    EXPECT_TRUE(glst.glUsed);
    // reset() keeps zuzor, so it is cleared by hand; otherwise later tests in the same process
    // would run with it on.
    glst.zuzor = false;
}

struct ErrorNameCase
{
    quint32 code;
    const char* name;
};

class GLErrorNames : public ::testing::TestWithParam<ErrorNameCase>
{
};

TEST_P(GLErrorNames, NameTheCode) { EXPECT_EQ(glErrorName(GetParam().code), QString(GetParam().name)); }

// The decimal value is the code itself: 0x0503 = 5 x 256 + 3 = 1283. Test names are made from the
// expected names, so these must differ between rows.
INSTANTIATE_TEST_SUITE_P(GLState, GLErrorNames,
    ::testing::Values(ErrorNameCase {0x0500, "GL_INVALID_ENUM"}, ErrorNameCase {0x0501, "GL_INVALID_VALUE"},
        ErrorNameCase {0x0502, "GL_INVALID_OPERATION"}, ErrorNameCase {0x0505, "GL_OUT_OF_MEMORY"},
        ErrorNameCase {0x0506, "GL_INVALID_FRAMEBUFFER_OPERATION"},
        // Codes without a name: "GL_ERROR" and the decimal value.
        ErrorNameCase {0x0503, "GL_ERROR1283"}, ErrorNameCase {0x0504, "GL_ERROR1284"}),
    [](const ::testing::TestParamInfo<ErrorNameCase>& i) { return paramName(i.param.name); });

struct ScaleCase
{
    int length;
    float scale;
    int scaled;
};
// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.length << " at scale " << c.scale; }

class UIScale : public ::testing::TestWithParam<ScaleCase>
{
protected:
    void TearDown() override { UI_scale = 1; }
};

TEST_P(UIScale, RoundsHalfAwayFromZero)
{
    UI_scale = GetParam().scale;
    // The int overload rounds and the float overload does not: length 7 at scale 1.5 gives 11 here
    // and 10.5 on the next line.
    EXPECT_EQ(UIS(GetParam().length), GetParam().scaled);
    EXPECT_FLOAT_EQ(UIS(float(GetParam().length)), float(GetParam().length) * GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(GLState, UIScale,
    ::testing::Values(ScaleCase {7, 1.5f, 11}, // 10.5 up
        ScaleCase {-3, 1.5f, -5}, // -4.5 away from zero
        ScaleCase {10, 1.0f, 10}, ScaleCase {3, 1.2f, 4}, ScaleCase {0, 2.0f, 0}),
    [](const ::testing::TestParamInfo<ScaleCase>& i) { return "case" + std::to_string(i.index); });

TEST(GLState, UIScaleFromFontHeight)
{
    // Both results fit height / 13. The call with 13 comes last and leaves the global scale at 1
    // for the tests that follow.
    UIS_init(26);
    EXPECT_FLOAT_EQ(UI_scale, 2.0f);
    UIS_init(13);
    EXPECT_FLOAT_EQ(UI_scale, 1.0f);
}

class GLErrors : public GLTest
{
};

TEST_P(GLErrors, FirstErrorIsKeptUntilCleared)
{
    QOpenGLFunctions* f = harness->f();
    // Cleared first to show that chkError() sets the flag even when it finds no error.
    glst.glUsed = false;
    gl.chkError("nothing");
    EXPECT_EQ(gl.firstError, 0u);
    EXPECT_TRUE(glst.glUsed);

    f->glEnable(0xFFFF);
    gl.chkError("glEnable");
    f->glBindTexture(0xFFFF, 0);
    gl.chkError("glBindTexture");
    EXPECT_EQ(gl.firstError, quint32(GL_INVALID_ENUM));
    // This raises GL_INVALID_VALUE, unlike the two GL_INVALID_ENUM errors before it, so an
    // overwritten record would show.
    f->glLineWidth(-1);
    gl.chkError("glLineWidth");
    EXPECT_EQ(gl.firstError, quint32(GL_INVALID_ENUM));

    gl.firstError = 0;
    f->glLineWidth(-1);
    gl.chkError("glLineWidth");
    EXPECT_EQ(gl.firstError, quint32(GL_INVALID_VALUE));
    gl.firstError = 0;
}

TEST_P(GLErrors, FlipFrontFaceTwiceRestoresTheWinding)
{
    // The winding is read back from GL itself, whose initial value is counter-clockwise.
    GLint face = 0;
    harness->f()->glGetIntegerv(GL_FRONT_FACE, &face);
    EXPECT_EQ(face, GL_CCW);
    glst.flipFrontFace();
    harness->f()->glGetIntegerv(GL_FRONT_FACE, &face);
    EXPECT_EQ(face, GL_CW);
    glst.flipFrontFace();
    harness->f()->glGetIntegerv(GL_FRONT_FACE, &face);
    EXPECT_EQ(face, GL_CCW);
    EXPECT_EQ(gl.firstError, 0u);
}

INSTANTIATE_FOR_BOTH_CONTEXTS(GLErrors);

} // namespace
