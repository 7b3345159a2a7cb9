/*
 * Cuts G-code text into chunks at line ends, hands them out for simulation and answers lookups by
 * line, state or byte. Appending gives a chunk its byte offset; the simulating side then takes it
 * with getUnprocessedChunk_tsafe and returns its start state and counts through
 * setChunkStreamV2_tsafe. Until that return a chunk counts zero lines, so line and state lookups
 * pass over it, while byte lookups already find it. The running totals and the two cached indices
 * belong to the chunk list and are reset together with it.
 */
#include "common/gcode.h"

#include "common/utils.h"
#include "common/wholefile.h"

#include <QFile>
#include <QMutexLocker>

#include <algorithm>
#include <set>

// ---- GCodeChunk ----

GCodeChunk::GCodeChunk(const QByteArray& t, int64_t offset, GCode* o, int tg, std::shared_ptr<const void> st)
    : text(t)
    , storage(std::move(st))
    , owner(o)
    , byteOffset(offset)
    , tag(tg)
{
    it.setChunk(this);
}

// The copy shares the storage and keeps the owner, but it is not in the owner's list, so lookups
// that compare chunk addresses do not find it.
GCodeChunk::GCodeChunk(const GCodeChunk& other)
    : text(other.text)
    , storage(other.storage)
    , owner(other.owner)
    , byteOffset(other.byteOffset)
    , tag(other.tag)
    , taken(other.taken)
    , startSim(other.startSim)
    , stateCount(other.stateCount)
    , lineCount(other.lineCount)
    , it(other.it)
{
    // The copied iterator still carries the source chunk's text, so that is dropped before the
    // iterator is bound to this chunk.
    it.text = nullptr;
    it.setChunk(this);
}

GCodeChunk& GCodeChunk::operator=(const GCodeChunk& other)
{
    if (this == &other)
        return *this;
    text = other.text;
    storage = other.storage;
    owner = other.owner;
    byteOffset = other.byteOffset;
    tag = other.tag;
    taken = other.taken;
    startSim = other.startSim;
    stateCount = other.stateCount;
    lineCount = other.lineCount;
    it = other.it;
    it.text = nullptr;
    it.setChunk(this);
    return *this;
}

// Hands over raw pointers into text, so the chunk must live and its text stay unchanged while the
// simulator uses the window.
void GCodeChunk::setWindow(GCodeSim& s) const
{
    const char* b = text.constData();
    s.setTextWindow(b, b + text.size(), byteOffset);
}

// ---- GCode ----

GCode::GCode() = default;

// Destroys the chunks, so pointers obtained earlier from getUnprocessedChunk_tsafe or a lookup
// must not be used afterwards.
void GCode::clear()
{
    QMutexLocker lock(&mutex);
    chunks.clear();
    totalBytes = 0;
    totalStates = totalLines = 0;
    lastTime = 0;
    seekCache = -1;
    lastTakenHint = -1;
    sim.reset();
    sim.clearTextWindow();
}

void GCode::append(const QByteArray& bytes, int tag, std::shared_ptr<const void> storage)
{
    // The offset is the total before these bytes are added, so chunks of 100 and 50 bytes start at
    // 0 and 100 and leave no gaps.
    chunks.push_back(std::make_unique<GCodeChunk>(bytes, totalBytes, this, tag, std::move(storage)));
    totalBytes += bytes.size();
}

void GCode::append_tsafe(const QByteArray& bytes, int tag, std::shared_ptr<const void> storage)
{
    // The mutex is not recursive, which is why append itself takes no lock and can be called from
    // here.
    QMutexLocker lock(&mutex);
    append(bytes, tag, std::move(storage));
}

