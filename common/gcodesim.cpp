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
    if (!(std::fabs(v) < 1.0e9f))
        return INT_MIN;
    return int(std::round(v));
}

inline bool sameFloat(float a, float b) { return a == b; }

// Whether text continues as marker does past their first character (the caller has matched that).
inline bool followsMarker(const char* text, const char* marker)
{
    const size_t n = std::strlen(marker);
    for (size_t i = 1; i < n; ++i)
        if (text[i] != marker[i])
            return false;
    return true;
}

} // namespace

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
    headTemp = bedTemp = 0;
    toolsUsed.clear();
    toolChangeLines.clear();
    ignoreUnknown = ignoreSticky || ignoreOnce;
    ignoreOnce = false;
}

void GCodeSim::setIgnoreUnknownGCode(bool ignore) { ignoreUnknown = ignoreSticky = ignore; }

void GCodeSim::setTextWindow(const char* begin, const char* end, int64_t byteOffset)
{
    textBase = reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(begin) - uintptr_t(byteOffset));
    fastLimit = end - begin > 64 ? end - 64 : begin;
}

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

int GCodeSim::patternDetect(const char* line) const
{
    int first = alternation == 2 ? 1 : 0;
    if (SSE_GCodePatternDetect_SYSV(line, slots[first]->workArea) == 0xFFFF)
        return first;
    if (SSE_GCodePatternDetect_SYSV(line, slots[1 - first]->workArea) == 0xFFFF)
        return 1 - first;
    for (int s = 2; s < 5; ++s)
        if (SSE_GCodePatternDetect_SYSV(line, slots[s]->workArea) == 0xFFFF)
            return s;
    return -1;
}

void GCodeSim::patternMoveFront(int slot)
{
    GCodePattern* p = slots[slot];
    for (int i = slot; i > 0; --i)
        slots[i] = slots[i - 1];
    slots[0] = p;
}

// ---- Dispatch ----

void GCodeSim::processGCodeLine(const char*& cursor)
{
    const char* line = cursor;
    if (fastLimit && line < fastLimit) {
        GCodePattern* p = nullptr;
        int slot = patternDetect(line);
        if (slot == 0) {
            p = slots[0];
            alternation = alternation == 1 ? 2 : 0;
        } else if (slot == 1) {
            p = slots[1];
            if (alternation == 1) {
                std::swap(slots[0], slots[1]);
                alternation = 0;
            } else {
                alternation = 1;
            }
        } else if (slot > 1) {
            p = slots[slot];
            patternMoveFront(slot);
            alternation = 0;
        } else {
            alternation = 0;
            if (slots[4]->build(line)) {
                p = slots[4];
                patternMoveFront(4);
            }
        }
        if (p) {
            const char* term = line + p->contentLen;
            state.textPos = offsetOf(term);
            state.line += 1;
            updateStateStats_Begin();
            p->decode(relativeXYZ, relativeE, inches, state, line);
            updateStateStats_End();
            // The terminator is taken from the text, not from the shape: a shape learned with a lone CR
            // must still treat a CR LF pair as one line end.
            const char* c = term + 1;
            if ((*c == '\r' || *c == '\n') && *c != *term)
                ++c;
            cursor = c;
            return;
        }
    }
    processGCodeLine_legacy(cursor);
}

void GCodeSim::processGCodeStr(const QByteArray& bytes)
{
    lineBuffer.buffer.append(bytes);
    QByteArray line;
    while (lineBuffer.getLine(line)) {
        if (line.isEmpty())
            continue;
        // These lines lie outside any text window: the full parser reads them.
        const char* c = line.constData();
        while (*c)
            processGCodeLine_legacy(c);
    }
}

// ---- Move statistics ----

void GCodeSim::updateStateStats_Begin()
{
    prevX = state.x;
    prevY = state.y;
    prevZ = state.z;
    prevE = state.e;
    prevF = state.f;
}

