// The USB printer's reply lines: cutting the transcript into whole lines across reads, and the seven rules.
#include "host/comm/usbreplies.h"
#include "tests/testutil.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct RuleCase
{
    const char* name;
    const char* line;
    int rule;
    int n[4];
    const char* text;
};

class ReplyRule : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(ReplyRule, FirstMatchWins)
{
    const RuleCase& c = GetParam();
    const ReplyMatch m = matchReplyLine(QString::fromLatin1(c.line));
    EXPECT_EQ(m.rule, c.rule);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.n[i], c.n[i]) << "group " << i + 1;
    EXPECT_EQ(m.text, QString::fromLatin1(c.text));
}

const RuleCase kRuleCases[] = {
    {"single_head", "ok T:215 B:60", 1, {215, 60}, ""},
    {"two_heads", "T0:200 T1:190 B:60", 2, {200, 190, 60}, ""},
    // Temperatures come first: a model name on the same line is not taken.
    {"temperatures_before_model", "T:215 B:0 model: X", 1, {215, 0}, ""},
    {"version_with_variant", "Brakkon version: 1.0.345/7", 3, {1, 0, 345, 7}, ""},
    {"version_without_variant", "Brakkon version: 1.0.345", 3, {1, 0, 345, 0}, ""},
    // "." stands for any character.
    {"version_other_separators", "Brakkon version: 2-1_9/3", 3, {2, 1, 9, 3}, ""},
    {"display_with_wifi", "HMI version: 2.1.9/W", 4, {2, 1, 9}, ""},
    {"display_without_wifi", "HMI version: 2.1.9", 0, {}, ""},
    // The carriage return before the line feed stays part of the name.
    {"model_keeps_carriage_return", "model: Orvex 3\r", 5, {}, "Orvex 3\r"},
    {"network_status", "WS:3", 6, {3}, ""},
    {"network_list", "WN:home,office", 7, {}, "home,office"},
    // Numbers too large for an int read as 0, like absent ones.
    {"oversized_number", "T:99999999999999 B:60", 1, {0, 60}, ""},
    {"case_matters", "t:215 b:60", 0, {}, ""},
    {"acknowledgement", "ok", 0, {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Table, ReplyRule, ::testing::ValuesIn(kRuleCases),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return caseName(info.param.name); });

TEST(ReplyLines, UnendedTailWaitsForTheNextPiece)
{
    cReplyLines lines;
    EXPECT_TRUE(lines.take("T:21").isEmpty());
    EXPECT_EQ(lines.take("5 B:70\nok\n\nmodel"), QVector<QString>({"T:215 B:70", "ok"}));
    EXPECT_EQ(lines.tail(), "model");
    EXPECT_EQ(lines.take(": A\r\n"), QVector<QString>({"model: A\r"}));
    EXPECT_TRUE(lines.tail().isEmpty());
}

TEST(ReplyLines, ZeroByteEndsTheLineAndBytesAreLatin1)
{
    cReplyLines lines;
    const QVector<QString> got = lines.take(QByteArray("T:1 B:2\0junk\n\xe9t\xe9\n", 17));
    EXPECT_EQ(got, QVector<QString>({"T:1 B:2", QString::fromUtf8("\xc3\xa9t\xc3\xa9")}));
    EXPECT_TRUE(lines.take(QByteArray("\0\0\n", 3)).isEmpty()) << "a line that is all zero bytes is empty";
}

TEST(ReplyLines, EndlessLineIsDroppedNotKept)
{
    cReplyLines lines;
    const QByteArray noise(1000, 'x');
    for (int i = 0; i < 200; ++i)
        lines.take(noise);
    EXPECT_LE(lines.tail().size(), cReplyLines::kMaxTail);
    lines.clear();
    EXPECT_EQ(lines.take("T:5 B:6\n"), QVector<QString>({"T:5 B:6"}));
}

TEST(ReplyLines, RestOfADroppedLineIsNoLine)
{
    cReplyLines lines;
    lines.take(QByteArray(cReplyLines::kMaxTail + 1, 'x'));
    // The end of the noise looks like a reply; the line after it is one.
    EXPECT_EQ(lines.take("xx T:9 B:9\nT:5 B:6\n"), QVector<QString>({"T:5 B:6"}));
    // A line completed past the limit in one piece is dropped as well.
    lines.take(QByteArray(40000, 'x'));
    EXPECT_EQ(lines.take(QByteArray(40000, 'x') + "T:1 B:1\nT:2 B:2\n"), QVector<QString>({"T:2 B:2"}));
}

// One network as "lock/level/name".
QStringList networks(const QString& list)
{
    QStringList out;
    for (const NetworkEntry& e : parseNetworkList(list))
        out << QString("%1/%2/%3").arg(e.lock).arg(e.level).arg(e.name);
    return out;
}

struct NetworkListCase
{
    const char* name;
    const char* list; // the text after "WN:"
    QStringList expected;
};

class NetworkList : public ::testing::TestWithParam<NetworkListCase>
{
};

TEST_P(NetworkList, StrongestFirstAndShortEntriesSkipped)
{
    EXPECT_EQ(networks(QString::fromUtf8(GetParam().list)), GetParam().expected);
}

const NetworkListCase kNetworkListCases[] = {
    {"two_entries", "1,-40,\"Home\",0,-75,\"Cafe\"", {"1/-40/Home", "0/-75/Cafe"}},
    {"sorted_by_level", "0,-80,\"Far\",1,-40,\"Near\"", {"1/-40/Near", "0/-80/Far"}},
    // Commas and blanks inside the quotes belong to the name; text after the last quote is ignored.
    {"name_with_comma", "0,-50,\"Lab, 2nd floor\",trailing", {"0/-50/Lab, 2nd floor"}},
    {"empty_pieces_dropped", ",,1,,-60,,\"A\"", {"1/-60/A"}},
    {"empty_list", "", {}},
    {"unclosed_name", "0,-50,\"Open", {}},
    // An entry with fewer than two numbers is skipped; the next one still counts.
    {"one_number", "5,\"Short\",0,-70,\"Next\"", {"0/-70/Next"}},
    {"no_numbers", "\"Bare\"", {}},
    {"number_too_large", "0,-99999999999,\"Huge\"", {}},
    {"empty_name", "1,-45,\"\"", {"1/-45/"}},
};

INSTANTIATE_TEST_SUITE_P(Table, NetworkList, ::testing::ValuesIn(kNetworkListCases),
    [](const ::testing::TestParamInfo<NetworkListCase>& info) { return caseName(info.param.name); });

TEST(NetworkList, LevelsToBars)
{
    const int levels[] = {-1000, -100, -80, -79, -70, -69, -60, -59, -50, -20};
    const int bars[] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 3};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(dBMtoQuality(levels[i]), bars[i]) << levels[i] << " dBm";
}

TEST(NetworkList, LongListStaysBounded)
{
    QString list;
    for (int i = 0; i < 5000; ++i)
        list += QString("%1,%2,\"n%3\",").arg(i % 2).arg(-30 - i % 70).arg(i);
    const QVector<NetworkEntry> entries = parseNetworkList(list);
    ASSERT_EQ(entries.size(), 5000);
    for (int i = 1; i < entries.size(); ++i)
        ASSERT_GE(entries[i - 1].level, entries[i].level);
}

} // namespace
