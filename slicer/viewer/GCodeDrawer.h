#pragma once
// The G-code preview model: a G-code document (a file of any size, or the text a slicing job hands over
// layer by layer) turned into move records, layers and moves packed into texture memory, and the answers
// the G-code screen asks of it (layers, lines, times, head positions, text, statistics).
//
// Loading runs on a team of threads. Any thread plans the next chunks (where the file is cut, or which
// chunks the slicer has appended), reads a planned chunk's text and reads its lines ahead of the machine
// state onto a tape (GCodeTape): the costly text parse runs in parallel. One thread, the parse role,
// replays the tapes in document order (the simulator's state runs on from chunk to chunk) and turns them
// into move records and layers; in a file load by a team of three or more it reads no chunk while it may
// parse, being the one serial stage. Every thread packs records. A file's chunk texts go into huge-page
// blocks that the document's chunks keep, and packed blocks hand their record buffers back for later
// chunks. Read-ahead is bounded (2n + 2 chunks planned ahead of the parse role, 2n parsed ahead of packing
// for a team of n), so memory holds the text, 10 bytes per move and a few chunks of tapes and records.
// Thread 0, the caller, also runs the redraw callback, which may ask any query while the others go on
// appending: the layer lists, the box, the counts and the tool-change lines are published under one lock
// once per chunk, the block list has its own lock and a block's packed flag is set after its words.

#include "common/accel.h"
#include "common/gcode.h"
#include "slicer/engine/BedCheck.h"
#include "slicer/engine/GCodeFeed.h"
#include "slicer/render/ClipPlane.h"
#include "slicer/render/GLListVTF.h"
#include "slicer/render/TexMem.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// One move record: the machine state after a line.
struct VTState
{
    float x = 0, y = 0, z = 0;
    float e = 0; // cumulative extrusion
    float f = 0; // mm/min
    uint8_t segType = 0; // SegType, or 15 for the hidden part of a tool change
    uint8_t tool = 0;
};

// One parsed chunk's records, waiting for or done with packing.
struct VTSegBlock
{
    TexMemPtr run;
    int moveCount = 0; // records - 1
    float extent[3] = {}; // (x, height, y)
    float origin[3] = {};
    QVector<VTState> records; // emptied by packing
    bool taken = false; // claimed by a packing thread (under the block lock)
    std::atomic<bool> packed {false}; // set after the packed words, with release order
    bool uploaded = false;
};

struct LayerInfo
{
    int firstLine = 0;
    int lastLine = 0;
    float z = 0;
    int firstState = 0;
    int lastState = 0;
};

struct HeadInfo
{
    float position[3] = {};
    float move[3] = {};
    float feedRate = 0;
    float extrusion = 0;
    bool valid = false;
};

// What colours the preview's moves.
enum PathColoringEnum { pcNone = 0, pcType = 1, pcToolHead = 2, pcExtrusionRate = 3, pcFeedRate = 4 };

struct PrinterPreset;

class GCodeDrawer : public GCodeFeed
{
public:
    static constexpr float kNoHeight = -0.9999f;
    static constexpr float kFeedAdd = -7.6198044f;
    static constexpr float kFeedMul = 0.1806315f;
    static constexpr int kFileChunkBytes = 262144;
    static constexpr int kFileRecordReserve = 13107; // kFileChunkBytes / 20
    // Records of one block at most: a texture run takes 1.25 units per record and holds at most a texture
    // block's units, so a slicer layer of more moves is packed as several blocks.
    static constexpr int kBlockRecords = 1 << 21;

    explicit GCodeDrawer(const QString& name);
    ~GCodeDrawer() override;
    GCodeDrawer(const GCodeDrawer&) = delete;
    GCodeDrawer& operator=(const GCodeDrawer&) = delete;

    // ---- Settings the owner writes ----
    AccelSettings accel; // copied when a file load starts
    int threadCount = 0; // team size of load(); 0: OpenMP's default
    QString name;