void GCodeSim::updateStateStats_End()
{
    float dE = state.e - prevE;
    totalE += dE;
    float dx = state.x - prevX, dy = state.y - prevY, dz = state.z - prevZ;
    float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (dE != 0)
        extrudeLength += len;
    else
        travelLength += len;
    if (!sameFloat(state.f, prevF))
        secPerMm = 60.0f / std::max(state.f, 0.01f);
    float t = 0;
    if (len != 0)
        t = len * secPerMm;
    else if (dE != 0)
        t = std::fabs(dE) * secPerMm;
    totalTime += double(t);
    state.time = float(totalTime);
}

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

void GCodeSim::updateAxis(char letter, bool relative, float& axis, float offset)
{
    int i = letter - 'A';
    updateAxisInternal(has[i], relative, value[i], axis, offset);
}

// ---- Comment dialects ----

bool GCodeSim::checkSegTypeComment(const char* text, const char* prefix, const char* const* table, bool flag)
{
    size_t n = std::strlen(prefix);
    for (size_t i = 1; i < n; ++i)
        if (text[i] != prefix[i])
            return false;
    const char* rest = text + n;
    for (int slot = 0; slot <= 13; ++slot) {
        const char* name = table[slot];
        if (!name)
            return false;
        if (*name && beginsWith2(rest, name)) {
            state.segType = uint8_t(slot);
            segTypeFlag = flag;
            return true;
        }
    }
    return false;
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
    const char* c = cursor;
    for (;;) {
        char ch = *c;
        if (ch == 0) {
            cursor = c;
            return;
        }
        if (ch == '\n' || ch == '\r') {
            state.textPos = offsetOf(c);
            ++c;
            if ((*c == '\n' || *c == '\r') && *c != ch)
                ++c;
            state.line += 1;
            cursor = c;
            return;
        }
        if (ch == ';') {
            char second = c[1];
            if (second == 's' || second == 'T' || second == ' ' || second == '_' || second == 'Z') {
                (void)(checkSegTypeComment(c, ";segType:", segTypeCommentNames, false)
                    || checkSegTypeComment(c, ";TYPE:", typeCommentNames, false)
                    || checkSegTypeComment(c, "; TYPE:", typeCommentNames, false)
                    || checkSegTypeComment(c, "; '", quotedCommentNames, false)
                    || checkSegTypeComment(c, "; ", plainCommentNames1, false)
                    || checkSegTypeComment(c, "; ", plainCommentNames2, true)
                    || checkSegTypeComment(c, "; ", plainCommentNames3, true)
                    || checkAccelComment(c, ";_Acceleration_embedded_in_gcode_")
                    || checkSettingsComment(c, ";Zyvane_Settings="));
            }
        }
        ++c;
    }
}

QByteArray GCodeSim::slicerParams() const
{
    if (!hasSettingsText)
        return QByteArray();
    QByteArray packed = QByteArray::fromBase64(settingsText);
    if (packed.size() < 4)
        return QByteArray();
    return qUncompress(packed);
}

// ---- Full line parser ----

void GCodeSim::recordError(const QString& text)
{
    if (firstError.isEmpty())
        firstError = QString("GCodeParser error at line(%1): %2").arg(state.line).arg(text);
}

