/*
 * Checks that the allocator returns zeroed blocks aligned to kHugePageBytes for sizes from one
 * byte to 32 MiB, and null for sizes it cannot serve.
 */
#include "common/hugepages.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

struct HugeCase
{
    const char* name;
    size_t bytes;
};

class HugePages : public ::testing::TestWithParam<HugeCase>
{
};

// Aligned, zeroed and writable to its last byte; given back without a trace.
TEST_P(HugePages, AlignedZeroedAndWritable)
{
    const size_t n = GetParam().bytes;
    auto* p = static_cast<unsigned char*>(allocateHugePageable(n));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % kHugePageBytes, 0u);
    for (size_t i = 0; i < n; i += 4096)
        ASSERT_EQ(p[i], 0) << i;
    // The loop reads one byte in 4096, 8192 reads for 32 MiB, and may step over the last byte.
    EXPECT_EQ(p[n - 1], 0);
    std::memset(p, 0xA5, n);
    EXPECT_EQ(p[n - 1], 0xA5);
    releaseHugePageable(p, n);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HugePages,
    ::testing::Values(HugeCase {"OneByte", 1}, HugeCase {"OnePage", kHugePageBytes},
        HugeCase {"PageAndABit", kHugePageBytes + 1}, HugeCase {"ThirtyTwoMiB", size_t(32) << 20}),
    [](const ::testing::TestParamInfo<HugeCase>& i) { return std::string(i.param.name); });

TEST(HugePages, NothingOrTooMuchGivesNull)
{
    EXPECT_EQ(allocateHugePageable(0), nullptr);
    // Rounding this size up to a whole huge page would wrap past SIZE_MAX to a tiny block.
    EXPECT_EQ(allocateHugePageable(SIZE_MAX - 100), nullptr);
    releaseHugePageable(nullptr, 0); // harmless
}

} // namespace