namespace {

inline bool isEol(char c) { return c == '\r' || c == '\n'; }

// The bytes [from, n) of a read of n bytes, held at window[0...]: where the read is cut, after the line
// end found last in (low, n - 2], never inside a run of CR and LF bytes whose pairs would then be read
// differently on both sides of the cut; n when there is no line end; -1 when bytes before from decide.
int cutPoint(const char* window, int from, int n, int low)
{
    auto at = [window, from](int i) { return window[i - from]; };
    // Starts at n - 2 because a line end in the last byte could be the first half of a pair whose
    // second half is not read yet.
    int i = n - 2;
    while (i > low && !isEol(at(i)))
        --i;
    if (i <= low)
        return n;
    // Pair the run of line-end bytes from its start, as the simulator reads them.
    int r = i;
    while (r > 0 && r > from && isEol(at(r - 1)))
        --r;
    // The run reaches the first byte held, and the byte before it could shift the pairing. At
    // offset 0 nothing precedes it, so a cut can be given.
    if (r > 0 && r == from)
        return -1;
    int p = r;
    for (;;) {
        // Two differing line-end bytes form one terminator, two equal ones are two. For
        // "G1\r\n\r\nM", n is 7, i is 5 and r is 2: the pairs end at 4 and 6, so the cut is 6 and
        // "M" goes to the next chunk.
        int len = (p + 1 < n && isEol(at(p + 1)) && at(p + 1) != at(p)) ? 2 : 1;
        if (p + len > i)
            return p + len;
        p += len;
    }
}

// Limits the backward search to about the last 8000 bytes and to the second half of the chunk
// size: 92000 for a full read of 100000 bytes, 5000 for one of 10000.
int cutLow(int n, int chunkBytes) { return std::max(chunkBytes / 2, n - 8000); }

} // namespace

bool GCode::loadChunk_tsafe(QFile& file, int chunkBytes)
{
    if (!file.isOpen() || file.atEnd() || chunkBytes < 1)
        return false;
    QByteArray buf = file.read(chunkBytes);
    const int n = buf.size();
    if (n <= 0)
        return false;
    // With from at 0 the result is never -1, and a cut lies above low, so at least one byte is
    // consumed per call.
    const int cut = chunkCut(buf.constData(), 0, n, chunkBytes);
    if (cut < n) {
        // Steps back over the bytes after the cut so the next call reads them again; this needs a
        // seekable file. The chunk is appended only once the seek has worked.
        if (!file.seek(file.pos() - (n - cut)))
            return false;
        buf.truncate(cut);
    }
    append_tsafe(buf, 0);
    return true;
}

// The 64 bytes below the search limit leave room to follow a run of line ends back to its start.
int GCode::chunkCutFrom(int n, int chunkBytes) { return std::max(0, cutLow(n, chunkBytes) - 64); }

int GCode::chunkCut(const char* window, int from, int n, int chunkBytes)
{
    const int low = cutLow(n, chunkBytes);
    // A short read, such as 30000 bytes with a chunk size of 100000, lies below the limit of 50000
    // and is taken whole.
    return n - 2 > low ? cutPoint(window, from, n, low) : n;
}

// Appends to whatever the document already holds; call clear first to replace it. Chunks read
// before a failure stay in the list.
void GCode::load(const QString& path, int chunkBytes, bool mustExist)
{
    QFile file(path);
    if (!file.exists()) {
        if (mustExist)
            raiseError("File not found \"" + path + "\"");
        return;
    }
    // A file that is there but cannot be read must not pass for an empty program; a pipe would block
    // the open and a device might never end.
    if (!notARegularFile(path).isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (mustExist)
            raiseError("Cannot read file \"" + path + "\"");
        return;
    }
    while (loadChunk_tsafe(file, chunkBytes)) { }
    // The loop ends the same way at the end of the file and on a read error, so the error tells
    // them apart. It is asked before close, which can reset it.
    const bool failed = file.error() != QFileDevice::NoError;
    file.close();
    if (failed && mustExist)
        raiseError("Cannot read file \"" + path + "\"");
}

bool GCode::save(const QString& path, QString* error) const
{
    WholeFileWriter file(path);
    bool written = file.open();
    // After the first failed write the remaining chunks are skipped and commit is not reached.
    for (const auto& c : chunks)
        written = written && file.write(c->text);
    if (written && file.commit())
        return true;
    if (error)
        *error = file.why();
    return false;
}

