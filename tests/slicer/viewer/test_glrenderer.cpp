// The off-screen renderer on real desktop and ES contexts under Xvfb, sharing with a main context made by
// the GL harness (ES runs with _GLST::forcedGLES, without a depth texture).

#include "tests/slicer/render/glharness.h"
#include "tests/slicer/viewer/trianglescene.h"

#include "common/utils.h"
#include "slicer/viewer/GLRenderer.h"

#include <QFile>
#include <QOpenGLExtraFunctions>

#include <functional>
#include <memory>

namespace {

constexpr int kWidth = 96, kHeight = 64; // not square: width and height must not be confused

// The image's raw bytes at column x of image row row: GL_RGBA order, whatever the QImage format says.
RGBA imageBytes(const QImage& image, int x, int row)
{
    const uchar* p = image.constScanLine(row) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

const RGBA kRed {255, 0, 0, 255}, kBlue {0, 0, 255, 255};

QString errorFile() { return appPath() + "Zyvane.err"; }

QString readErrorFile() { return QString::fromUtf8(fileRead(errorFile(), false)); }

// Saves an image as <test-screens>/<suite>.<test>[-suffix].png; a scene read back is saved as it was
// drawn (upright, red and blue in place), an error image as it is.
void saveImage(const QImage& image, bool readBack, const std::string& suffix = std::string())
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = QString(info->test_suite_name()) + "." + info->name() + (suffix.empty() ? "" : "-")
        + QString::fromStdString(suffix);
    name.replace('/', '_');
    QDir().mkpath(TEST_SCREENS_DIR);
    (readBack ? image.mirrored().rgbSwapped() : image).save(QString(TEST_SCREENS_DIR) + "/" + name + ".png");
}

// The renderer shares with the harness's context, recorded as the main context.
class RendererFixture
{
protected:
    void setUpRenderer(GLKind kind)
    {
        harness = std::make_unique<GLHarness>(kind);
        ASSERT_TRUE(harness->ok()) << "no " << kindName(kind) << " context";
        glst.mainContext = &harness->context;
        renderer = std::make_unique<GLRenderer>();
        QFile::remove(errorFile());
    }
    void tearDownRenderer()
    {
        renderer.reset();
        glst.mainContext = nullptr;
        glst.offscreenRender = false;
        harness.reset();
    }

    QImage renderScene(int width = kWidth, int height = kHeight, float* depth = nullptr, int x = 0, int y = 0)
    {
        scene = TriangleScene();
        scene.width = width;
        scene.height = height;
        scene.x = x;
        scene.y = y;
        return renderer->render(width, height, std::ref(scene), x, y, depth);
    }

    // The triangle scene as read back: bottom framebuffer row first, bytes in GL_RGBA order.
    void expectScene(const QImage& image, int width = kWidth, int height = kHeight)
    {
        ASSERT_EQ(image.size(), QSize(width, height));
        const int x = width * 3 / 4;
        EXPECT_TRUE(near(imageBytes(image, x, 0), kRed, 0)) << imageBytes(image, x, 0); // bottom row
        EXPECT_TRUE(near(imageBytes(image, x, height - 1), kBlue, 0)) << imageBytes(image, x, height - 1);
        EXPECT_TRUE(near(imageBytes(image, 1, height / 2), kRed, 0)) << imageBytes(image, 1, height / 2);
    }

    // GL names of the renderer, in member order.
    std::vector<unsigned> names() const
    {
        return {renderer->fboMain, renderer->colorRenderbuffer, renderer->depthRenderbuffer, renderer->depthTexture,
            renderer->fboDepthRead, renderer->depthReadColorRenderbuffer};
    }

    // A parameter of a renderbuffer's storage, asked in the current context.
    static GLint renderbufferParameter(unsigned name, GLenum parameter)
    {
        QOpenGLFunctions* f = QOpenGLContext::currentContext()->functions();
        GLint value = 0;
        f->glBindRenderbuffer(GL_RENDERBUFFER, name);
        f->glGetRenderbufferParameteriv(GL_RENDERBUFFER, parameter, &value);
        return value;
    }
    static QSize renderbufferSize(unsigned name)
    {
        return {
            renderbufferParameter(name, GL_RENDERBUFFER_WIDTH), renderbufferParameter(name, GL_RENDERBUFFER_HEIGHT)};
    }

    std::unique_ptr<GLHarness> harness;
    std::unique_ptr<GLRenderer> renderer;
    TriangleScene scene;
};

class Renderer : public RendererFixture, public ::testing::TestWithParam<GLKind>
{
protected:
    void SetUp() override { setUpRenderer(GetParam()); }
    void TearDown() override { tearDownRenderer(); }
    bool es() const { return GetParam() == GLKind::ES; }
};

} // namespace

