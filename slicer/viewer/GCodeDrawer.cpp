#include "slicer/viewer/GCodeDrawer.h"

#include "common/hugepages.h"
#include "common/utils.h"

#include <QFileInfo>

#include <omp.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <deque>
#include <exception>
#include <thread>

namespace {

// Member by member into the record's place: a record built aside and copied in was read back as wider
// words than its members were written with, a stall of a store-to-load forwarding failure per record.
void setRecord(VTState& r, const GCodeState& s)
{
    r.x = s.x;
    r.y = s.y;
    r.z = s.z;
    r.e = s.e;
    r.f = s.f;
    r.segType = s.segType;
    r.tool = s.tool;
}

// Appends to records[0, used), which grow (keeping what they hold) when full; records is resized to
// used by the caller at the end.
VTState& nextRecord(QVector<VTState>& records, VTState*& out, int& used)
{
    if (used == records.size()) {
        records.resize(std::max(16, used + used / 2));
        out = records.data();
    }
    return out[used++];
}

int threadNumber() { return omp_get_thread_num(); }

int teamSize() { return std::max(1, omp_get_num_threads()); }

// n bytes at the offset, or false when the file ends before or cannot be read. Positioned reads: the
// threads of a load read their chunks at the same time.
bool readFully(int fd, char* out, int64_t n, int64_t offset)
{
    while (n > 0) {
        const ssize_t r = ::pread(fd, out, size_t(n), off_t(offset));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        out += r;
        n -= r;
        offset += r;
    }
    return true;
}

// Bulk memory for the chunk texts of a file load. The document keeps every text, so a large file's text
// is all fresh memory: in huge pages it is faulted in 2 MiB at a time instead of 4 KiB. The chunks whose
// texts lie in a block keep it alive.
struct TextBlock
{
    static constexpr size_t kBytes = size_t(32) << 20;
    char* base = nullptr;
    size_t used = 0;

    TextBlock()
        : base(static_cast<char*>(allocateHugePageable(kBytes)))
    {
    }
    ~TextBlock() { releaseHugePageable(base, kBytes); }
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;
};

// The simulator's fast path reads up to 64 bytes from a line's start: texts stay that far from a block's end.
constexpr size_t kTextSlack = 64;

} // namespace

// A chunk on its way to the parse role: planned, then read and put on tape by any thread.
struct GCodeDrawer::Pending
{
    int64_t offset = 0; // document offset of the first byte
    int size = 0;
    QByteArray text; // a file's chunk, read here (the slicer's chunks are in the document already)
    std::shared_ptr<const void> storage; // what text lies in, when it is not its own
    GCodeChunk* chunk = nullptr;
    GCodeTape tape;
    bool claimed = false; // under the pipeline lock
    bool failed = false; // the file ended early or could not be read
    std::atomic<bool> ready {false}; // set after text and tape, with release order
};

struct GCodeDrawer::Pipeline
{
    std::mutex mutex;
    std::deque<std::unique_ptr<Pending>> queue; // document order; the parse role takes the front
    std::vector<std::unique_ptr<Pending>> spare; // parsed ones, kept for their tapes' buffers
    int64_t planOffset = 0;
    bool planEnded = false;
    bool stopped = false; // a read failed: what follows is dropped
    QByteArray window;
    std::shared_ptr<TextBlock> textBlock; // where the next chunk texts go

    // size + 1 bytes for a chunk's text and its terminating zero, in bulk memory; nullptr when the
    // system refuses it (the text then gets memory of its own). Under the lock.
    char* takeText(int size, std::shared_ptr<const void>& storage)
    {
        const size_t need = (size_t(size) + 1 + kTextSlack + 63) & ~size_t(63);
        if (need > TextBlock::kBytes)
            return nullptr;
        if (!textBlock || !textBlock->base || textBlock->used + need > TextBlock::kBytes) {
            textBlock = std::make_shared<TextBlock>();
            if (!textBlock->base)
                return nullptr;
        }
        char* p = textBlock->base + textBlock->used;
        textBlock->used += need - kTextSlack;
        storage = textBlock;
        return p;
    }
};

GCodeDrawer::GCodeDrawer(const QString& name_)
    : name(name_)
    , tm(name_)
    , pipe(std::make_unique<Pipeline>())
{
    stopwatch.start();
}

