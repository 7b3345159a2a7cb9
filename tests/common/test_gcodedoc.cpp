/*
 * Runs the chunked G-code document through its life: loading a file in pieces cut at line ends,
 * appending text directly, simulating the pieces, looking up chunks, lines and bytes, and saving.
 * Text enters through load or append, which give each chunk its byte offset and tag;
 * simulateDocument then adds the line totals and states that the lookups by line rely on. Offsets
 * and byte totals can therefore be checked right after appending, while lookups by line need the
 * simulation first.
 */
#include "common/gcode.h"
#include "common/utils.h"
#include "tests/common/test_gcodeutil.h"
#include "tests/testutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <thread>

namespace {

// The caller gives the seed, so a failing run can be repeated with the same text. Exactly the
// requested number of bytes comes back, which means the last line may be cut short and lack its
// terminator.
QByteArray randomGCode(int bytes, uint32_t seed, bool mixedTerminators)
{
    std::mt19937 rng(seed);
    QByteArray t;
    const char* terms[] = {"\r\n", "\n", "\r", "\n\r", "\r\n\r\n"};
    while (t.size() < bytes) {
        QByteArray l = "G1 X";
        // The fraction is not padded: draws of 12 and 5 give X12.5, not X12.005. C++ leaves the
        // order of the two draws open, so one seed can give different texts with different
        // compilers.
        l += QByteArray::number(int(rng() % 200)) + "." + QByteArray::number(int(rng() % 1000));
        if (rng() % 2)
            l += " E" + QByteArray::number(int(rng() % 10)) + ".5";
        if (rng() % 10 == 0)
            l += " ;segType:Infill";
        t += l + (mixedTerminators ? terms[rng() % 5] : "\r\n");
    }
    t.truncate(bytes);
    return t;
}

// The file is flushed and closed when f goes out of scope at the return, so the caller can load
// the path at once.
QString writeTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    QString path = dir.path() + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
}

TEST(GCodeDoc, LoadCutsWholeLines)
{
    QTemporaryDir dir;
    const QByteArray data = randomGCode(1000000, 7, false);
    const QString path = writeTemp(dir, "a.gcode", data);
    GCode doc;
    doc.load(path, 262144, true);
    // Three reads of 262144 bytes cover 786432 of the 1000000, and cutting back to a line end only
    // shortens a chunk, so at least four are needed.
    ASSERT_GE(doc.chunks.size(), 4u);
    int64_t offset = 0;
    for (size_t i = 0; i < doc.chunks.size(); ++i) {
        const GCodeChunk& c = *doc.chunks[i];
        EXPECT_EQ(c.byteOffset, offset);
        EXPECT_EQ(c.tag, 0);
        // The last chunk is exempt: the text was truncated at a byte count and may stop in the
        // middle of a line.
        if (i + 1 < doc.chunks.size()) {
            EXPECT_TRUE(c.text.endsWith("\r\n")) << i; // never a CR LF split
            EXPECT_FALSE(doc.chunks[i + 1]->text.startsWith('\n'));
        }
        offset += c.text.size();
    }
    EXPECT_EQ(offset, data.size());
    EXPECT_EQ(doc.totalBytes, data.size());
}

TEST(GCodeDoc, ChunkedSimulationEqualsWholeText)
{
    // Any read size, any mix of CR, LF and their pairs: the lines of the chunks are the lines of the text.
    QTemporaryDir dir;
    const QByteArray data = randomGCode(60000, 11, true);
    const QString path = writeTemp(dir, "m.gcode", data);
    GCodeSim whole;
    GCodeStream wholeStates = simulateText(whole, data, SimPath::Fast);
    for (int chunkBytes : {97, 256, 1000, 4096, 65536}) {
        GCode doc;
        doc.load(path, chunkBytes, true);
        simulateDocument(doc);
        EXPECT_EQ(doc.totalLines, whole.state.line + 1) << chunkBytes;
        EXPECT_EQ(doc.sim.state.line, whole.state.line) << chunkBytes;
        EXPECT_EQ(doc.sim.state.x, whole.state.x);
        EXPECT_EQ(doc.sim.state.textPos, whole.state.textPos);
        EXPECT_EQ(doc.sim.totalTime, whole.totalTime);
    }
}

