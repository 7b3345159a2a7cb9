#include "common/filenamecodec.h"
#include "tests/testutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextDecoder>

#include <gtest/gtest.h>

namespace {

struct NameCase
{
    const char* name;
    QByteArray bytes;
    QString text; // what the bytes read as
};

class FileNameCodec : public ::testing::TestWithParam<NameCase>
{
};

// Every byte string reads as a text that writes back as the same bytes; valid UTF-8 reads as itself.
TEST_P(FileNameCodec, RoundTrip)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(decodeFileNameBytes(c.bytes), c.text);
    EXPECT_EQ(encodeFileNameBytes(decodeFileNameBytes(c.bytes)), c.bytes);

    // Fed a byte at a time, as a stream decoder would, it reads the same; a sequence cut at the end
    // waits for the next byte, here a "/".
    installLosslessFileNameCodec();
    QTextDecoder decoder(QTextCodec::codecForLocale());
    QString streamed;
    for (char b : c.bytes + "/")
        streamed += decoder.toUnicode(&b, 1);
    EXPECT_EQ(streamed, c.text + "/");
}

QString esc(std::initializer_list<ushort> bytes)
{
    QString s;
    for (ushort b : bytes)
        s += QChar(ushort(0xDC00 + b));
    return s;
}

INSTANTIATE_TEST_SUITE_P(Names, FileNameCodec,
    ::testing::Values(NameCase {"Ascii", "model.stl", "model.stl"},
        NameCase {"Utf8",
            "W\xc3\xbc"
            "rfel \xe6\xa8\xa1\xe5\x9e\x8b.stl",
            QString::fromUtf8("Würfel 模型.stl")},
        NameCase {"FourByteSequence", "\xf0\x9f\x98\x80.obj", QString::fromUtf8("\xf0\x9f\x98\x80.obj")},
        // A Latin-1 name: the lone byte is kept as an escape.
        NameCase {"Latin1", "W\xfcrfel.stl", "W" + esc({0xFC}) + "rfel.stl"},
        NameCase {"CutSequence", "a\xe6\xa8", "a" + esc({0xE6, 0xA8})},
        NameCase {"Overlong", "\xc0\xaf", esc({0xC0, 0xAF})},
        NameCase {"EncodedSurrogate", "\xed\xb2\x80", esc({0xED, 0xB2, 0x80})},
        NameCase {"BeyondUnicode", "\xf5\x80\x80\x80", esc({0xF5, 0x80, 0x80, 0x80})},
        NameCase {"StrayContinuation", "\x80x\xbf", esc({0x80}) + "x" + esc({0xBF})}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// Installed, the codec is what Qt's file functions use: a name that is not UTF-8 opens.
TEST(FileNameCodecInstalled, FilesWithSuchNamesOpen)
{
    installLosslessFileNameCodec();
    QTemporaryDir dir;
    const QString name = dir.path() + "/" + decodeFileNameBytes("r\xe9sultat.gcode");
    EXPECT_EQ(QFile::encodeName(name), QFile::encodeName(dir.path()) + "/r\xe9sultat.gcode");
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    EXPECT_TRUE(QFile::exists(name));
    EXPECT_EQ(QFile::decodeName(QFile::encodeName(name)), name);
    // A surrogate that is no escape cannot be written as a name byte.
    EXPECT_EQ(encodeFileNameBytes(QString(QChar(ushort(0xD800))) + "a"), QByteArray("?a"));
}

} // namespace