    // ---- Loading ----
    // Empties records, layers, blocks and texture memory, and with them every count, time, total and box the
    // queries answer from (a fresh preview's); leaves the document and the loader state.
    // Refused with the loader-state error from inside the redraw callback of a running load or feed.
    void clear();
    // Loads a G-code file and returns when every chunk is parsed and packed. A missing path (or an empty
    // one) gives an empty preview silently; one that exists but cannot be opened or read raises
    // "Cannot read file \"path\"" once the loader is finished (state 2), keeping what was read.
    void load(const QString& path, std::function<void()> redraw);
    void loaderStart(const AccelSettings& accel, const QString& path, std::function<void()> redraw);
    // One loader step; true when it did some work or found everything done.
    bool loaderWorker(GCode& doc, bool slicerMode);
    void loaderFinish();
    int loaderState() const { return state.load(); }

    // ---- The slicer feed ----
    GCode& document() override { return doc; }
    void slicerStart(const AccelSettings& accel, std::function<void()> redraw) override;
    void slicerWorker() override { loaderWorker(doc, true); }
    void slicerEOF() override;
    bool slicerIncomplete() const override;
    void slicerFinish() override;

    // ---- Records and layers ----
    // Simulates the chunk's lines (read here, or replayed from a tape of them that fits the document's
    // simulator) into one block of records, and finds its layers.
    void parseChunk(GCodeChunk* chunk, GCode& doc, QVector<VTState>& records, int& reserve, int64_t& byteOffset,
        const AccelSettings& accel, const GCodeTape* tape = nullptr);
    int lineToStateIndex(int line) const;
    int stateToLineIndex(int record) const;
    // Snapshots of the published lists, safe while a load runs.
    QVector<float> layerHeights() const;
    QVector<int> layerStarts() const;
    // min (x, height, y), then max (x, height, y) of the printed moves: the two ends of every move that
    // extrudes while it moves in x or y. False, with all zeros, while no such move has been read.
    bool bounds(float box[6]) const;
    // The same moves per part of the print (their SegType): what the bed rule reads.
    PrintedExtents printedParts() const;
    int stateCount() const;
    int lineCount() const;
    float endTime() const;

    // ---- Packing ----
    // The block's emptied record buffer goes to spent when given.
    static void makeVT(
        VTSegBlock& block, ZVTexMemManager& tm, std::recursive_mutex& allocMutex, QVector<VTState>* spent = nullptr);
    static void encodeVTStateArray(const VTState* records, unsigned short* moveWords, unsigned short* feedTimeWords,
        int n, const float origin[3], const float scale[3], float feedAdd, float feedMul);
    static int widthCode(float w);
    static int feedCode(float f, float feedAdd = kFeedAdd, float feedMul = kFeedMul);
    // The program-wide time counter of the feed/time words (units of 1/256 s).
    static std::atomic<uint32_t> timeCounter;
    // Under the block lock; the caller must not keep the pointers past a clear().
    int blockCount() const;
    int packedBlockCount() const;
    template <class F> void forEachBlock(F f) const
    {
        std::lock_guard<std::mutex> lock(blockMutex);
        for (const auto& b : blocks)
            f(*b);
    }
    ZVTexMemManager& textureMemory() { return tm; }

    // ---- Queries (GUI thread) ----
    int layerCount() const;
    bool layerLineRange(int layer, int& first, int& last) const;
    bool layerInfo(int layer, LayerInfo& info) const;
    int layerAtLine(int line) const;
    GCodeState stateAtLine(int line);
    HeadInfo headInfoAtLine(int line);
    float timeAtLine(int line);
    QByteArray textAtLine(int line, int before, int after);
    // The finish time reads as the interface language (its id, "" for English) writes a time of day; a preview
    // without G-code has none.
    QString statistics(bool oneLine, const QString& prices, const QString& languageId = QString()) const;
    int currentToolHead() const { return curCache.tool; }
    int parkingToolHead() const { return 1 - currentToolHead(); }

