#pragma once

#include <chrono>
#include <cstdint>

namespace tg {

// The one random source of a build. A build must repeat exactly from its seed on every machine
// (the command line prints the seed for that), so the mapping onto a range is our own: the
// standard distributions may differ between libraries. Usable at compile time for fixed tables.
class BuildRandom {
  public:
    constexpr explicit BuildRandom(std::uint64_t seed) : state_(seed) {}

    // The seed of a build nobody asked to repeat: the workbench's, and the command line's without
    // --seed.
    static std::uint64_t ClockSeed() {
        return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }

    // SplitMix64: small, fast, and every seed (0 too) gives a good sequence.
    constexpr std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A value in 0..n-1, without the bias of a plain remainder; 0 when n < 2.
    int Below(int n) {
        if (n < 2) return 0;
        const std::uint64_t range = static_cast<std::uint64_t>(n);
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
        std::uint64_t x = Next();
        while (x >= limit)
            x = Next();
        return static_cast<int>(x % range);
    }

  private:
    std::uint64_t state_;
};

} // namespace tg
