#pragma once
// A G-code document held as a list of text chunks, appended in document order, so that a large file can
// be read, simulated and drawn piece by piece and the slicer can hand over each finished layer while
// later layers are still being sliced.
//
// The operations whose names end in _tsafe take the document's mutex; the appending side (file loader or
// slicing thread) and the simulating side may run at the same time. Lookups take no lock: they run on
// the thread that owns the document while no loader changes the list. Byte offsets are 64-bit, so
// documents above 2 GiB load correctly (each chunk stays below 2 GiB); line and state counts are 32-bit.

#include "common/gcodelineiterator.h"
#include "common/gcodesim.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <memory>
#include <vector>

class GCode;
class QFile;

class GCodeChunk
{
public:
    GCodeChunk(const QByteArray& text, int64_t byteOffset, GCode* owner, int tag,
        std::shared_ptr<const void> storage = {});
    GCodeChunk(const GCodeChunk& other);
    GCodeChunk& operator=(const GCodeChunk& other);

    // Points a simulator's text window at this chunk.
    void setWindow(GCodeSim& sim) const;

    QByteArray text; // whole lines; only a file's last chunk may end without a terminator
    // What text's bytes lie in when they are not its own (a loader's bulk memory, kept while the chunk
    // or a copy of it lives). A copy of such a text is a view: one kept past the chunk must be detached.
    std::shared_ptr<const void> storage;
    GCode* owner = nullptr;
    int64_t byteOffset = 0; // document offset of the first byte
    int tag = 0; // layer number for slicer output, 0 for a file
    bool taken = false;
    GCodeSim startSim; // the simulator at the chunk's start, without learned patterns
    int stateCount = 0;
    int lineCount = 0;
    LineIterator it {QStringLiteral("\r\n")};
};

class GCode
{
public:
    GCode();
    GCode(const GCode&) = delete;
    GCode& operator=(const GCode&) = delete;

    // Empties the document and resets the running simulator.
    void clear();

    // A storage keeps the memory of bytes made with QByteArray::fromRawData (zero-terminated) alive.
    void append(const QByteArray& bytes, int tag, std::shared_ptr<const void> storage = {});
    void append_tsafe(const QByteArray& bytes, int tag, std::shared_ptr<const void> storage = {});
    // Reads the next chunk of an open file, cut after a complete line end; false at the end of the file
    // or when it is not open or cannot be read.
    bool loadChunk_tsafe(QFile& file, int chunkBytes);
    // Where loadChunk_tsafe cuts a read of n bytes, from the bytes [from, n) of that read held at
    // window: n for no cut, -1 when bytes before from decide (a run of line ends reaching back past
    // from). Bytes from chunkCutFrom(n, chunkBytes) on usually decide, so the cuts of a file can be
    // found without reading all of it.
    static int chunkCut(const char* window, int from, int n, int chunkBytes);
    static int chunkCutFrom(int n, int chunkBytes);
    // A missing file raises "File not found \"path\"" when mustExist is set and changes nothing otherwise;
    // a file that cannot be opened or read, or is no regular file (a folder, device or pipe), raises
    // "Cannot read file \"path\"" when mustExist is set.
    void load(const QString& path, int chunkBytes, bool mustExist);
    // Writes every chunk to the file, replacing it atomically; false (file unchanged) on any failure,
    // with the reason in error when given. The path is used as given (no developer-path mapping); its
    // folders are made. Only a regular file is replaced: a folder, device or pipe, also behind a link,
    // is refused untouched. A link to a regular file stays a link and its target gets the new text.
    bool save(const QString& path, QString* error = nullptr) const;
    // True when some move extrudes while it goes somewhere in x or y on a path that builds an object:
    // skirt, raft, support and pillar moves do not count, an untyped move does. Simulates the chunks
    // with a simulator of its own up to the first such move.
    bool hasModelExtrusion() const;

    GCodeChunk* getUnprocessedChunk_tsafe();
    int getUnprocessedChunkCnt_tsafe();
    void setChunkStreamV2_tsafe(GCodeChunk* chunk, GCodeSim& startState, int lines, int states, float time);
    void checkExistingChunk(GCodeChunk* chunk) const;
    int64_t lengthBeforeChunk(GCodeChunk* chunk);

    int getChunkIndex(GCodeChunk* chunk) const;
    int getChunkIndexAtLine(int line) const;
    int getChunkIndexAtState(int state) const;
    GCodeChunk* getChunkAtLine(int line, int& firstLine);
    GCodeChunk* seekChunk(int64_t bytePos);
    int operator[](int64_t bytePos);
    // The machine state after the document line; a fresh state at or beyond the end.
    GCodeState dstream(int line) const;
    int findCommand(int line, const QString& command, QString& rest) const;
    static int countLines(const QString& text, const QString& separator);
    int toolheadsUsedCount() const;

    std::vector<std::unique_ptr<GCodeChunk>> chunks;
    int64_t totalBytes = 0;
    QMutex mutex;
    GCodeSim sim;
    int totalStates = 0;
    int totalLines = 0;
    float lastTime = 0;
    int seekCache = -1;
    float bounds[6] = {}; // min x, y, z, max x, y, z; kept by the preview

private:
    int indexOfLocked(GCodeChunk* chunk) const;
    int lastTakenHint = -1; // highest index ever marked taken, so the next chunk is found without a scan
};
