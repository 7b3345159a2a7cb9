#include "slicer/polygon/RadixSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// The counting sort against std::stable_sort by the same key: ties keep their order, digits that all
// records share are passed over, and the sorted records end in the array given whatever the number of
// passes made.
struct RadixCase
{
    const char* name;
    int keyBits;
    std::vector<uint64_t> keys;
};

void PrintTo(const RadixCase& c, std::ostream* os) { *os << c.name; }

class RadixSort : public ::testing::TestWithParam<RadixCase>
{
};

TEST_P(RadixSort, MatchesStableSortByKey)
{
    const RadixCase& c = GetParam();
    std::vector<std::pair<uint64_t, int>> items, spare;
    for (size_t i = 0; i < c.keys.size(); ++i)
        items.emplace_back(c.keys[i], int(i));
    std::vector<std::pair<uint64_t, int>> expected = items;
    std::stable_sort(expected.begin(), expected.end(),
        [](const std::pair<uint64_t, int>& a, const std::pair<uint64_t, int>& b) { return a.first < b.first; });
    std::vector<size_t> count;
    radixSortStable(items, spare, count, c.keyBits, [](const std::pair<uint64_t, int>& x) { return x.first; });
    EXPECT_EQ(items, expected);
    // Sorted again with the same working storage: the leftovers of the first call change nothing.
    std::reverse(items.begin(), items.end());
    expected = items;
    std::stable_sort(expected.begin(), expected.end(),
        [](const std::pair<uint64_t, int>& a, const std::pair<uint64_t, int>& b) { return a.first < b.first; });
    radixSortStable(items, spare, count, c.keyBits, [](const std::pair<uint64_t, int>& x) { return x.first; });
    EXPECT_EQ(items, expected);
}

std::vector<uint64_t> randomKeys(int n, uint64_t mask, uint64_t base)
{
    std::vector<uint64_t> k;
    uint64_t r = 88172645463325252ull;
    for (int i = 0; i < n; ++i) {
        r ^= r << 13;
        r ^= r >> 7;
        r ^= r << 17;
        k.push_back(base | (r & mask));
    }
    return k;
}

INSTANTIATE_TEST_SUITE_P(Polygon, RadixSort,
    ::testing::Values(RadixCase {"Empty", 32, {}}, RadixCase {"OneRecord", 32, {5}},
        RadixCase {"TiesKeepTheirOrder", 32, {3, 1, 3, 2, 1, 3, 0, 2}}, RadixCase {"AllEqual", 64, {7, 7, 7, 7}},
        // Every digit varies: six passes, the result left in the spare array and swapped back.
        RadixCase {"FullSixtyFourBitKeys", 64, randomKeys(3000, ~uint64_t(0), 0)},
        // Only the middle digit varies: one pass.
        RadixCase {"OneVaryingDigit", 64, randomKeys(2000, uint64_t(0x7ff) << 11, uint64_t(1) << 60)},
        RadixCase {"ManyTiesThirtyTwoBits", 32, randomKeys(5000, 0x8000000f, 0x3f000000)}),
    [](const ::testing::TestParamInfo<RadixCase>& i) { return std::string(i.param.name); });

} // namespace
