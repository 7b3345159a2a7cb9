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

// The shipped language files: the sections of the general file, each with a text of its own in the same
// mark-up, found through the program's one reader.
class ShippedLanguageHints : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ShippedLanguageHints, TranslateEverySectionOfTheGeneralFile)
{
    const QByteArray general = resRead("hints.htm");
    const QByteArray own = resRead(QString("lang/hints.") + GetParam() + ".htm");
    auto headers = [](const QByteArray& text) {
        QList<QByteArray> out;
        for (const QByteArray& line : text.split('\n'))
            if (line.trimmed().startsWith('$'))
                out << line.trimmed();
        return out;
    };
    ASSERT_EQ(headers(own), headers(general));
    auto tags = [](const QByteArray& text) {
        QList<QByteArray> out;
        for (int i = text.indexOf('<'); i >= 0; i = text.indexOf('<', i + 1))
            out << text.mid(i, text.indexOf('>', i) + 1 - i);
        return out;
    };
    HintFiles files;
    for (const QByteArray& header : headers(general))
        for (const QByteArray& key : header.mid(1).split(',')) {
            const QByteArray translated = hintSections(own, key.trimmed());
            const QByteArray english = hintSections(general, key.trimmed());
            EXPECT_EQ(files.hint(key.trimmed(), GetParam()).toUtf8(), translated) << key.constData();
            EXPECT_NE(translated.trimmed(), english.trimmed()) << key.constData();
            EXPECT_EQ(tags(translated), tags(english)) << key.constData();
        }
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedLanguageHints, ::testing::Values("de", "hu", "ru"),
    [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

} // namespace
