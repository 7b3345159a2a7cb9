#pragma once
// The GL test harness: a hidden surface, a desktop compatibility context (GLSL 120 needs it) or an
// OpenGL ES 2 context, a framebuffer with depth and 8 stencil bits, glst wired to the context, pixel
// read-back and a PNG of each checked state in build/test-screens/.

#include "common/utils.h"
#include "glformat.h"
#include "slicer/render/GL.h"
#include "slicer/render/GLList.h"
#include "slicer/render/GLState.h"
#include "tests/testutil.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QByteArray& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A case label as a GoogleTest parameter name: letters and digits kept, everything else '_'.
inline std::string paramName(const std::string& label)
{
    std::string out = label;
    for (char& c : out)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return out;
}

// Saves an image as <test-screens>/<suite>.<test>[-suffix].png.
inline void saveScreen(const QImage& image, const std::string& suffix = std::string())
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    if (!suffix.empty())
        name += "-" + suffix;
    for (char& c : name)
        if (c == '/')
            c = '_';
    QDir().mkpath(TEST_SCREENS_DIR);
    image.save(QString(TEST_SCREENS_DIR) + "/" + QString::fromStdString(name) + ".png");
}

inline std::string kindName(GLKind kind) { return kind == GLKind::ES ? "ES" : "Desktop"; }
inline void PrintTo(GLKind kind, std::ostream* os) { *os << kindName(kind); }

struct RGBA
{
    int r = 0, g = 0, b = 0, a = 0;
};

