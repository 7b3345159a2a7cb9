// The firmware container: checksum, unscrambling, sections, and refusal of anything the file cannot hold.
#include "fwtestutil.h"

#include "host/comm/FWUpdater.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

using fwtest::makeContainer;
using fwtest::pattern;
using fwtest::putInt32;

namespace {

// Sets a header field and makes the checksum match again (the header is covered by it).
QByteArray withHeaderField(const QByteArray& stored, int offset, qint32 value)
{
    QByteArray clear = stored;
    FWUpdater::unscramble(clear, clear.size() - 516);
    putInt32(clear, offset, value);
    clear.chop(4);
    const quint32 crc = crc32(clear);
    for (int i = 0; i < 4; ++i)
        clear += char(crc >> (8 * i));
    FWUpdater::unscramble(clear, clear.size() - 516);
    return clear;
}

long peakKiB()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

TEST(FwContainer, ValidContainerGivesItsSectionsAndTheApplet)
{
    const std::array<QByteArray, 4> sections = {pattern(1000, 1), pattern(300, 2), pattern(777, 3), pattern(5, 4)};
    const QByteArray stored = makeContainer(sections);
    FWUpdater f(stored);
    ASSERT_TRUE(f.valid());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(f.section(k), sections[k]) << "section " << k;
    // The applet is loaded whether or not the container is valid.
    EXPECT_GT(f.applet().size(), 0x60);
    EXPECT_TRUE(FWUpdater(QByteArray(99, '\0')).applet() == f.applet());
}

TEST(FwContainer, PayloadIsStoredScrambledWithTheChecksumAndTheCrcTable)
{
    const QByteArray clearPayload = pattern(8, 9);
    const QByteArray stored = makeContainer({clearPayload, {}, {}, {}});
    const int tail = stored.size() - 4;
    // Position 0: key byte 0 of the stored checksum, table entry 0 (0). Position 1: key byte 1, entry 1 (0x96).
    EXPECT_EQ(quint8(stored[512]), quint8(clearPayload[0]) ^ quint8(stored[tail]));
    EXPECT_EQ(quint8(stored[513]), quint8(clearPayload[1]) ^ quint8(stored[tail + 1]) ^ 0x96);
    QByteArray twice = stored;
    FWUpdater::unscramble(twice, 8);
    FWUpdater::unscramble(twice, 8);
    EXPECT_EQ(twice, stored);
}

TEST(FwContainer, AllLengthsZeroIsValidWhenTheHeaderChecksumMatches)
{
    const QByteArray stored = makeContainer({});
    ASSERT_EQ(stored.size(), 516);
    FWUpdater f(stored);
    EXPECT_TRUE(f.valid());
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(f.section(k).isEmpty());
}

TEST(FwContainer, AnyHeaderByteChangedIsInvalid)
{
    const QByteArray stored = makeContainer({pattern(64, 1), pattern(64, 2), {}, pattern(3, 3)});
    for (int i = 0; i < FWUpdater::kHeaderSize; ++i) {
        QByteArray bad = stored;
        bad[i] = char(bad[i] ^ 0x01);
        EXPECT_FALSE(FWUpdater(bad).valid()) << "header byte " << i;
    }
    for (int i : {512, 600, stored.size() - 4, stored.size() - 1}) {
        QByteArray bad = stored;
        bad[i] = char(bad[i] ^ 0x80);
        EXPECT_FALSE(FWUpdater(bad).valid()) << "byte " << i;
    }
}

// Files the header says more about than they hold, or nothing at all: refused before any work.
struct BadContainer
{
    const char* name;
    int size; // bytes of the file (a fresh valid container of 516 bytes when -1)
    int field; // header offset to set, -1 for none
    qint32 value;
};

void PrintTo(const BadContainer& c, std::ostream* os) { *os << c.name; }

class FwContainerRefused : public ::testing::TestWithParam<BadContainer>
{
};

TEST_P(FwContainerRefused, IsInvalidWithEmptySections)
{
    const BadContainer& c = GetParam();
    QByteArray file = c.size < 0 ? makeContainer({}) : QByteArray(c.size, '\0');
    if (c.field >= 0)
        file = c.size < 0 ? withHeaderField(file, c.field, c.value) : (putInt32(file, c.field, c.value), file);
    const long before = peakKiB();
    FWUpdater f(file);
    EXPECT_FALSE(f.valid());
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(f.section(k).isEmpty()) << "section " << k;
    EXPECT_LT(peakKiB() - before, 64 * 1024) << "no allocation of the claimed size";
}

INSTANTIATE_TEST_SUITE_P(Cases, FwContainerRefused,
    ::testing::Values(
        // Too short for the header fields.
        BadContainer {"Bytes99", 99, -1, 0}, BadContainer {"Empty", 0, -1, 0},
        // 100 to 511 bytes with all lengths 0: the checksum would cover more than the file.
        BadContainer {"ShortHeader", 300, -1, 0},
        // Lengths that claim 2 GiB, with a matching checksum over the header.
        BadContainer {"Length2GiB", -1, 72, 0x7FFFFFFF},
        BadContainer {"LengthsWrapIn32Bits", -1, 96, qint32(0x80000000u)},
        // Past the file by one byte.
        BadContainer {"LengthOneTooMany", -1, 88, 1},
        // Negative fields, checksum matching.
        BadContainer {"NegativeOffset", -1, 76, -5}, BadContainer {"NegativeLength", -1, 80, -1}),
    [](const ::testing::TestParamInfo<BadContainer>& i) { return i.param.name; });

TEST(FwContainer, SectionsPastTheEndAreClippedOrEmpty)
{
    // Offsets are not bound to the payload: a section that starts past the file is empty.
    const QByteArray past = withHeaderField(makeContainer({pattern(100, 1), {}, {}, {}}), 92, 5000);
    FWUpdater f(past);
    ASSERT_TRUE(f.valid());
    EXPECT_TRUE(f.section(3).isEmpty());

    // Section 0 from 560 for 100 bytes in a 616-byte file: the 56 bytes up to the end, checksum included.
    QByteArray clipped = withHeaderField(makeContainer({pattern(100, 1), {}, {}, {}}), 68, 560);
    FWUpdater g(clipped);
    ASSERT_TRUE(g.valid());
    QByteArray clipClear = clipped;
    FWUpdater::unscramble(clipClear, 100);
    EXPECT_EQ(g.section(0), clipClear.mid(560));
    EXPECT_EQ(g.section(0).size(), 56);
}

TEST(FwContainer, InvalidUpdateSaysSoAndStartsNothing)
{
    int hardwareId = -1;
    FWUpdater f(false, "/dev/null-not-a-port", QByteArray(99, '\0'), &hardwareId);
    EXPECT_FALSE(f.working());
    EXPECT_FALSE(f.done());
    EXPECT_EQ(f.status(), "Crc error loading firmware");
}

TEST(FwContainer, CallbackChangesNumbersSilentlyForNull)
{
    FWUpdater f(QByteArray(99, '\0'));
    std::vector<std::tuple<QString, int, int>> seen;
    QObject::connect(&f, &FWUpdater::stateChanged, [&](const QString& t, int r, int v) { seen.emplace_back(t, r, v); });
    f.report("NULL", 40, -1);
    EXPECT_TRUE(seen.empty());
    f.report("Sending binary...", -1, 3);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_tuple(QString("Sending binary..."), 40, 3));
}
