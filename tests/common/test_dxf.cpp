/*
 * Checks the text of the DXF export and the rules for file names. The export is made of three
 * pieces that fit only in order: the header ends with a group code 0, each line entity begins with
 * the value for that code and ends with the next 0, and the footer begins with the ENDSEC that
 * completes the last pair. The cases test each piece alone, then an assembled file as code and
 * value pairs. The file-name cases check which names are refused and how sanitizing repairs them.
 */
#include "common/utils.h"

#include <gtest/gtest.h>

namespace {

TEST(Dxf, LineEntityWithCrLf)
{
    const QByteArray expected
        = "LINE\r\n5\r\n73\r\n330\r\n1F\r\n100\r\nAcDbEntity\r\n8\r\n0\r\n6\r\nContinuous\r\n62\r\n7\r\n"
          "100\r\nAcDbLine\r\n10\r\n0.000000\r\n20\r\n0.000000\r\n30\r\n0.200000\r\n"
          "11\r\n10.500000\r\n21\r\n0.000000\r\n31\r\n0.200000\r\n0\r\n";
    // Handle 115 is written in hexadecimal as 73, the first entity handle.
    EXPECT_EQ(dxfLine(115, 0, 0, 0.2, 10.5, 0, 0.2), expected);

    struct
    {
        int handle;
        QByteArray text;
    } handles[] = {{5, "\r\n5\r\n05\r\n"}, {4096, "\r\n5\r\n1000\r\n"}, {255, "\r\n5\r\nFF\r\n"}};
    // Handles are upper-case hexadecimal with at least two digits: 5 gives 05, 255 gives FF, and
    // 4096 keeps its four digits.
    for (const auto& h : handles)
        EXPECT_TRUE(dxfLine(h.handle, 0, 0, 0, 0, 0, 0).contains(h.text)) << h.handle;

    // Six decimals as "%f" writes them: rounded, negative, large.
    const QByteArray s = dxfLine(1, -1.5, 2.0000005, 1e7, 1.0 / 3, -0.0000004, 123456.7890125);
    // The line ends around each value force a match of the whole number. A tiny negative number
    // rounds to zero but keeps its sign.
    for (const char* v : {"\r\n-1.500000\r\n", "\r\n2.000001\r\n", "\r\n10000000.000000\r\n", "\r\n0.333333\r\n",
             "\r\n-0.000000\r\n", "\r\n123456.789012\r\n"})
        EXPECT_TRUE(s.contains(v)) << v;
}

TEST(Dxf, HeaderAndFooterFrameTheEntities)
{
    const QByteArray header = dxfHeader();
    const QByteArray footer = dxfFooter();
    EXPECT_TRUE(header.startsWith("  0\nSECTION\n  2\nHEADER\n"));
    EXPECT_TRUE(header.contains("  9\n$ACADVER\n  1\nAC1015\n"));
    EXPECT_TRUE(header.contains("  9\n$HANDSEED\n  5\n74\n"));
    EXPECT_TRUE(
        header.contains("  5\n1F\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n  2\n*Model_Space\n"));
    EXPECT_TRUE(header.endsWith("  0\nSECTION\n  2\nENTITIES\n  0\n"));
    EXPECT_TRUE(footer.startsWith("ENDSEC\n  0\nSECTION\n  2\nOBJECTS\n"));
    EXPECT_TRUE(footer.endsWith("  0\nEOF\n"));
    EXPECT_FALSE(header.contains('\r')); // the fixed parts keep LF line ends
    EXPECT_FALSE(footer.contains('\r'));

    // Every handle of the fixed parts lies below the first entity handle 73 hexadecimal. The footer's
    // first line is the value of the group code that ends the entities.
    for (const QByteArray& part : {header, footer}) {
        const QList<QByteArray> lines = part.split('\n');
        // From the right start, codes sit at every second index and their values right behind
        // them. The bound skips the empty piece that split leaves after the final line feed.
        for (int i = part == footer ? 1 : 0; i + 1 < lines.size(); i += 2) {
            const QByteArray code = lines[i].trimmed();
            ASSERT_EQ(lines[i].size(), 3)
                << "group codes are right-aligned in three columns: " << lines[i].toStdString();
            if (code == "5" || code == "105" || code == "330" || code == "340" || code == "350") {
                bool ok = false;
                const uint handle = lines[i + 1].toUInt(&ok, 16);
                // The seed value 74 is exempt, as it is the next handle to hand out and lies above
                // the limit of 73.
                if (i == 0 || lines[i - 1].trimmed() != "$HANDSEED") {
                    ASSERT_TRUE(ok) << lines[i + 1].toStdString();
                    EXPECT_LT(handle, 0x73u) << lines[i + 1].toStdString();
                }
            }
        }
    }
}

TEST(Dxf, AssembledFileIsWellFormed)
{
    QByteArray file
        = dxfHeader() + dxfLine(115, 0, 0, 0.2, 10.5, 0, 0.2) + dxfLine(116, 1, 2, 3, 4, 5, 6) + dxfFooter();
    // The entities use CR LF and the fixed parts LF, so both are brought to one form before
    // splitting.
    file.replace("\r\n", "\n");
    const QList<QByteArray> lines = file.split('\n');
    ASSERT_EQ(lines.size() % 2, 1); // pairs of lines and the final line feed
    int sections = 0, ends = 0, lineEntities = 0;
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        bool ok = false;
        const int code = lines[i].trimmed().toInt(&ok);
        ASSERT_TRUE(ok) << "line " << i + 1 << ": " << lines[i].toStdString();
        if (code == 0) {
            // Each comparison adds 1 when true and 0 otherwise.
            sections += lines[i + 1] == "SECTION";
            ends += lines[i + 1] == "ENDSEC";
            lineEntities += lines[i + 1] == "LINE";
        }
    }
    EXPECT_EQ(sections, 6); // HEADER, CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS
    EXPECT_EQ(ends, 6);
    EXPECT_EQ(lineEntities, 2);
    // The last piece is the empty one after the final line feed, so EOF is the one before it.
    EXPECT_EQ(lines[lines.size() - 2], "EOF");
}

