/*
 * Pins down how an iterator walks a chunk's text by its CR LF separators and finds and edits
 * parameters, and how a splitter turns arriving bytes into lines. The iterator sits inside its
 * chunk and reads that chunk's text; seeks and forward searches move its position, so the checks
 * depend on the order of calls. The splitter keeps an unfinished line in its buffer.
 */
#include "common/gcode.h"
#include "common/gcodelineiterator.h"

#include <gtest/gtest.h>

namespace {

TEST(LineIterator, WithoutSeparators)
{
    GCodeChunk chunk("G1 X1", 0, nullptr, 0);
    LineIterator& it = chunk.it;
    EXPECT_EQ(it.seekToNext(1), 0);
    EXPECT_EQ(it.index, 0);
    EXPECT_EQ(it.curLineSize(), 5 - 1 - 0);
    EXPECT_EQ(it.count(-1, 0), 0);
}

TEST(LineIterator, SeekAndCount)
{
    GCodeChunk chunk("a\r\nb\r\nc\r\nd", 0, nullptr, 0);
    LineIterator& it = chunk.it;
    EXPECT_EQ(it.seekToLine(3), 9);
    EXPECT_EQ(it.index, 3);
    it.init(100);
    it.seekToLine(3);
    EXPECT_EQ(it.absLineIndex(), 103);
    EXPECT_EQ(it.relativeLineIndex(), 3);
    EXPECT_EQ(it.curText(1), "d");
    it.seekToLine(1);
    EXPECT_EQ(it.curText(), "b");

    it.seekToLine(1);
    EXPECT_EQ(it.prevPos, 0);
    EXPECT_EQ(it.pos, 3);
    EXPECT_EQ(it.seekToNext(0), 9); // n <= 0 passes every remaining separator
    EXPECT_EQ(it.index, 3);
    EXPECT_EQ(it.seekToNext(5), 9); // nothing left
    EXPECT_EQ(it.start(), 0);

    EXPECT_EQ(it.count(-1, 5), 3);
    EXPECT_EQ(it.count(0, 4), 2); // through the end of the line holding byte 4
    EXPECT_EQ(it.count(3, 1), 1);
}

TEST(LineIterator, AttachingDrawsIds)
{
    GCodeChunk a("x\r\ny", 0, nullptr, 0);
    GCodeChunk b("z", 0, nullptr, 0);
    LineIterator it("\r\n");
    it.setChunk(&a);
    int first = it.id;
    it.seekToLine(1);
    // Attaching the same chunk again changes neither id nor position; a different chunk draws the
    // next id and starts at 0.
    it.setChunk(&a);
    EXPECT_EQ(it.id, first);
    EXPECT_EQ(it.pos, 3);
    it.setChunk(&b);
    EXPECT_EQ(it.id, first + 1);
    EXPECT_EQ(it.pos, 0);

    GCodeChunk copy = a; // the copy's iterator walks the copy's own text
    // The iterator points at its chunk's text, so a plain member-wise copy would still point into
    // a.
    EXPECT_EQ(copy.it.text, &copy.text);
}

TEST(LineIterator, FindParameterAndChangeIt)
{
    GCodeChunk chunk("G0 Z1.250 F600\r\nG1 X1\r\nG0 Z2\r\n", 0, nullptr, 0);
    LineIterator& it = chunk.it;
    QByteArray v;
    int at = it.findCmd("Z", v, false);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(v, "1.250");
    it.changeParam("1.250", "1.450", at);
    EXPECT_TRUE(chunk.text.startsWith("G0 Z1.450 F600"));
    int unchanged = it.changeParam("9.999", "1", 0);
    EXPECT_EQ(unchanged, 0);
    EXPECT_EQ(chunk.text.size(), 30);

    it.seekToLine(1);
    QByteArray w = "keep";
    EXPECT_EQ(it.findCmd("Z", w, false), -1); // only a later line has a Z
    EXPECT_EQ(w, "keep");
    // Positions count from the start of the chunk: lines of 16 and 7 bytes, then 3 bytes in, give
    // 26.
    EXPECT_EQ(it.findCmd("Z", w, true), 26);
    EXPECT_EQ(w, "2");
    EXPECT_EQ(it.index, 3); // moved past the line of the match

    GCodeChunk lower("G0 z3 F1\r\n", 0, nullptr, 0);
    EXPECT_EQ(lower.it.findCmd("Z", w, false), 3);
    EXPECT_EQ(w, "3");
}

TEST(LineIterator, FindByPattern)
{
    GCodeChunk chunk(";start\r\nG1 X1\r\nG0 F600 Z0.4\r\nG1 X2\r\n", 0, nullptr, 0);
    LineIterator& it = chunk.it;
    int at = it.findCmd("^(G0|T\\d).*?Z([0-9.]+)", true);
    EXPECT_EQ(at, 15);
    EXPECT_EQ(it.absLineIndex(), 3);
    EXPECT_EQ(it.findCmd("^T\\d", true), -1);
    EXPECT_EQ(it.index, 4); // past the last separator
}

struct SplitCase
{
    QByteArray input;
    std::vector<QByteArray> lines;
    QByteArray rest;
};

TEST(LineSplitter, Lines)
{
    // A backspace removes the character before it, so two of them after ab leave nothing of ab,
    // and at the start of a line it has no effect. Text without a line end stays in the buffer.
    const SplitCase cases[] = {
        {"G1 X1\r\nG1", {"G1 X1"}, "G1"},
        {QByteArray("M117 ab\b\bcd\n"), {"M117 cd"}, ""},
        {QByteArray("\b\bX\n"), {"X"}, ""},
        {"\r\n", {""}, ""},
        {"a\nb\n", {"a", "b"}, ""},
    };
    for (const SplitCase& c : cases) {
        LineSplitter s;
        s.buffer = c.input;
        std::vector<QByteArray> got;
        QByteArray line;
        while (s.getLine(line))
            got.push_back(line);
        EXPECT_TRUE(line.isEmpty());
        EXPECT_EQ(got, c.lines) << c.input.toStdString();
        EXPECT_EQ(s.buffer, c.rest);
    }
}

} // namespace