GCodeDrawer::~GCodeDrawer() = default;

// ---- Loader state ----

void GCodeDrawer::assertLoaderState(int expected) const
{
    const int current = state.load();
    if (current != expected)
        raiseError(QString("GCV2 loaderState error: current=%1 expected=%2").arg(current).arg(expected));
}

void GCodeDrawer::setLoaderState(int desired)
{
    const int current = state.load();
    if (desired != 0 && desired != current + 1)
        raiseError(QString("GCV2 error setting loaderState: current=%1 desired=%2").arg(current).arg(desired));
    state.store(desired);
}

void GCodeDrawer::refuseInsideRedraw() const
{
    // The other threads of the load or feed are still packing the blocks a clear would free.
    if (redrawDepth.load() > 0 && state.load() == 1)
        assertLoaderState(2);
}

void GCodeDrawer::clear()
{
    refuseInsideRedraw();
    ++changes;
    scratch = QVector<VTState>();
    {
        std::lock_guard<std::mutex> lock(recordPoolMutex);
        recordPool.clear();
    }
    if (file.isOpen())
        file.close();
    file.setFileName(QString());
    {
        // The counts, times and totals describe the records: they go with them, or an emptied preview would go on
        // answering with the lines and the statistics of the G-code it no longer holds.
        std::lock_guard<std::mutex> lock(publishMutex);
        pub = Published();
    }
    parseHeights.clear();
    transitions.clear();
    pendingStarts.clear();
    std::fill(std::begin(parseBox), std::end(parseBox), 0.0f);
    parseHasBox = false;
    parseParts = PrintedExtents();
    parseToolChanges = 0;
    curCache = prevCache = GCodeState();
    {
        std::lock_guard<std::mutex> lock(blockMutex);
        blocks.clear();
        firstUntaken = 0;
    }
    std::lock_guard<std::recursive_mutex> lock(allocMutex);
    tm.reset();
}

void GCodeDrawer::resetLoader(const AccelSettings& accel_, std::function<void()> redraw_, int chunkBytes_, int reserve)
{
    refuseInsideRedraw();
    chunkBytes = chunkBytes_;
    recordReserve = reserve;
    redraw = std::move(redraw_);
    accumulated = 0;
    lastRedraw = 0;
    lastStep = 0;
    // A budget the view's frames have measured holds for the next print too.
    if (!framesMeasured) {
        arrivingMoveBudget = kArrivingMovesStart;
        arrivingStartChecked = false;
    }
    stopwatch.restart();
    clear();
    doc.clear();
    byteOffset = 0;
    loaderAccel = accel_;
    inputEnded = parsingDone = allDone = false;
    readFailed = false;
    fileOpenFailed = false;
    chunksParsed = blocksPacked = 0;
    pipe = std::make_unique<Pipeline>();
    state.store(1);
}

void GCodeDrawer::loaderStart(const AccelSettings& accel_, const QString& path, std::function<void()> redraw_)
{
    resetLoader(accel_, std::move(redraw_), kFileChunkBytes, kFileRecordReserve);
    filePath = path;
    file.setFileName(path);
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        // A pipe would block the open and a device might never end; a folder reads nothing.
        fileOpenFailed = !notARegularFile(path).isEmpty() || !file.open(QIODevice::ReadOnly);
    }
}