    // ---- Drawing (GUI thread, in the current GL context; GCodeDrawerDraw.cpp) ----
    PathColoringEnum coloring = pcType;
    ClipPlaneSettings clipPlane; // sectionShown switches the cut; point and normal place it
    bool highQuality = false; // capsules; ribbons otherwise
    bool animate = false; // feed-rate stripes
    float fadeToGrey = 0;
    int primitives = 0; // moves drawn by the last draw
    float colorWeights[4] = {}; // pcType, pcToolHead, pcExtrusionRate, pcFeedRate
    float stripeAmount = 0;
    GLList_GCodeVTF gcodeList;
    const void* quadsContext = nullptr; // where gcodeList's corner stream was last filled
    // A part of the next draws, for a print too large for one frame: the draw calls of a draw are counted
    // in the order a whole draw issues them; the part issues them from firstCall on and stops before the
    // first call once moveBudget moves are drawn. Drawn one after the other into the same image, the parts
    // of a draw leave what the whole draw leaves. With stride n > 1 only every nth block, counted back from
    // the last block of the range, is drawn: a lighter stand-in of the range.
    struct Part
    {
        int firstCall = 0;
        int64_t moveBudget = INT64_MAX;
        int stride = 1;
    };
    Part part;
    int nextCall = -1; // after a draw: the call a following part starts at; -1 when the draw issued its last
    int64_t rangeMoves = 0; // after a draw: the moves of its whole range, drawn or not
    bool holdStripes = false; // the stripe phase stands still (a picture drawn over several frames)
    // The last draw showed moves with running stripes: only then does the next frame differ for the stripes alone.
    bool stripesRunning = false;
    // The seconds a frame that drew the print still arriving took, up to its pixels, and the moves it drew: its
    // budget of moves follows them from now on instead of the redraw's time.
    void arrivingFrameCost(double seconds, int64_t moves);
    // Counts every change of what a draw shows: emptied, a chunk published, a block packed, an edit.
    int changeCount() const { return changes.load(); }

    // Layers firstLayer..lastLayer in colour; with firstLine <= lastLine the layers below lastLayer grey and
    // those lines in colour. While loading, everything. True when blocks of the range were not packed yet
    // (draw again later to see them).
    bool draw(int firstLayer, int lastLayer, int firstLine, int lastLine, const PrinterPreset& preset, bool showTravel,
        bool = false);
    // The GL state a draw sets and leaves: culling and the depth test on, blending off.
    static void enterDrawState();
    bool drawLayerRange(int firstLayer, int lastLayer, bool, int mode, bool showTravel);
    bool drawLineRange(int, int firstLine, int lastLine, bool showTravel);
    bool draw_internal(int firstLine, int endLine, bool showTravel, bool allGrey);
    void lQuadsPrepare();
    QByteArray makeGCodePaletteFunctions() const;
    QByteArray makeSamplerPaletteFunction(const QByteArray& name, const unsigned* colours, int n) const;
    QByteArray makeInterpolationPaletteFunction(const QByteArray& name, const unsigned* colours, int n) const;
    static float encodePaletteColor(unsigned colour);
    bool updateAnimation(float dt); // true while a weight or the stripe amount still moves
    // The record after line becomes the first of layer + 1 (the editor's in-place bookkeeping).
    void setLayerLineRange(int layer, int, int line);
    // The editor's in-place bookkeeping: the document and the published counts grow by delta lines.
    void addEditedLines(int delta);

private:
    struct Published
    {
        QVector<float> heights;
        QVector<int> starts;
        std::vector<int32_t> toolChangeLines;
        float box[6] = {};
        bool hasBox = false; // the box holds at least one printed point
        PrintedExtents parts;
        int states = 0;
        int lines = 0;
        float endTime = 0;
        float totalE = 0;
        float extrudeLength = 0;
        float travelLength = 0;
    };

