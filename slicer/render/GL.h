#pragma once
// The GL call layer of the slicer's views: the error check that follows every GL call, one named texture
// of the shared texture registry, and the scaling of user-interface lengths.
//
// Every GL call goes through glst.functions (the current context's QOpenGLFunctions) and is followed by
// gl.chkError with the call's name. GL errors are logged and never stop the program. GUI thread only,
// with the drawing view's context current.

#include <QByteArray>
#include <QOpenGLFunctions>
#include <QString>

class _GL
{
public:
    // The first GL error read since the field was last set to 0; texture memory clears it before an upload
    // and reads it afterwards.
    quint32 firstError = 0;

    // Reads one pending GL error (only one: further queued errors surface at the next checks), keeps it in
    // firstError when that holds 0, logs it with the call's name, and raises glst.glUsed.
    void chkError(const char* callName);
};

extern _GL gl;

// "GL_INVALID_ENUM" and the other standard names; "GL_ERROR" followed by the decimal code for any other.
QString glErrorName(quint32 code);

// Seconds a view's frame may hold the GUI thread; a view whose frames take longer draws less (fewer samples,
// no animations) until they fit.
constexpr float kFrameBudget = 0.05f;

// Renderers that draw on the processor, by their GL_RENDERER text (Mesa's llvmpipe, softpipe, swrast...).
bool isSoftwareRenderer(const QByteArray& renderer);
// The current context's renderer draws on the processor; false without a current context.
bool currentRendererIsSoftware();

// One named GL texture: an image file of the program folder or the resources, loaded on its first binding,
// or a custom texture whose storage is made from raw pixels. Records live only in the registry of glst,
// which creates, finds and deletes them; a record owns its GL texture.
class Texture
{
public:
    GLuint id = 0; // 0: no GL texture yet (a failed load leaves it so, and the next bind retries)
    bool mipmapped = false; // mipmaps exist for the current storage
    QString name; // registry name; a file texture's file is the part after the first "dc_"
    QString group; // second registry key; always empty
    bool swapRB = false; // red and blue of the image exchanged before upload
    bool custom = false; // storage made by createCustom, never loaded from a file

    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    // Deletes the GL texture when one exists and glst.functions is set (it is cleared at program end).
    ~Texture();

    // Selects unit GL_TEXTURE0 + slot (0 to 7, checked before any GL call), loads a file texture on first
    // use, binds it and sets filters and wrap. Mipmaps are made once and kept; a custom texture cannot have
    // them. Failures are internal errors: "Texture::bind() slot out of range", "Texture::bind() file not
    // found " + name (also for file names holding "/", "\" or ".."), the image reader's error.
    void bind(int slot, bool mipmap, bool linear, unsigned wrap);
    // Replaces the GL storage by width x height texels of format "RGBA" (8-bit) or "RGBA16" (16-bit)
    // filled from pixels (may be null). No filter or wrap is set here; the next bind sets them.
    void createCustom(int slot, int width, int height, const QByteArray& format, void* pixels);

private:
    void load();
};

extern float UI_scale; // starts at 1.0
extern float UI_scale_multiplier; // logical dots per inch of the main window's screen / 96; starts at 1.0

float UIS(float length); // length x UI_scale
int UIS(int length); // length x UI_scale, rounded half away from zero
void UIS_init(int fontHeightPixels); // UI_scale = height / 13