void GCodeDrawer::load(const QString& path, std::function<void()> redraw_)
{
    refuseInsideRedraw();
    loaderStart(accel, path, std::move(redraw_));

    std::atomic<bool> failed {false};
    std::exception_ptr error;
    std::mutex errorMutex;
    const int n = threadCount > 0 ? threadCount : omp_get_max_threads();
#pragma omp parallel num_threads(n)
    {
        try {
            for (;;) {
                if (failed.load())
                    break;
                assertLoaderState(1);
                if (allDone.load())
                    break;
                if (!loaderWorker(doc, false))
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(errorMutex);
            if (!error)
                error = std::current_exception();
            failed.store(true);
        }
    }
    if (error) {
        file.close();
        std::rethrow_exception(error);
    }
    finishSequence();
    // A file that is there but could not be read must not pass for a short or empty program.
    if (fileOpenFailed || readFailed.load())
        raiseError("Cannot read file \"" + path + "\"");
}

void GCodeDrawer::finishSequence()
{
    assertLoaderState(1);
    {
        std::lock_guard<std::recursive_mutex> lock(allocMutex);
        tm.finish();
    }
    setLoaderState(2);
    file.close();
}

void GCodeDrawer::loaderFinish() { finishSequence(); }

void GCodeDrawer::doRedraw()
{
    QElapsedTimer t;
    t.start();
    ++redrawDepth;
    try {
        if (!redraw)
            throw std::bad_function_call();
        redraw();
    } catch (...) {
        --redrawDepth;
        throw;
    }
    --redrawDepth;
    accumulated = 0;
    stopwatch.restart();
    lastRedraw = double(t.nsecsElapsed()) * 1e-9;
    // The redraw holds the window's thread: its frame should stay within about 50 ms of the 100 ms a window may
    // keep the user waiting. A view that measures its frames itself tells their cost instead: the redraw may
    // only ask for a frame that is drawn later.
    if (!framesMeasured)
        adaptArrivingBudget(lastRedraw, primitives);
}

void GCodeDrawer::adaptArrivingBudget(double seconds, int64_t moves)
{
    if (seconds > 0.05)
        arrivingMoveBudget = std::max<int64_t>(arrivingMoveBudget / 2, 1000);
    else if (seconds < 0.02 && 2 * moves >= arrivingMoveBudget)
        arrivingMoveBudget = std::min<int64_t>(arrivingMoveBudget * 3 / 2, int64_t(1) << 40);
}

void GCodeDrawer::arrivingFrameCost(double seconds, int64_t moves)
{
    framesMeasured = true;
    if (loaderState() == 1)
        adaptArrivingBudget(seconds, moves);
}

bool GCodeDrawer::planChunk(GCode& d, bool slicerMode, int ahead)
{
    Pipeline& p = *pipe;
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.planEnded || int(p.queue.size()) >= ahead)
        return false;
    auto enqueue = [&p](GCodeChunk* chunk, int64_t offset, int size) {
        std::unique_ptr<Pending> q;
        if (p.spare.empty()) {
            q = std::make_unique<Pending>();
        } else {
            q = std::move(p.spare.back());
            p.spare.pop_back();
            q->claimed = q->failed = false;
            q->ready.store(false);
        }
        q->chunk = chunk;
        q->offset = offset;
        q->size = size;
        p.queue.push_back(std::move(q));
    };
    if (slicerMode) {
        // Read before looking for a chunk: a chunk appended just before the end was announced is still found.
        const bool ended = inputEnded.load();
        if (GCodeChunk* c = d.getUnprocessedChunk_tsafe()) {
            enqueue(c, c->byteOffset, c->text.size());
            return true;
        }
        p.planEnded = ended;
        return false;
    }
    auto fail = [&] {
        readFailed = true;
        p.planEnded = true;
        return false;
    };
    if (!file.isOpen()) {
        p.planEnded = true;
        return false;
    }
    // The file's cuts are those of reading it chunk by chunk, found from the few kilobytes before each.
    struct stat st;
    if (::fstat(file.handle(), &st) != 0)
        return fail();
    const int64_t remaining = int64_t(st.st_size) - p.planOffset;
    if (remaining <= 0) {
        p.planEnded = true;
        return false;
    }
    const int n = int(std::min<int64_t>(chunkBytes, remaining));
    int cut = -1;
    for (int from = GCode::chunkCutFrom(n, chunkBytes); cut < 0; from = 0) {
        p.window.resize(n - from);
        if (!readFully(file.handle(), p.window.data(), n - from, p.planOffset + from))
            return fail();
        cut = GCode::chunkCut(p.window.constData(), from, n, chunkBytes);
    }
    enqueue(nullptr, p.planOffset, cut);
    p.planOffset += cut;
    return true;
}

