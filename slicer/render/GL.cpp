/*
 * Checks and logs GL errors, makes and binds named textures, and scales user-interface lengths.
 * Drawing code enters a texture through bind(), which selects the unit, lets load() decode and
 * upload the image on first use, makes mipmaps once, and then sets filters and wrap through
 * setParameters(). createCustom() is the other way to get storage: it uploads raw pixels and marks
 * the record so that bind() looks for no file. The texture calls act on whatever is bound to the
 * active unit, so their order matters. UIS_init() sets the UI_scale that both UIS() overloads
 * read.
 */
#include "slicer/render/GL.h"

#include "common/utils.h"
#include "slicer/render/GLState.h"

#include <QImage>
#include <QImageReader>
#include <QOpenGLContext>

#include <cmath>

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif
#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif
#ifndef GL_RGBA16
#define GL_RGBA16 0x805B
#endif

_GL gl;

float UI_scale = 1.0f;
float UI_scale_multiplier = 1.0f;

QString glErrorName(quint32 code)
{
    switch (code) {
    case 0x0500:
        return "GL_INVALID_ENUM";
    case 0x0501:
        return "GL_INVALID_VALUE";
    case 0x0502:
        return "GL_INVALID_OPERATION";
    case 0x0505:
        return "GL_OUT_OF_MEMORY";
    case 0x0506:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    // Other codes keep their decimal value with no separator: 0x0503 gives "GL_ERROR1283".
    default:
        return "GL_ERROR" + QString::number(code);
    }
}

void _GL::chkError(const char* callName)
{
    // Without glst.functions nothing can be asked, and the call counts as free of errors.
    const quint32 error = glst.functions ? glst.functions->glGetError() : GL_NO_ERROR;
    if (firstError == 0)
        firstError = error;
    if (error != GL_NO_ERROR)
        qdMultiline(glErrorName(error) + " after " + callName);
    glst.glUsed = true;
}

bool isSoftwareRenderer(const QByteArray& renderer)
{
    // The text is lowered first, so names added to the list below must be in lower case to match.
    const QByteArray lower = renderer.toLower();
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "gdi generic",
             "microsoft basic render"})
        if (lower.contains(name))
            return true;
    return false;
}

bool currentRendererIsSoftware()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return false;
    // Asks the context itself, so it does not depend on glst.functions. A null answer becomes an
    // empty name, which matches nothing and yields false.
    const auto* renderer = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
    return isSoftwareRenderer(renderer ? QByteArray(renderer) : QByteArray());
}

