// The program cache: canonical names, one program per context and name, the version prefixes, the
// compile report, program-folder overrides, and contexts that come and go.

#include "glharness.h"
#include "slicer/render/ShaderCache.h"
#include "tests/testutil.h"

#include <QOpenGLShaderProgram>

namespace {

struct SortCase
{
    const char* label;
    const char* name;
    const char* canonical;
};
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.label; }

class SortShaderName : public ::testing::TestWithParam<SortCase>
{
};

TEST_P(SortShaderName, SortsTheFlagsAfterTheBaseName)
{
    EXPECT_EQ(sortShaderName(GetParam().name), QString(GetParam().canonical));
}

const SortCase kSortCases[] = {
    {"sorted stays", "Outside/circular", "Outside/circular"},
    {"no flags", "Phong", "Phong"},
    {"two flags swapped", "GCodeVTF/simple/notShader4", "GCodeVTF/notShader4/simple"},
    {"base stays first", "Z/b/a", "Z/a/b"},
    // UTF-16 order: capitals before small letters.
    {"capitals first", "Phong/zuzor/Env", "Phong/Env/zuzor"},
    {"three flags", "Phong/zuzor/env/depth", "Phong/depth/env/zuzor"},
    // Empty parts and repeated flags stay.
    {"empty part sorts first", "A/b/", "A//b"},
    {"empty part kept", "A//b", "A//b"},
    {"repeated flag", "A/x/a/x", "A/a/x/x"},
};

INSTANTIATE_TEST_SUITE_P(Cache, SortShaderName, ::testing::ValuesIn(kSortCases),
    [](const ::testing::TestParamInfo<SortCase>& i) { return paramName(i.param.label); });

struct ReportCase
{
    const char* label;
    const char* log;
    const char* failedStage; // "vertex", "fragment" or "" (link)
    const char* report; // lines joined with "|"
};

class CompileReport : public ::testing::TestWithParam<ReportCase>
{
};

TEST_P(CompileReport, QuotesTheLineTheCompilerNames)
{
    const QByteArray vertex = "#version 120\r\nv2\r\nv3\r\n";
    const QByteArray fragment = "#version 120\r\nf2\r\nf3\r\nf4\r\nf5\r\nf6\r\nf7 bad\r\n";
    const QByteArray failed = QByteArray(GetParam().failedStage) == "vertex" ? vertex
        : QByteArray(GetParam().failedStage) == "fragment"                   ? fragment
                                                                             : QByteArray();
    const QString report = shaderCompileReport("X/a", GetParam().log, vertex, fragment, failed);
    EXPECT_EQ(report.split("\r\n").join("|"), QString(GetParam().report));
}

const ReportCase kReportCases[] = {
    {"staged fragment error", "Fragment shader failed\nERROR: 0:7: bad token\n", "",
        "Shader compile error [X/a]|Fragment shader failed||ERROR: 0:7: bad token|>f7 bad|"},
    {"staged vertex error", "Vertex shader failed\nERROR: 0:2: x\n", "",
        "Shader compile error [X/a]|Vertex shader failed||ERROR: 0:2: x|>v2|"},
    // Line 0 and a line beyond the source quote nothing.
    {"line zero", "Fragment shader failed\nERROR: 0:0: x\n", "",
        "Shader compile error [X/a]|Fragment shader failed||ERROR: 0:0: x"},
    {"line beyond", "Fragment shader failed\nERROR: 0:9: x\n", "",
        "Shader compile error [X/a]|Fragment shader failed||ERROR: 0:9: x"},
    // Without a stage line the staged form has no source to quote.
    {"staged without stage", "ERROR: 0:2: x\n", "fragment", "Shader compile error [X/a]|ERROR: 0:2: x"},
    // Mesa names no stage: the stage that failed is quoted.
    {"mesa fragment", "0:7(12): error: `bad' undeclared\n", "fragment",
        "Shader compile error [X/a]|0:7(12): error: `bad' undeclared|>f7 bad|"},
    {"mesa vertex", "0:3(1): error: syntax error\n", "vertex",
        "Shader compile error [X/a]|0:3(1): error: syntax error|>v3|"},
    // Warnings quote nothing.
    {"mesa warning", "0:2(1): warning: unused\n", "fragment", "Shader compile error [X/a]|0:2(1): warning: unused"},
    // Blank lines are skipped, a "*** " line ends the scan.
    {"blank and end lines", "\n  \nfirst\n*** Problematic source\nnot shown\n", "", "Shader compile error [X/a]|first"},
    {"link error", "error: linking failed\n", "", "Shader compile error [X/a]|error: linking failed"},
};

INSTANTIATE_TEST_SUITE_P(Cache, CompileReport, ::testing::ValuesIn(kReportCases),
    [](const ::testing::TestParamInfo<ReportCase>& i) { return paramName(i.param.label); });

class ShaderCache : public GLTest
{
};

