/*
 * Expands one 64-bit seed into four state words, which every raw draw then advances, so equal
 * seeds and equal call orders give equal results.
 */
#pragma once
// Seeded pseudo-random generator: xoshiro256** (four 64-bit words of state), seeded through
// splitmix64.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        state_ = seed;
        for (int i = 0; i < 4; ++i) s_[i] = SplitMix();
    }

    std::uint64_t NextU64() {
        const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
        // Saved here because s_[1] changes before t is used.
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        return result;
    }

    // Integer in [a, b); a when b <= a.
    int Next(int a, int b) {
        // An empty range consumes no draw.
        if (b <= a) return a;
        // Widened before subtracting, as b - a can overflow int: -2000000000 to 2000000000 spans
        // 4000000000.
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
        return static_cast<int>(a + static_cast<std::int64_t>(NextU64() % span));
    }

private:
    // k must stay within 1 to 63; at 0 the right shift by 64 is undefined.
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t SplitMix() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t state_ = 0;
    std::uint64_t s_[4]{};
};

}  // namespace engine
