#pragma once
// The GL context of the render benchmarks: one desktop compatibility context drawing into a 512 x 512
// framebuffer with depth and stencil, current for the whole run (made by main in bench_shadercache.cpp).

#include "slicer/render/GLState.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <memory>

struct BenchContext
{
    BenchContext()
    {
        QSurfaceFormat format;
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
        surface.setFormat(format);
        surface.create();
        context.setFormat(format);
        ok = context.create() && context.makeCurrent(&surface);
        if (ok) {
            glst.functions = context.functions();
            _GLST::hasShader4 = context.hasExtension("GL_EXT_gpu_shader4");
            QOpenGLFramebufferObjectFormat fboFormat;
            fboFormat.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
            fbo = std::make_unique<QOpenGLFramebufferObject>(512, 512, fboFormat);
            fbo->bind();
            context.functions()->glViewport(0, 0, 512, 512);
        }
    }
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    bool ok = false;
};

extern BenchContext* benchContext; // null outside main's run
