#pragma once
// The G-code motion simulator: reads G-code text line by line and keeps the machine state, the totals
// of time, filament and path length, the tool changes, the modes and the first parse error.
//
// A line is read by the fast path (the learned line shapes) when a text window is set and more than 64
// bytes of the window follow its start; otherwise, or when it has no learnable shape, by the full line
// parser. Both paths give the same state for every line. The simulator never throws for bad G-code: the
// first error after a reset is kept in firstError.

#include "common/SegType.h"
#include "common/accel.h"
#include "common/gcodelineiterator.h"
#include "common/gcodepattern.h"
#include "common/gcodestate.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// The name rule of the comment dialects: a plain name matches when the text begins with it and the next
// byte is not a letter, digit or "_"; "*" ends a name; "|a|b" lists alternatives.
bool beginsWith2(const char* text, const char* name);

class GCodeTape;

class GCodeSim
{
public:
    GCodeSim();
    GCodeSim(const GCodeSim& other);
    // Copies everything but the learned patterns: the copy starts with five empty ones.
    GCodeSim& operator=(const GCodeSim& other);
    // The same without the tool history (toolsUsed, toolChangeLines stay empty): what a chunk needs to
    // replay its own lines, at a cost that does not grow with the tool changes before it.
    void copyMachineState(const GCodeSim& other);

    void reset();
    void setIgnoreUnknownGCode(bool ignore);

    // Sets the text window for the text [begin, end) whose first byte lies at document offset
    // byteOffset; end must point at a zero byte.
    void setTextWindow(const char* begin, const char* end, int64_t byteOffset);
    void clearTextWindow();

    // Simulates the line at the cursor and moves the cursor past it (or to the next command word of the
    // same line). The text must end with a zero byte; callers loop while the cursor is not on it.
    void processGCodeLine(const char*& cursor);
    // The full line parser alone.
    void processGCodeLine_legacy(const char*& cursor);
    // Streaming entry: complete LF-ended lines of the bytes (with what was buffered before) are read by
    // the full parser; they count no line and no text position.
    void processGCodeStr(const QByteArray& bytes);

    // Applies what the tape's next processGCodeLine call would do; false at the tape's end. The tape
    // must fit this simulator's line number (GCodeTape::fits).
    bool replayStep(const GCodeTape& tape, size_t& pos);

    void applyAccelTimes(GCodeStream& stream, const AccelSettings& settings);
    // The slicing profile of the ";Zyvane_Settings=" trailer (Base64 of qCompress data), or empty.
    QByteArray slicerParams() const;

    // Comment dialects: the cursor points at ";" or "("; the prefix includes that byte.
    void skipUntilNextLine(const char*& cursor);
    bool checkSegTypeComment(const char* text, const char* prefix, const char* const* table, bool flag);
    bool checkAccelComment(const char* text, const char* marker);
    bool checkSettingsComment(const char* text, const char* marker);

    void updateStateStats_Begin();
    void updateStateStats_End();
    void updateAxis(char letter, bool relative, float& axis, float offset);
    void updateAxisInternal(bool present, bool relative, float value, float& axis, float offset) const;
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void initPatterns();

    GCodeState state;
    const char* textBase = nullptr;
    const char* fastLimit = nullptr;
    float totalE = 0;
    float extrudeLength = 0;
    float travelLength = 0;
    double totalTime = 0;
    std::vector<uint8_t> toolsUsed;
    std::vector<int32_t> toolChangeLines;
    // Where each head parks, in G-code X: a tool change puts x there. Set by the owner from the printer;
    // kept by reset, 0 for every head until then.
    static constexpr int kParkingHeads = 8;
    float parkingX[kParkingHeads] = {};
    float parkingXOf(int head) const { return head >= 0 && head < kParkingHeads ? parkingX[head] : 0.0f; }
    bool relativeXYZ = false;
    bool relativeE = false;
    bool inches = false;
    bool segTypeFlag = false;
    bool accelEmbedded = false;
    QString firstError; // "Line <n counted from 1>: <what is wrong>"
    bool ignoreOnce = false;
    bool ignoreUnknown = false;
    bool ignoreSticky = false;
    LineSplitter lineBuffer;
    // The text after the settings marker, up to its line end; owned, because the chunk it was read
    // from may be rewritten or freed before the profile is asked for.
    QByteArray settingsText;
    bool hasSettingsText = false;
    float headTemp = 0; // S of M104/M109
    float bedTemp = 0; // S of M140/M190
    // The second head's target: no G-code line sets it; a network printer writes what its state rows report.
    float head2Temp = 0;
    float value[26] = {};
    bool has[26] = {};
    float secPerMm = 0;
    float prevX = 0, prevY = 0, prevZ = 0, prevE = 0, prevF = 0;
    GCodePattern patterns[5];
    GCodePattern* slots[5] = {};
    int32_t alternation = 0;

private:
    struct LineSink;
    void copyFrom(const GCodeSim& other, bool withToolHistory = true);
    void recordError(int line, const QString& text); // line counted from 1
    void wordError(int kind, char c);
    void execute(char command);
    void executeMove();
    int64_t offsetOf(const char* p) const;
};

// A text read ahead of the machine state it acts on: what each processGCodeLine call over the text
// would change, as compact steps (numbers already read, comments already matched) that
// GCodeSim::replayStep applies later in the same order. Reading the text, the costly part, thus runs on
// any thread; only the replay follows the document order. The reading depends on nothing but the text
// and the line number it starts at (banners count only among the first 20 lines).
class GCodeTape
{
public:
    GCodeTape();
    GCodeTape(const GCodeTape&) = delete;
    GCodeTape& operator=(const GCodeTape&) = delete;

    // Reads the text [begin, end) (end points at a zero byte; reading stops at the first zero byte)
    // whose first byte lies at document offset byteOffset (each text below 4 GiB), as a simulator whose
    // state.line is startLine would.
    void record(const char* begin, const char* end, int64_t byteOffset, int32_t startLine);
    // Whether the steps are those a simulator at startLine would take.
    bool fits(int32_t startLine) const;

    // A start line for a text whose place is not known yet: past the banner lines.
    static constexpr int32_t kLaterLine = 1 << 30;

    std::vector<uint32_t> words;
    std::vector<QByteArray> texts; // settings trailers
    int64_t byteOffset = 0;
    int32_t firstLine = 0;
    int32_t lines = 0; // line ends read

private:
    struct Sink;
    GCodePattern patterns[5];
    GCodePattern* slots[5] = {};
    int32_t alternation = 0;
};
