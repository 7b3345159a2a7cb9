/*
 * Tests the shortcut that learns the shape of a G1 line and recognises later lines of that shape
 * without the full parser. build turns one line into a pattern, the detect kernel compares text
 * with it and collects the digits, and decode applies them to a state, so detection has to come
 * before decoding. The simulator keeps learned patterns in slots and puts a newly learned one
 * first. The results are held against two references, a scalar version of the kernel and the full
 * parser, on random text with fixed seeds.
 */
#include "common/gcodepattern.h"
#include "common/gcodesim.h"
#include "common/strnum.h"
#include "tests/common/test_gcodeutil.h"

#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>

namespace {

// Lines are compared from a buffer with 64 readable bytes after their start, as in a text window.
struct Line
{
    explicit Line(const QByteArray& t)
        : bytes(t + QByteArray(80, '\0'))
    {
    }
    // The pointer lasts only as long as the Line. The tests pass temporaries when a pattern is
    // learned, so the pattern may not keep the pointer afterwards.
    const char* c() const { return bytes.constData(); }
    QByteArray bytes;
};

bool matches(const GCodePattern& p, const QByteArray& text)
{
    Line l(text);
    return SSE_GCodePatternDetect_SYSV(l.c(), p.workArea) == 0xFFFF;
}

TEST(GCodePattern, ShapeMatching)
{
    GCodePattern p(Line("G1 X10.500 Y20.250 E0.01234\r\n").c());
    ASSERT_EQ(p.len, 29);
    EXPECT_EQ(p.contentLen, 27);
    // Only the 29 bytes of the learned line are compared; what follows them may be anything.
    EXPECT_TRUE(matches(p, "G1 X99.000 Y01.000 E9.99999\r\nG1 whatever follows"));
    EXPECT_TRUE(matches(p, "G0 X99.000 Y01.000 E9.99999\r\n"));
    EXPECT_FALSE(matches(p, "G1 X9.500 Y20.250 E0.01234\r\n")); // narrower number
    EXPECT_FALSE(matches(p, "G1 X10.500 Y20.250 E0.01234\n"));
    EXPECT_FALSE(matches(p, "G1 X10.500 Y20.250 E0.01234;\r\n"));

    // A minus sign does not stand in for a digit: -1.5 and 01.5 are equally long but do not match
    // in either direction.
    GCodePattern neg(Line("G1 X-1.5\n").c());
    EXPECT_FALSE(matches(neg, "G1 X01.5\n"));
    GCodePattern pos(Line("G1 X01.5\n").c());
    EXPECT_FALSE(matches(pos, "G1 X-1.5\n"));
}

TEST(GCodePattern, DecodesTheMatchedLine)
{
    GCodePattern p(Line("G1 X10.500 Y20.250 E0.01234 F1200\r\n").c());
    Line l("G1 X99.125 Y-1.000 E9.99999 F0600\r\n");
    // The sign is part of the shape: -1.000 does not have the shape of 20.250.
    EXPECT_NE(SSE_GCodePatternDetect_SYSV(l.c(), p.workArea), 0xFFFF);
    Line m("G1 X99.125 Y01.000 E9.99999 F0600\r\n");
    ASSERT_EQ(SSE_GCodePatternDetect_SYSV(m.c(), p.workArea), 0xFFFF);
    GCodeState s;
    // Starting from 1 rather than 0 lets the results tell a replaced value from an added one.
    s.x = 1;
    s.e = 1;
    // The flags select, in this order, relative moves, relative extrusion and inches. Here X is
    // replaced by 99.125, while E adds 9.99999 to the 1 it had.
    p.decode(false, true, false, s, m.c());
    EXPECT_EQ(s.x, 99.125f);
    EXPECT_EQ(s.y, 1.0f);
    EXPECT_EQ(s.e, 1.0f + 9.99999f);
    EXPECT_EQ(s.f, 600.0f);
    // Uses the digits of the same detection again, now on the state left by the first call: X
    // moves by 99.125 inches from 99.125, and F is scaled by 25.4 too.
    p.decode(true, false, true, s, m.c());
    EXPECT_EQ(s.x, 99.125f + 99.125f * 25.4f);
    EXPECT_EQ(s.f, 600.0f * 25.4f);
}

struct BuildCase
{
    const char* line;
    bool learned;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BuildCase.
void PrintTo(const BuildCase& c, std::ostream* os) { *os << caseName(c.line); }

// A line is learnable only if the shortcut can give what the full parser gives. Up to seven digits
// are taken on each side of the point, and words, comments or forms outside the plain move are
// left to the full parser.
const BuildCase kBuildCases[] = {
    {"G1 X1\r\n", true},
    {"g1 x1\n", true},
    {"  G1 X1 Y2 Z3 E4 F5\n", true},
    {"G1\n", true},
    {"G1X1Y2\n", true},
    {"G1 X.5 Y-.5 Z+1\n", true},
    {"G1 X1234567.1234567\n", true},
    {"G1 X12345678\n", false}, // eight integer digits
    {"G1 X1.12345678\n", false},
    {"G01 X1\n", false},
    {"G10\n", false},
    {"G2 X1\n", false},
    {"M1 X1\n", false},
    {"G1 X1 ;comment\n", false},
    {"G1 X1 S5\n", false},
    {"G1 X1 *12\n", false},
    {"G1 X1", false}, // no terminator
    {"G1 X1 X2\n", false}, // the full parser records an error
    {"G1 E1 A2\n", false}, // the full parser applies both
    {"G1 X-\n", false}, // a sign without digits
    {"G1 X.\n", false},
    {"G1 X1.2.3\n", false},
    {"G1\tX1\n", false},
#ifdef ZV_HOST
    {"G1 X1E2\n", false}, // the host reads an exponent
    {"G1E2\n", false},
#else
    {"G1 X1E2\n", true},
#endif
};

class PatternBuild : public ::testing::TestWithParam<BuildCase>
{
};

TEST_P(PatternBuild, Learnable)
{
    GCodePattern p;
    EXPECT_EQ(p.build(Line(GetParam().line).c()), GetParam().learned) << GetParam().line;
    // A refused line leaves the pattern with no blocks, which is also how the slot checks further
    // down tell used slots from empty ones.
    EXPECT_EQ(p.blocks() > 0, GetParam().learned);
}

INSTANTIATE_TEST_SUITE_P(Table, PatternBuild, ::testing::ValuesIn(kBuildCases));

TEST(GCodePattern, LengthLimit)
{
    QByteArray base = "G1 X1 Y2 Z3 E4";
    // 14 bytes of words, 48 spaces and CR LF make 64, which fills the four blocks of 16 bytes; the
    // 65th byte below has no block left.
    QByteArray line64 = base + QByteArray(64 - 2 - base.size(), ' ') + "\r\n";
    ASSERT_EQ(line64.size(), 64);
    GCodePattern p;
    EXPECT_TRUE(p.build(Line(line64).c()));
    EXPECT_EQ(p.blocks(), 4);
    QByteArray line65 = base + QByteArray(65 - 2 - base.size(), ' ') + "\r\n";
    EXPECT_FALSE(p.build(Line(line65).c()));
    EXPECT_EQ(p.blocks(), 0);
}

TEST(GCodePattern, KernelAgreesWithScalarReference)
{
    std::mt19937 rng(1234);
    const char alphabet[] = "G1 X0123456789.-\r\nEYF;";
    for (int round = 0; round < 2000; ++round) {
        QByteArray learned;
        // n runs from 3 to 62 and the newline adds one byte, so the line stays within the limit of
        // 64. The alphabet contains CR and LF as well, so it can also end earlier.
        int n = 3 + int(rng() % 60);
        learned = "G1";
        while (learned.size() < n)
            learned += alphabet[rng() % (sizeof(alphabet) - 1)];
        learned += "\n";
        GCodePattern p;
        // The result of build is ignored because the two kernels must agree on a refused pattern
        // as well.
        p.build(Line(learned).c());
        // Candidates: the learned line with digits changed, and random bytes at any offset.
        char buf[160];
        for (auto& b : buf)
            b = alphabet[rng() % (sizeof(alphabet) - 1)];
        int start = int(rng() % 16); // misaligned starts
        if (rng() % 2) {
            std::memcpy(buf + start, learned.constData(), size_t(learned.size()));
            // Only digits are exchanged, which keeps the shape, so this half of the rounds can
            // produce matches that random bytes hardly would.
            for (int i = 0; i < learned.size(); ++i)
                if (buf[start + i] >= '0' && buf[start + i] <= '9')
                    buf[start + i] = char('0' + rng() % 10);
        }
        // Copied before detection so that each kernel writes its digits into its own pattern, to
        // be compared below.
        GCodePattern q = p;
        int a = SSE_GCodePatternDetect(buf + start, p.workArea);
        int b = GCodePatternDetect_scalar(buf + start, q.workArea);
        ASSERT_EQ(a, b) << learned.toStdString();
        ASSERT_EQ(std::memcmp(p.digits(), q.digits(), size_t(16 * p.blocks())), 0);
    }
}

// A text in which each line is at least 64 bytes from the end, so the fast path may take all of them.
QByteArray withSlack(const QByteArray& lines) { return lines + ";" + QByteArray(80, 'x'); }

TEST(GCodePattern, SlotOrderAndAlternation)
{
    GCodeSim sim;
    QByteArray a = "G1 X1.0 Y1.0\n", b = "G1 X10.0 E1.00\n", c = "G1 Z0.25\n";
    QByteArray text = a + b;
    simulateText(sim, withSlack(text));
    GCodePattern* pa = sim.slots[1];
    GCodePattern* pb = sim.slots[0];
    std::vector<int> alternations;
    QByteArray more;
    for (int i = 0; i < 4; ++i)
        more += a + b;
    const QByteArray t2 = withSlack(more);
    const char* cur = t2.constData();
    sim.setTextWindow(cur, cur + t2.size(), 0);
    for (int i = 0; i < 8; ++i) {
        // Moves cur on to the next line itself, so the loop only counts the eight lines.
        sim.processGCodeLine(cur);
        alternations.push_back(sim.alternation);
    }
    // B (learned last) sits in slot 0: A is found in slot 1, then the two alternate without moving.
    EXPECT_EQ(alternations, (std::vector<int> {1, 2, 1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(sim.slots[0], pb);
    EXPECT_EQ(sim.slots[1], pa);

    // Three shapes in turn stay in slots 0..2 without being learned again.
    GCodeSim three;
    QByteArray rounds;
    for (int i = 0; i < 5; ++i)
        rounds += a + b + c;
    simulateText(three, withSlack(rounds));
    int learnedShapes = 0;
    for (auto* s : three.slots)
        learnedShapes += s->blocks() > 0 ? 1 : 0;
    EXPECT_EQ(learnedShapes, 3);

    // A sixth shape replaces the least recently used one.
    GCodeSim six;
    QByteArray shapes[6] = {"G1 X1\n", "G1 X11\n", "G1 X111\n", "G1 X1111\n", "G1 X11111\n", "G1 X111111\n"};
    QByteArray all;
    for (auto& s : shapes)
        all += s;
    simulateText(six, withSlack(all));
    EXPECT_TRUE(matches(*six.slots[0], shapes[5]));
    for (auto* s : six.slots)
        EXPECT_FALSE(matches(*s, shapes[0]));
}

// ---- The full parser as the oracle of the fast path ----

class LineGen
{
public:
    explicit LineGen(uint32_t seed)
        : rng(seed)
    {
    }

    // Zero digits on both sides are possible, giving an empty number, a lone sign or a lone point.
    // Up to eight digits can occur on either side, one more than a pattern accepts, so both
    // refused and learnable numbers turn up.
    QByteArray number()
    {
        QByteArray n;
        int r = pick(20);
        if (r < 3)
            n += '-';
        else if (r == 3)
            n += '+';
        int intDigits = pick(10) < 8 ? pick(5) : pick(9);
        int fracDigits = pick(10) < 8 ? pick(6) : pick(9);
        for (int i = 0; i < intDigits; ++i)
            n += char('0' + pick(10));
        if (fracDigits || pick(4) == 0) {
            n += '.';
            for (int i = 0; i < fracDigits; ++i)
                n += char('0' + pick(10));
        }
        return n;
    }

    QByteArray terminator()
    {
        switch (pick(12)) {
        case 0:
            return "\n";
        case 1:
            return "\r";
        case 2:
            return "\n\r";
        case 3:
            return "\r\n\r\n";
        default:
            return "\r\n";
        }
    }

    QByteArray move()
    {
        QByteArray l = pick(8) ? "G1" : "G0";
        if (pick(20) == 0)
            l = l.toLower();
        if (pick(30) == 0)
            l = " " + l;
        const char* letters = "XYZEAF";
        for (int i = 0; i < 6; ++i) {
            if (pick(3) == 0)
                continue;
            if (pick(4) != 0)
                l += ' ';
            char letter = letters[i];
            if (pick(25) == 0)
                letter = "XYZEAFxyzeafS"[pick(13)]; // repeats, lower case, other words
            l += letter;
            l += number();
            if (pick(40) == 0)
                l += "e2"; // an exponent for the host, the next word for the slicer
        }
        if (pick(30) == 0)
            l += " ;segType:Infill";
        // Up to 49 spaces push some lines past the 64 bytes a pattern can hold.
        if (pick(40) == 0)
            l += QByteArray(pick(50), ' ');
        return l + terminator();
    }

    // Many of these lines change modes, units, tools or position between the moves, so that a
    // shape learned under one mode is met again under another; some are malformed.
    QByteArray other()
    {
        static const char* lines[] = {
            ";segType:Perimeter",
            ";TYPE:FILL",
            "G91",
            "G90",
            "M83",
            "M82",
            "G20",
            "G21",
            "G92 E0",
            "G92 X1 A2",
            "T1",
            "T0 X5 F900",
            "M106 S200",
            "M107",
            "G28 X0",
            "G4 P20",
            "G1 X1 X2",
            "G1 X 5",
            "(<edge>) G1 X3",
            "M104 S210",
            "G1 X1 G1 Y2",
            "; outer perimeter",
            "",
            "G5",
            "done",
            "M117 hello X1",
        };
        return lines[pick(int(sizeof(lines) / sizeof(lines[0])))] + terminator();
    }

    QByteArray text(int lines)
    {
        QByteArray t;
        for (int i = 0; i < lines; ++i)
            t += pick(6) ? move() : other();
        return t;
    }

    // n must be positive, since it is the divisor; the result lies from 0 to n - 1.
    int pick(int n) { return int(rng() % uint32_t(n)); }

    std::mt19937 rng;
};

// ASSERT and FAIL return from this helper only, so the calling test goes on after a mismatch.
void expectSameStates(const GCodeStream& a, const GCodeStream& b, const QByteArray& text)
{
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        // The memcmp below covers x and the five floats stored right after it, so it depends on
        // their order and adjacency in GCodeState.
        const GCodeState &p = a[i], &q = b[i];
        // Bit for bit: the same floats, including the sign of zero.
        bool same = std::memcmp(&p.x, &q.x, 6 * sizeof(float)) == 0 && p.line == q.line && p.textPos == q.textPos
            && p.segType == q.segType && p.fan == q.fan && p.tool == q.tool;
        if (!same) {
            int64_t at = std::max<int64_t>(0, q.textPos - 80);
            FAIL() << "state " << i << " differs: fast " << p.dump().toStdString() << " full " << q.dump().toStdString()
                   << "\nnear: " << text.mid(int(at), 120).toStdString();
        }
    }
}

TEST(GCodePattern, FastPathAgreesWithFullParser)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        LineGen gen(seed);
        const QByteArray text = gen.text(4000);
        GCodeSim fast, full;
        GCodeStream a = simulateText(fast, text, SimPath::Fast, 12345);
        GCodeStream b = simulateText(full, text, SimPath::FullOnly, 12345);
        expectSameStates(a, b, text);
        // Bit for bit (exponents in the host's build can make NaN totals, equal on both paths).
        EXPECT_EQ(std::memcmp(&fast.totalTime, &full.totalTime, sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(&fast.totalE, &full.totalE, sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(&fast.extrudeLength, &full.extrudeLength, sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(&fast.travelLength, &full.travelLength, sizeof(float)), 0);
        EXPECT_EQ(fast.firstError, full.firstError);
        EXPECT_EQ(fast.toolsUsed, full.toolsUsed);
        int learned = 0;
        for (auto* s : fast.slots)
            learned += s->blocks() > 0 ? 1 : 0;
        EXPECT_GT(learned, 0); // the fast path really took part
    }
}

TEST(GCodePattern, FastPathAgreesOnSlicerLikeText)
{
    // Few shapes, many lines: nearly every line goes through the learned shapes.
    std::mt19937 rng(99);
    QByteArray text;
    for (int i = 0; i < 20000; ++i) {
        QByteArray l = "G1 X";
        appendFloat3(l, float(rng() % 200000) / 1000.0f);
        l += " Y";
        appendFloat3(l, float(rng() % 200000) / 1000.0f);
        if (rng() % 3) {
            l += " E";
            appendFloat5(l, float(rng() % 1000000) / 100000.0f);
        }
        if (rng() % 50 == 0) {
            l += " F";
            appendInt(l, int(rng() % 6000));
        }
        text += l + "\r\n";
        // No M82 occurs, so extrusion stays relative after the first M83, while G20 and G21 keep
        // switching the units under shapes already learned.
        if (rng() % 100 == 0)
            text += "M83\r\n";
        if (rng() % 100 == 0)
            text += "G20\r\n";
        if (rng() % 120 == 0)
            text += "G21\r\n";
    }
    GCodeSim fast, full;
    expectSameStates(simulateText(fast, text, SimPath::Fast), simulateText(full, text, SimPath::FullOnly), text);
    EXPECT_EQ(fast.totalTime, full.totalTime);
}

} // namespace