bool GCode::hasModelExtrusion() const
{
    GCodeSim s;
    // One simulator runs through all chunks in order, so position and path type carry over from
    // one chunk to the next.
    s.setIgnoreUnknownGCode(true);
    for (const auto& c : chunks) {
        c->setWindow(s);
        const char* cursor = c->text.constData();
        while (*cursor) {
            const GCodeState before = s.state;
            s.processGCodeLine(cursor);
            // Passes over travels, retractions and priming in place, for example e rising from 1
            // to 3 with x and y unchanged.
            if (!(s.state.e > before.e) || (s.state.x == before.x && s.state.y == before.y))
                continue;
            switch (SegType(s.state.segType)) {
            case SegType::Skirt:
            case SegType::Raft:
            case SegType::Support:
            case SegType::SoftSupport:
            case SegType::SupportTouch:
            case SegType::Pillar:
                break;
            default:
                return true;
            }
        }
    }
    return false;
}

// Gives out chunks in document order and null when it has caught up; chunks appended later become
// available then. The pointer stays valid while the list grows, since the list holds chunks by
// pointer. Chunks below lastTakenHint are not revisited.
GCodeChunk* GCode::getUnprocessedChunk_tsafe()
{
    QMutexLocker lock(&mutex);
    int next = lastTakenHint + 1;
    if (next >= int(chunks.size()))
        return nullptr;
    GCodeChunk* c = chunks[size_t(next)].get();
    c->taken = true;
    lastTakenHint = next;
    return c;
}

int GCode::getUnprocessedChunkCnt_tsafe()
{
    QMutexLocker lock(&mutex);
    int n = 0;
    for (const auto& c : chunks)
        n += c->taken ? 0 : 1;
    return n;
}

int GCode::indexOfLocked(GCodeChunk* chunk) const
{
    // The chunk being stored is almost always one of the last appended.
    for (int i = int(chunks.size()) - 1; i >= 0; --i)
        if (chunks[size_t(i)].get() == chunk)
            return i;
    return -1;
}

void GCode::checkExistingChunk(GCodeChunk* chunk) const
{
    if (!chunk || indexOfLocked(chunk) < 0)
        raiseError("setChunkStream() inknown chunk");
}

void GCode::setChunkStreamV2_tsafe(GCodeChunk* chunk, GCodeSim& startState, int lines, int states, float time)
{
    QMutexLocker lock(&mutex);
    int i = chunk ? indexOfLocked(chunk) : -1;
    if (i < 0) {
        // Releases the mutex before the error is reported.
        lock.unlock();
        raiseError("setChunkStream() inknown chunk");
    }
    chunk->taken = true;
    lastTakenHint = std::max(lastTakenHint, i);
    // Without learned patterns and without the tool history: replaying the chunk needs neither.
    chunk->startSim.copyMachineState(startState);
    chunk->lineCount = lines;
    chunk->stateCount = states;
    // The counts are added to the totals, so a chunk is to be stored once between two calls of
    // clear.
    totalLines += lines;
    totalStates += states;
    lastTime = time;
}

int64_t GCode::lengthBeforeChunk(GCodeChunk* chunk)
{
    int64_t sum = 0;
    for (const auto& c : chunks) {
        if (c.get() == chunk)
            return sum;
        sum += c->text.size();
    }
    raiseError("setChunkStream() inknown chunk");
}

int GCode::getChunkIndex(GCodeChunk* chunk) const
{
    for (size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].get() == chunk)
            return int(i);
    return -1;
}

namespace {

// The chunk that holds item n when the chunks' items, counted by the member count, run on end to end.
template <class Chunks> int chunkIndexAt(const Chunks& chunks, int n, int GCodeChunk::*count)
{
    // With counts 10 and 5, item 12 leaves 2 after the first chunk, which is below 5, so the
    // result is 1. Item 15 is past the end and gives -1.
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (n < (*chunks[i]).*count)
            return int(i);
        n -= (*chunks[i]).*count;
    }
    return -1;
}

} // namespace

