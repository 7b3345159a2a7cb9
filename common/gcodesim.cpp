/*
 * Simulates G-code, updating a machine state and running totals of time, path length and extruded
 * material. A line that starts far enough before the end of the text window is compared with five
 * learned shapes and, on a match, decoded directly; other lines go through readLine, which hands
 * what it finds to a sink. The simulator's own sink applies it at once, while a tape's sink writes
 * it down for replayStep to apply later. These three routes share the same arithmetic, so a change
 * to how moves are computed has to be made in each. The fast route needs setTextWindow first.
 */
#include "common/gcodesim.h"

#include "common/strnum.h"

#include <QtGlobal>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Type-comment name tables, indexed by SegType; slot 15 ends a table, "" is no name. Slot 14 is never
// tested.
const char* const segTypeCommentNames[16] = {"Unknown", "Grayed", "Perimeter", "Loop", "HShell", "Infill", "Support",
    "SoftSupport", "SupportTouch", "Skirt", "Raft", "OuterHair", "InnerHair", "Pillar", "Travel", nullptr};
const char* const typeCommentNames[16]
    = {"", "", "WALL-OUTER", "WALL-INNER", "SKIN", "FILL", "SUPPORT", "", "", "SKIRT", "", "", "", "", "", nullptr};
// A leading "|" starts a list of alternatives and "*" accepts whatever follows, as beginsWith2
// reads them. "Support Interface" fails slot 6 at the "(" and lands in slot 7.
const char* const quotedCommentNames[16] = {"", "", "Perimeter", "Loop", "Solid", "|Sparse|Stacked", "Support (*",
    "Support I*", "", "Skirt", "|Pillar|Raft|Prime", "", "Crown", "", "", nullptr};
const char* const plainCommentNames1[16] = {"", "", "outer perimeter", "inner perimeter", "solid layer", "infill",
    "supports fill", "", "", "skirt", "", "gap fill", "", "", "", nullptr};
const char* const plainCommentNames2[16]
    = {"", "", "Outline", "Inset", "Infill", "", "Support", "", "", "", "", "", "", "", "", nullptr};
const char* const plainCommentNames3[16] = {"", "", "perimeters", "", "solid layer fill", "fill", "supports fill", "",
    "", "skirt", "", "", "thin perimeters", "", "", nullptr};
const char* const tagCommentNames[16]
    = {"", "", "edge>", "loop>", "infill>", "", "supportLayer>", "", "", "", "raftPerimeter>", "", "", "", "", nullptr};

inline bool isWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

inline bool isLineEnd(char c) { return c == 0 || c == '\r' || c == '\n'; }

// Command numbers are rounded halves away from zero; INT_MIN marks a number no code can have.
inline int roundCode(float v)
{
    // The negated comparison also catches NaN, and the bound keeps the conversion to int below in
    // range.
    if (!(std::fabs(v) < 1.0e9f))
        return INT_MIN;
    return int(std::round(v));
}

inline bool sameFloat(float a, float b) { return a == b; }

// Whether text continues as marker does past their first character (the caller has matched that).
inline bool followsMarker(const char* text, const char* marker)
{
    const size_t n = std::strlen(marker);
    // A zero byte in text differs from the marker's character and ends the loop, so a short text
    // is not read past its end.
    for (size_t i = 1; i < n; ++i)
        if (text[i] != marker[i])
            return false;
    return true;
}

} // namespace

// A plain name must end at a word boundary in the text, which makes "Support" refuse
// "SupportTouch" and leaves it to a later slot. In a "|" list the alternatives are tried from the
// left; one that is followed by another is accepted without the boundary test, the last one is
// tested. With "|Sparse|Stacked", "Sparse1" matches and "Stacked1" does not.
bool beginsWith2(const char* text, const char* name)
{
    if (*name != '|') {
        const char* t = text;
        for (const char* n = name; *n; ++n, ++t) {
            if (*n == '*')
                return true;
            if (*t != *n)
                return false;
        }
        return !isWordChar(*t);
    }
    const char* alt = name + 1;
    for (;;) {
        const char* t = text;
        const char* n = alt;
        bool matched = true;
        for (; *n && *n != '|'; ++n, ++t) {
            if (*n == '*')
                return true;
            if (*t != *n) {
                matched = false;
                break;
            }
        }
        if (matched)
            return *n == '|' ? true : !isWordChar(*t);
        while (*n && *n != '|')
            ++n;
        if (!*n)
            return false;
        alt = n + 1;
    }
}

QString GCodeState::dump() const
{
    return QString::asprintf(
        "%8d %8.3f %8.3f %8.3f %8.0f %8.3f", line, double(x), double(y), double(z), double(f), double(e));
}

// ---- Construction, copies, reset ----

GCodeSim::GCodeSim()
{
    initPatterns();
    reset();
}

// Learned shapes are not copied. slots holds pointers into the object's own patterns, so copied
// pointers would refer to the other simulator; the copy starts with empty shapes and learns again.
GCodeSim::GCodeSim(const GCodeSim& other)
{
    initPatterns();
    copyFrom(other);
}

GCodeSim& GCodeSim::operator=(const GCodeSim& other)
{
    if (this != &other) {
        initPatterns();
        copyFrom(other);
    }
    return *this;
}

void GCodeSim::copyMachineState(const GCodeSim& other)
{
    if (this == &other)
        return;
    initPatterns();
    copyFrom(other, false);
}

