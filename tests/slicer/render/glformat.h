#pragma once
// The surface formats of the GL tests: a desktop compatibility context (GLSL 120 needs it) or an OpenGL
// ES 2 context, each with a 24-bit depth buffer and 8 stencil bits.

#include <QSurfaceFormat>

enum class GLKind { Desktop, ES };

inline QSurfaceFormat testSurfaceFormat(GLKind kind)
{
    QSurfaceFormat format;
    if (kind == GLKind::ES) {
        format.setRenderableType(QSurfaceFormat::OpenGLES);
        format.setVersion(2, 0);
    } else {
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
    }
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}