// ---- Image and depth ----

struct DepthCase
{
    const char* label;
    bool request; // a depth pointer is passed
    int x, y; // the pixel asked for
    float low, high; // the depth expected, inclusive
};

class RendererDepth : public RendererFixture, public ::testing::TestWithParam<std::tuple<GLKind, DepthCase>>
{
protected:
    void SetUp() override { setUpRenderer(std::get<0>(GetParam())); }
    void TearDown() override { tearDownRenderer(); }
};

const DepthCase kDepthCases[] = {
    // Under the triangle: 0.5 on both paths (the ES digits pass a 4-bit colour buffer, hence the band).
    {"under triangle", true, 10, 10, 0.45f, 0.55f},
    // Inside the triangle near its far corner, top-left of the target.
    {"top left corner", true, 2, kHeight - 3, 0.45f, 0.55f},
    // Over the background the depth is exactly 1.
    {"background", true, kWidth - 3, kHeight - 3, 1.0f, 1.0f},
    // No pointer: nothing written, no depth pass.
    {"no request", false, 10, 10, -7.0f, -7.0f},
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.label; }

TEST_P(RendererDepth, DrawsTheSceneAndReadsTheDepthAtThePixel)
{
    const DepthCase& c = std::get<1>(GetParam());
    const bool es = std::get<0>(GetParam()) == GLKind::ES;
    float depth = -7.0f;
    const QImage image = renderScene(kWidth, kHeight, c.request ? &depth : nullptr, c.x, c.y);
    saveImage(image, true);
    expectScene(image);
    EXPECT_GE(depth, c.low);
    EXPECT_LE(depth, c.high);
    // Only the ES path (no depth texture) runs the one-pixel pass, and only on request.
    EXPECT_EQ(renderer->depthTexture != 0, !es);
    const int passes = es && c.request ? 1 : 0;
    EXPECT_EQ(scene.depthPasses, passes);
    EXPECT_EQ(scene.calls, 1 + passes);
    EXPECT_FALSE(glst.offscreenRender);
    EXPECT_EQ(gl.firstError, 0u);
}

INSTANTIATE_TEST_SUITE_P(Contexts, RendererDepth,
    ::testing::Combine(::testing::Values(GLKind::Desktop, GLKind::ES), ::testing::ValuesIn(kDepthCases)),
    [](const ::testing::TestParamInfo<std::tuple<GLKind, DepthCase>>& i) {
        return kindName(std::get<0>(i.param)) + "_" + paramName(std::get<1>(i.param).label);
    });

// ---- GL objects across renders ----