void GCodeSim::copyFrom(const GCodeSim& o, bool withToolHistory)
{
    state = o.state;
    textBase = o.textBase;
    fastLimit = o.fastLimit;
    totalE = o.totalE;
    extrudeLength = o.extrudeLength;
    travelLength = o.travelLength;
    totalTime = o.totalTime;
    // Without the history the lists are emptied rather than kept, so tool changes from this
    // object's earlier run do not stand beside the copied state.
    if (withToolHistory) {
        toolsUsed = o.toolsUsed;
        toolChangeLines = o.toolChangeLines;
    } else {
        toolsUsed.clear();
        toolChangeLines.clear();
    }
    std::memcpy(parkingX, o.parkingX, sizeof(parkingX));
    relativeXYZ = o.relativeXYZ;
    relativeE = o.relativeE;
    inches = o.inches;
    segTypeFlag = o.segTypeFlag;
    accelEmbedded = o.accelEmbedded;
    firstError = o.firstError;
    ignoreOnce = o.ignoreOnce;
    ignoreUnknown = o.ignoreUnknown;
    ignoreSticky = o.ignoreSticky;
    lineBuffer = o.lineBuffer;
    settingsText = o.settingsText;
    hasSettingsText = o.hasSettingsText;
    headTemp = o.headTemp;
    bedTemp = o.bedTemp;
    head2Temp = o.head2Temp;
    std::memcpy(value, o.value, sizeof(value));
    std::memcpy(has, o.has, sizeof(has));
    secPerMm = o.secPerMm;
    prevX = o.prevX;
    prevY = o.prevY;
    prevZ = o.prevZ;
    prevE = o.prevE;
    prevF = o.prevF;
    alternation = 0;
}

// The learned shapes, the text window, the parking positions and the sticky ignore setting survive
// a reset.
void GCodeSim::reset()
{
    state = GCodeState();
    relativeXYZ = relativeE = inches = segTypeFlag = accelEmbedded = false;
    lineBuffer.buffer.clear();
    totalTime = 0;
    totalE = extrudeLength = travelLength = 0;
    firstError.clear();
    settingsText.clear();
    hasSettingsText = false;
    headTemp = bedTemp = head2Temp = 0;
    toolsUsed.clear();
    toolChangeLines.clear();
    // ignoreOnce is used up here. It must enter ignoreUnknown before it is cleared; the next reset
    // then depends on ignoreSticky, unless the one-time flag has been set again.
    ignoreUnknown = ignoreSticky || ignoreOnce;
    ignoreOnce = false;
}

void GCodeSim::setIgnoreUnknownGCode(bool ignore) { ignoreUnknown = ignoreSticky = ignore; }

void GCodeSim::setTextWindow(const char* begin, const char* end, int64_t byteOffset)
{
    // textBase is the address where byte 0 of the whole text would lie, so offsetOf needs one
    // subtraction: with byteOffset 1000, a pointer 20 bytes after begin gives 1020. That address
    // may lie outside the buffer, hence the integer arithmetic.
    textBase = reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(begin) - uintptr_t(byteOffset));
    // A shape comparison reads up to 64 bytes from the line's start, so a line must begin before
    // end - 64 to be compared. A window of 64 bytes or less puts the limit at begin, which sends
    // its lines to the full parser.
    fastLimit = end - begin > 64 ? end - 64 : begin;
}

// A null fastLimit turns the shape comparison off in processGCodeLine.
void GCodeSim::clearTextWindow() { textBase = fastLimit = nullptr; }

int64_t GCodeSim::offsetOf(const char* p) const
{
    return int64_t(reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(textBase));
}

// ---- Learned patterns ----

void GCodeSim::initPatterns()
{
    for (int i = 0; i < 5; ++i) {
        patterns[i].initWorkArea();
        slots[i] = &patterns[i];
    }
    alternation = 0;
}

// ---- Dispatch ----

void GCodeSim::processGCodeStr(const QByteArray& bytes)
{
    // Bytes of an unfinished line stay in lineBuffer until a later call brings the LF.
    lineBuffer.buffer.append(bytes);
    QByteArray line;
    while (lineBuffer.getLine(line)) {
        if (line.isEmpty())
            continue;
        // These lines lie outside any text window: the full parser reads them.
        const char* c = line.constData();
        // One call reads one command, so "G90 G1 X5" takes two passes to reach the zero byte.
        while (*c)
            processGCodeLine_legacy(c);
    }
}

// ---- Move statistics ----

// Inline: they run twice for every move line, and only this file calls them.
inline void GCodeSim::updateStateStats_Begin()
{
    // What changes in state between this snapshot and updateStateStats_End counts as one move.
    // Code that sets a position outside the pair, such as G92, adds no length.
    prevX = state.x;
    prevY = state.y;
    prevZ = state.z;
    prevE = state.e;
    prevF = state.f;
}

