// The hint files: sections found by key, the language file before the general one, files beside the
// test program overriding the shipped one, and the language id that may name a file.

#include "common/utils.h"
#include "slicer/previews/HintFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct SectionCase
{
    const char* name;
    QByteArray text;
    QByteArray key;
    QByteArray expected;
};

void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

class HintSections : public ::testing::TestWithParam<SectionCase>
{
};

TEST_P(HintSections, CollectsTheKeysLines)
{
    EXPECT_EQ(hintSections(GetParam().text, GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, HintSections,
    testing::Values(
        // an empty line inside a section is kept as a bare LF
        SectionCase {"EmptyLineKept", "$K\na\n\nb", "K", "a\n\nb\n"},
        // CR LF line ends lose their CR, and every line its blanks
        SectionCase {"CarriageReturnDropped", "$K\r\n  a \r\nb\r\n", "K", "a\nb\n\n"},
        // the header lists the key with blanks and in other letter case
        SectionCase {"HeaderIgnoresCaseAndBlanks", "$Skirt , infilltype \nx\n$Other\ny", "InfillType", "x\n"},
        // blanks before the "$" still make a header; text before the first header is in no section
        SectionCase {"IndentedHeader", "lost\n   $K\nx", "K", "x\n"},
        // two sections of one key follow each other in file order
        SectionCase {"TwoSections", "$K\na\n$L\nb\n$k\nc", "K", "a\nc\n"},
        // a bare "$" ends the section and matches only the empty key
        SectionCase {"BareDollarEnds", "$K\na\n$\nb", "K", "a\n"},
        SectionCase {"BareDollarEmptyKey", "$K\na\n$\nb", "", "b\n"},
        // a key in no header
        SectionCase {"Unknown", "$K\na", "Z", ""},
        // keys are compared as UTF-8 text
        SectionCase {"Utf8Key",
            "$Gr\xc3\xb6\xc3\x9f"
            "e\nx",
            "GR\xc3\x96\xc3\x9f"
            "E",
            "x\n"}),
    [](const testing::TestParamInfo<SectionCase>& i) { return std::string(i.param.name); });

// Hint files written beside the test program, which override the shipped general file.
class HintFilesBesideProgram : public ::testing::Test
{
protected:
    void SetUp() override { QDir().mkpath(appPath() + "lang"); }
    void TearDown() override
    {
        for (const char* name : {"hints.htm", "lang/hints.de.htm", "lang/hints.fr.htm"})
            QFile::remove(appPath() + name);
        QDir().rmdir(appPath() + "lang");
    }
    static void write(const QString& name, const QByteArray& text)
    {
        QFile f(appPath() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(HintFilesBesideProgram, LanguageFileWinsAndGeneralIsReadOnce)
{
    write("hints.htm", "$A\ngeneral a\n$B\ngeneral b\n");
    write("lang/hints.de.htm", "$a\ndeutsch a\n");
    write("lang/hints.fr.htm",
        "$B\nfran\xc3\xa7"
        "ais b\n");
    HintFiles files;
    // Only a section at the end of a file that ends in LF gets the empty line after the last LF.
    EXPECT_EQ(files.hint("A", ""), "general a\n");
    EXPECT_EQ(files.hint("A", "de"), "deutsch a\n\n");
    EXPECT_EQ(files.hint("B", "de"), "general b\n\n");
    // The general file is not read again; the language file follows the id.
    write("hints.htm", "$B\nchanged\n");
    EXPECT_EQ(files.hint("B", "fr"),
        QString::fromUtf8("fran\xc3\xa7"
                          "ais b\n\n"));
    EXPECT_EQ(files.hint("A", "fr"), "general a\n");
    EXPECT_EQ(files.hint("Z", "fr"), "");
}

TEST_F(HintFilesBesideProgram, OnlyAPlainLanguageIdNamesAFile)
{
    EXPECT_EQ(languageHintsFileName("de"), ":/res/lang/hints.de.htm");
    EXPECT_EQ(languageHintsFileName("pt_BR-x"), ":/res/lang/hints.pt_BR-x.htm");
    for (const char* id : {"", "../de", "de/x", "d e", "de.", "d\xc3\xa9"})
        EXPECT_EQ(languageHintsFileName(QString::fromUtf8(id)), "") << id;
    // A path-like id reads no file at all, even one that exists there.
    write("hints.htm", "$A\ngeneral\n");
    write("lang/hints.de.htm", "$A\nescaped\n");
    HintFiles files;
    EXPECT_EQ(files.hint("A", "../lang/hints.de"), "general\n\n");
}

TEST_F(HintFilesBesideProgram, NulEndsTheHint)
{
    const char raw[] = "$A\nbefore\0after\n";
    write("hints.htm", QByteArray(raw, int(sizeof raw) - 1));
    HintFiles files;
    EXPECT_EQ(files.hint("A", ""), "before");
}

TEST(ShippedHints, EveryHeaderKeyHasAHint)
{
    ASSERT_FALSE(QFile::exists(appPath() + "hints.htm"));
    const QByteArray text = resRead("hints.htm");
    int sections = 0;
    for (const QByteArray& line : text.split('\n'))
        if (line.trimmed().startsWith('$')) {
            ++sections;
            for (const QByteArray& key : line.trimmed().mid(1).split(','))
                EXPECT_TRUE(getPreviewHint(key.trimmed()).startsWith("<h3>")) << key.constData();
        }
    EXPECT_EQ(sections, 43);
    EXPECT_EQ(getPreviewHint("NoSuchKey"), "");
}

} // namespace
