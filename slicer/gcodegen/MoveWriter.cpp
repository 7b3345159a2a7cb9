/*
 * Turns move calls into G-code text, with cur holding the position, extruder and feed that later
 * calls are compared with. Moves pass through step, which either writes a line to txt or, in
 * collected mode, updates cur and stores a copy in recorded. writeRecorded later replays those
 * copies as differences between neighbours, after the timing passes have reshaped them. reset and
 * flush leave one state in recorded as the baseline, so collected mode belongs right after either
 * call, before direct moves change cur without recording it.
 */
#include "slicer/gcodegen/MoveWriter.h"

#include "common/strnum.h"
#include "slicer/params/SlicerParams.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Indexed by the segment type number, so the order is part of the meaning: 2 gives Perimeter and
// 14 gives Travel.
const char* const kSegTypeNames[] = {"Unknown", "Grayed", "Perimeter", "Loop", "HShell", "Infill", "Support",
    "SoftSupport", "SupportTouch", "Skirt", "Raft", "OuterHair", "InnerHair", "Pillar", "Travel"};

// Exact comparison; NaN differs from everything.
inline bool differs(float a, float b) { return !(a == b); }

inline bool known(float v) { return v != MoveWriter::kUnknown; }

// Segment type 0 stands for no type yet; writeRecorded writes no comment for it.
State unknownState()
{
    State s;
    s.x = s.y = s.z = s.e = s.f = MoveWriter::kUnknown;
    s.segType = 0;
    return s;
}

bool fullyKnown(const State& s) { return known(s.x) && known(s.y) && known(s.z) && known(s.e) && known(s.f); }

// A coordinate of k is written when it is known and differs from p's (an unknown p always differs).
inline bool moved(float k, float p) { return known(k) && (!known(p) || differs(k, p)); }

// One G-code line built on the stack and appended to the layer's text in one go: a line written word by
// word grew and checked the text once per word, several times per move.
class Line
{
public:
    explicit Line(const QByteArray& command) { put(command.constData(), std::min(command.size(), 8)); }
    // Unlike the other two constructors this one does not cap the length, so the text must fit the
    // 8 characters the buffer sets aside for a command.
    explicit Line(const char* command) { put(command, int(std::strlen(command))); }
    Line(const char* command, int length) { put(command, std::min(length, 8)); }

    void put(const char* s, int n)
    {
        std::memcpy(w, s, size_t(n));
        w += n;
    }
    void word(char letter)
    {
        *w++ = ' ';
        *w++ = letter;
    }
    void x(float v) { fixed('X', v, 1000.0f, 3); }
    void y(float v) { fixed('Y', v, 1000.0f, 3); }
    void z(float v) { fixed('Z', v, 1000.0f, 3); }
    void e(float v) { fixed('E', v, 100000.0f, 5); }
    void s(float v) { fixed('S', v, 1000.0f, 3); }
    void xy(float a, float b)
    {
        x(a);
        y(b);
    }
    // Writes no letter or space of its own, which lets toolChange join the head number directly to
    // the T.
    void integer(int v) { w = writeInt(w, v); }
    void feed(int v)
    {
        word('F');
        integer(v);
    }
    void endTo(QByteArray& txt)
    {
        *w++ = '\r';
        *w++ = '\n';
        txt.append(buf, int(w - buf));
    }

private:
    // A command, six words and the line end, each number at its longest.
    char buf[8 + 6 * (2 + maxNumberText) + 2];
    char* w = buf;

    void fixed(char letter, float v, float scale, int decimals)
    {
        word(letter);
        w = writeFixed(w, v, scale, decimals);
    }
};

void feedIfChanged(Line& line, State& cur, float feed)
{
    if (differs(feed, cur.f)) {
        line.feed(int(feed));
        cur.f = feed;
    }
}

void eIfChanged(Line& line, State& cur, float e)
{
    if (differs(e, cur.e)) {
        line.e(e);
        cur.e = e;
    }
}

inline void appendSegTypeLine(QByteArray& txt, int type)
{
    txt += ";segType:";
    txt += segTypeName(type);
    txt += "\r\n";
}

} // namespace

const char* segTypeName(int type)
{
    // Both ends are checked because the type comes in as a plain int: -1 and 15 both fall back to
    // entry 0.
    return type >= 0 && type < int(sizeof(kSegTypeNames) / sizeof(*kSegTypeNames)) ? kSegTypeNames[type]
                                                                                   : kSegTypeNames[0];
}