inline void GCodeSim::updateStateStats_End()
{
    float dE = state.e - prevE;
    totalE += dE;
    float dx = state.x - prevX, dy = state.y - prevY, dz = state.z - prevZ;
    float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Retractions count as extrusion here: a negative dE lowers totalE, yet the head's path still
    // goes to extrudeLength.
    if (dE != 0)
        extrudeLength += len;
    else
        travelLength += len;
    // The feed rate is per minute: F1500 gives 60 / 1500 = 0.04 s per mm, so a 50 mm move takes 2
    // s. The floor of 0.01 keeps F0 from dividing by zero. The factor is kept between moves, so
    // code that changes state.f outside the pair must update it too.
    if (!sameFloat(state.f, prevF))
        secPerMm = 60.0f / std::max(state.f, 0.01f);
    float t = 0;
    // The head's path decides the time when there is one; with the head at rest the filament
    // length does, so pulling back 2 mm at F1500 takes 0.08 s.
    if (len != 0)
        t = len * secPerMm;
    else if (dE != 0)
        t = std::fabs(dE) * secPerMm;
    // The sum is kept in double because short moves would vanish in a large float total; state
    // gets a rounded copy.
    totalTime += double(t);
    state.time = float(totalTime);
}

// The offset applies to absolute coordinates and is added before the inch scaling. A zero offset
// skips the addition, which would turn -0 into +0 and differ in that bit from
// GCodePattern::decode.
void GCodeSim::updateAxisInternal(bool present, bool relative, float v, float& axis, float offset) const
{
    if (!present)
        return;
    const float k = inches ? 25.4f : 1.0f;
    if (relative)
        axis = axis + v * k;
    else
        axis = (offset != 0 ? v + offset : v) * k;
}

// letter must be an upper-case A to Z, since it indexes has and value directly.
void GCodeSim::updateAxis(char letter, bool relative, float& axis, float offset)
{
    int i = letter - 'A';
    updateAxisInternal(has[i], relative, value[i], axis, offset);
}

// ---- Comment dialects ----