TEST(GCodeDoc, ReadEdges)
{
    QTemporaryDir dir;
    // The run "\r\n\r\n" straddles the read end: the cut must not pair the LF with the next CR.
    QByteArray run = QByteArray(40, 'x') + "\r\n\r\n" + QByteArray(40, 'y') + "\r\n";
    GCode doc;
    // The 43 bytes read are the 40 x, CR LF and the second CR. The chunk has to stop after byte 42
    // so that this CR opens the next chunk together with its LF.
    doc.load(writeTemp(dir, "r.gcode", run), 43, true);
    ASSERT_GE(doc.chunks.size(), 2u);
    EXPECT_EQ(doc.chunks[0]->text, QByteArray(40, 'x') + "\r\n");

    // No line end in the read: the whole read is one chunk.
    QByteArray longLine = QByteArray(20000, 'z') + "\r\n";
    GCode doc2;
    doc2.load(writeTemp(dir, "l.gcode", longLine), 16384, true);
    ASSERT_EQ(doc2.chunks.size(), 2u);
    EXPECT_EQ(doc2.chunks[0]->text.size(), 16384);

    // A read ending in CR LF keeps both bytes.
    QByteArray pair = QByteArray(98, 'a') + "\r\n" + QByteArray(50, 'b');
    GCode doc3;
    doc3.load(writeTemp(dir, "p.gcode", pair), 100, true);
    EXPECT_EQ(doc3.chunks[0]->text.size(), 100);
}

TEST(GCodeDoc, MissingFile)
{
    GCode doc;
    const QString path = "/nonexistent/zv/file.gcode";
    // The last argument of load decides how a failure shows: true throws the text, false returns
    // quietly and leaves the document without chunks.
    EXPECT_EQ(thrownText([&] { doc.load(path, 1000, true); }), "File not found \"" + path + "\"");
    doc.load(path, 1000, false);
    EXPECT_TRUE(doc.chunks.empty());

    QTemporaryDir dir; // there, but no file to read
    EXPECT_EQ(thrownText([&] { doc.load(dir.path(), 1000, true); }), "Cannot read file \"" + dir.path() + "\"");
    doc.load(dir.path(), 1000, false);
    EXPECT_TRUE(doc.chunks.empty());

    // A pipe is refused before it is opened, which would wait for a writer.
    const QString pipe = dir.path() + "/pipe.gcode";
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(thrownText([&] { doc.load(pipe, 1000, true); }), "Cannot read file \"" + pipe + "\"");
    doc.load(pipe, 1000, false);
    EXPECT_TRUE(doc.chunks.empty());
}

TEST(GCodeDoc, SaveIsAtomicAndReportsFailure)
{
    QTemporaryDir dir;
    GCode doc;
    doc.append("G1 X1\r\n", 1);
    doc.append("G1 X2\r\n", 2);
    const QString path = dir.path() + "/sub/out.gcode";
    ASSERT_TRUE(doc.save(path));
    EXPECT_EQ(fileRead(path), "G1 X1\r\nG1 X2\r\n");

    QDir().mkpath(dir.path() + "/isdir.gcode");
    EXPECT_FALSE(doc.save(dir.path() + "/isdir.gcode"));
    // A regular file stands where the folder would have to be, so creating it fails even for a
    // user with full permissions.
    const QString blocker = writeTemp(dir, "file", "x");
    EXPECT_FALSE(doc.save(blocker + "/out.gcode")); // the folder cannot be made
    EXPECT_EQ(fileRead(path), "G1 X1\r\nG1 X2\r\n");
}

// Only a regular file is replaced: renaming the temporary file over a device, pipe or folder would
// replace the node itself. A link to a regular file is written through and stays a link.
TEST(GCodeDoc, SaveReplacesOnlyRegularFiles)
{
    QTemporaryDir dir;
    GCode doc;
    doc.append("G1 X1 E1\r\n", 1);
    // lstat looks at a link itself instead of following it, so a link to a device reports S_IFLNK.
    // A path that cannot be examined gives 0, which equals none of the expected types.
    auto type = [](const QString& p) {
        struct stat st = {};
        return lstat(QFile::encodeName(p).constData(), &st) == 0 ? mode_t(st.st_mode & S_IFMT) : mode_t(0);
    };
    const QString pipe = dir.path() + "/pipe.gcode";
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString linkToNull = dir.path() + "/null.gcode";
    ASSERT_TRUE(QFile::link("/dev/null", linkToNull));
    QDir(dir.path()).mkdir("folder.gcode");
    const struct
    {
        const char* what;
        QString path;
        QString reason;
        mode_t typeAfter; // of the path itself, unchanged
    } refused[] = {
        {"character device", "/dev/null", "it is not a regular file", S_IFCHR},
        {"full device", "/dev/full", "it is not a regular file", S_IFCHR},
        {"pipe", pipe, "it is not a regular file", S_IFIFO},
        {"link to a device", linkToNull, "it is not a regular file", S_IFLNK},
        {"folder", dir.path() + "/folder.gcode", "it is a folder", S_IFDIR},
    };
    for (const auto& c : refused) {
        QString error = "unset";
        EXPECT_FALSE(doc.save(c.path, &error)) << c.what;
        EXPECT_EQ(error, c.reason) << c.what;
        EXPECT_EQ(type(c.path), c.typeAfter) << c.what;
    }
    EXPECT_EQ(type("/dev/null"), mode_t(S_IFCHR));

    const QString target = dir.path() + "/target.gcode";
    fileWrite(target, "old");
    const QString link = dir.path() + "/link.gcode";
    ASSERT_TRUE(QFile::link(target, link));
    QString error;
    ASSERT_TRUE(doc.save(link, &error)) << qPrintable(error);
    EXPECT_EQ(type(link), mode_t(S_IFLNK));
    EXPECT_EQ(fileRead(target), "G1 X1 E1\r\n");
}