    void assertLoaderState(int expected) const;
    void setLoaderState(int desired);
    void refuseInsideRedraw() const;
    void resetLoader(const AccelSettings& accel, std::function<void()> redraw, int chunkBytes, int reserve);
    void doRedraw();
    void finishSequence();
    // Grows box (empty unless hasBox) by the printed moves of a chunk's records, and parts by type when given;
    // whether box holds a point.
    static bool expandGCodeBounds(
        const QVector<VTState>& records, float box[6], bool hasBox, PrintedExtents* parts = nullptr);
    void detectLayers(const QVector<VTState>& records, int firstRecordIndex);
    void findLayerTransitions(const QVector<VTState>& records, int lo, int hi, float zLo, float zHi);
    float sampleZ_internal(const QVector<VTState>& records, int i) const;
    float sampleZ(const QVector<VTState>& records, int i) const;
    void appendSegBlock_tsafe(QVector<VTState>&& records);
    struct Pending;
    struct Pipeline;
    bool planChunk(GCode& doc, bool slicerMode, int ahead);
    bool readAhead();
    bool parseNext(GCode& doc);
    VTSegBlock* getUnprocessedSegBlock_tsafe();
    // Keeps a packed block's record buffer (left empty) for the records of a later chunk.
    void recycleRecords(QVector<VTState>& records);
    int lineToStateIndexLocked(int line) const;
    int stateToLineIndexLocked(int record) const;
    GCodeState dstreamLocked(int line);
    bool lookupCached(int line, GCodeState& s) const;

    GCode doc;
    ZVTexMemManager tm;

    // Published per chunk by the parse role, read by every query.
    mutable std::mutex publishMutex;
    Published pub;
    // The parse role's own copies (only it writes them; the published ones follow under the lock).
    QVector<float> parseHeights;
    struct Transition
    {
        int index;
        float before, after;
    };
    QVector<Transition> transitions;
    QVector<int> pendingStarts; // layer starts found in the chunk being parsed
    float parseBox[6] = {};
    bool parseHasBox = false;
    PrintedExtents parseParts;
    size_t parseToolChanges = 0;

    mutable std::mutex blockMutex;
    std::vector<std::unique_ptr<VTSegBlock>> blocks;
    size_t firstUntaken = 0;
    std::recursive_mutex allocMutex;

    GCodeState curCache;
    GCodeState prevCache;

    // Loader
    std::unique_ptr<Pipeline> pipe;
    QFile file;
    QString filePath;
    bool fileOpenFailed = false;
    std::atomic<bool> readFailed {false};
    int chunkBytes = 0;
    int recordReserve = 0;
    AccelSettings loaderAccel;
    QVector<VTState> scratch;
    static constexpr size_t kRecordPoolSize = 16;
    std::mutex recordPoolMutex;
    std::vector<QVector<VTState>> recordPool; // empty buffers with their capacity
    std::atomic<bool> inputEnded {false};
    std::atomic<bool> parsingDone {false};
    std::atomic<bool> allDone {false};
    std::atomic<int> chunksParsed {0};
    std::atomic<int> blocksPacked {0};
    int64_t byteOffset = 0;
    std::function<void()> redraw;
    QElapsedTimer stopwatch;
    double accumulated = 0;
    double lastStep = 0;
    double lastRedraw = 0;
    // While a print arrives, a frame draws its newest moves, at most this many: on a software renderer a
    // frame of all the moves of a large print holds the thread for seconds. Halved after a redraw over the
    // frame budget, grown after one well under it that drew at least half of it (a frame cheap because it had
    // little to draw tells nothing of a larger one). A software renderer starts lower: a move there costs a few
    // microseconds.
    int64_t arrivingMoveBudget = kArrivingMovesStart;
    bool framesMeasured = false;
    bool arrivingStartChecked = false; // the budget has been fitted to the renderer of the first draw
    void adaptArrivingBudget(double seconds, int64_t moves);
    static constexpr int64_t kArrivingMovesStart = 250000;
    static constexpr int64_t kArrivingMovesStartSoftware = 32768;
    std::atomic<int> state {0};
    std::atomic<int> redrawDepth {0};
    std::atomic<int> changes {0};
    int callCount = 0; // draw calls counted so far in the running draw
    int64_t partMoves = 0; // moves the running draw's part has drawn
};

// Reads one line around a document position (see textAtLine).
QByteArray _getLineBackwards(GCode& doc, int64_t& pos);
QByteArray _getLineForwards(GCode& doc, int64_t& pos);
// Colours G-code text with the overlay's "#@" codes and cuts lines after 64 bytes.
void applyGCodeSyntaxHighlight(QByteArray& text);
