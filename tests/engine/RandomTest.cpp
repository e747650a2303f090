// Seeded generators: reproducible sequences and the ranges they draw from.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <set>
#include <vector>

using namespace engine;

namespace {

// Advances r by n draws, so a second call with the same generator continues the sequence instead
// of repeating it.
std::vector<int> Draw(Random& r, int n, int a, int b) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.Next(a, b));
    return out;
}

struct RangeCase {
    int a, b;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << "[" << c.a << ", " << c.b << ")"; }

class RandomRange : public ::testing::TestWithParam<RangeCase> {};

}  // namespace

TEST(Random, SameSeedGivesTheSameSequenceAndOtherSeedsDiffer) {
    Random a(12345), b(12345), c(12346);
    const auto sa = Draw(a, 200, 0, 1000);
    EXPECT_EQ(sa, Draw(b, 200, 0, 1000));
    EXPECT_NE(sa, Draw(c, 200, 0, 1000));

    // 200 numbers were already drawn from this generator, so matching sa again shows that Seed()
    // replaces the whole state.
    a.Seed(12345);
    EXPECT_EQ(Draw(a, 200, 0, 1000), sa) << "reseeding starts the sequence over";
}

// The generator is xoshiro256** seeded through splitmix64, which every trace of a seeded game
// hangs on. Seed 1234567 gives splitmix64's published first four (6457827717110365317,
// 3203168211198807973, 9817491932198370423, 4593380528125082431) as the state, stepped as
// xoshiro256**'s reference steps it (from 1, 2, 3, 4: 11520, 0, 1509978240, 1215971899390074240).
TEST(Random, IsXoshiro256StarStarSeededThroughSplitMix64) {
    // One step by hand, from the state 1, 2, 3, 4: the second word times 5 is 10, rotated left by
    // 7 bits 1280, times 9 gives 11520. A change to the seeding or to the step breaks these
    // numbers, and with them every sequence recorded under a seed.
    Random r(1234567);
    const std::uint64_t expected[] = {3504822795582309479ull, 1819558768956484042ull, 1250851346055027673ull,
                                      16940231675099994102ull};
    for (std::uint64_t e : expected) EXPECT_EQ(r.NextU64(), e);
}

TEST_P(RandomRange, NextStaysInHalfOpenRangeAndReachesEveryValue) {
    const auto [a, b] = GetParam();
    Random r(99);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Next(a, b);
        ASSERT_GE(v, a);
        ASSERT_LT(v, b);
        seen.insert(v);
    }
    // The set drops repeats, so its size is the count of different values: -5 to 5 without the end
    // gives 10. The seed is fixed, so the result is the same on each run.
    EXPECT_EQ(seen.size(), static_cast<size_t>(b - a));
}

// The widest range has 89 values, which leaves over 20 draws for each on average. A much wider one
// would need more draws.
INSTANTIATE_TEST_SUITE_P(Random, RandomRange,
                         ::testing::Values(RangeCase{0, 2}, RangeCase{0, 3}, RangeCase{1, 7}, RangeCase{-5, 5},
                                           RangeCase{-10, -7}, RangeCase{100, 189}));

TEST(Random, EmptyRangeGivesItsStart) {
    Random r(1);
    EXPECT_EQ(r.Next(4, 5), 4);
    EXPECT_EQ(r.Next(4, 4), 4);
    // An end below the start is treated as an empty range too, and is neither swapped nor an
    // error.
    EXPECT_EQ(r.Next(4, 2), 4);
}

TEST(Random, WholeIntRangeDoesNotOverflow) {
    Random r(7);
    bool negative = false, positive = false;
    for (int i = 0; i < 100; ++i) {
        // The width, 4294967295, does not fit an int, so computing b - a in int would overflow.
        const int v = r.Next(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(v, std::numeric_limits<int>::max());
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, EngineWithAFixedSeedHandsOutTheSameSeeds) {
    std::vector<std::uint64_t> first, second, other;
    {
        Engine e({.seed = 2024});
        for (int i = 0; i < 10; ++i) first.push_back(e.NextSeed());
        // A draw from the engine's own generator follows the ten seeds, so its state after handing
        // them out is compared as well.
        first.push_back(static_cast<std::uint64_t>(e.random().Next(0, 1 << 30)));
    }
    {
        Engine e({.seed = 2024});
        for (int i = 0; i < 10; ++i) second.push_back(e.NextSeed());
        second.push_back(static_cast<std::uint64_t>(e.random().Next(0, 1 << 30)));
    }
    {
        Engine e({.seed = 2025});
        for (int i = 0; i < 10; ++i) other.push_back(e.NextSeed());
        other.push_back(static_cast<std::uint64_t>(e.random().Next(0, 1 << 30)));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    // The last element is that draw and not a seed, so it is left out of the count.
    EXPECT_EQ(std::set<std::uint64_t>(first.begin(), first.end() - 1).size(), 10u) << "seeds differ from each other";
}