void GCodeSim::processGCodeLine_legacy(const char*& cursor)
{
    std::memset(has, 0, sizeof(has));
    const char* c = cursor;
    char command = 0;
    auto wordError = [&](const QString& text) {
        if (firstError.isEmpty())
            recordError(text);
        while (!isLineEnd(*c))
            ++c;
        skipUntilNextLine(c);
        cursor = c;
    };
    for (;;) {
        // Plain-text banners that other printer programs leave at the top of a file.
        if (state.line <= 19) {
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
            if (*b == '<') {
                const char* rest = b + 1;
                for (int slot = 0; slot <= 13; ++slot) {
                    const char* name = tagCommentNames[slot];
                    if (*name && beginsWith2(rest, name)) {
                        state.segType = uint8_t(slot);
                        segTypeFlag = false;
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
            skipUntilNextLine(c);
            cursor = c;
            break;
        }
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
        if (ch < 'A' || ch > 'Z') {
            wordError(QString("Invalid Char '%1' in GCode stream.").arg(QChar(QLatin1Char(*c))));
            return;
        }
        int li = ch - 'A';
        bool isCommandLetter = ch == 'G' || ch == 'M' || ch == 'T';
        if (!command) {
            if (!isCommandLetter) {
                wordError(QString("Invalid gcode command (first param) '%1'. Valid commands are [G, M, T].")
                              .arg(QChar(QLatin1Char(ch))));
                return;
            }
            command = ch;
        } else if (isCommandLetter) {
            // A first T after an M is the M code's parameter; any other command letter starts the next
            // command, which the next call reads.
            if (!(command == 'M' && ch == 'T' && !has['T' - 'A'])) {
                cursor = c;
                execute(command);
                return;
            }
        } else if (has[li]) {
            wordError(QString("Param already specified '%1'.").arg(QChar(QLatin1Char(ch))));
            return;
        }
        has[li] = true;
        ++c;
        char n = *c;
        if ((n >= '0' && n <= '9') || n == '+' || n == '-' || n == '.') {
            if (!parseFloat(c, value[li])) {
                wordError("Invalid float format.");
                return;
            }
        } else {
            value[li] = 0;
        }
        // Lines whose rest is free text: the pause marker and the display message.
        bool skipRest = false;
        if (ch == 'G' && command == 'G' && value[li] == 197.0f)
            skipRest = true;
        if (ch == 'M' && command == 'M' && (value[li] == 117.0f || value[li] == 9006.0f))
            skipRest = true;
        if (skipRest) {
            while (!isLineEnd(*c))
                ++c;
            skipUntilNextLine(c);
            cursor = c;
            break;
        }
    }
    if (command)
        execute(command);
}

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

void GCodeSim::execute(char command)
{
    (void)command;
    const bool hasX = has['X' - 'A'], hasY = has['Y' - 'A'], hasZ = has['Z' - 'A'];
    const float k = inches ? 25.4f : 1.0f;
    auto unknown = [&](char letter, float v) {
        if (!ignoreUnknown && firstError.isEmpty())
            recordError(QString("Unknown GCode '%1%2'").arg(QChar(QLatin1Char(letter))).arg(double(v), 0, 'g', 6));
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
            relativeXYZ = relativeE = false;
            break;
        case 91:
            relativeXYZ = relativeE = true;
            break;
        case 92:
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
                float r = std::round(s);
                state.fan = uint8_t(r >= 255.0f ? 255 : (r > 0.0f ? int(r) : 0));
            }
            break;
        case 117:
        case 9006:
            break;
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
        uint8_t n = std::fabs(v) < 2147483648.0f ? uint8_t(int64_t(v)) : 0;
        if (n != state.tool) {
            if (has['F' - 'A']) {
                // The new feed rate times the head's travel, so its factor must follow at once.
                float f = value['F' - 'A'] * k;
                if (!sameFloat(f, state.f))
                    secPerMm = 60.0f / std::max(f, 0.01f);
                state.f = f;
            }
            updateStateStats_Begin();
            state.x = parkingXOf(n);
            updateStateStats_End();
            state.tool = n;
            toolsUsed.push_back(n);
            toolChangeLines.push_back(state.line);
        }
        if (hasX || hasY || hasZ)
            executeMove();
    }
}

void GCodeSim::applyAccelTimes(GCodeStream& stream, const AccelSettings& settings)
{
    if (accelEmbedded)
        return;
    _applyAccelTimes(stream, settings);
    if (!stream.isEmpty()) {
        state.time = stream.last().time;
        totalTime = double(stream.last().time);
    }
}
