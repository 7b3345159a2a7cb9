// Named textures: binding with filters and wrap, loading from the program folder, the registry with its
// swapRB entries, custom textures, deletion by name and prefix, and the failures of each.

#include "glharness.h"
#include "tests/testutil.h"

namespace {

// Cases bind or create textures through the shared registry glst, then check its entries, the GL
// state or the colour of a drawn pixel. The two helpers look at whatever is bound at that moment,
// so a case must bind its texture before calling them. The parameter is the context kind, and
// checks that hold only for desktop GL ask GetParam() first.
class Textures : public GLTest
{
protected:
    // Draws the texture of unit 0 over the whole target with ColorUVTex and glst.color, and returns the
    // centre pixel.
    RGBA drawTextured(const std::string& screen)
    {
        GLList_ColorUVTex list;
        // A four-corner strip over the full -1..1 range. The cases draw solid images or a single
        // texel, so the centre pixel gives the texture's colour whichever way the coordinates run.
        fillList(list, GL_TRIANGLE_STRIP, {{'v', 3, quad(-1, -1, 1, 1)}, {'t', 2, {0, 0, 1, 0, 0, 1, 1, 1}}});
        list.draw();
        harness->save(screen);
        return harness->pixel(32, 32);
    }

    // Asks for the 2D texture of the active unit, so the result belongs to the latest bindTex
    // call.
    GLint texParameter(GLenum pname)
    {
        GLint value = 0;
        harness->f()->glGetTexParameteriv(GL_TEXTURE_2D, pname, &value);
        return value;
    }
};

TEST_P(Textures, SlotsOutsideZeroToSevenFailBeforeAnyGLCall)
{
    // The name is registered beforehand, which leaves the slot as the one thing that can fail
    // below.
    glst.createCustomTex(0, "tex", 1, 1, "RGBA", nullptr);
    for (int slot : {-1, 8}) {
        // Cleared in each pass, so that GL use by the creation or the earlier slot cannot count
        // against this one.
        glst.glUsed = false;
        EXPECT_EQ(thrownText([&] { glst.bindTex(slot, "tex", false, true, GL_CLAMP_TO_EDGE); }),
            "Texture::bind() slot out of range");
        EXPECT_FALSE(glst.glUsed) << slot;
    }
    EXPECT_EQ(thrownText([] { glst.bindTex(7, "tex", false, true, GL_CLAMP_TO_EDGE); }), "<no error>");
    // Binding slot 7 must also leave unit 7 active.
    GLint unit = 0;
    harness->f()->glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE0 + 7);
    EXPECT_EQ(thrownText([] { glst.unBindTex(8); }), "unBindTex() slot out of range");
    EXPECT_EQ(gl.firstError, 0u);
}

TEST_P(Textures, MissingFileFailsAndTheNextBindRetries)
{
    EXPECT_EQ(thrownText([] { glst.bindTex(0, "pvdc_retry.png", false, true, GL_REPEAT); }),
        "Texture::bind() file not found pvdc_retry.png");
    EXPECT_EQ(QString::fromUtf8(fileRead(appPath() + "Zyvane.err")), "Texture::bind() file not found pvdc_retry.png");
    // The failed load still leaves an entry, with id 0 for "no GL texture". The later bind has to
    // fill this same entry, so the count stays 1 while the id becomes nonzero.
    ASSERT_EQ(glst.textures.size(), 1);
    EXPECT_EQ(glst.textures[0]->id, 0u);

    ProgramFolderFile file("retry.png", solidImage(QColor(10, 200, 30)));
    glst.bindTex(0, "pvdc_retry.png", false, true, GL_REPEAT);
    ASSERT_EQ(glst.textures.size(), 1);
    EXPECT_NE(glst.textures[0]->id, 0u);
    EXPECT_TRUE(near(drawTextured("retried"), {10, 200, 30, 255}, 1));
}

