// The shader preprocessor: conditional regions are blanked in place (length and line ends kept), insert
// directives paste registered snippets, and a broken structure is reported.

#include "glharness.h"
#include "slicer/render/ShaderPrecompile.h"
#include "tests/testutil.h"

#include <QRegExp>

#include <gtest/gtest.h>

namespace {

// The source without blanks: what a case keeps, written compactly.
QByteArray kept(const QByteArray& text)
{
    QByteArray out;
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}

// Tabs, carriage returns and line feeds at their positions; every other byte as '.'.
QByteArray lineStructure(const QByteArray& text)
{
    QByteArray out = text;
    for (char& c : out)
        if (c != '\t' && c != '\r' && c != '\n')
            c = '.';
    return out;
}

struct ConditionalCase
{
    const char* label;
    const char* name;
    const char* source;
    const char* kept; // the source's bytes that stay, blanks left out
};
void PrintTo(const ConditionalCase& c, std::ostream* os) { *os << c.label; }

class Conditionals : public ::testing::TestWithParam<ConditionalCase>
{
};

TEST_P(Conditionals, KeepOnlyTheEnabledRegionsInPlace)
{
    const ConditionalCase& c = GetParam();
    QByteArray source = c.source;
    shaderPrecompile(c.name, source);
    EXPECT_EQ(kept(source), QByteArray(c.kept));
    EXPECT_EQ(source.size(), int(strlen(c.source)));
    EXPECT_EQ(lineStructure(source), lineStructure(c.source));
}

const ConditionalCase kConditionals[] = {
    // Nested regions: the inner one needs both flags, the outer one env.
    {"nested env only", "A/env", "<if env><if zuzor>X<end>Y<end>", "Y"},
    {"nested zuzor only", "A/zuzor", "<if env><if zuzor>X<end>Y<end>", ""},
    {"nested both", "A/env/zuzor", "<if env><if zuzor>X<end>Y<end>", "XY"},
    {"nested both other order", "A/zuzor/env", "<if env><if zuzor>X<end>Y<end>", "XY"},
    {"nested none", "A", "<if env><if zuzor>X<end>Y<end>", ""},
    // Each else negates the open condition again.
    {"two elses with flag", "A/env", "<if env>X<else>Y<else>Z<end>", "XZ"},
    {"two elses without flag", "A", "<if env>X<else>Y<else>Z<end>", "Y"},
    // Text outside all regions always stays.
    {"negated with flag", "GCodeVTF/simple", "A<if !simple>B<else>C<end>D", "ACD"},
    {"negated without flag", "GCodeVTF", "A<if !simple>B<else>C<end>D", "ABD"},
    // Flags are exact, case-sensitive words.
    {"flag case matters", "A/Env", "<if env>X<end>", ""},
    {"flag prefix is no match", "A/environment", "<if env>X<end>", ""},
    // A disabled region of several lines leaves its lines, tabs and line ends.
    {"multi-line region", "A", "a\r\n<if env>\r\nline1\r\n\tline2\n<end>b\r\n", "a\r\n\r\n\r\n\t\nb\r\n"},
    // Directives inside comments and mid-line count.
    {"directive in comment", "A", "x = 1; // <if env>\r\ny = 2;\r\n// <end>\r\n", "x=1;//\r\n\r\n\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Preprocessor, Conditionals, ::testing::ValuesIn(kConditionals),
    [](const ::testing::TestParamInfo<ConditionalCase>& i) { return paramName(i.param.label); });

// Texts that are no directives stay unchanged, whatever the flags.
class NoDirectives : public ::testing::TestWithParam<const char*>
{
};

TEST_P(NoDirectives, LeaveTheSourceUnchanged)
{
    for (const char* name : {"A", "A/env", "A/simple/env"}) {
        QByteArray source = GetParam();
        shaderPrecompile(name, source);
        EXPECT_EQ(source, QByteArray(GetParam())) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Preprocessor, NoDirectives,
    ::testing::Values("void main() { gl_FragData[0] = vec4(1.0); }\r\n", // plain GLSL
        "<if  env>X", // two blanks
        "<If env>X", // capital letter
        "<if env >X", // blank before '>'
        "<if env zuzor>X", // two words
        "<End>", "< end>"),
    [](const ::testing::TestParamInfo<const char*>& i) { return "case" + std::to_string(i.index); });

struct ErrorCase
{
    const char* label;
    const char* name;
    const char* source;
    const char* message;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.label; }

class StructureErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(StructureErrors, AreInternalErrors)
{
    const ErrorCase& c = GetParam();
    QByteArray source = c.source;
    EXPECT_EQ(thrownText([&] { shaderPrecompile(c.name, source); }), QString(c.message));
}

const ErrorCase kErrors[] = {
    {"leading end", "A/env", "<end>Y<if env>X<end>", "shaderPrecompile() end without if"},
    {"leading else", "A", "<else>X", "shaderPrecompile() else without if"},
    // The region after the last directive cannot be blanked up to a next one.
    {"open if false at the end", "A", "<if env>X", "shaderPrecompile() Unbalanced structure."},
    {"open if true at the end", "A/env", "<if env>X",
        "shaderPrecompile() Unbalanced structure. No of remaining conditionals: 1"},
    {"two open ifs", "A/env/zuzor", "<if env><if zuzor>X",
        "shaderPrecompile() Unbalanced structure. No of remaining conditionals: 2"},
    {"undefined snippet", "A", "float s = <insert texMemSize>;",
        "shaderPrecompile() <insert texMemSize> is undefinied in [shaderPreprocessorCodes]."},
};

INSTANTIATE_TEST_SUITE_P(Preprocessor, StructureErrors, ::testing::ValuesIn(kErrors),
    [](const ::testing::TestParamInfo<ErrorCase>& i) { return paramName(i.param.label); });

class Inserts : public ::testing::Test
{
protected:
    void TearDown() override { shaderPreprocessorCodes.clear(); }
};

TEST_F(Inserts, PasteTheSnippetInPlaceOfTheDirective)
{
    shaderPreprocessorCodes["texMemSize"] = "2048.0";
    shaderPreprocessorCodes["pair"] = "vec2(1.0, 2.0)";
    QByteArray source = "float s = <insert texMemSize>; vec2 p = <insert pair>; float t = <insert texMemSize>;";
    shaderPrecompile("GCodeVTF", source);
    EXPECT_EQ(source, QByteArray("float s = 2048.0; vec2 p = vec2(1.0, 2.0); float t = 2048.0;"));
}

TEST_F(Inserts, SnippetConditionalsTakePartButItsInsertsStay)
{
    shaderPreprocessorCodes["cond"] = "<if env>E<end>F";
    shaderPreprocessorCodes["outer"] = "<insert cond>";
    QByteArray withEnv = "<insert cond>;<insert outer>";
    shaderPrecompile("A/env", withEnv);
    EXPECT_EQ(kept(withEnv), QByteArray("EF;<insertcond>"));
    QByteArray without = "<insert cond>";
    shaderPrecompile("A", without);
    EXPECT_EQ(kept(without), QByteArray("F"));
}

TEST(PreprocessorHelpers, CollectTokensByPosition)
{
    const QMap<int, QByteArray> tokens
        = shaderPrecompile_collectTokens(QRegExp("<(if !?\\w*|else|end)>"), "ab<if !x>cd<else><end><if  y>");
    ASSERT_EQ(tokens.size(), 3);
    EXPECT_EQ(tokens.value(2), QByteArray("if !x"));
    EXPECT_EQ(tokens.value(11), QByteArray("else"));
    EXPECT_EQ(tokens.value(17), QByteArray("end"));
}

TEST(PreprocessorHelpers, FillWithSpaceKeepsTabsAndLineEnds)
{
    QByteArray text = "a\tb\r\ncd";
    fillWithSpace(text, 0, 6);
    EXPECT_EQ(text, QByteArray(" \t \r\n d"));
}

TEST(PreprocessorHelpers, BaseNameIsTheTextBeforeTheFirstSlash)
{
    EXPECT_EQ(shaderExtractFileName("Outside/circular"), QByteArray("Outside"));
    EXPECT_EQ(shaderExtractFileName("GCodeVTF/notShader4/simple"), QByteArray("GCodeVTF"));
    EXPECT_EQ(shaderExtractFileName("Phong"), QByteArray("Phong"));
}

} // namespace