namespace {

// The slot of the type name that follows the prefix, or -1 (also when text does not begin with prefix).
int segTypeOf(const char* text, const char* prefix, const char* const* table)
{
    // The comparison starts at index 1; matching the first character is left to the caller.
    size_t n = std::strlen(prefix);
    for (size_t i = 1; i < n; ++i)
        if (text[i] != prefix[i])
            return -1;
    const char* rest = text + n;
    for (int slot = 0; slot <= 13; ++slot) {
        const char* name = table[slot];
        if (!name)
            return -1;
        // An empty name would match a text that goes on with a non-word character, so empty slots
        // are skipped.
        if (*name && beginsWith2(rest, name))
            return slot;
    }
    return -1;
}

const char* const kAccelMarker = ";_Acceleration_embedded_in_gcode_";
const char* const kSettingsMarker = ";Zyvane_Settings=";

// A tape stores the kind in four bits, so these values must stay below 16.
enum WordError : int { kInvalidChar, kInvalidCommand, kRepeatedParam, kInvalidFloat };

// The line reader, written once for two kinds of sink: the simulator itself (its state changes at
// once) and a tape (the changes are written down and applied later, see GCodeTape). What the reader
// decides depends on the text and on the sink's line number alone.
//
// A sink has has[26] and value[26] (the words of the command being read) and takes line(), lineEnd(t)
// (t: the terminator), segType(slot, flag), accelEmbedded(), settings(begin, end), wordError(kind, c)
// and execute().

// A ";" comment that may name a segment type or carry a marker; the cursor points at ";".
template <class Sink> void readMarkerComment(const char* c, Sink& s)
{
    struct Dialect
    {
        const char* prefix;
        const char* const* table;
        bool flag;
    };
    // The first hit wins, so the order matters for the three tables that share the prefix "; ". ";
    // infill" is found in the first of them as slot 5 without the flag, while "; Infill" falls
    // through to the second and gives slot 4 with the flag.
    static const Dialect dialects[] = {
        {";segType:", segTypeCommentNames, false},
        {";TYPE:", typeCommentNames, false},
        {"; TYPE:", typeCommentNames, false},
        {"; '", quotedCommentNames, false},
        {"; ", plainCommentNames1, false},
        {"; ", plainCommentNames2, true},
        {"; ", plainCommentNames3, true},
    };
    for (const Dialect& d : dialects) {
        const int slot = segTypeOf(c, d.prefix, d.table);
        if (slot >= 0) {
            s.segType(slot, d.flag);
            return;
        }
    }
    if (followsMarker(c, kAccelMarker)) {
        s.accelEmbedded();
        return;
    }
    if (followsMarker(c, kSettingsMarker)) {
        const char* b = c + std::strlen(kSettingsMarker);
        const char* e = b;
        while (!isLineEnd(*e))
            ++e;
        s.settings(b, e);
    }
}

template <class Sink> void readToLineEnd(const char*& cursor, Sink& s)
{
    const char* c = cursor;
    for (;;) {
        char ch = *c;
        // Text that stops at a zero byte reports no line end, so the line counter does not move
        // for it.
        if (ch == 0) {
            cursor = c;
            return;
        }
        if (ch == '\n' || ch == '\r') {
            // The sink gets the place of the first terminator byte. CR LF and LF CR then pass as
            // one line end, while two equal bytes are two.
            s.lineEnd(c);
            ++c;
            if ((*c == '\n' || *c == '\r') && *c != ch)
                ++c;
            cursor = c;
            return;
        }
        if (ch == ';') {
            char second = c[1];
            // This filter lets through the second characters of the known prefixes and markers. A
            // new one with another second character must be added here, or readMarkerComment will
            // not see it. The scan goes on after a hit, so a later ";" in the same line can
            // replace the segment type.
            if (second == 's' || second == 'T' || second == ' ' || second == '_' || second == 'Z')
                readMarkerComment(c, s);
        }
        ++c;
    }
}

// Reads one command with its words and leaves the cursor at the next command of the same line or
// behind the line end. For "G90 G1 X5" the first call executes G90 and stops at the second "G";
// the next call reads the move and the terminator. Just has is cleared at the start, so value
// keeps old numbers for absent letters.
template <class Sink> void readLine(const char*& cursor, Sink& s)
{
    bool* has = s.has;
    float* value = s.value;
    std::memset(has, 0, 26 * sizeof(bool));
    const char* c = cursor;
    char command = 0;
    // Drops the faulty command without executing it: "G1 X5 X6" moves nothing, although a command
    // before it on the line has already run. Going to the terminator first also leaves markers in
    // the rest of the line unread.
    auto wordError = [&](int kind, char letter) {
        s.wordError(kind, letter);
        while (!isLineEnd(*c))
            ++c;
        readToLineEnd(c, s);
        cursor = c;
    };
    for (;;) {
        // Plain-text banners that other printer programs leave at the top of a file.
        if (s.line() <= 19) {
            char a = c[0];
            if ((a == 'p' && c[1] == 'l') || (a == 'n' && c[1] == 'u') || (a == 'd' && c[1] == 'o')) {
                while (!isLineEnd(*c))
                    ++c;
                continue;
            }
        }
        char ch = *c;
        if (ch == ' ' || ch == '\t') {
            ++c;
            continue;
        }
        if (ch == '(') {
            const char* b = c + 1;
            // The tag names include the closing ">", so "(<edge>)" selects slot 2.
            if (*b == '<') {
                const char* rest = b + 1;
                for (int slot = 0; slot <= 13; ++slot) {
                    const char* name = tagCommentNames[slot];
                    if (*name && beginsWith2(rest, name)) {
                        s.segType(slot, false);
                        break;
                    }
                }
            }
            while (*b && *b != ')')
                ++b;
            c = *b ? b + 1 : b;
            continue;
        }
        if (ch == 0 || ch == '\n' || ch == '\r' || ch == '*' || ch == ';') {
            // The terminator is consumed before execute runs, so for a line that has one the
            // counter and textPos already belong to this line when the command takes effect. "*"
            // ends the words as well, which leaves a checksum unparsed.
            readToLineEnd(c, s);
            cursor = c;
            break;
        }
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
        if (ch < 'A' || ch > 'Z') {
            wordError(kInvalidChar, *c);
            return;
        }
        int li = ch - 'A';
        bool isCommandLetter = ch == 'G' || ch == 'M' || ch == 'T';
        if (!command) {
            if (!isCommandLetter) {
                wordError(kInvalidCommand, ch);
                return;
            }
            command = ch;
        } else if (isCommandLetter) {
            // A first T after an M is the M code's parameter; any other command letter starts the next
            // command, which the next call reads.
            if (!(command == 'M' && ch == 'T' && !has['T' - 'A'])) {
                cursor = c;
                s.execute();
                return;
            }
        } else if (has[li]) {
            wordError(kRepeatedParam, ch);
            return;
        }
        has[li] = true;
        ++c;
        char n = *c;
        if ((n >= '0' && n <= '9') || n == '+' || n == '-' || n == '.') {
            if (!parseFloat(c, value[li])) {
                wordError(kInvalidFloat, 0);
                return;
            }
        } else {
            // A bare letter still counts as present, which is how "G28 X" names an axis.
            value[li] = 0;
        }
        // Lines whose rest is free text: the pause marker and the display message.
        bool skipRest = false;
        if (ch == 'G' && command == 'G' && value[li] == 197.0f)
            skipRest = true;
        if (ch == 'M' && command == 'M' && (value[li] == 117.0f || value[li] == 9006.0f))
            skipRest = true;
        if (skipRest) {
            // Skipping to the terminator first keeps a ";" inside the free text from being read as
            // a marker comment.
            while (!isLineEnd(*c))
                ++c;
            readToLineEnd(c, s);
            cursor = c;
            break;
        }
    }
    // Blank lines and pure comments get here with no command.
    if (command)
        s.execute();
}

// The learned shape of the line, learning it when none fits; nullptr when the line cannot become one.
// Keeps the slots in the order that finds the next line's shape first (alternating pairs stay in front).
GCodePattern* matchShape(GCodePattern** slots, int32_t& alternation, const char* line)
{
    // alternation is 1 after a hit in slot 1, 2 when slot 0 followed that, otherwise 0. For lines
    // shaped A B A B with A in slot 0, the hits are slots 0, 1, 0, 1 and the values 0, 1, 2, 1. At
    // 2 slot 1 is tried first, so each line of a steady pair matches at the first comparison.
    const int first = alternation == 2 ? 1 : 0;
    int slot = -1;
    if (SSE_GCodePatternDetect_SYSV(line, slots[first]->workArea) == 0xFFFF)
        slot = first;
    else if (SSE_GCodePatternDetect_SYSV(line, slots[1 - first]->workArea) == 0xFFFF)
        slot = 1 - first;
    else
        for (int k = 2; k < 5 && slot < 0; ++k)
            if (SSE_GCodePatternDetect_SYSV(line, slots[k]->workArea) == 0xFFFF)
                slot = k;
    auto moveFront = [slots](int k) {
        GCodePattern* p = slots[k];
        // Only the pointers rotate; the patterns stay where they are, so a pointer taken before
        // the move still names the same shape.
        for (int i = k; i > 0; --i)
            slots[i] = slots[i - 1];
        slots[0] = p;
    };
    if (slot == 0) {
        alternation = alternation == 1 ? 2 : 0;
        return slots[0];
    }
    if (slot == 1) {
        GCodePattern* p = slots[1];
        if (alternation == 1) {
            // Slot 1 matched twice running, so the lines no longer alternate and its shape takes
            // the front place.
            std::swap(slots[0], slots[1]);
            alternation = 0;
        } else {
            alternation = 1;
        }
        return p;
    }
    alternation = 0;
    if (slot > 1) {
        GCodePattern* p = slots[slot];
        moveFront(slot);
        return p;
    }
    // The last slot is given up for the new shape. build empties it before it looks at the line,
    // so a line that cannot be learned also costs the shape that was stored there.
    if (slots[4]->build(line)) {
        GCodePattern* p = slots[4];
        moveFront(4);
        return p;
    }
    return nullptr;
}

// Where the line after a learned shape starts. The terminator is taken from the text, not from the
// shape: a shape learned with a lone CR must still treat a CR LF pair as one line end.
inline const char* afterShape(const GCodePattern& p, const char* line)
{
    const char* term = line + p.contentLen;
    const char* c = term + 1;
    if ((*c == '\r' || *c == '\n') && *c != *term)
        ++c;
    return c;
}

} // namespace

