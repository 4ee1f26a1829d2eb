#pragma once
// Cents: sums of money. Cash and bets cross the wire as 32-bit cents, and a sum of two of
// them may not fit: a winner near the top of the range would wrap to a debt. Every sum of
// cents, in the server and the client, goes through here and stays at the end of the range
// it ran past instead.
#include <cstdint>
#include <limits>

namespace cents {

inline constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();

// a + b held within the 32-bit range. Any two 32-bit amounts (and their sums) fit the 64-bit
// arguments, so the sum itself is exact before it is held.
constexpr std::int32_t Add(std::int64_t a, std::int64_t b) {
    const std::int64_t sum = a + b;
    return sum > kMost ? kMost : sum < kLeast ? kLeast : static_cast<std::int32_t>(sum);
}

// a - b, held the same way.
constexpr std::int32_t Sub(std::int64_t a, std::int64_t b) { return Add(a, -b); }

} // namespace cents