// Keeps a pointer to the profile, which must therefore outlive the writer. Speeds are multiplied
// by 60 and rounded to whole feeds: 12.34 becomes 740.
MoveWriter::MoveWriter(const SlicerParams& profile_, int sizeHint)
    : profile(&profile_)
    , travelCmd(profile_.UseG1ForTravel ? "G1" : "G0")
    , vFeed(int(std::lround(profile_.VerticalSpeed * 60)))
    , rFeed(int(std::lround(profile_.RetractSpeed * 60)))
    , cur(unknownState())
{
    if (sizeHint > 0)
        txt.reserve(sizeHint);
}

void MoveWriter::reset()
{
    txt.truncate(0);
    recorded.clear();
    freshLayer = true;
    cur = unknownState();
    lastWrittenType = 0;
    // writeRecorded starts at index 1 and compares backwards, so the unknown state has to be
    // stored first or the first move would be lost.
    record();
}

// The words mask is fixed at compile time and decides which arguments count; callers pass 0 for
// the rest, and those zeros never reach cur or the text.
template <unsigned words>
inline void MoveWriter::step(const char* command, int length, float x, float y, float z, float e, float feed)
{
    // The command is not stored; writeRecorded chooses it again from whether E changed.
    if (collected) {
        if (words & kXY) {
            cur.x = x;
            cur.y = y;
        }
        if (words & kZ)
            cur.z = z;
        if (words & kE)
            cur.e = e;
        if (words & kF)
            cur.f = feed;
        record();
        return;
    }
    Line line(command, length);
    if (words & kXY) {
        line.xy(x, y);
        if (words & kZ)
            line.z(z);
        if (words & kE)
            eIfChanged(line, cur, e);
        if (words & kF)
            feedIfChanged(line, cur, feed);
        cur.x = x;
        cur.y = y;
    } else {
        if (words & kF)
            feedIfChanged(line, cur, feed);
        if (words & kZ)
            line.z(z);
        if (words & kE) {
            // Without X and Y the E word is the purpose of the line, so it is written even when it
            // equals cur.e.
            line.e(e);
            cur.e = e;
        }
    }
    line.endTo(txt);
    if (words & kZ)
        cur.z = z;
}

void MoveWriter::moveZ(int feed, float z)
{
    // When Z is already reached the whole call is dropped, feed included, so cur.f stays as it
    // was.
    if (differs(z, cur.z))
        step<kZ | kF>(travelCmd.constData(), travelCmd.size(), 0, 0, z, 0, float(feed));
}

void MoveWriter::travelXY(float x, float y, int feed)
{
    step<kXY | kF>(travelCmd.constData(), travelCmd.size(), x, y, 0, 0, float(feed));
}

void MoveWriter::travelXYNoFeed(float x, float y) { step<kXY>(travelCmd.constData(), travelCmd.size(), x, y, 0, 0, 0); }

void MoveWriter::travelXYZ(float x, float y, float z, int feed)
{
    // step writes Z whenever the mask names it, so an unchanged height has to take the XY variant
    // to keep Z out of the line.
    if (!differs(z, cur.z))
        return travelXY(x, y, feed);
    step<kXY | kZ | kF>(travelCmd.constData(), travelCmd.size(), x, y, z, 0, float(feed));
}

void MoveWriter::extrudeXY(float x, float y, int feed, float e)
{
    step<kXY | kE | kF>("G1", 2, x, y, 0, e, float(feed));
}

void MoveWriter::extrudeXYZ(float x, float y, float z, int feed, float e)
{
    if (!differs(z, cur.z))
        return extrudeXY(x, y, feed, e);
    step<kXY | kZ | kE | kF>("G1", 2, x, y, z, e, float(feed));
}

void MoveWriter::moveE(int feed, float e)
{
    step<kE | kF>(travelCmd.constData(), travelCmd.size(), 0, 0, 0, e, float(feed));
}

void MoveWriter::toolChange(int head, float x, float y, float z, float feed, float s)
{
    // The selection is a move of its own: whatever was recorded before it is written first.
    if (collected)
        writeRecorded();
    // The head number plus X, Y, Z, F and S make six numbers, exactly what the line buffer has
    // room for.
    Line line("T");
    line.integer(head);
    line.xy(x, y);
    line.z(z);
    // Cutting the feed first keeps cur.f equal to the printed word: 1500.7 is stored as 1500, so a
    // direct move at 1500 that follows writes no F.
    feedIfChanged(line, cur, float(int(feed)));
    if (s != 0)
        line.s(s);
    line.endTo(txt);
    cur.x = x;
    cur.y = y;
    cur.z = z;
    if (collected) {
        recorded.clear();
        record();
    }
}