// The path is the user's: "C:/x.gcode" is a folder "C:" here, not the program's data folder.
TEST(GCodeDoc, SaveUsesThePathAsGiven)
{
    QTemporaryDir dir;
    GCode doc;
    doc.append("G1 X1\r\n", 1);
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const bool ok = doc.save("C:/x.gcode");
    // Goes back before the result is asserted. The working directory belongs to the whole process,
    // and a failing ASSERT_TRUE returns at once, which would leave later tests in a folder about
    // to be deleted.
    QDir::setCurrent(saved);
    ASSERT_TRUE(ok);
    QFile f(dir.path() + "/C:/x.gcode");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "G1 X1\r\n");
}

// Whether a document builds anything: extrusion that goes somewhere on an object's path.
TEST(GCodeDoc, ModelExtrusion)
{
    // The segType in force decides, and moves without a type count too. In the retract case the
    // first move, X10 with E going from 0 to 1, settles the answer, and the later drop to 0.5 does
    // not take it back.
    const struct
    {
        const char* what;
        QVector<QByteArray> chunks;
        bool expected;
    } cases[] = {
        {"empty", {}, false},
        {"only travel", {"G1 X10 Y10\r\nG1 X20\r\n"}, false},
        {"prime and retract in place", {"G1 E5\r\nG1 E4\r\nG1 E6\r\n"}, false},
        {"a skirt around nothing", {";segType:Skirt\r\nG1 X10 Y10\r\nG1 X20 E1\r\n"}, false},
        {"raft, support and pillar",
            {";segType:Raft\r\nG1 X20 E1\r\n;segType:Support\r\nG1 X30 E2\r\n"
             ";segType:Pillar\r\nG1 Y30 E3\r\n;segType:SupportTouch\r\nG1 X0 E4\r\n"},
            false},
        {"retract while moving", {";segType:Perimeter\r\nG1 X10 E1\r\nG1 X20 E0.5\r\n"}, true},
        {"a perimeter after the skirt, in a later chunk",
            {";segType:Skirt\r\nG1 X10 E1\r\n", ";segType:Perimeter\r\nG1 Y10 E2\r\n"}, true},
        {"untyped extrusion", {"G1 X10 E1\r\n"}, true},
        {"infill", {";segType:Infill\r\nG1 Y5 E0.1\r\n"}, true},
    };
    for (const auto& c : cases) {
        GCode doc;
        for (const QByteArray& t : c.chunks)
            doc.append(t, 0);
        EXPECT_EQ(doc.hasModelExtrusion(), c.expected) << c.what;
    }
}

TEST(GCodeDoc, TakingChunks)
{
    GCode doc;
    EXPECT_EQ(doc.getUnprocessedChunk_tsafe(), nullptr);
    doc.append("G1 X1\r\n", 0);
    doc.append("G1 X2\r\n", 1);
    EXPECT_EQ(doc.getUnprocessedChunkCnt_tsafe(), 2);
    GCodeSim start;
    // Storing the last chunk first: the earlier one is never handed out any more.
    doc.setChunkStreamV2_tsafe(doc.chunks[1].get(), start, 1, 1, 0.5f);
    EXPECT_EQ(doc.getUnprocessedChunk_tsafe(), nullptr);
    // Chunk 0 still counts as unprocessed although it is no longer handed out, so a count above
    // zero does not promise that a chunk can be taken.
    EXPECT_EQ(doc.getUnprocessedChunkCnt_tsafe(), 1);
    doc.append("G1 X3\r\n", 2);
    EXPECT_EQ(doc.getUnprocessedChunk_tsafe(), doc.chunks[2].get());
    EXPECT_TRUE(doc.chunks[2]->taken);
    EXPECT_EQ(doc.lastTime, 0.5f);

    GCode other;
    other.append("x", 0);
    EXPECT_EQ(thrownText([&] { doc.setChunkStreamV2_tsafe(other.chunks[0].get(), start, 0, 0, 0); }),
        "setChunkStream() inknown chunk");
    EXPECT_EQ(thrownText([&] { doc.lengthBeforeChunk(other.chunks[0].get()); }), "setChunkStream() inknown chunk");
    EXPECT_EQ(doc.lengthBeforeChunk(doc.chunks[2].get()), 14);
    EXPECT_EQ(doc.getChunkIndex(doc.chunks[1].get()), 1);
    EXPECT_EQ(doc.getChunkIndex(other.chunks[0].get()), -1);
}