int GCode::getChunkIndexAtLine(int line) const { return chunkIndexAt(chunks, line, &GCodeChunk::lineCount); }

int GCode::getChunkIndexAtState(int state) const { return chunkIndexAt(chunks, state, &GCodeChunk::stateCount); }

GCodeChunk* GCode::getChunkAtLine(int line, int& firstLine)
{
    firstLine = 0;
    if (chunks.empty())
        return nullptr;
    int first = 0;
    for (const auto& c : chunks) {
        if (line < first + c->lineCount) {
            firstLine = first;
            return c.get();
        }
        first += c->lineCount;
    }
    // A line past the end gives the last chunk, with firstLine holding the sum of all line counts.
    firstLine = first;
    return chunks.back().get();
}

GCodeChunk* GCode::seekChunk(int64_t bytePos)
{
    if (bytePos < 0)
        return nullptr;
    auto holds = [bytePos](const GCodeChunk* c) {
        return c->byteOffset <= bytePos && bytePos < c->byteOffset + c->text.size();
    };
    // Index 0 needs no cache, as the scan below tries that chunk first.
    if (seekCache > 0 && seekCache < int(chunks.size()) && holds(chunks[size_t(seekCache)].get()))
        return chunks[size_t(seekCache)].get();
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (holds(chunks[i].get())) {
            seekCache = int(i);
            return chunks[i].get();
        }
    }
    return nullptr;
}

int GCode::operator[](int64_t bytePos)
{
    GCodeChunk* c = seekChunk(bytePos);
    if (!c)
        return 0;
    // Bytes from 0x80 on come out negative, 0xC3 as -61; 0 stands both for a zero byte and for a
    // position outside the document.
    return int(static_cast<signed char>(c->text.at(int(bytePos - c->byteOffset))));
}

GCodeState GCode::dstream(int line) const
{
    GCodeSim s;
    if (totalLines < line)
        return s.state;
    int n = line + 1;
    for (const auto& c : chunks) {
        if (c->lineCount < n) {
            n -= c->lineCount;
            continue;
        }
        s = c->startSim;
        // Must follow the assignment, which would otherwise overwrite the window.
        c->setWindow(s);
        const int target = s.state.line + n;
        const char* cur = c->text.constData();
        // Counted by lines, not by calls: a line with two commands takes two calls.
        while (*cur && s.state.line < target)
            s.processGCodeLine(cur);
        return s.state;
    }
    return GCodeSim().state;
}

// Finds the first line at or after the given one that contains the command anywhere, so "G1" also
// matches "G10". rest gets that line without the command and trimmed, and stays unchanged when the
// result is -1.
int GCode::findCommand(int line, const QString& command, QString& rest) const
{
    const QByteArray cmd = command.toUtf8();
    int first = 0;
    for (const auto& c : chunks) {
        const int chunkFirst = first;
        first += c->lineCount;
        if (first <= line)
            continue;
        // A search of the raw bytes spares chunks without the command the conversion and
        // splitting.
        if (!c->text.contains(cmd))
            continue;
        int zero = c->text.indexOf('\0');
        const QStringList parts = QString::fromUtf8(zero >= 0 ? c->text.left(zero) : c->text).split("\r\n");
        int from = line > chunkFirst ? line - chunkFirst : 0;
        for (int i = from; i < parts.size(); ++i) {
            if (parts[i].contains(command)) {
                QString r = parts[i];
                r.remove(command);
                rest = r.trimmed();
                return chunkFirst + i;
            }
        }
    }
    return -1;
}

// Text without a separator, even empty text, counts as one line, and a separator at the end adds
// one more.
int GCode::countLines(const QString& text, const QString& separator) { return text.count(separator) + 1; }

int GCode::toolheadsUsedCount() const
{
    std::set<uint8_t> heads(sim.toolsUsed.begin(), sim.toolsUsed.end());
    // A document that has recorded no tool counts as using one.
    return heads.empty() ? 1 : int(heads.size());
}