TEST_P(ShaderCache, FlagOrderGivesOneProgram)
{
    QOpenGLShaderProgram* a = getShaderProgram("Phong/env/zuzor");
    QOpenGLShaderProgram* b = getShaderProgram("Phong/zuzor/env");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a->isLinked());
    EXPECT_EQ(shaderProgramNames.count("Phong/env/zuzor"), 1);
}

TEST_P(ShaderCache, TwoContextsBuildTwoPrograms)
{
    QOpenGLShaderProgram* first = getShaderProgram("Color2D");
    {
        GLHarness other(GetParam());
        ASSERT_TRUE(other.ok());
        QOpenGLShaderProgram* second = getShaderProgram("Color2D");
        EXPECT_NE(first, second);
        EXPECT_EQ(getShaderProgram("Color2D"), second);
        ASSERT_TRUE(harness->makeCurrent());
        EXPECT_EQ(getShaderProgram("Color2D"), first);
        other.makeCurrent();
    }
    ASSERT_TRUE(harness->makeCurrent());
    EXPECT_EQ(getShaderProgram("Color2D"), first);
}

TEST_P(ShaderCache, UnloadRebuildsAndLeavesOtherContexts)
{
    QOpenGLShaderProgram* a1 = getShaderProgram("Outside/circular");
    GLHarness other(GetParam());
    ASSERT_TRUE(other.ok());
    QOpenGLShaderProgram* b1 = getShaderProgram("Outside/circular");
    EXPECT_EQ(shaderProgramNames.count("Outside/circular"), 2);

    // Unloading in A forgets A's program only, and every entry of the name leaves the list.
    ASSERT_TRUE(harness->makeCurrent());
    unloadShaderProgram("Outside/circular");
    EXPECT_EQ(shaderProgramNames.count("Outside/circular"), 0);
    other.makeCurrent();
    EXPECT_EQ(getShaderProgram("Outside/circular"), b1);

    // So an unload in B before anyone builds the name again finds no entry and keeps B's program.
    unloadShaderProgram("Outside/circular");
    EXPECT_EQ(getShaderProgram("Outside/circular"), b1);

    // A builds a new program; the forgotten one stays valid for lists that still hold it.
    ASSERT_TRUE(harness->makeCurrent());
    QOpenGLShaderProgram* a2 = getShaderProgram("Outside/circular");
    EXPECT_NE(a2, a1);
    EXPECT_TRUE(a1->isLinked());
    EXPECT_EQ(getShaderProgram("Outside/circular"), a2);

    // Unloading a name that was never built changes nothing.
    unloadShaderProgram("NeverBuilt/x");
    EXPECT_EQ(getShaderProgram("Outside/circular"), a2);
    other.makeCurrent();
}

// The compiled text of a program's stage.
QByteArray stageSource(QOpenGLShaderProgram* program, QOpenGLShader::ShaderType type)
{
    for (QOpenGLShader* s : program->shaders())
        if (s->shaderType() == type)
            return s->sourceCode();
    return QByteArray();
}

// Qt adds lines of its own behind the version line of the compiled text: the prefix is checked as
// composed, and in the compiled text by its lines.
TEST_P(ShaderCache, PrefixFitsTheContext)
{
    for (bool shader4 : {false, true}) {
        SCOPED_TRACE(shader4 ? "hasShader4" : "no shader4");
        _GLST::hasShader4 = shader4;
        const QByteArray prefix = shaderVersionPrefix(QOpenGLContext::currentContext());
        QOpenGLShaderProgram* program = getShaderProgram(shader4 ? "Color2D/a" : "Color2D/b");
        if (GetParam() == GLKind::ES)
            EXPECT_EQ(prefix, QByteArray("#version 100\r\nprecision highp float;\r\n"));
        else if (shader4)
            EXPECT_EQ(prefix, QByteArray("#version 120\r\n#extension GL_EXT_gpu_shader4 : enable\r\n"));
        else
            EXPECT_EQ(prefix, QByteArray("#version 120\r\n"));
        for (auto type : {QOpenGLShader::Vertex, QOpenGLShader::Fragment}) {
            const QByteArray text = stageSource(program, type);
            const QList<QByteArray> prefixLines = prefix.split('\n');
            EXPECT_TRUE(text.startsWith(prefixLines[0] + "\n")) << text.left(60).data();
            for (const QByteArray& line : prefixLines)
                EXPECT_TRUE(text.contains(line + "\n")) << line.data();
            EXPECT_EQ(text.contains("GL_EXT_gpu_shader4"), shader4 && GetParam() == GLKind::Desktop);
        }
    }
}

TEST_P(ShaderCache, BrokenProgramFolderSourceIsReportedAndNotCached)
{
    const QByteArray broken
        = "varying vec4 v_color;\n\nvoid main()\n{\n    gl_FragData[0] = v_color * undefinedThing;\n}\n";
    QString report;
    {
        ProgramFolderFile file("Color2D.fsh", broken);
        report = thrownText([] { getShaderProgram("Color2D"); });
    }
    const QStringList lines = report.split("\r\n");
    EXPECT_EQ(lines.value(0), "Shader compile error [Color2D]");
    EXPECT_TRUE(lines.contains(">    gl_FragData[0] = v_color * undefinedThing;")) << report.toStdString();
    EXPECT_EQ(QString::fromUtf8(fileRead(appPath() + "Zyvane.err")), report);
    EXPECT_FALSE(shaderPrograms.value(quintptr(QOpenGLContext::currentContext())).contains("Color2D"));
    EXPECT_EQ(shaderProgramNames.count("Color2D"), 1);

    // Without the broken file the next request builds from the resource.
    QOpenGLShaderProgram* program = getShaderProgram("Color2D");
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->isLinked());
    EXPECT_EQ(shaderProgramNames.count("Color2D"), 2);
}