bool GCodeDrawer::readAhead()
{
    Pending* q = nullptr;
    char* bulk = nullptr;
    {
        std::lock_guard<std::mutex> lock(pipe->mutex);
        for (const auto& x : pipe->queue) {
            if (!x->claimed) {
                x->claimed = true;
                q = x.get();
                break;
            }
        }
        if (q && !q->chunk)
            bulk = pipe->takeText(q->size, q->storage);
    }
    if (!q)
        return false;
    const char* begin = nullptr;
    if (q->chunk) {
        begin = q->chunk->text.constData();
    } else if (bulk) {
        q->failed = !readFully(file.handle(), bulk, q->size, q->offset);
        bulk[q->size] = 0; // the tape and the simulator read up to a zero byte
        q->text = QByteArray::fromRawData(bulk, q->size);
        begin = bulk;
    } else {
        q->text = QByteArray(q->size, Qt::Uninitialized); // zero-terminated, as the tape needs
        q->failed = !readFully(file.handle(), q->text.data(), q->size, q->offset);
        begin = q->text.constData();
    }
    // Only the document's first chunk starts among the banner lines; the parse role reads a chunk
    // again in the rare case that this guess is wrong.
    if (!q->failed)
        q->tape.record(begin, begin + q->size, q->offset, q->offset == 0 ? -1 : GCodeTape::kLaterLine);
    q->ready.store(true, std::memory_order_release);
    return true;
}

bool GCodeDrawer::parseNext(GCode& d)
{
    Pipeline& p = *pipe;
    std::unique_ptr<Pending> q;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (p.queue.empty()) {
            if (p.planEnded)
                parsingDone = true;
            return false;
        }
        if (!p.queue.front()->ready.load(std::memory_order_acquire))
            return false;
        q = std::move(p.queue.front());
        p.queue.pop_front();
        if (q->failed || p.stopped) {
            // A file that is there but could not be read to its end keeps what came before.
            readFailed = readFailed || q->failed;
            p.stopped = p.planEnded = true;
            q->text = QByteArray();
            q->storage.reset();
            p.spare.push_back(std::move(q));
            return true;
        }
    }
    GCodeChunk* c = q->chunk;
    if (!c) {
        d.append_tsafe(q->text, 0, std::move(q->storage));
        q->text = QByteArray();
        q->storage.reset();
        c = d.getUnprocessedChunk_tsafe();
        Q_ASSERT(c && c->byteOffset == q->offset);
    }
    if (!q->tape.fits(d.sim.state.line)) {
        const char* b = c->text.constData();
        q->tape.record(b, b + c->text.size(), c->byteOffset, d.sim.state.line);
    }
    if (scratch.capacity() == 0) {
        std::lock_guard<std::mutex> lock(recordPoolMutex);
        if (!recordPool.empty()) {
            scratch = std::move(recordPool.back());
            recordPool.pop_back();
        }
    }
    parseChunk(c, d, scratch, recordReserve, byteOffset, loaderAccel, &q->tape);
    ++chunksParsed;
    std::lock_guard<std::mutex> lock(p.mutex);
    p.spare.push_back(std::move(q));
    return true;
}

bool GCodeDrawer::loaderWorker(GCode& d, bool slicerMode)
{
    assertLoaderState(1);
    const int t = threadNumber();
    const int n = teamSize();

    if (t == 0 && redraw) {
        const double step = double(stopwatch.nsecsElapsed()) * 1e-9;
        stopwatch.restart();
        accumulated += step;
        lastStep = step;
        const double threshold = std::max(0.1, 2 * lastRedraw);
        if (accumulated >= threshold) {
            accumulated -= threshold;
            if (accumulated >= threshold)
                accumulated = 0;
            doRedraw();
        }
    }

    if (t == 1 % n && !parsingDone.load() && chunksParsed.load() < 2 * n + blocksPacked.load()) {
        if (parseNext(d))
            return true;
        // The parse role is the one serial stage of a file load: in a team of three or more it reads no
        // chunk itself (a chunk's read would hold the replay up for as long as it takes) but waits for
        // the next one briefly, a fraction of one chunk's replay.
        if (!slicerMode && n >= 3 && !parsingDone.load()) {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
            return true;
        }
    }
    if (readAhead() || planChunk(d, slicerMode, 2 * n + 2))
        return true;

    const bool parsed = parsingDone.load();
    if (VTSegBlock* b = getUnprocessedSegBlock_tsafe()) {
        QVector<VTState> spent;
        makeVT(*b, tm, allocMutex, &spent);
        recycleRecords(spent);
        ++blocksPacked;
        ++changes;
        return true;
    }
    if (parsed) {
        allDone = true;
        return true;
    }
    return false;
}

void GCodeDrawer::slicerStart(const AccelSettings& accel_, std::function<void()> redraw_)
{
    resetLoader(accel_, std::move(redraw_), 0, 0);
    filePath.clear();
}