GCode& loadedDoc(GCode& doc)
{
    doc.append("G1 X1 F600\r\nG1 X2\r\nG1 X3\r\n", 0);
    doc.append("G1 X4\r\nG197 \"pause\"\r\nT1\r\n", 1);
    doc.append("T0\r\nG1 X9 ;done\r\n", 2);
    simulateDocument(doc);
    return doc;
}

TEST(GCodeDoc, LookupsByLineAndByte)
{
    GCode doc;
    loadedDoc(doc);
    EXPECT_EQ(doc.totalLines, 8);
    EXPECT_EQ(doc.getChunkIndexAtLine(2), 0);
    EXPECT_EQ(doc.getChunkIndexAtLine(3), 1);
    EXPECT_EQ(doc.getChunkIndexAtLine(8), -1);
    EXPECT_EQ(doc.getChunkIndexAtState(6), 2);
    int first = -1;
    EXPECT_EQ(doc.getChunkAtLine(4, first), doc.chunks[1].get());
    EXPECT_EQ(first, 3);
    // A line past the end still yields the last chunk, but first becomes the line count 8 and not
    // 6, where that chunk begins.
    EXPECT_EQ(doc.getChunkAtLine(100, first), doc.chunks[2].get());
    EXPECT_EQ(first, 8);
    GCode empty;
    EXPECT_EQ(empty.getChunkAtLine(0, first), nullptr);
    EXPECT_EQ(first, 0);

    const QByteArray all = doc.chunks[0]->text + doc.chunks[1]->text + doc.chunks[2]->text;
    // Bytes 25 and 26 lie on either side of the first chunk border. After the last byte the list
    // jumps back to 30 and 3, so a lookup may not rely on rising positions.
    for (int64_t i : {int64_t(0), int64_t(25), int64_t(26), int64_t(all.size() - 1), int64_t(30), int64_t(3)})
        EXPECT_EQ(doc[i], int(all[int(i)])) << i;
    EXPECT_EQ(doc[-1], 0);
    EXPECT_EQ(doc[all.size()], 0);
    EXPECT_EQ(doc.seekChunk(all.size()), nullptr);
}

TEST(GCodeDoc, StateAfterLine)
{
    GCode doc;
    loadedDoc(doc);
    GCodeState s = doc.dstream(3);
    EXPECT_EQ(s.x, 4.0f);
    EXPECT_EQ(s.line, 3);
    // F600 is 10 mm per second, so the 4 mm to X4 take 0.4 s. The sum of four steps of 0.1 is
    // rounded, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(s.time, 0.4f);
    GCodeState last = doc.dstream(7);
    EXPECT_EQ(last.x, 9.0f);
    EXPECT_EQ(last.line, 7);
    EXPECT_EQ(last.tool, 0);
    EXPECT_EQ(doc.dstream(8).line, -1); // at the end: a fresh state
    EXPECT_EQ(doc.dstream(8).x, 0.0f);

    // A line with two commands is replayed in full.
    GCode two;
    two.append("G1 X1 F600\r\nG1 X2 G1 X5\r\nG1 X6\r\n", 0);
    simulateDocument(two);
    EXPECT_EQ(two.dstream(1).x, 5.0f);
}

