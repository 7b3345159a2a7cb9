/*
 * Renders a scene off screen into a QImage through a context of its own that shares objects with
 * the main one. Each render makes that context current, sets up the framebuffers for the size,
 * runs the caller's drawing function and reads the pixels back; exceptions on the way become an
 * image showing their text. A pixel's depth comes from the depth texture after the frame, or,
 * without that extension, from an extra one-pixel pass before it. Framebuffers and attachments are
 * kept between renders until the size changes. The global glst.functions is pointed at this
 * context, which stays current after render.
 */
#include "slicer/viewer/GLRenderer.h"

#include "common/utils.h"
#include "slicer/render/GL.h"
#include "slicer/render/GLList.h"
#include "slicer/render/GLState.h"

#include <QElapsedTimer>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>

#ifndef GL_RGBA8
#define GL_RGBA8 0x8058
#endif
#ifndef GL_RGBA4
#define GL_RGBA4 0x8056
#endif
#ifndef GL_DEPTH_COMPONENT16
#define GL_DEPTH_COMPONENT16 0x81A5
#endif
#ifndef GL_DEPTH_COMPONENT
#define GL_DEPTH_COMPONENT 0x1902
#endif

// Buffers waiting for deletion, which needs a current context of their share group. prepareCtx
// empties the list once it has one.
QList<QOpenGLBuffer> OpenGLBufferToFree;

