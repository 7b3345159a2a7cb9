#pragma once
// The off-screen renderer: draws a scene into a framebuffer of a requested size, in a GL context of its
// own that shares resources with the main 3D view's context (glst.mainContext, when recorded), and returns
// the picture as a QImage; on request it also reads back the depth at one pixel.
//
// The image holds the framebuffer's bytes unchanged: GL_RGBA bytes in a Format_RGB32 image, the bottom
// framebuffer row first. Callbacks that render for images therefore draw mirrored vertically and with red
// and blue swapped (glst.invertY and glst.swapRB).
//
// Depth travels through colour where it cannot be read directly: c = (r + 256 g + 65536 b) / 16777215 with
// r the lowest byte. With a depth texture (GL_ARB_depth_texture or GL_ANGLE_depth_texture) the depth comes
// from the texture after the frame; otherwise one extra one-pixel pass runs first with glst.offscreenRender
// raised, and the callback aims its projection at the wanted pixel and draws its depth digits.
//
// Failures never escape render(): they come back as an error image (white text on black) and reach the
// debug log and "Zyvane.err". GUI thread only; the renderer leaves its own context current, so code that
// draws in another context afterwards makes that one current again.

#include <QImage>
#include <QList>
#include <QOpenGLBuffer>
#include <QString>

#include <functional>

class QOffscreenSurface;
class QOpenGLContext;

// Buffers whose owner went away while no context was current; the next render releases them.
extern QList<QOpenGLBuffer> OpenGLBufferToFree;

class GLRenderer
{
public:
    int timeRead = 0; // microseconds of the last image read-back
    int timeRender = 0; // microseconds of the last draw
    QOffscreenSurface* surface = nullptr; // owned; made on first use
    QOpenGLContext* context = nullptr; // owned; made on first use
    int width = 0, height = 0; // the size the framebuffers were built for
    QImage image; // the last picture, reused while its size fits
    // GL names, 0 = none. The main framebuffer has a colour attachment and either the depth texture or
    // the depth renderbuffer; the depth-read framebuffer has one 1 x 1 colour renderbuffer.
    unsigned fboMain = 0;
    unsigned colorRenderbuffer = 0;
    unsigned depthRenderbuffer = 0;
    unsigned depthTexture = 0;
    unsigned fboDepthRead = 0;
    unsigned depthReadColorRenderbuffer = 0;

    GLRenderer() = default;
    // Frees the GL objects with its own context current (renderbuffers and textures belong to the share
    // group and would outlive this context), then deletes the context and the surface.
    ~GLRenderer();
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // Draws width x height: draw() once, and once more before it (one-pixel pass) when depth is given and
    // there is no depth texture. *depth receives the depth at pixel (x, y) (GL window coordinates); without
    // depth nothing is written and no depth pass runs. On any failure the result is the error image of the
    // requested size (each side at most kMaxErrorImageSide): "EXCEPTION:\r\n" + the text of a QString or
    // character-string exception, "UNKNOWN EXCEPTION" for anything else (an empty callback included).
    QImage render(
        int width, int height, const std::function<void()>& draw, int x = 0, int y = 0, float* depth = nullptr);

    // The strict GL error check: when gl.firstError is not 0, "glChk() error:" + its number + " at:" + place
    // goes the internal-error road (debug log, "Zyvane.err", thrown QString).
    void glChk(const QString& place) const;

    // The steps of render, also usable on their own with the context current.
    void prepareCtx(); // makes the context (first use) and makes it current; throws when it cannot
    bool prepareFBO(int width, int height); // throws "GLRenderer::prepareFBO() (depth|main) FAILED"
    void prepareImage(); // image becomes a Format_RGB32 image of the stored size (contents undefined)
    float readDepthES(int x, int y) const; // the depth texture's value at (x, y); 1.0 without one
    QImage errorImage(const QString& text); // text in white on black over the stored size
    void showInfo() const; // GL version, shading-language version and vendor to the debug log

    QImage readImage(); // the whole framebuffer into image (timeRead measured); returns a copy
    quint32 readPixel(int x, int y) const; // four bytes in GL_RGBA order
    float readPixelsRGBDepth() const; // pixel (0, 0) decoded from depth digits: 1 - c
    void freeFBO(); // deletes every GL object that exists, then zeroes the size and the names
    void clearHandles(); // zeroes the size and the names without deleting anything

    static constexpr int kMaxErrorImageSide = 16384; // bounds the error image of an absurd request

private:
    bool hasDepthTextureExtension() const;
    unsigned colorFormat() const;
    QImage errorImage(const QString& text, int width, int height);
    void fitImage(int width, int height); // image becomes a Format_RGB32 image of that size unless it is one
};