// Texture names may come from imported printer presets: a name that is a path is never opened.
TEST_P(Textures, NamesThatArePathsAreNeverOpened)
{
    // Both files really exist, so a refusal below comes from the name and not from an absent file.
    // The bare name at the end loads, which proves that inside.png itself was readable.
    ProgramFolderFile outside("../outside.png", solidImage(Qt::red));
    ProgramFolderFile inside("inside.png", solidImage(Qt::red));
    for (const char* name : {"../outside.png", "pvdc_../outside.png", "sub/inside.png", "a\\inside.png", "..inside.png",
             "/etc/passwd", "pvdc_"}) {
        EXPECT_EQ(thrownText([&] { glst.bindTex(0, name, false, true, GL_REPEAT); }),
            QString("Texture::bind() file not found ") + name);
    }
    EXPECT_EQ(thrownText([&] { glst.bindTex(0, "inside.png", false, true, GL_REPEAT); }), "<no error>");
}

TEST_P(Textures, PrefixedNameLoadsTheFileAfterDc)
{
    // The file is stored without "pvdc_", so the bind succeeds only if that prefix is cut off
    // before the file is looked up.
    ProgramFolderFile file("mmGrid.png", solidImage(QColor(0x30, 0x80, 0xC0)));
    glst.bindTex(0, "pvdc_mmGrid.png", false, true, GL_REPEAT);
    const GLuint id = glst.textures.value(0)->id;
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(near(drawTextured("pvdc_mmGrid"), {0x30, 0x80, 0xC0, 255}, 1));
    // A second binding loads nothing.
    glst.bindTex(0, "pvdc_mmGrid.png", false, true, GL_REPEAT);
    EXPECT_EQ(glst.textures.size(), 1);
    EXPECT_EQ(glst.textures[0]->id, id);
}

TEST_P(Textures, SwapRBMakesASecondEntryWithRedAndBlueExchanged)
{
    ProgramFolderFile file("mmGrid.png", solidImage(QColor(0x30, 0x80, 0xC0)));
    glst.bindTex(0, "mmGrid.png", false, true, GL_REPEAT);
    EXPECT_TRUE(near(drawTextured("normal"), {0x30, 0x80, 0xC0, 255}, 1));
    // The flag is part of the lookup: the same name with swapRB set gets a new entry and GL
    // texture, and 30 80 C0 is drawn as C0 80 30. The first entry stays as it was.
    glst.swapRB = true;
    glst.bindTex(0, "mmGrid.png", false, true, GL_REPEAT);
    EXPECT_TRUE(near(drawTextured("swapped"), {0xC0, 0x80, 0x30, 255}, 1));
    ASSERT_EQ(glst.textures.size(), 2);
    EXPECT_FALSE(glst.textures[0]->swapRB);
    EXPECT_TRUE(glst.textures[1]->swapRB);
    EXPECT_NE(glst.textures[0]->id, glst.textures[1]->id);

    // A custom texture serves both flags; replacing the name by one leaves one custom entry.
    glst.createCustomTex(0, "mmGrid.png", 1, 1, "RGBA", nullptr);
    ASSERT_EQ(glst.textures.size(), 1);
    EXPECT_TRUE(glst.textures[0]->custom);
    Texture* custom = glst.textures[0];
    glst.swapRB = false;
    EXPECT_EQ(glst.findAddTex("mmGrid.png"), custom);
    glst.swapRB = true;
    EXPECT_EQ(glst.findAddTex("mmGrid.png"), custom);
    // Names match exactly.
    EXPECT_NE(glst.findAddTex("MMGrid.png"), custom);
}

TEST_P(Textures, DeleteWithPrefixKeepsUnprefixedNames)
{
    for (const char* name : {"pvdc_skydome.jpg", "skydome.jpg", "pvdc_mmGrid.png", "$fontTexture$"})
        glst.findAddTex(name);
    glst.createCustomTex(0, "pvdc_custom", 2, 2, "RGBA", nullptr);
    glst.deleteTexWithPrefix("pvdc_");
    QStringList names;
    for (const Texture* t : glst.textures)
        names << t->name;
    EXPECT_EQ(names, QStringList({"skydome.jpg", "$fontTexture$"}));
    glst.deleteTex("skydome.jpg");
    EXPECT_EQ(glst.textures.size(), 1);
    // An empty prefix matches every name, so this empties the registry.
    glst.deleteTexWithPrefix("");
    EXPECT_TRUE(glst.textures.isEmpty());
    EXPECT_EQ(gl.firstError, 0u);
}