namespace {

// Larger error images are not made: a request that large failed in GL anyway, and the text would not be
// readable. 2^28 pixels is the largest framebuffer the GL drivers here offer (16384 x 16384).
constexpr qint64 kMaxErrorImagePixels = qint64(1) << 28;

// Clears the depth-pass flag however the pass ends: the scene must not stay in its depth variant.
struct DepthPassFlag
{
    DepthPassFlag() { glst.offscreenRender = true; }
    ~DepthPassFlag() { glst.offscreenRender = false; }
};

void checkComplete(const char* which)
{
    const GLenum status = glst.functions->glCheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.chkError("glCheckFramebufferStatus");
    if (status != GL_FRAMEBUFFER_COMPLETE)
        raiseError(QString("GLRenderer::prepareFBO() (") + which + ") FAILED");
}

// Pixel (0, 0) of the bound framebuffer decoded from three base-256 digits, the lowest in red.
float readDepthDigits()
{
    unsigned char p[4] = {};
    GL_CHECKED(glReadPixels, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    // Dividing by 2^24 - 1 maps the three digits to 0..1: 255, 255, 255 gives exactly 1, and 0, 0,
    // 128 about 0.5.
    return float((p[0] + 256.0 * p[1] + 65536.0 * p[2]) / 16777215.0);
}

} // namespace

GLRenderer::~GLRenderer()
{
    if (!context)
        return;
    // A view may be drawing in another context while a renderer goes: that context is current again after.
    QOpenGLContext* previous = QOpenGLContext::currentContext() == context ? nullptr : QOpenGLContext::currentContext();
    QSurface* previousSurface = previous ? previous->surface() : nullptr;
    // Renderbuffers and textures belong to the share group and would outlive this context.
    if (context->makeCurrent(surface)) {
        // The deletions in freeFBO go through glst.functions, which may still belong to another
        // context.
        glst.functions = context->functions();
        freeFBO();
        context->doneCurrent();
    }
    // Also needed when the context could not be made current and freeFBO was not called.
    clearHandles();
    delete context;
    delete surface;
    const bool restored = previous && previous->makeCurrent(previousSurface);
    glst.functions = restored ? previous->functions() : nullptr; // never into the deleted context
    context = nullptr;
    surface = nullptr;
}

// x and y matter only with a depth texture; the one-pixel pass reads pixel (0, 0) as the drawing
// function leaves it. When an exception comes before the depth is read, the caller's value stays
// unchanged.
QImage GLRenderer::render(int w, int h, const std::function<void()>& draw, int x, int y, float* depth)
{
    try {
        prepareCtx();
        prepareFBO(w, h);
        QElapsedTimer timer;
        timer.start();
        // This pass draws into the same framebuffer as the image, so it has to come first; the
        // full frame then draws over its pixel.
        if (depth && !depthTexture) {
            const DepthPassFlag flag;
            GL_CHECKED(glViewport, 0, 0, 1, 1);
            GL_CHECKED(glScissor, 0, 0, 1, 1);
            // The viewport does not limit glClear, the scissor does: a clear in draw then touches
            // one pixel instead of the whole framebuffer.
            GL_CHECKED(glEnable, GL_SCISSOR_TEST);
            draw();
            *depth = readDepthDigits();
        }
        GL_CHECKED(glViewport, 0, 0, w, h);
        // Left on, the scissor would confine the full frame to that one pixel.
        GL_CHECKED(glDisable, GL_SCISSOR_TEST);
        draw();
        timeRender = int(timer.nsecsElapsed() / 1000);
        if (depth && depthTexture)
            *depth = readDepthES(x, y);
        return readImage();
    } catch (const QString& text) {
        // Uses the requested size, since width and height are -1 after a failed prepareFBO.
        return errorImage("EXCEPTION:\r\n" + text, w, h);
    } catch (const char* text) {
        return errorImage("EXCEPTION:\r\n" + QString::fromUtf8(text), w, h);
    } catch (...) {
        return errorImage("UNKNOWN EXCEPTION", w, h);
    }
}

// Turns the first recorded GL error into an exception naming the step. The record stays set until
// prepareFBO clears it.
void GLRenderer::glChk(const QString& place) const
{
    if (gl.firstError != 0)
        raiseError("glChk() error:" + QString::number(gl.firstError) + " at:" + place);
}

void GLRenderer::prepareCtx()
{
    const bool fresh = !context;
    if (fresh) {
        // The main context's format: a context of another API or profile could not share with it.
        const QSurfaceFormat format = glst.mainContext ? glst.mainContext->format() : QSurfaceFormat::defaultFormat();
        surface = new QOffscreenSurface();
        surface->setFormat(format);
        surface->create();
        context = new QOpenGLContext();
        context->setFormat(format);
        context->setShareContext(glst.mainContext);
        const bool created = context->create();
        // Without sharing the main view's buffers and textures the scene could not be drawn here.
        if (!created || (glst.mainContext && !context->shareContext())) {
            // Both pointers go back to null, so the next render starts over instead of using a
            // half-made context.
            delete context;
            delete surface;
            context = nullptr;
            surface = nullptr;
            raiseError(created ? "GLRenderer::prepareCtx() cannot share with the main context"
                               : "GLRenderer::prepareCtx() cannot create a GL context");
        }
    }
    if (!context->makeCurrent(surface))
        raiseError("GLRenderer::prepareCtx() cannot make the GL context current");
    if (fresh)
        _GLST::hasShader4 = context->hasExtension("GL_EXT_gpu_shader4"); // asked of the current context only
    // Has to follow makeCurrent, as the buffers can only be destroyed in a current context.
    for (QOpenGLBuffer& buffer : OpenGLBufferToFree) {
        buffer.release();
        buffer.destroy();
    }
    OpenGLBufferToFree.clear();
    glst.functions = context->functions();

    static bool infoShown = false;
    // Once per process, and only after glst.functions is set, which showInfo calls through.
    if (!infoShown) {
        infoShown = true;
        showInfo();
    }
}

bool GLRenderer::hasDepthTextureExtension() const
{
    // The same ability under two names, the first used by ANGLE's OpenGL ES, the second by desktop
    // GL.
    return context->hasExtension("GL_ANGLE_depth_texture") || context->hasExtension("GL_ARB_depth_texture");
}

// OpenGL ES 2 does not guarantee an 8-bit RGBA renderbuffer format in its core, but RGBA4 it does.
unsigned GLRenderer::colorFormat() const { return context->isOpenGLES() ? GL_RGBA4 : GL_RGBA8; }

namespace {

void bindFramebuffer(unsigned name)
{
    // Name 0 stands for the context's own framebuffer.
    const GLuint target = name ? name : QOpenGLContext::currentContext()->defaultFramebufferObject();
    GL_CHECKED(glBindFramebuffer, GL_FRAMEBUFFER, target);
}

void deleteRenderbuffer(unsigned& name)
{
    // Clearing the name is what makes prepareFBO create the object again.
    if (name)
        GL_CHECKED(glDeleteRenderbuffers, 1, &name);
    name = 0;
}

void deleteFramebuffer(unsigned& name)
{
    if (name)
        GL_CHECKED(glDeleteFramebuffers, 1, &name);
    name = 0;
}

void deleteTexture(unsigned& name)
{
    if (name)
        GL_CHECKED(glDeleteTextures, 1, &name);
    name = 0;
}

} // namespace

// Creates whatever is missing and leaves fboMain bound for the frame. Every step is checked at
// once, so the exception names the one that failed.
bool GLRenderer::prepareFBO(int w, int h)
{
    // Only the attachments depend on the size. The framebuffer objects and the 1 x 1 target for
    // depth reading stay.
    if (w != width || h != height) {
        deleteRenderbuffer(colorRenderbuffer);
        deleteRenderbuffer(depthRenderbuffer);
        deleteTexture(depthTexture);
        width = w;
        height = h;
    }
    // An error left by the previous frame must not fail this set-up. Errors may queue: read them all.
    for (int i = 0; i < 32 && glst.functions->glGetError() != GL_NO_ERROR; ++i) { }
    // glChk tests this record, so an old error would make the first step below fail.
    gl.firstError = 0;

    try {
        const auto framebuffer = [&](unsigned& name, const QString& which) {
            if (!name) {
                GL_CHECKED(glGenFramebuffers, 1, &name);
                glChk("gfb " + which);
            }
            bindFramebuffer(name);
            glChk("bfb " + which);
        };
        // Attaches to the framebuffer bound at the time, and only when the renderbuffer is new:
        // framebuffer() has to be called before it.
        const auto renderbuffer
            = [&](unsigned& name, GLenum format, int rw, int rh, GLenum attachment, const QString& which) {
                  if (name)
                      return;
                  GL_CHECKED(glGenRenderbuffers, 1, &name);
                  glChk("grb " + which);
                  GL_CHECKED(glBindRenderbuffer, GL_RENDERBUFFER, name);
                  glChk("brb " + which);
                  GL_CHECKED(glRenderbufferStorage, GL_RENDERBUFFER, format, rw, rh);
                  glChk("rbs " + which);
                  GL_CHECKED(glFramebufferRenderbuffer, GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, name);
                  glChk("fbrb " + which);
              };

        // The depth-reading framebuffer comes first, so that the main one is bound at the end.
        framebuffer(fboDepthRead, "depth");
        renderbuffer(depthReadColorRenderbuffer, colorFormat(), 1, 1, GL_COLOR_ATTACHMENT0, "dcolor");
        checkComplete("depth");

        framebuffer(fboMain, "main");
        renderbuffer(colorRenderbuffer, colorFormat(), w, h, GL_COLOR_ATTACHMENT0, "color");
        if (hasDepthTextureExtension()) {
            if (!depthTexture) {
                GL_CHECKED(glGenTextures, 1, &depthTexture);
                glChk("gt depth");
                GL_CHECKED(glBindTexture, GL_TEXTURE_2D, depthTexture);
                glChk("bt gepth");
                // The default minifying filter expects mipmaps, and with the single level made
                // here the texture would be incomplete. Nearest also keeps neighbouring depths
                // from being averaged.
                GL_CHECKED(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glChk("tp depth min");
                GL_CHECKED(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                glChk("tp depth max");
                GL_CHECKED(glTexImage2D, GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, w, h, 0, GL_DEPTH_COMPONENT,
                    GL_UNSIGNED_INT, nullptr);
                glChk("ti2d depth");
                GL_CHECKED(glFramebufferTexture2D, GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
                glChk("fbt2d depth");
            }
        } else {
            renderbuffer(depthRenderbuffer, GL_DEPTH_COMPONENT16, w, h, GL_DEPTH_ATTACHMENT, "depth");
        }
        checkComplete("main");
    } catch (...) {
        // Attachments whose storage failed would be kept at this size for good: the next render rebuilds them.
        width = height = -1;
        throw;
    }
    GL_CHECKED(glViewport, 0, 0, w, h);
    return true;
}

// The size is -1 after a failed set-up, which becomes an empty image here.
void GLRenderer::prepareImage() { fitImage(qMax(0, width), qMax(0, height)); }

void GLRenderer::fitImage(int w, int h)
{
    // The image is allocated anew only when its size or format changes, so renders of equal size
    // reuse it.
    if (image.format() != QImage::Format_RGB32 || image.width() != w || image.height() != h)
        image = QImage(w, h, QImage::Format_RGB32);
}

// Draws a rectangle over the 1 x 1 framebuffer with a shader that writes the depth texture's value
// at (x, y) as colour digits, then reads that pixel. Without a depth texture the result is 1.
float GLRenderer::readDepthES(int x, int y) const
{
    if (!depthTexture)
        return 1.0f;
    bindFramebuffer(fboDepthRead);
    GLList_DepthFill list;
    list.mode = GL_TRIANGLE_STRIP;
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    list.setBuffer('v', {4, 2, GL_FLOAT, corners});

    GL_CHECKED(glDisable, GL_DEPTH_TEST);
    GL_CHECKED(glDepthMask, GL_FALSE);
    GL_CHECKED(glDisable, GL_CULL_FACE);
    GL_CHECKED(glDisable, GL_SCISSOR_TEST);
    // The frame may end with blending on (the overlay): the digits' alpha of 0 would then write nothing.
    GL_CHECKED(glDisable, GL_BLEND);
    // The depth-fill shader samples unit 0, whichever unit the frame left active.
    GL_CHECKED(glActiveTexture, GL_TEXTURE0);
    GL_CHECKED(glBindTexture, GL_TEXTURE_2D, depthTexture);
    if (!_GLST::forcedGLES)
        GL_CHECKED(glEnable, GL_TEXTURE_2D);
    GL_CHECKED(glViewport, 0, 0, 4, 1);
    glst.blendMode = 0;
    // The half moves the coordinate to the texel's centre: x = 10 at width 100 gives 0.105.
    glst.depthFillTexCoord = V2f((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height));
    list.draw();

    // Depth test, depth writing and culling are switched back on for the next frame, which may
    // rely on them. Blending stays off.
    GL_CHECKED(glEnable, GL_DEPTH_TEST);
    GL_CHECKED(glDepthMask, GL_TRUE);
    GL_CHECKED(glEnable, GL_CULL_FACE);
    if (!_GLST::forcedGLES)
        GL_CHECKED(glDisable, GL_TEXTURE_2D);
    GL_CHECKED(glViewport, 0, 0, width, height);

    // Has to be read before fboMain is bound again, as the pixel lies in the small framebuffer.
    // The rebinding then lets readImage find the frame.
    const float depth = readPixelsRGBDepth();
    bindFramebuffer(fboMain);
    return depth;
}

QImage GLRenderer::errorImage(const QString& text) { return errorImage(text, width, height); }

QImage GLRenderer::errorImage(const QString& text, int w, int h)
{
    // The product is formed in 64 bits, since 50000 x 50000 would overflow an int. A negative or
    // too large size gives a null image, which is returned without text.
    const bool sane = w >= 0 && h >= 0 && qint64(w) * h <= kMaxErrorImagePixels;
    fitImage(sane ? w : 0, sane ? h : 0);
    if (image.isNull())
        return image;
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignHCenter | Qt::AlignVCenter, text);
    painter.end();
    return image;
}

void GLRenderer::showInfo() const
{
    for (GLenum name : {GL_VERSION, GL_SHADING_LANGUAGE_VERSION, GL_VENDOR}) {
        const auto* text = reinterpret_cast<const char*>(glst.functions->glGetString(name));
        // glGetString returns null on an error, so the text is tested before use.
        gl.chkError("glGetString");
        qdMultiline(QString::fromLatin1(text ? text : ""));
    }
}

QImage GLRenderer::readImage()
{
    prepareImage();
    QElapsedTimer timer;
    timer.start();
    // bits() detaches the image if a caller still holds an earlier result, so that copy keeps its
    // pixels.
    if (!image.isNull())
        GL_CHECKED(glReadPixels, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    timeRead = int(timer.nsecsElapsed() / 1000);
    return image;
}

quint32 GLRenderer::readPixel(int x, int y) const
{
    // The four bytes land in memory as red, green, blue, alpha, so red is the lowest byte on a
    // little-endian machine.
    quint32 pixel = 0;
    GL_CHECKED(glReadPixels, x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

// The value is reversed here, while the one-pixel pass in render takes its digits as read: digits
// of 0 give a depth of 1.
float GLRenderer::readPixelsRGBDepth() const { return 1.0f - readDepthDigits(); }

// This renderer's context has to be current, as framebuffer names are not shared between contexts.
void GLRenderer::freeFBO()
{
    deleteFramebuffer(fboMain);
    deleteFramebuffer(fboDepthRead);
    deleteRenderbuffer(colorRenderbuffer);
    deleteRenderbuffer(depthRenderbuffer);
    deleteRenderbuffer(depthReadColorRenderbuffer);
    deleteTexture(depthTexture);
    clearHandles();
}

void GLRenderer::clearHandles()
{
    width = height = 0;
    fboMain = colorRenderbuffer = depthRenderbuffer = depthTexture = fboDepthRead = depthReadColorRenderbuffer = 0;
}
