// A small generator that gives the same numbers everywhere (the standard distributions differ
// between libraries), for tests and fuzz oracles that draw cases from a seed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace nudgeon::test {

class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    template <typename T, std::size_t N> T Pick(const T (&choices)[N])
    {
        return choices[Below(static_cast<int>(N))];
    }
    template <typename T, std::size_t N> const T& Pick(const std::array<T, N>& items)
    {
        return items[static_cast<std::size_t>(Below(static_cast<int>(N)))];
    }

private:
    std::uint64_t state_;
};

} // namespace nudgeon::test