// The simulator as the reader's sink: every change at once.
struct GCodeSim::LineSink
{
    GCodeSim& sim;
    // Both pointers lead to the simulator's own arrays, so execute finds the words where the
    // reader has put them.
    bool* has;
    float* value;

    int32_t line() const { return sim.state.line; }
    void lineEnd(const char* terminator)
    {
        // textPos marks the line's terminator, not the start of the next line.
        sim.state.textPos = sim.offsetOf(terminator);
        sim.state.line += 1;
    }
    void segType(int slot, bool flag)
    {
        sim.state.segType = uint8_t(slot);
        sim.segTypeFlag = flag;
    }
    void accelEmbedded() { sim.accelEmbedded = true; }
    void settings(const char* b, const char* e)
    {
        // This constructor copies the bytes, so the settings outlive the text window.
        sim.settingsText = QByteArray(b, int(e - b));
        sim.hasSettingsText = true;
    }
    void wordError(int kind, char c) { sim.wordError(kind, c); }
    void execute() { sim.execute(0); }
};

// Tests a single table; on a miss segType and segTypeFlag keep their values.
bool GCodeSim::checkSegTypeComment(const char* text, const char* prefix, const char* const* table, bool flag)
{
    const int slot = segTypeOf(text, prefix, table);
    if (slot < 0)
        return false;
    state.segType = uint8_t(slot);
    segTypeFlag = flag;
    return true;
}

bool GCodeSim::checkAccelComment(const char* text, const char* marker)
{
    if (!followsMarker(text, marker))
        return false;
    accelEmbedded = true;
    return true;
}

bool GCodeSim::checkSettingsComment(const char* text, const char* marker)
{
    if (!followsMarker(text, marker))
        return false;
    const char* b = text + std::strlen(marker);
    const char* e = b;
    while (!isLineEnd(*e))
        ++e;
    settingsText = QByteArray(b, int(e - b));
    hasSettingsText = true;
    return true;
}

void GCodeSim::skipUntilNextLine(const char*& cursor)
{
    // Skipped text is still searched: marker comments in it take effect and its line end is
    // counted.
    LineSink sink {*this, has, value};
    readToLineEnd(cursor, sink);
}

QByteArray GCodeSim::slicerParams() const
{
    if (!hasSettingsText)
        return QByteArray();
    QByteArray packed = QByteArray::fromBase64(settingsText);
    // qUncompress expects a four-byte length ahead of the zlib data, so anything shorter cannot be
    // a packed block.
    if (packed.size() < 4)
        return QByteArray();
    return qUncompress(packed);
}

// ---- Full line parser ----

void GCodeSim::recordError(int line, const QString& text)
{
    if (firstError.isEmpty())
        firstError = QString("Line %1: %2").arg(line).arg(text);
}

void GCodeSim::wordError(int kind, char c)
{
    // The first error is the one kept, so later ones return before building their message. Unlike
    // unknown codes, these errors do not depend on ignoreUnknown.
    if (!firstError.isEmpty())
        return;
    // Read while the line is still being parsed: the counter stands at the line before.
    const int line = state.line + 2;
    // Going through uchar shows the byte 0xC3 as 195, where a signed char would give -61.
    const QString shown = c > ' ' && c < 127 ? QString("'%1'").arg(QChar(QLatin1Char(c)))
                                             : QString("(character code %1)").arg(int(uchar(c)));
    switch (kind) {
    case kInvalidChar:
        recordError(line, QString("unexpected character %1.").arg(shown));
        break;
    case kInvalidCommand:
        recordError(line, QString("a command starts with G, M or T, not with %1.").arg(shown));
        break;
    case kRepeatedParam:
        recordError(line, QString("the value %1 is given twice.").arg(shown));
        break;
    default:
        recordError(line, "a number cannot be read.");
        break;
    }
}

void GCodeSim::processGCodeLine_legacy(const char*& cursor)
{
    LineSink sink {*this, has, value};
    readLine(cursor, sink);
}