void GCodeDrawer::slicerEOF()
{
    assertLoaderState(1);
    inputEnded = true;
}

bool GCodeDrawer::slicerIncomplete() const
{
    assertLoaderState(1);
    return !allDone.load();
}

void GCodeDrawer::slicerFinish()
{
    doRedraw();
    finishSequence();
}

// ---- Parsing ----

void GCodeDrawer::parseChunk(GCodeChunk* chunk, GCode& d, QVector<VTState>& records, int& reserve, int64_t& offset,
    const AccelSettings& accel_, const GCodeTape* tape)
{
    if (!chunk)
        return;
    GCodeSim& sim = d.sim;
    GCodeSim start;
    start.copyMachineState(sim);
    chunk->setWindow(sim);
    offset = chunk->byteOffset + chunk->text.size();

    records.clear();
    records.reserve(std::max(reserve, 16));
    // Sized for the tape's lines and a few tool changes. The buffer was last written by a packing thread
    // on another core: one sweep over it brings its cache lines here far faster than the record stores
    // one by one.
    records.resize(tape ? tape->lines + 2 + 64 : 16);
    VTState* out = records.data();
    int used = 0;
    setRecord(nextRecord(records, out, used), sim.state);
    const bool withAccel = accel_.enabled && !sim.accelEmbedded;
    GCodeStream states;
    if (withAccel)
        states.append(sim.state);

    const int firstLine = sim.state.line;
    int recordedLine = firstLine;
    size_t toolChanges = sim.toolChangeLines.size();
    const char* cursor = chunk->text.constData();
    size_t tapePos = 0;
    for (;;) {
        const uint8_t headBefore = sim.state.tool;
        if (tape) {
            if (!sim.replayStep(*tape, tapePos))
                break;
        } else {
            if (!*cursor)
                break;
            sim.processGCodeLine(cursor);
        }
        const GCodeState& s = sim.state;
        if (sim.toolChangeLines.size() != toolChanges) {
            toolChanges = sim.toolChangeLines.size();
            // The head that leaves parks and is hidden; the head that comes starts from its parking place.
            VTState& away = nextRecord(records, out, used);
            setRecord(away, s);
            away.x = sim.parkingXOf(headBefore);
            away.segType = 15;
            away.tool = headBefore;
            VTState& in = nextRecord(records, out, used);
            setRecord(in, s);
            in.x = sim.parkingXOf(s.tool);
            in.segType = 14;
        }
        // One record per line: a line of several commands takes several calls.
        for (; recordedLine < s.line; ++recordedLine) {
            setRecord(nextRecord(records, out, used), s);
            if (withAccel)
                states.append(s);
        }
    }
    records.resize(used);
    if (withAccel)
        sim.applyAccelTimes(states, accel_);

    float box[6];
    std::copy(std::begin(parseBox), std::end(parseBox), box);
    const bool hasBox = expandGCodeBounds(records, box, parseHasBox, &parseParts);

    const int firstRecord = d.totalStates;
    const int moves = records.size() - 1;
    d.setChunkStreamV2_tsafe(chunk, start, sim.state.line - firstLine, moves, float(sim.totalTime));
    detectLayers(records, firstRecord);

    std::copy(std::begin(box), std::end(box), std::begin(parseBox));
    parseHasBox = hasBox;
    {
        std::lock_guard<std::mutex> lock(publishMutex);
        std::copy(std::begin(box), std::end(box), std::begin(pub.box));
        pub.hasBox = hasBox;
        pub.parts = parseParts;
        for (size_t i = parseToolChanges; i < sim.toolChangeLines.size(); ++i)
            pub.toolChangeLines.push_back(sim.toolChangeLines[i]);
        for (int i = pub.heights.size(); i < parseHeights.size(); ++i)
            pub.heights.append(parseHeights[i]);
        pub.starts += pendingStarts;
        ++changes;
        pub.states = d.totalStates;
        pub.lines = d.totalLines;
        pub.endTime = d.lastTime;
        pub.totalE = sim.totalE;
        pub.extrudeLength = sim.extrudeLength;
        pub.travelLength = sim.travelLength;
    }
    parseToolChanges = sim.toolChangeLines.size();
    pendingStarts.clear();
    appendSegBlock_tsafe(std::move(records));
    records = QVector<VTState>();
}