void MoveWriter::setSegType(int type)
{
    if (collected) {
        // The comment is written before the first move recorded from here on.
        cur.segType = uint8_t(type);
        return;
    }
    appendSegTypeLine(txt, type);
}

void MoveWriter::append(const QByteArray& lines)
{
    if (lines.isEmpty())
        return;
    if (collected) {
        // Recorded moves go out before the new text to keep the order, then the current state
        // becomes the baseline for the moves after it.
        writeRecorded();
        recorded.clear();
        record();
    }
    txt += lines;
}

void MoveWriter::dwell(int seconds)
{
    QByteArray line("G4 S");
    line += QString::number(seconds).toUtf8();
    line += "\r\n";
    append(line);
}

void MoveWriter::resetExtruder()
{
    append("G92 E0 ;reset extr\r\n");
    cur.e = 0;
    // append has just stored a baseline with the old E. Left at 12.5, say, it would make the next
    // travel look like a retraction to 0 and write an E word.
    if (collected)
        recorded.last().e = 0;
}

void MoveWriter::flush()
{
    if (collected)
        writeRecorded();
    recorded.clear();
    record();
    collected = false;
}

void MoveWriter::writeRecorded()
{
    // Works on a copy, because the timing passes replace states; callers clear recorded
    // themselves.
    QVector<State> run = recorded;
    // Only the run from the first fully known state on can be timed; the states before it (the first
    // moves of a layer, while x, y or e are not known yet) are written as they are.
    int first = -1;
    for (int i = 0; i < run.size(); ++i)
        if (fullyKnown(run[i])) {
            first = i;
            break;
        }
    if (first >= 0 && run.size() - first >= 2) {
        auto splice = [&](const QVector<State>& timed) {
            // The state at first stays and timed[0], which stands for the same start, is skipped.
            // With first = 2 and five timed states, run ends up with 3 + 4 = 7.
            run.resize(first + 1);
            for (int i = 1; i < timed.size(); ++i)
                run.append(timed[i]);
        };
        const SlicerParams& p = *profile;
        if (p.AccelEnable)
            splice(applyAcceleration(run.constData() + first, run.size() - first, p.AccelMax, p.AccelCornerCoef,
                p.AccelMinSpeed, p.AccelTimeStep));
        // Runs on the result of the acceleration pass, so the length is taken from run again.
        if (p.EarlyExtrusionEnable && p.EarlyExtrusionDelay > 0)
            splice(applyEarlyExtrusion(run.constData() + first, run.size() - first, p.EarlyExtrusionDelay));
    }

    // Starts false for each run, so the first line with a known feed carries F even if an earlier
    // run ended on the same value.
    bool feedWritten = false;
    int lastFeed = 0;
    auto feedPart = [&](Line& line, float f) {
        if (!known(f))
            return;
        // Compared as integers because that is what gets printed: 1800.2 followed by 1800.9 gives
        // a single F1800.
        int fi = int(f);
        if (feedWritten && fi == lastFeed)
            return;
        line.feed(fi);
        feedWritten = true;
        lastFeed = fi;
    };
    for (int k = 1; k < run.size(); ++k) {
        const State& s = run[k];
        const State& p = run[k - 1];
        // Tested before the check for movement, so a type change is written even when its state
        // yields no line. lastWrittenType outlives the run, which avoids repeating the comment
        // after a dwell or other appended text.
        if (s.segType != 0 && s.segType != lastWrittenType) {
            appendSegTypeLine(txt, s.segType);
            lastWrittenType = s.segType;
        }
        bool mx = moved(s.x, p.x), my = moved(s.y, p.y), mz = moved(s.z, p.z), me = moved(s.e, p.e);
        // A state that differs only in feed writes nothing; one that differs only in E becomes a
        // line with F ahead of E.
        if (!mx && !my && !mz) {
            if (!me)
                continue;
            Line line(travelCmd);
            feedPart(line, s.f);
            line.e(s.e);
            line.endTo(txt);
            continue;
        }
        Line line(me ? QByteArray("G1") : travelCmd);
        if (mx)
            line.x(s.x);
        if (my)
            line.y(s.y);
        if (mz)
            line.z(s.z);
        if (me)
            line.e(s.e);
        feedPart(line, s.f);
        line.endTo(txt);
    }
    // The writer's feed is what the printer now holds.
    if (feedWritten)
        cur.f = float(lastFeed);
}