TEST(FileNames, Validity)
{
    // Windows device names are refused in either case and also with an extension, while CONSOLE
    // and COM10 below are ordinary names.
    const char* invalid[] = {"", " a", "a ", "a:b", "a?", "a\tb", "...", "con", "Com1.txt", "LPT9.log", "name.", "a/b",
        "a\\b", "a\"b", "a|b", "a*b", "a<b>"};
    for (const char* t : invalid)
        EXPECT_FALSE(isValidFilename(QString::fromUtf8(t))) << t;
    // The zero character is added as a QChar because a C string would end at it.
    EXPECT_FALSE(isValidFilename(QString("a") + QChar(0) + "b"));
    EXPECT_FALSE(isValidFilename(QString("a") + QChar(0x85)));
    const char* valid[] = {"CONSOLE", "COM10", "a.b", "my preset", "\xc3\xa4rger"};
    for (const char* t : valid)
        EXPECT_TRUE(isValidFilename(QString::fromUtf8(t))) << t;
}

TEST(FileNames, Sanitizing)
{
    struct
    {
        QString in, out;
    } cases[] = {
        {"  a/b  ", "a_b"},
        {"con", "con_"},
        {"aux.txt", "aux.txt_"},
        {"name.", "name._"},
        {"a*b?c", "a_b_c"},
        {"...", "..."}, // only dots: unchanged, still invalid
        {"", ""},
        {"a\tb", "a_b"},
        {"COM1", "COM1_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sanitizeFilename(c.in).toStdString(), c.out.toStdString()) << c.in.toStdString();
    // The outer blanks must go before the final dot is looked at; otherwise the trimmed name would
    // still end in a dot and be invalid.
    EXPECT_TRUE(isValidFilename(sanitizeFilename(" x:y. ")));
}

} // namespace