TEST_P(Textures, MipmapsAreMadeOnceAndKept)
{
    ProgramFolderFile file("mip.png", solidImage(QColor(1, 2, 3), 16));
    glst.bindTex(0, "mip.png", true, true, GL_REPEAT);
    Texture* t = glst.findAddTex("mip.png");
    EXPECT_TRUE(t->mipmapped);
    EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(texParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    // Filters and wrap follow the latest bind: mipmaps with linear gave LINEAR_MIPMAP_LINEAR,
    // neither gives NEAREST. The mipmapped flag stays set although this bind asks for none.
    glst.bindTex(0, "mip.png", false, false, GL_CLAMP_TO_EDGE);
    EXPECT_TRUE(t->mipmapped);
    EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(texParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(gl.firstError, 0u);
}

TEST_P(Textures, CustomTexturesHaveNoMipmapsAndTwoFormats)
{
    const unsigned char texel[4] = {200, 100, 50, 255};
    glst.createCustomTex(0, "custom", 1, 1, "RGBA", const_cast<unsigned char*>(texel));
    Texture* t = glst.findAddTex("custom");
    // The second attempt shows that the first failure left no state behind that would let the bad
    // combination through.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(thrownText([] { glst.bindTex(0, "custom", true, true, GL_REPEAT); }),
            "Texture::bind() generateMipmap: Mipmapped and Custom: bad combination [custom]");
    glst.bindTex(0, "custom", false, true, GL_REPEAT);
    // Custom bytes go up as given: the file-texture swizzle of ColorUVTex exchanges red and blue.
    EXPECT_TRUE(near(drawTextured("custom"), {50, 100, 200, 255}, 1));

    EXPECT_EQ(
        thrownText([&] { t->createCustom(0, 1, 1, "BGRA", nullptr); }), "Texture::createCustom(): Invalid format.");
    if (GetParam() == GLKind::Desktop) {
        // Reset so that the check below covers the RGBA16 creation alone.
        gl.firstError = 0;
        glst.createCustomTex(0, "deep", 4, 4, "RGBA16", nullptr);
        EXPECT_TRUE(glst.findAddTex("deep")->custom);
        EXPECT_EQ(gl.firstError, 0u);
    }
}

TEST_P(Textures, TextureEnablingOnlyOnDesktop)
{
    glst.createCustomTex(0, "tex", 1, 1, "RGBA", nullptr);
    gl.firstError = 0;
    glst.bindTex(0, "tex", false, true, GL_REPEAT);
    // The query itself is limited to desktop, because GL_TEXTURE_2D is no valid glIsEnabled
    // argument in OpenGL ES 2 and later.
    if (GetParam() == GLKind::Desktop) {
        EXPECT_TRUE(harness->f()->glIsEnabled(GL_TEXTURE_2D));
    }
    glst.unBindTex(0);
    if (GetParam() == GLKind::Desktop) {
        EXPECT_FALSE(harness->f()->glIsEnabled(GL_TEXTURE_2D));
    }
    // On OpenGL ES texture enabling does not exist: no call, no error.
    EXPECT_EQ(gl.firstError, 0u);
}

TEST_P(Textures, UnreadableImageNamesTheReaderError)
{
    // A correct PNG signature followed by plain text. A reader may reject the format or accept it
    // and fail on the data, so either error ending passes.
    ProgramFolderFile file("broken.png", QByteArray("\x89PNG\r\n\x1a\nnot really a png"));
    const QString error = thrownText([] { glst.bindTex(0, "broken.png", false, true, GL_REPEAT); });
    EXPECT_TRUE(
        error.endsWith(" :UnsupportedFormatError broken.png") || error.endsWith(" :InvalidDataError broken.png"))
        << error.toStdString();
    EXPECT_EQ(glst.findAddTex("broken.png")->id, 0u);
}

TEST_P(Textures, ReleasedWithoutGLCallsOnceFunctionsAreCleared)
{
    glst.createCustomTex(0, "tex", 1, 1, "RGBA", nullptr);
    // Kept to be put back at the end, because the deletion has to run with a null pointer. glUsed
    // is cleared after the creation, whose own GL calls would otherwise spoil the check.
    QOpenGLFunctions* functions = glst.functions;
    glst.functions = nullptr;
    glst.glUsed = false;
    glst.deleteTex("tex");
    EXPECT_FALSE(glst.glUsed);
    glst.functions = functions;
}

// Supplies the GLKind values; without an instantiation the TEST_P cases above would not run.
INSTANTIATE_FOR_BOTH_CONTEXTS(Textures);

} // namespace