inline std::ostream& operator<<(std::ostream& os, const RGBA& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Channels within tol of each other.
inline bool near(const RGBA& x, const RGBA& y, int tol)
{
    return std::abs(x.r - y.r) <= tol && std::abs(x.g - y.g) <= tol && std::abs(x.b - y.b) <= tol
        && std::abs(x.a - y.a) <= tol;
}

// Floats 0..1 (clamped) as the 8-bit values a framebuffer stores.
inline RGBA toBytes(double r, double g, double b, double a)
{
    auto q = [](double v) { return int(std::lround(std::min(1.0, std::max(0.0, v)) * 255)); };
    return {q(r), q(g), q(b), q(a)};
}

class GLHarness
{
public:
    static constexpr int kSize = 64;

    explicit GLHarness(GLKind kind, int size = kSize)
        : kind(kind)
        , size(size)
    {
        const QSurfaceFormat format = testSurfaceFormat(kind);
        surface.setFormat(format);
        surface.create();
        context.setFormat(format);
        if (!context.create() || !makeCurrent())
            return;
        QOpenGLFramebufferObjectFormat fboFormat;
        fboFormat.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        fbo = std::make_unique<QOpenGLFramebufferObject>(size, size, fboFormat);
        fbo->bind();
        f()->glViewport(0, 0, size, size);
        _GLST::hasShader4 = context.hasExtension("GL_EXT_gpu_shader4");
        _GLST::forcedGLES = kind == GLKind::ES;
        clear(0, 0, 0, 0);
        gl.firstError = 0;
    }

    ~GLHarness()
    {
        if (QOpenGLContext::currentContext() != &context)
            makeCurrent();
        // The registry's textures belong to this context.
        glst.deleteTexWithPrefix("");
        glst.reset();
        glst.functions = nullptr;
        fbo.reset();
        context.doneCurrent();
        _GLST::hasShader4 = false;
        _GLST::forcedGLES = false;
        gl.firstError = 0;
    }

    bool ok() const { return fbo && fbo->isValid(); }
    QOpenGLFunctions* f() { return context.functions(); }

    bool makeCurrent()
    {
        if (!context.makeCurrent(&surface))
            return false;
        glst.functions = context.functions();
        if (fbo)
            fbo->bind();
        return true;
    }

    void clear(float r, float g, float b, float a)
    {
        f()->glClearColor(r, g, b, a);
        f()->glClearDepthf(1);
        f()->glClearStencil(0);
        f()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    // GL window coordinates: (0, 0) is the bottom-left pixel.
    RGBA pixel(int x, int y)
    {
        unsigned char p[4] = {};
        f()->glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }

    // The centre of pixel i in clip coordinates.
    double clip(int i) const { return (i + 0.5) * 2.0 / size - 1.0; }

    // Saves the framebuffer as <test-screens>/<suite>.<test>[-suffix].png (top row at the top). Targets
    // whose alpha carries no picture (depth digits) are saved opaque, so that they can be looked at.
    void save(const std::string& suffix = std::string(), bool opaque = false) { saveScreen(image(opaque), suffix); }

    // The framebuffer as stored, top row first (QOpenGLFramebufferObject::toImage takes the colours as
    // premultiplied and loses them where alpha is 0). With opaque every alpha becomes 255.
    QImage image(bool opaque = false)
    {
        QImage out(size, size, QImage::Format_RGBA8888);
        f()->glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, out.bits());
        if (opaque) {
            for (int i = 3; i < out.sizeInBytes(); i += 4)
                out.bits()[i] = 255;
        }
        return out.mirrored();
    }

    GLKind kind;
    int size;
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
};

// A fixture per context kind: each case runs on a desktop and on an ES context.
class GLTest : public ::testing::TestWithParam<GLKind>
{
protected:
    void SetUp() override
    {
        harness = std::make_unique<GLHarness>(GetParam());
        ASSERT_TRUE(harness->ok()) << "no " << kindName(GetParam()) << " context";
    }
    void TearDown() override { harness.reset(); }

    std::unique_ptr<GLHarness> harness;
};

#define INSTANTIATE_FOR_BOTH_CONTEXTS(suite)                                                                           \
    INSTANTIATE_TEST_SUITE_P(Contexts, suite, ::testing::Values(GLKind::Desktop, GLKind::ES),                          \
        [](const ::testing::TestParamInfo<GLKind>& i) { return kindName(i.param); })

// A fixture for a table of cases run on both context kinds; each case has a label.
template <class Case> class GLCaseTest : public ::testing::TestWithParam<std::tuple<GLKind, Case>>
{
protected:
    void SetUp() override
    {
        harness = std::make_unique<GLHarness>(kind());
        ASSERT_TRUE(harness->ok()) << "no " << kindName(kind()) << " context";
    }
    void TearDown() override { harness.reset(); }
    GLKind kind() const { return std::get<0>(this->GetParam()); }
    const Case& param() const { return std::get<1>(this->GetParam()); }

    std::unique_ptr<GLHarness> harness;
};

// "<kind>_<label>": the kind named by the kindName overload of its enum (found where the enum lives).
template <class Case, class Kind = GLKind>
std::string kindAndLabel(const ::testing::TestParamInfo<std::tuple<Kind, Case>>& i)
{
    return kindName(std::get<0>(i.param)) + "_" + paramName(std::get<1>(i.param).label);
}

// A table of cases instantiated once per kind of two.
#define INSTANTIATE_CASES_FOR_KINDS(prefix, suite, Kind, first, second, Case, cases)                                   \
    INSTANTIATE_TEST_SUITE_P(prefix, suite,                                                                            \
        ::testing::Combine(::testing::Values(first, second), ::testing::ValuesIn(cases)), (kindAndLabel<Case, Kind>))

#define INSTANTIATE_CASES_FOR_BOTH_CONTEXTS(suite, Case, cases)                                                        \
    INSTANTIATE_CASES_FOR_KINDS(Contexts, suite, GLKind, GLKind::Desktop, GLKind::ES, Case, cases)

// Fills a list: mode, then each attribute from a flat float array.
struct Attr
{
    char id;
    int components;
    std::vector<float> values;
};

inline void fillList(GLList& list, int mode, const std::vector<Attr>& attrs)
{
    list.clear();
    list.mode = mode;
    for (const Attr& a : attrs)
        list.setBuffer(a.id, {int(a.values.size()) / a.components, a.components, GL_FLOAT, a.values.data()});
}

// Two triangles (a strip) over the rectangle [x0, x1] x [y0, y1] at depth z.
inline std::vector<float> quad(float x0, float y0, float x1, float y1, float z = 0)
{
    return {x0, y0, z, x1, y0, z, x0, y1, z, x1, y1, z};
}

// A file of the program folder (it takes the place of a resource of the same name); removed by the guard.
class ProgramFolderFile
{
public:
    ProgramFolderFile(const QString& name, const QByteArray& content)
        : path(appPath() + name)
    {
        fileWrite(path, content);
    }
    ProgramFolderFile(const QString& name, const QImage& image)
        : path(appPath() + name)
    {
        image.save(path);
    }
    ~ProgramFolderFile() { QFile::remove(path); }
    const QString path;
};

inline QImage solidImage(QColor color, int size = 8)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}