// Only moves that lay material count, with both their ends: homing, parking and the other travels of a
// printer's start and end blocks, retraction and priming in place, moves along z alone and the hidden
// records of a tool change would otherwise stretch the box over places where nothing is printed (a
// homed head lies outside the bed whenever the printer's origin is offset).
bool GCodeDrawer::expandGCodeBounds(
    const QVector<VTState>& records, float box[6], bool hasBox, PrintedExtents* parts)
{
    auto grow = [&](const VTState& r) {
        const float p[3] = {r.x, r.z, r.y};
        for (int a = 0; a < 3; ++a) {
            box[a] = hasBox ? std::min(box[a], p[a]) : p[a];
            box[a + 3] = hasBox ? std::max(box[a + 3], p[a]) : p[a];
        }
        hasBox = true;
    };
    // A record that ends one printed move and starts the next is taken once: a second min and max with
    // the same point change nothing (not even with a NaN).
    const VTState* r = records.constData();
    const int n = records.size();
    bool endsPrinted = false; // the move into record i is printed
    for (int i = 0; i < n; ++i) {
        if (parts)
            parts->reachTo(r[i]); // no move may rise above the printer, printed or not
        bool startsPrinted = false;
        if (i + 1 < n) {
            const VTState& from = r[i];
            const VTState& to = r[i + 1];
            startsPrinted = isPrintedMove(from, to);
            if (startsPrinted && parts)
                parts->addMove(from, to);
        }
        if (endsPrinted || startsPrinted)
            grow(r[i]);
        endsPrinted = startsPrinted;
    }
    return hasBox;
}

float GCodeDrawer::sampleZ_internal(const QVector<VTState>& records, int i) const
{
    if (i < 0 || i + 1 >= records.size())
        return kNoHeight;
    const VTState& a = records[i];
    const VTState& b = records[i + 1];
    if (b.e > a.e && a.z == b.z && (a.x != b.x || a.y != b.y))
        return a.z;
    return kNoHeight;
}

float GCodeDrawer::sampleZ(const QVector<VTState>& records, int i) const
{
    const float z = sampleZ_internal(records, i);
    if (z != kNoHeight)
        return z;
    const int lastMove = records.size() - 2;
    for (int k = i + 1; k <= lastMove; ++k) {
        const float h = sampleZ_internal(records, k);
        if (h != kNoHeight)
            return h;
    }
    for (int k = i - 1; k >= 0; --k) {
        const float h = sampleZ_internal(records, k);
        if (h != kNoHeight)
            return h;
    }
    return kNoHeight;
}

void GCodeDrawer::detectLayers(const QVector<VTState>& records, int first)
{
    const int n = records.size();
    if (n < 3)
        return;
    const float z0 = sampleZ(records, 0);
    if (z0 == kNoHeight)
        return;
    if (parseHeights.isEmpty())
        parseHeights.append(z0);
    // A chunk that opens at a new height starts a layer at its first record, also when the height
    // changes again inside it: the transitions found below only cover changes within the chunk.
    if (z0 != parseHeights.last()) {
        parseHeights.append(z0);
        pendingStarts.append(first);
    }
    transitions.clear();
    findLayerTransitions(records, 0, n - 2, z0, sampleZ(records, n - 2));
    for (const Transition& t : transitions) {
        if (t.after != parseHeights.last()) {
            parseHeights.append(t.after);
            pendingStarts.append(first + t.index + 1);
        }
    }
    transitions.clear();
}

void GCodeDrawer::findLayerTransitions(const QVector<VTState>& records, int lo, int hi, float zLo, float zHi)
{
    while (zHi != zLo) {
        if (hi == lo + 1) {
            transitions.append({lo, zLo, zHi});
            return;
        }
        const int mid = lo + (hi - lo) / 2;
        const float zMid = sampleZ(records, mid);
        if (zMid == kNoHeight)
            return;
        if (zLo != zMid)
            findLayerTransitions(records, lo, mid, zLo, zMid);
        lo = mid;
        zLo = zMid;
        if (zHi == zMid)
            return;
    }
}

// ---- Blocks ----

static_assert(GCodeDrawer::kBlockRecords + (2 * GCodeDrawer::kBlockRecords + 7) / 8 <= ZVTexMemManager::kBlockUnits,
    "a block's records must fit one texture run");