void GCodeSim::processGCodeLine(const char*& cursor)
{
    const char* line = cursor;
    if (fastLimit && line < fastLimit) {
        if (GCodePattern* p = matchShape(slots, alternation, line)) {
            // The position and the line counter are set before the move, in the order the full
            // parser has when a terminator ends the line. Begin, decode and End then do the work
            // of executeMove; has and value are not touched on this path.
            state.textPos = offsetOf(line + p->contentLen);
            state.line += 1;
            updateStateStats_Begin();
            p->decode(relativeXYZ, relativeE, inches, state, line);
            updateStateStats_End();
            cursor = afterShape(*p, line);
            return;
        }
    }
    processGCodeLine_legacy(cursor);
}

// E and A both drive state.e. F is stored before updateStateStats_End, so a new feed rate already
// applies to the move that carries it.
void GCodeSim::executeMove()
{
    updateStateStats_Begin();
    updateAxisInternal(has['X' - 'A'], relativeXYZ, value['X' - 'A'], state.x, 0);
    updateAxisInternal(has['Y' - 'A'], relativeXYZ, value['Y' - 'A'], state.y, 0);
    updateAxisInternal(has['Z' - 'A'], relativeXYZ, value['Z' - 'A'], state.z, 0);
    updateAxisInternal(has['E' - 'A'], relativeE, value['E' - 'A'], state.e, 0);
    updateAxisInternal(has['A' - 'A'], relativeE, value['A' - 'A'], state.e, 0);
    if (has['F' - 'A'])
        state.f = value['F' - 'A'] * (inches ? 25.4f : 1.0f);
    updateStateStats_End();
}

// Runs the command whose words stand in has and value. G is tested before M and M before T, so the
// T in "M104 T1 S200" stays a parameter and changes no tool.
void GCodeSim::execute(char command)
{
    (void)command;
    const bool hasX = has['X' - 'A'], hasY = has['Y' - 'A'], hasZ = has['Z' - 'A'];
    const float k = inches ? 25.4f : 1.0f;
    auto unknown = [&](char letter, float v) {
        if (!ignoreUnknown && firstError.isEmpty())
            recordError(state.line + 1,
                QString("unknown command %1%2.").arg(QChar(QLatin1Char(letter))).arg(double(v), 0, 'g', 6));
    };
    if (has['G' - 'A']) {
        float v = value['G' - 'A'];
        switch (roundCode(v)) {
        case 0:
        case 1:
            executeMove();
            break;
        case 4:
            if (has['P' - 'A']) {
                // P counts milliseconds: "G4 P500" adds 0.5 s.
                totalTime += double(value['P' - 'A']) * 0.001;
                state.time = float(totalTime);
            }
            break;
        case 10:
        case 11:
        case 17:
        case 29:
        case 130:
        case 197:
            break;
        case 20:
            inches = true;
            break;
        case 21:
            inches = false;
            break;
        case 28:
        case 161:
        case 162:
            // With no axis named, x, y and z go to 0; otherwise the named ones take their values,
            // so "G28 X" sets x to 0 and leaves y and z. The jump bypasses the move statistics,
            // and a flat 4 s stands for its duration.
            if (!hasX && !hasY && !hasZ) {
                state.x = state.y = state.z = 0;
            } else {
                if (hasX)
                    state.x = value['X' - 'A'];
                if (hasY)
                    state.y = value['Y' - 'A'];
                if (hasZ)
                    state.z = value['Z' - 'A'];
            }
            totalTime += 4.0;
            state.time = float(totalTime);
            break;
        case 90:
            // G90 and G91 switch the extruder too, so an M82 or M83 has to come after them to have
            // a lasting effect.
            relativeXYZ = relativeE = false;
            break;
        case 91:
            relativeXYZ = relativeE = true;
            break;
        case 92:
            // G92 renames the current position without a move. Because it stays outside the Begin
            // and End pair, "G92 E0" after 500 mm of filament does not count as a retraction of
            // 500; the next move takes its snapshot from the new values.
            if (hasX)
                state.x = value['X' - 'A'] * k;
            if (hasY)
                state.y = value['Y' - 'A'] * k;
            if (hasZ)
                state.z = value['Z' - 'A'] * k;
            if (has['E' - 'A'])
                state.e = value['E' - 'A'] * k;
            if (has['A' - 'A'])
                state.e = value['A' - 'A'] * k;
            break;
        default:
            unknown('G', v);
            break;
        }
        return;
    }
    if (has['M' - 'A']) {
        float v = value['M' - 'A'];
        const bool hasS = has['S' - 'A'];
        // Without an S word this may be the number of an earlier command, so it is used only under
        // hasS.
        const float s = value['S' - 'A'];
        switch (roundCode(v)) {
        case 82:
            relativeE = false;
            break;
        case 83:
            relativeE = true;
            break;
        case 107:
        case 127:
            state.fan = 0;
            break;
        case 126:
            state.fan = 255;
            break;
        case 104:
        case 109:
            if (hasS)
                headTemp = s;
            break;
        case 140:
        case 190:
            if (hasS)
                bedTemp = s;
            break;
        case 106:
            if (hasS) {
                // Rounds and clamps to a byte: S127.5 gives 128, S300 gives 255, and negative
                // numbers or NaN give 0. M106 without S leaves the fan as it is.
                float r = std::round(s);
                state.fan = uint8_t(r >= 255.0f ? 255 : (r > 0.0f ? int(r) : 0));
            }
            break;
        case 117:
        case 9006:
            break;
        // These codes are accepted without effect; a code in none of the cases goes to unknown and
        // may become the first error.
        case 17:
        case 18:
        case 32:
        case 70:
        case 72:
        case 73:
        case 84:
        case 132:
        case 133:
        case 135:
        case 136:
        case 137:
        case 420:
        case 422:
        case 425:
        case 430:
        case 431:
        case 432:
        case 433:
            break;
#ifndef ZV_HOST
        // The slicer's simulator reads back what slicers write, which may carry these codes (M1203 switches
        // the printer's acceleration off); the printer host's knows only its printers' codes and reports them.
        case 900:
        case 906:
        case 1203:
        case 1210:
            break;
#endif
        default:
            unknown('M', v);
            break;
        }
        return;
    }
    if (has['T' - 'A']) {
        float v = value['T' - 'A'];
        // The range test keeps the conversion defined and turns NaN into 0. The cast to a byte
        // then wraps, so T257 selects tool 1.
        uint8_t n = std::fabs(v) < 2147483648.0f ? uint8_t(int64_t(v)) : 0;
        if (n != state.tool) {
            if (has['F' - 'A']) {
                // The new feed rate times the head's travel, so its factor must follow at once.
                float f = value['F' - 'A'] * k;
                // updateStateStats_Begin below takes the new f as prevF, so updateStateStats_End
                // would see no change and keep the old factor.
                if (!sameFloat(f, state.f))
                    secPerMm = 60.0f / std::max(f, 0.01f);
                state.f = f;
            }
            updateStateStats_Begin();
            // Inside the pair, the way to the parking position counts as a travel move with its
            // time.
            state.x = parkingXOf(n);
            updateStateStats_End();
            state.tool = n;
            // The two lists grow together: entry i of toolChangeLines belongs to entry i of
            // toolsUsed.
            toolsUsed.push_back(n);
            toolChangeLines.push_back(state.line);
        }
        // Axis words on a T line are a move made after the change. With the tool already selected
        // and no X, Y or Z, the line does nothing.
        if (hasX || hasY || hasZ)
            executeMove();
    }
}