TEST(GCodeDoc, FindCommandAndCounts)
{
    GCode doc;
    loadedDoc(doc);
    QString rest = "unchanged";
    EXPECT_EQ(doc.findCommand(4, "G197", rest), 4);
    EXPECT_EQ(rest, "\"pause\"");
    EXPECT_EQ(doc.findCommand(5, "T0", rest), 6); // first line of a later chunk
    EXPECT_EQ(rest, "");
    rest = "unchanged";
    EXPECT_EQ(doc.findCommand(5, "G197", rest), -1);
    EXPECT_EQ(rest, "unchanged");

    // Counts separators plus one, so a text ending in a separator has an empty last line: two
    // separators give 3. totalLines differs here, with 8 for eight terminated lines.
    EXPECT_EQ(GCode::countLines("", "\r\n"), 1);
    EXPECT_EQ(GCode::countLines("a\r\nb\r\n", "\r\n"), 3);

    EXPECT_EQ(doc.toolheadsUsedCount(), 2); // T1 and back to T0
    GCode once;
    once.append("T1\r\n", 0);
    simulateDocument(once);
    EXPECT_EQ(once.toolheadsUsedCount(), 1);
    GCode none;
    none.append("G1 X1\r\n", 0);
    simulateDocument(none);
    EXPECT_EQ(none.toolheadsUsedCount(), 1);

    doc.clear();
    EXPECT_TRUE(doc.chunks.empty());
    EXPECT_EQ(doc.totalLines, 0);
    EXPECT_EQ(doc.totalBytes, 0);
    EXPECT_EQ(doc.sim.state.line, -1);
}

TEST(GCodeDoc, AppendingFromSeveralThreads)
{
    // Producers append their layers while a consumer takes chunks; each producer's layers stay in its
    // order, offsets stay contiguous and every chunk is taken once, in document order.
    GCode doc;
    // The tag packs producer and layer as p * 1000 + l, so layers must stay below 1000: tag 2017
    // is layer 17 of producer 2.
    const int producers = 4, layers = 300;
    std::atomic<bool> done {false};
    std::vector<GCodeChunk*> taken;
    std::thread consumer([&] {
        for (;;) {
            GCodeChunk* c = doc.getUnprocessedChunk_tsafe();
            if (c) {
                taken.push_back(c);
                continue;
            }
            if (done.load()) {
                // A chunk may have been appended between the failed take and the reading of done,
                // so the queue is emptied once more before leaving. Without this the last chunks
                // could be missed.
                while ((c = doc.getUnprocessedChunk_tsafe()))
                    taken.push_back(c);
                return;
            }
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back([&doc, p] {
            for (int l = 0; l < layers; ++l)
                doc.append_tsafe(QByteArray("G1 Z") + QByteArray::number(l) + "\r\n", p * 1000 + l);
        });
    for (auto& t : threads)
        t.join();
    // Set only after the producers are joined, so once the consumer sees it, nothing more is
    // appended.
    done = true;
    consumer.join();

    ASSERT_EQ(doc.chunks.size(), size_t(producers * layers));
    ASSERT_EQ(taken.size(), doc.chunks.size());
    int64_t offset = 0;
    std::vector<int> lastLayer(producers, -1);
    for (size_t i = 0; i < doc.chunks.size(); ++i) {
        const GCodeChunk* c = doc.chunks[i].get();
        EXPECT_EQ(taken[i], c);
        EXPECT_EQ(c->byteOffset, offset);
        offset += c->text.size();
        int p = c->tag / 1000, l = c->tag % 1000;
        EXPECT_GT(l, lastLayer[size_t(p)]);
        lastLayer[size_t(p)] = l;
    }
    EXPECT_EQ(doc.totalBytes, offset);
}

TEST(GCodeDoc, OffsetsBeyondTwoGiB)
{
    // Eight shared 256 MiB chunks (one allocation) put the next chunk past 2^31.
    const QByteArray big(256 << 20, ' ');
    GCode doc;
    for (int i = 0; i < 8; ++i) {
        doc.append(big, i);
        // Marks the filler as taken and stores a result of no lines for it, so simulateDocument
        // goes straight to the short chunk instead of scanning 2 GiB of spaces.
        doc.chunks.back()->taken = true;
        doc.setChunkStreamV2_tsafe(doc.chunks.back().get(), doc.sim, 0, 0, 0);
    }
    doc.append("G1 X7 F600\r\nG1 X8\r\n", 8);
    // The cast comes first so that the shift is done in 64 bits; 8 times 2^28 is 2^31, one more
    // than a signed 32-bit integer holds.
    const int64_t base = int64_t(8) << 28;
    EXPECT_EQ(doc.chunks.back()->byteOffset, base);
    EXPECT_EQ(doc.totalBytes, base + 19);
    simulateDocument(doc);
    EXPECT_EQ(doc.sim.state.textPos, base + 17);
    EXPECT_EQ(doc.sim.state.line, 1);
    EXPECT_EQ(doc[base + 3], int('X'));
    EXPECT_EQ(doc.seekChunk(base + 18), doc.chunks.back().get());
    EXPECT_EQ(doc.lengthBeforeChunk(doc.chunks.back().get()), base);
    EXPECT_EQ(doc.dstream(0).textPos, base + 10);
}

} // namespace