void GCodeDrawer::appendSegBlock_tsafe(QVector<VTState>&& records)
{
    std::vector<std::unique_ptr<VTSegBlock>> parts;
    const int n = records.size();
    if (n <= kBlockRecords) {
        parts.push_back(std::make_unique<VTSegBlock>());
        parts.back()->records = std::move(records);
    } else {
        // Each part starts with the record the part before ends with, so no move between them is lost
        // and the parts' move counts add up to the chunk's.
        for (int first = 0; first < n - 1; first += kBlockRecords - 1) {
            parts.push_back(std::make_unique<VTSegBlock>());
            parts.back()->records = records.mid(first, std::min(kBlockRecords, n - first));
        }
        records = QVector<VTState>();
    }
    std::lock_guard<std::mutex> lock(blockMutex);
    for (auto& b : parts)
        blocks.push_back(std::move(b));
}

void GCodeDrawer::recycleRecords(QVector<VTState>& records)
{
    // Fresh memory for every chunk's records cost the parse role a page fault per 4 KiB written: a
    // packed block's buffer (of a chunk's size, not a large slicer layer's) serves a later chunk.
    if (!records.isEmpty() || records.capacity() == 0 || records.capacity() > 4 * kFileRecordReserve
        || !records.isDetached())
        return;
    std::lock_guard<std::mutex> lock(recordPoolMutex);
    if (recordPool.size() < kRecordPoolSize)
        recordPool.push_back(std::move(records));
}

VTSegBlock* GCodeDrawer::getUnprocessedSegBlock_tsafe()
{
    std::lock_guard<std::mutex> lock(blockMutex);
    // Blocks are claimed in order, so the first untaken one is found without a walk.
    if (firstUntaken >= blocks.size())
        return nullptr;
    VTSegBlock* b = blocks[firstUntaken++].get();
    b->taken = true;
    return b;
}

int GCodeDrawer::blockCount() const
{
    std::lock_guard<std::mutex> lock(blockMutex);
    return int(blocks.size());
}

int GCodeDrawer::packedBlockCount() const
{
    std::lock_guard<std::mutex> lock(blockMutex);
    return int(std::count_if(blocks.begin(), blocks.end(), [](const auto& b) { return b->packed.load(); }));
}

// ---- Published values ----

QVector<float> GCodeDrawer::layerHeights() const
{
    std::lock_guard<std::mutex> lock(publishMutex);
    return pub.heights;
}

QVector<int> GCodeDrawer::layerStarts() const
{
    std::lock_guard<std::mutex> lock(publishMutex);
    return pub.starts;
}

bool GCodeDrawer::bounds(float box[6]) const
{
    std::lock_guard<std::mutex> lock(publishMutex);
    std::copy(std::begin(pub.box), std::end(pub.box), box);
    return pub.hasBox;
}

PrintedExtents GCodeDrawer::printedParts() const
{
    std::lock_guard<std::mutex> lock(publishMutex);
    return pub.parts;
}

int GCodeDrawer::stateCount() const
{
    std::lock_guard<std::mutex> lock(publishMutex);
    return pub.states;
}

int GCodeDrawer::lineCount() const
{
    std::lock_guard<std::mutex> lock(publishMutex);
    return pub.lines;
}

float GCodeDrawer::endTime() const
{
    std::lock_guard<std::mutex> lock(publishMutex);
    return pub.endTime;
}

int GCodeDrawer::lineToStateIndexLocked(int line) const
{
    int64_t r = line;
    for (int32_t v : pub.toolChangeLines) {
        if (v >= line)
            break;
        r += 2;
    }
    return r < 0 || r > INT_MAX ? INT_MAX : int(r);
}

int GCodeDrawer::stateToLineIndexLocked(int record) const
{
    int r = record;
    for (int32_t v : pub.toolChangeLines) {
        if (v >= r)
            break;
        r -= 2;
    }
    return r;
}

int GCodeDrawer::lineToStateIndex(int line) const
{
    std::lock_guard<std::mutex> lock(publishMutex);
    return lineToStateIndexLocked(line);
}

int GCodeDrawer::stateToLineIndex(int record) const
{
    std::lock_guard<std::mutex> lock(publishMutex);
    return stateToLineIndexLocked(record);
}