void GCodeSim::applyAccelTimes(GCodeStream& stream, const AccelSettings& settings)
{
    // A text that carries the acceleration marker keeps the times it already has.
    if (accelEmbedded)
        return;
    _applyAccelTimes(stream, settings);
    if (!stream.isEmpty()) {
        // The running total has to follow the recomputed times, or lines simulated afterwards
        // would continue from the old clock.
        state.time = stream.last().time;
        totalTime = double(stream.last().time);
    }
}

// ---- Tapes ----

namespace {

// A step is one header word followed by its data. "G1 X10 E2" at the start of the text, taken by a
// shape, becomes 0x981 (kind 1, end of call 0x80, x 0x100, e 0x800), then 9 for the terminator's
// offset, then the bits of 10 and 2.
enum TapeStep : uint32_t {
    kTapeMove = 1, // then the terminator's offset, then the numbers named by bits 8..12 (x, y, z, e, f)
    kTapeLineEnd, // then the terminator's offset
    kTapeSegType, // slot in bits 8..11, flag in bit 12
    kTapeAccel,
    kTapeSettings, // then the index into texts
    kTapeError, // kind in bits 8..11, letter in bits 16..23
    kTapeExecute, // then the mask of the letters present, then their numbers in letter order
};
// Kinds use bits 0 to 3 and step data starts at bit 8, so bit 7 is free for the end mark. A new
// kind must stay below 16.
constexpr uint32_t kTapeKindMask = 15;
constexpr uint32_t kTapeEndOfCall = 1u << 7;

// The bits are stored unchanged, so a replay works with exactly the floats that were read.
inline uint32_t bitsOf(float v)
{
    uint32_t b;
    std::memcpy(&b, &v, 4);
    return b;
}

inline float floatOf(uint32_t b)
{
    float v;
    std::memcpy(&v, &b, 4);
    return v;
}

} // namespace

struct GCodeTape::Sink
{
    GCodeTape& tape;
    const char* begin;
    int32_t lineNow;
    // Index of the latest header in words; record puts the end mark there once a call is complete.
    size_t lastStep = 0;
    bool has[26] = {};
    float value[26] = {};

    void step(uint32_t header)
    {
        lastStep = tape.words.size();
        tape.words.push_back(header);
    }
    int32_t line() const { return lineNow; }
    void lineEnd(const char* terminator)
    {
        step(kTapeLineEnd);
        // Offsets count from begin in 32 bits, so a recorded text must be shorter than 4 GiB. The
        // replay adds byteOffset.
        tape.words.push_back(uint32_t(terminator - begin));
        ++lineNow;
    }
    void segType(int slot, bool flag) { step(kTapeSegType | uint32_t(slot) << 8 | uint32_t(flag) << 12); }
    void accelEmbedded() { step(kTapeAccel); }
    void settings(const char* b, const char* e)
    {
        step(kTapeSettings);
        tape.words.push_back(uint32_t(tape.texts.size()));
        tape.texts.push_back(QByteArray(b, int(e - b)));
    }
    void wordError(int kind, char c) { step(kTapeError | uint32_t(kind) << 8 | uint32_t(uint8_t(c)) << 16); }
    void execute()
    {
        step(kTapeExecute);
        uint32_t mask = 0;
        for (int i = 0; i < 26; ++i)
            mask |= uint32_t(has[i]) << i;
        // "M104 S200" gives the mask 0x41000, bit 12 for M and bit 18 for S, followed by 104 and
        // 200.
        tape.words.push_back(mask);
        for (int i = 0; i < 26; ++i)
            if (has[i])
                tape.words.push_back(bitsOf(value[i]));
    }
};

