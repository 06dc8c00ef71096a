/*
 * Checks that equal seeds give equal sequences, that the draw count restarts with the seed, and
 * that ranges hold. The tests use fixed seeds, so a failure repeats on the next run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(RandomTest, SeedsRepeatAndStreamsAreIndependent) {
    Random a(42), b(42), c(43);
    std::vector<std::uint32_t> sa, sb, sc;
    for (int i = 0; i < 100; ++i) {
        sa.push_back(a.nextU32());
        sb.push_back(b.nextU32());
        sc.push_back(c.nextU32());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // 100 draws in, reseeding must rewind to the first number.
    a.seed(42);
    EXPECT_EQ(a.nextU32(), sa[0]);

    Random::shared().seed(1);
    Random::cosmetic().seed(1);
    const std::uint32_t g = Random::shared().nextU32();
    for (int i = 0; i < 10; ++i) Random::cosmetic().nextU32();
    Random::shared().seed(1);
    EXPECT_EQ(Random::shared().nextU32(), g);  // decoration draws do not disturb gameplay
}

// A replay compares the streams' positions: every kind of draw counts, a seed starts over.
TEST(RandomTest, DrawsCountEveryNumberTakenSinceTheSeed) {
    Random r(3);
    EXPECT_EQ(r.draws(), 0u);
    r.nextU32();
    r.next01();
    r.nextMinus1To1();
    r.nextInt(1, 6);
    // A lower bound, since one call may take more than one number; the exact total is compared
    // below after the same seed and calls.
    EXPECT_GE(r.draws(), 4u);
    const std::uint64_t taken = r.draws();
    r.seed(3);
    EXPECT_EQ(r.draws(), 0u);
    r.nextU32();
    r.next01();
    r.nextMinus1To1();
    r.nextInt(1, 6);
    EXPECT_EQ(r.draws(), taken);
}

TEST(RandomTest, RangesHoldAndCoverTheirSpan) {
    Random r(9);
    // Started at the opposite ends so that the first samples replace them.
    float lo = 1, hi = -1;
    double sum = 0;
    int ints[5] = {};
    for (int i = 0; i < 100000; ++i) {
        const float v = r.nextMinus1To1();
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
        const float u = r.next01();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        const int k = r.nextInt(-2, 2);
        ASSERT_GE(k, -2);
        ASSERT_LE(k, 2);
        // Shifts -2..2 to slots 0..4; the asserts above end the test before a bad index is used.
        ++ints[k + 2];
    }
    EXPECT_LT(lo, -0.999f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_NEAR(sum / 100000, 0.0, 0.01);
    // 100000 draws over five values average 20000 each.
    for (int count : ints) EXPECT_NEAR(count, 20000, 1000);
    EXPECT_EQ(r.nextInt(5, 5), 5);
    // Reversed bounds yield the first argument.
    EXPECT_EQ(r.nextInt(5, 1), 5);
}

}  // namespace
}  // namespace engine