TEST_P(ShaderCache, ProgramFolderSourceOverridesTheResource)
{
    ProgramFolderFile file(
        "Color2D.fsh", QByteArray("void main()\n{\n    gl_FragData[0] = vec4(0.0, 1.0, 0.0, 1.0);\n}\n"));
    GLList_Color2D list;
    fillList(list, GL_TRIANGLE_STRIP, {{'v', 3, quad(-1, -1, 1, 1)}, {'c', 4, std::vector<float>(16, 1.0f)}});
    list.draw();
    harness->save();
    EXPECT_TRUE(near(harness->pixel(32, 32), {0, 255, 0, 255}, 0)) << harness->pixel(32, 32);
}

TEST_P(ShaderCache, MissingSourceFails)
{
    const QString error = thrownText([] { getShaderProgram("NoSuchShader/x"); });
    EXPECT_TRUE(error.startsWith("File not found")) << error.toStdString();
    EXPECT_TRUE(error.contains("NoSuchShader.vsh")) << error.toStdString();
}

// Contexts come and go (the setting previews make one per render): a context made at the address of a
// destroyed one must build its own programs, and the destroyed one's are deleted.
TEST_P(ShaderCache, TwentyContextCyclesAllDrawRight)
{
    harness.reset();
    const int contextsBefore = shaderPrograms.size();
    for (int cycle = 0; cycle < 20; ++cycle) {
        SCOPED_TRACE(cycle);
        GLHarness h(GetParam());
        ASSERT_TRUE(h.ok());
        const float red = float(cycle) / 19.0f;
        GLList_Color2D list;
        std::vector<float> colors;
        for (int i = 0; i < 4; ++i)
            colors.insert(colors.end(), {red, 1.0f - red, 0.5f, 1.0f});
        fillList(list, GL_TRIANGLE_STRIP, {{'v', 3, quad(-1, -1, 1, 1)}, {'c', 4, colors}});
        list.draw();
        if (cycle == 0 || cycle == 19)
            h.save(std::to_string(cycle));
        EXPECT_TRUE(near(h.pixel(10, 50), toBytes(red, 1 - red, 0.5, 1), 1)) << h.pixel(10, 50);
        EXPECT_EQ(gl.firstError, 0u);
        list.clear();
        EXPECT_EQ(shaderPrograms.size(), contextsBefore + 1);
    }
    EXPECT_EQ(shaderPrograms.size(), contextsBefore);
}

INSTANTIATE_FOR_BOTH_CONTEXTS(ShaderCache);

// Every program the lists request builds under every prefix it can get; the shaders no list requests
// need only build.
struct BuildCase
{
    GLKind kind;
    bool shader4;
    const char* name;
};
void PrintTo(const BuildCase& c, std::ostream* os)
{
    *os << kindName(c.kind) << (c.shader4 ? " shader4 " : " ") << c.name;
}

class ShaderBuilds : public ::testing::TestWithParam<BuildCase>
{
};

TEST_P(ShaderBuilds, CompileAndLink)
{
    GLHarness h(GetParam().kind);
    ASSERT_TRUE(h.ok());
    _GLST::hasShader4 = GetParam().shader4;
    QOpenGLShaderProgram* program = nullptr;
    const QString error = thrownText([&] { program = getShaderProgram(GetParam().name); });
    EXPECT_EQ(error, "<no error>");
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->isLinked());
}

std::vector<BuildCase> buildCases()
{
    const char* const names[] = {"Color2D", "ColorUVTex", "DepthFill", "Ground", "PhongTex", "Text", "Text/vtf",
        "Phong", "Phong/depth", "Phong/env", "Phong/zuzor", "Phong/env/zuzor", "Phong/depth/zuzor", "Phong/compr",
        "Outside", "Outside/compr", "Outside/circular",
        // Requested by no list:
        "GCode", "GCode/compr", "GCode/depth", "GCode/env", "GaussBlure", "PostCombine", "PostCombineCartoon"};
    std::vector<BuildCase> cases;
    for (const char* name : names) {
        cases.push_back({GLKind::Desktop, false, name});
        cases.push_back({GLKind::Desktop, true, name});
        cases.push_back({GLKind::ES, false, name});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Cache, ShaderBuilds, ::testing::ValuesIn(buildCases()), [](const ::testing::TestParamInfo<BuildCase>& i) {
        return paramName((kindName(i.param.kind) + (i.param.shader4 ? "_shader4_" : "_") + i.param.name));
    });

} // namespace