GCodeTape::GCodeTape() = default;

// Reads the text without a simulator, so units and relative modes are unknown and numbers are
// written unscaled. The tape learns shapes of its own from scratch.
void GCodeTape::record(const char* begin, const char* end, int64_t offset, int32_t startLine)
{
    words.clear();
    texts.clear();
    byteOffset = offset;
    firstLine = startLine;
    for (int i = 0; i < 5; ++i) {
        patterns[i].initWorkArea();
        slots[i] = &patterns[i];
    }
    alternation = 0;
    words.reserve(size_t(end - begin) / 4);

    Sink sink {*this, begin, startLine};
    const char* fastLimit = end - begin > 64 ? end - 64 : begin;
    const char* cursor = begin;
    // The zero byte ends the recording; end merely sets the limit for the shape comparison and the
    // space reserved.
    while (*cursor) {
        const size_t before = words.size();
        const char* line = cursor;
        GCodePattern* p = line < fastLimit ? matchShape(slots, alternation, line) : nullptr;
        if (p) {
            // The numbers as the shape reads them; the replay scales and adds them as decode would.
            GCodeState raw;
            p->decode(false, false, false, raw, line);
            const GCodeNumField* fields[5] = {&p->xNum, &p->yNum, &p->zNum, &p->eNum, &p->fNum};
            const float values[5] = {raw.x, raw.y, raw.z, raw.e, raw.f};
            uint32_t mask = 0;
            for (int i = 0; i < 5; ++i)
                mask |= uint32_t(fields[i]->pos >= 0) << (8 + i);
            sink.step(kTapeMove | mask);
            // The offset comes before the numbers, and the numbers follow in x, y, z, e, f order;
            // replayStep reads them in that same order.
            words.push_back(uint32_t(line + p->contentLen - begin));
            for (int i = 0; i < 5; ++i)
                if (fields[i]->pos >= 0)
                    words.push_back(bitsOf(values[i]));
            // A move step stands for its line end as well, so no lineEnd call does this count.
            ++sink.lineNow;
            cursor = afterShape(*p, line);
        } else {
            readLine(cursor, sink);
        }
        // A call that changed nothing (blanks before the end of the text) needs no step.
        if (words.size() != before)
            words[sink.lastStep] |= kTapeEndOfCall;
    }
    lines = sink.lineNow - startLine;
}

bool GCodeTape::fits(int32_t startLine) const
{
    // Only the banner rule of the first 20 lines reads the line number.
    return startLine == firstLine || (startLine > 19 && firstLine > 19);
}

// Applies the steps of one recorded call and leaves pos at the next header, so the caller must
// keep pos between calls; false means the tape is finished. The inner loop relies on the end mark
// that record sets on a call's last step.
bool GCodeSim::replayStep(const GCodeTape& tape, size_t& pos)
{
    const uint32_t* w = tape.words.data();
    if (pos >= tape.words.size())
        return false;
    for (;;) {
        const uint32_t h = w[pos++];
        switch (h & kTapeKindMask) {
        case kTapeMove: {
            state.textPos = tape.byteOffset + w[pos++];
            state.line += 1;
            updateStateStats_Begin();
            // As GCodePattern::decode does it.
            const float k = inches ? 25.4f : 1.0f;
            float* axes[4] = {&state.x, &state.y, &state.z, &state.e};
            // Modes and units come from the simulator as it stands now, so a G91 or G20 replayed
            // earlier affects these numbers just as in direct reading.
            for (int i = 0; i < 4; ++i) {
                if (h & (1u << (8 + i))) {
                    const float v = floatOf(w[pos++]) * k;
                    const bool relative = i < 3 ? relativeXYZ : relativeE;
                    *axes[i] = relative ? *axes[i] + v : v;
                }
            }
            if (h & (1u << 12))
                state.f = floatOf(w[pos++]) * k;
            updateStateStats_End();
            break;
        }
        case kTapeLineEnd:
            state.textPos = tape.byteOffset + w[pos++];
            state.line += 1;
            break;
        case kTapeSegType:
            state.segType = uint8_t((h >> 8) & 15);
            segTypeFlag = (h >> 12) & 1;
            break;
        case kTapeAccel:
            accelEmbedded = true;
            break;
        case kTapeSettings:
            settingsText = tape.texts[w[pos++]];
            hasSettingsText = true;
            break;
        case kTapeError:
            // The message is built now, with the simulator's current line, and is dropped if an
            // error is already stored.
            wordError(int((h >> 8) & 15), char(uint8_t(h >> 16)));
            break;
        case kTapeExecute: {
            const uint32_t mask = w[pos++];
            for (int i = 0; i < 26; ++i) {
                // All 26 flags are rewritten, so no word of an earlier command remains present
                // when execute runs.
                has[i] = (mask >> i) & 1;
                if (has[i])
                    value[i] = floatOf(w[pos++]);
            }
            execute(0);
            break;
        }
        default:
            Q_ASSERT(false);
            break;
        }
        if (h & kTapeEndOfCall)
            return true;
    }
}