TEST_P(Renderer, ReusesItsObjectsAndRebuildsOnlyTheMainAttachmentsOnResize)
{
    expectScene(renderScene());
    const std::vector<unsigned> first = names();
    expectScene(renderScene());
    EXPECT_EQ(names(), first);

    expectScene(renderScene(40, 30), 40, 30);
    const std::vector<unsigned> resized = names();
    // The framebuffers and the 1 x 1 renderbuffer stay; the main attachments have storage of the new size.
    EXPECT_EQ(resized[0], first[0]);
    EXPECT_EQ(resized[4], first[4]);
    EXPECT_EQ(resized[5], first[5]);
    EXPECT_EQ(renderbufferSize(renderer->colorRenderbuffer), QSize(40, 30));
    // ES colour is stored in 4 bits a channel, as on the OpenGL ES 2 devices the path was made for.
    EXPECT_EQ(renderbufferParameter(renderer->colorRenderbuffer, GL_RENDERBUFFER_INTERNAL_FORMAT),
        es() ? GL_RGBA4 : GL_RGBA8);
    EXPECT_EQ(renderbufferSize(renderer->depthReadColorRenderbuffer), QSize(1, 1));
    if (es()) {
        EXPECT_EQ(renderbufferSize(renderer->depthRenderbuffer), QSize(40, 30));
    } else {
        GLint w = 0;
        glst.functions->glBindTexture(GL_TEXTURE_2D, renderer->depthTexture);
        QOpenGLContext::currentContext()->extraFunctions()->glGetTexLevelParameteriv(
            GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        EXPECT_EQ(w, 40);
    }
    float depth = -1;
    renderScene(40, 30, &depth, 5, 5);
    EXPECT_LT(depth, 0.6f);
}

TEST_P(Renderer, AnErrorOfAnEarlierFrameDoesNotFailTheNextSetUp)
{
    // The first frame's callback leaves an error remembered in gl.firstError, and one more stays pending
    // in the renderer's context after the render.
    const QImage first = renderer->render(kWidth, kHeight, [&] {
        GL_CHECKED(glEnable, 0xFFFF);
        scene.width = kWidth;
        scene.height = kHeight;
        scene();
    });
    expectScene(first);
    EXPECT_NE(gl.firstError, 0u);
    glst.functions->glEnable(0xFFFF);

    expectScene(renderScene());
    EXPECT_FALSE(QFile::exists(errorFile()));
}

// The renderer leaves its own context current; the main context draws again once made current.
TEST_P(Renderer, MainContextDrawsAfterARender)
{
    expectScene(renderScene());
    EXPECT_EQ(QOpenGLContext::currentContext(), renderer->context);
    ASSERT_TRUE(harness->makeCurrent());
    harness->clear(0, 1, 0, 1);
    GLList_Color2D list;
    fillList(list, GL_TRIANGLE_STRIP, {{'v', 3, quad(-1, -1, 0, 0)}, {'c', 4, std::vector<float>(16, 1.0f)}});
    glst.blendMode = 1;
    list.draw();
    harness->save();
    EXPECT_TRUE(near(harness->pixel(5, 5), {255, 255, 255, 255}, 0)) << harness->pixel(5, 5);
    EXPECT_TRUE(near(harness->pixel(60, 60), {0, 255, 0, 255}, 0)) << harness->pixel(60, 60);
}

TEST_P(Renderer, DestroyedRendererLeavesNoNamesInTheShareGroup)
{
    expectScene(renderScene());
    const std::vector<unsigned> renderbuffers
        = {renderer->colorRenderbuffer, renderer->depthRenderbuffer, renderer->depthReadColorRenderbuffer};
    const unsigned texture = renderer->depthTexture;
    // How many of the renderer's renderbuffers and its texture the main context knows.
    const auto known = [&] {
        EXPECT_TRUE(harness->makeCurrent());
        int count = 0;
        for (unsigned name : renderbuffers)
            count += name && harness->f()->glIsRenderbuffer(name);
        return count + (texture && harness->f()->glIsTexture(texture));
    };
    // Two renderbuffers (colour and 1 x 1) and the depth texture, or three renderbuffers on ES.
    EXPECT_EQ(known(), 3);
    // The context current before the renderer goes is current after it.
    renderer.reset();
    EXPECT_EQ(QOpenGLContext::currentContext(), &harness->context);
    EXPECT_EQ(glst.functions, harness->f());
    EXPECT_EQ(known(), 0);
}

// Buffers left for a later context are destroyed by the next render, in the share group they belong to.
TEST_P(Renderer, ReleasesTheBuffersWaitingForAContext)
{
    QOpenGLBuffer buffer;
    ASSERT_TRUE(buffer.create());
    const GLuint id = buffer.bufferId();
    buffer.bind();
    buffer.allocate(64);
    OpenGLBufferToFree.append(buffer);
    EXPECT_TRUE(harness->f()->glIsBuffer(id));

    expectScene(renderScene());
    EXPECT_TRUE(OpenGLBufferToFree.isEmpty());
    ASSERT_TRUE(harness->makeCurrent());
    EXPECT_FALSE(harness->f()->glIsBuffer(id));
}

TEST_P(Renderer, TwentyRenderersInTurnAllRender)
{
    renderer.reset();
    for (int i = 0; i < 20; ++i) {
        renderer = std::make_unique<GLRenderer>();
        float depth = -1;
        const QImage image = renderScene(kWidth, kHeight, &depth, 10, 10);
        SCOPED_TRACE(i);
        expectScene(image);
        EXPECT_LT(depth, 0.6f);
        renderer.reset();
    }
}

INSTANTIATE_FOR_BOTH_CONTEXTS(Renderer);

// ---- Failures ----

struct FailureCase
{
    const char* label;
    int width, height; // 0 x 0 and below stay; kTooWide stands for one more than the largest renderbuffer
    bool sceneDraw; // the triangle scene draws; else draw (which may be empty)
    std::function<void()> draw;
    bool depthRequest;
    const char* text; // of the error image
    const char* errorFile; // the error file's content; null: no error file
    bool imageless; // the error image is null (no pixels to show it on)
};

constexpr int kTooWide = -1000;

const FailureCase kFailureCases[] = {
    // A text exception from the callback; with a depth request it comes from the ES path's depth pass.
    {"QString thrown", kWidth, kHeight, false, [] { throw QString("scene broke"); }, true, "EXCEPTION:\r\nscene broke",
        nullptr, false},
    {"char string thrown", kWidth, kHeight, false, [] { throw "plain text"; }, false, "EXCEPTION:\r\nplain text",
        nullptr, false},
    // Any other exception.
    {"int thrown", kWidth, kHeight, false, [] { throw 42; }, false, "UNKNOWN EXCEPTION", nullptr, false},
    {"empty callback", kWidth, kHeight, false, std::function<void()>(), false, "UNKNOWN EXCEPTION", nullptr, false},
    // The internal-error road of the callback's own code.
    {"raiseError in callback", kWidth, kHeight, false, [] { raiseError("from the scene"); }, false,
        "EXCEPTION:\r\nfrom the scene", "from the scene", false},
    // A GL error in the set-up, caught by glChk: storage wider than GL allows.
    {"too wide", kTooWide, 4, true, nullptr, true, "EXCEPTION:\r\nglChk() error:1281 at:rbs color",
        "glChk() error:1281 at:rbs color", false},
    {"negative size", -5, 8, true, nullptr, false, "EXCEPTION:\r\nglChk() error:1281 at:rbs color",
        "glChk() error:1281 at:rbs color", true},
    // Absurd: no error image of that size is made.
    {"absurd size", 1 << 20, 1 << 20, true, nullptr, true, "EXCEPTION:\r\nglChk() error:1281 at:rbs color",
        "glChk() error:1281 at:rbs color", true},
    // An incomplete framebuffer.
    {"zero size", 0, 0, true, nullptr, false, "EXCEPTION:\r\nGLRenderer::prepareFBO() (main) FAILED",
        "GLRenderer::prepareFBO() (main) FAILED", true},
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }

class RendererFailure : public RendererFixture, public ::testing::TestWithParam<std::tuple<GLKind, FailureCase>>
{
protected:
    void SetUp() override { setUpRenderer(std::get<0>(GetParam())); }
    void TearDown() override { tearDownRenderer(); }
};

TEST_P(RendererFailure, GivesTheErrorImageAndRendersNextTime)
{
    const FailureCase& c = std::get<1>(GetParam());
    int width = c.width;
    if (width == kTooWide) {
        GLint largest = 0;
        harness->f()->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
        width = largest + 1;
    }
    float depth = -7;
    scene = TriangleScene();
    scene.width = width;
    scene.height = c.height;
    const QImage image = renderer->render(width, c.height,
        c.sceneDraw ? std::function<void()>(std::ref(scene)) : c.draw, 0, 0, c.depthRequest ? &depth : nullptr);

    if (c.imageless) {
        EXPECT_TRUE(image.isNull());
    } else {
        saveImage(image, false);
        ASSERT_EQ(image.size(), QSize(width, c.height));
        GLRenderer reference;
        reference.width = width;
        reference.height = c.height;
        EXPECT_TRUE(image == reference.errorImage(c.text)) << "not the error image of " << c.text;
        // White text on black.
        EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
        bool white = false;
        for (int y = 0; y < image.height() && !white; ++y)
            for (int x = 0; x < image.width() && !white; ++x)
                white = image.pixel(x, y) == qRgb(255, 255, 255);
        EXPECT_TRUE(white);
    }
    EXPECT_EQ(readErrorFile(), c.errorFile ? QString(c.errorFile) : QString());
    EXPECT_FALSE(glst.offscreenRender);

    // The renderer keeps what it has and renders the next good request.
    expectScene(renderScene(32, 24), 32, 24);
}

INSTANTIATE_TEST_SUITE_P(Contexts, RendererFailure,
    ::testing::Combine(::testing::Values(GLKind::Desktop, GLKind::ES), ::testing::ValuesIn(kFailureCases)),
    [](const ::testing::TestParamInfo<std::tuple<GLKind, FailureCase>>& i) {
        return kindName(std::get<0>(i.param)) + "_" + paramName(std::get<1>(i.param).label);
    });

// No GL call runs without a current context: a context that cannot be made as asked gives the error image,
// and the next render tries again.
TEST(RendererContext, AContextThatCannotBeMadeGivesTheErrorImage)
{
    QFile::remove(errorFile());
    // A main context that was never created: nothing can share with it.
    QOpenGLContext never;
    glst.mainContext = &never;
    GLRenderer renderer;
    int calls = 0;
    const QImage image = renderer.render(kWidth, kHeight, [&] { ++calls; });
    glst.mainContext = nullptr;
    saveImage(image, false);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(renderer.context, nullptr);
    EXPECT_EQ(image.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(readErrorFile(), "GLRenderer::prepareCtx() cannot share with the main context");
    GLRenderer reference;
    reference.width = kWidth;
    reference.height = kHeight;
    EXPECT_TRUE(
        image == reference.errorImage("EXCEPTION:\r\nGLRenderer::prepareCtx() cannot share with the main context"));

    // Without a main context the renderer works alone.
    EXPECT_EQ(renderer.render(kWidth, kHeight, [&] { ++calls; }).size(), QSize(kWidth, kHeight));
    EXPECT_EQ(calls, 1);
    EXPECT_NE(renderer.context, nullptr);
}
