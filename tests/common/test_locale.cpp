#include "common/utils.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Everything these helpers read or write as text, in one string.
QString textsOfTheHelpers()
{
    struct Vec3
    {
        float x, y, z;
    };
    QStringList out;
    out << QString::fromLatin1(dxfLine(115, 0, -1.25, 0.2, 10.5, 1234567.125, 0.2));
    out << toString(Vec3 {1, 2.5f, -3.75f}, 3) << secondsToStr(90061.5f) << toIdStr(1234567, 9);
    out << QString::number(getStrSuffix("layer1234567")) << toHex(1234567, 8) << padLeft("1.5", '0', 6);
    out << QString::fromLatin1(hexToBin("312e35")) << QString::fromLatin1(binToHex("1,5"));
    out << QString::number(paramInt(0, -1)) << toPlainText("<p>1.234,5 &gt; 2</p>");
    return out.join('|');
}

// A decimal-comma locale in the C library and in Qt must not change any text of the helpers: a C-library
// strtof under de_DE reads "1.5" as 1, and printf writes "0,200000".
TEST(Locale, HelpersReadAndWriteTheSameUnderADecimalCommaLocale)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const QLocale savedQt;
    const QString inC = textsOfTheHelpers();
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the locale de_DE.UTF-8 is not generated";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5"); // the locale is really in force
    const QString inDe = textsOfTheHelpers();
    std::setlocale(LC_ALL, saved.c_str());
    QLocale::setDefault(savedQt);
    EXPECT_EQ(inDe.toStdString(), inC.toStdString());
    EXPECT_TRUE(inC.contains("\r\n0.200000\r\n"));
}

} // namespace