namespace {

// Acts on the texture bound to the active unit, so bind() calls it after binding. With mipmap set,
// minification blends mip levels even when linear is false; linear then decides magnification
// alone.
void setParameters(bool mipmap, bool linear, unsigned wrap)
{
    const GLenum magFilter = linear ? GL_LINEAR : GL_NEAREST;
    const GLenum minFilter = mipmap ? GL_LINEAR_MIPMAP_LINEAR : magFilter;
    GL_CHECKED(glTexParameterf, GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, float(minFilter));
    GL_CHECKED(glTexParameterf, GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, float(magFilter));
    GL_CHECKED(glTexParameterf, GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, float(wrap));
    GL_CHECKED(glTexParameterf, GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, float(wrap));
    // A software renderer takes up to the full anisotropy's samples per pixel on the processor: a floor
    // seen at a grazing angle then cost a minute a frame. There the mipmaps alone filter.
    const QOpenGLContext* context = QOpenGLContext::currentContext();
    if (mipmap && context && context->hasExtension("GL_EXT_texture_filter_anisotropic")
        && !currentRendererIsSoftware()) {
        // Starts at 1, which means no anisotropy, so a failed query leaves a valid value to set.
        float maxAnisotropy = 1;
        GL_CHECKED(glGetFloatv, GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
        GL_CHECKED(glTexParameterf, GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, maxAnisotropy);
    }
}

// A texture's file name may come from an imported printer preset: it must name a file of the program
// folder or the resources, never a path.
bool isPlainFileName(const QString& fileName)
{
    // The ".." test looks at the whole text, so a name such as a..b.png is refused too.
    return !fileName.isEmpty() && !fileName.contains('/') && !fileName.contains('\\') && !fileName.contains("..");
}

} // namespace

Texture::~Texture()
{
    if (id != 0 && glst.functions)
        GL_CHECKED(glDeleteTextures, 1, &id);
}

void Texture::bind(int slot, bool mipmap, bool linear, unsigned wrap)
{
    if (slot < 0 || slot > 7)
        raiseError("Texture::bind() slot out of range");
    GL_CHECKED(glActiveTexture, GLenum(GL_TEXTURE0 + slot));
    // load() leaves its new texture bound, so only the other branch has to bind.
    if (id == 0 && !custom)
        load();
    else
        GL_CHECKED(glBindTexture, GL_TEXTURE_2D, id);
    // Runs before the filters are set: a mipmap filter on a texture without its full chain of
    // levels makes it incomplete for sampling.
    if (mipmap && !mipmapped) {
        if (custom)
            raiseError("Texture::bind() generateMipmap: Mipmapped and Custom: bad combination [" + name + "]");
        GL_CHECKED(glGenerateMipmap, GL_TEXTURE_2D);
        mipmapped = true;
    }
    setParameters(mipmap, linear, wrap);
    if (!_GLST::forcedGLES)
        GL_CHECKED(glEnable, GL_TEXTURE_2D);
}

void Texture::load()
{
    const QString fileName = removePrefix(name);
    const QString path = isPlainFileName(fileName) ? resFileName(fileName) : QString();
    if (path.isEmpty() || !fileExists(path))
        raiseError("Texture::bind() file not found " + name);

    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        static const char* const kReaderErrors[] = {" :UnknownError ", " :FileNotFoundError ", " :DeviceError ",
            " :UnsupportedFormatError ", " :InvalidDataError "};
        // The code indexes the table above, whose order follows QImageReader's error values: 4,
        // invalid data, picks the last entry. A code outside 0 to 4 gets the general message.
        const int code = int(reader.error());
        if (code >= 0 && code <= 4)
            raiseError(reader.errorString() + kReaderErrors[code] + name);
        raiseError("Reader ok, but Error loading image " + name);
    }
    // Four bytes per pixel leave no padding at the row ends, so the image fits GL's default row
    // alignment at any width.
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (swapRB)
        image = image.rgbSwapped();

    // The bytes go up as they lie in memory (blue, green, red, alpha on little-endian machines): the
    // shaders read file textures with .bgra.
    GL_CHECKED(glGenTextures, 1, &id);
    GL_CHECKED(glBindTexture, GL_TEXTURE_2D, id);
    GL_CHECKED(glTexImage2D, GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
        image.constBits());
}

void Texture::createCustom(int slot, int width, int height, const QByteArray& format, void* pixels)
{
    GL_CHECKED(glActiveTexture, GLenum(GL_TEXTURE0 + slot));
    if (id != 0)
        GL_CHECKED(glDeleteTextures, 1, &id);
    id = 0;
    GL_CHECKED(glGenTextures, 1, &id);
    GL_CHECKED(glBindTexture, GL_TEXTURE_2D, id);
    if (format == "RGBA16")
        GL_CHECKED(glTexImage2D, GL_TEXTURE_2D, 0, GL_RGBA16, width, height, 0, GL_RGBA, GL_UNSIGNED_SHORT, pixels);
    else if (format == "RGBA")
        GL_CHECKED(glTexImage2D, GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    else
        raiseError("Texture::createCustom(): Invalid format.");
    // The new storage has no mip levels, whatever the old one had.
    mipmapped = false;
    swapRB = false;
    custom = true;
}

float UIS(float length) { return length * UI_scale; }

// At a scale of 1.5 a length of 5 becomes 7.5 and then 8, and -5 becomes -8.
int UIS(int length) { return int(std::lround(float(length) * UI_scale)); }

// The division is done in float: a height of 20 gives about 1.54, where whole numbers would give
// 1.
void UIS_init(int fontHeightPixels) { UI_scale = float(fontHeightPixels) / 13.0f; }
