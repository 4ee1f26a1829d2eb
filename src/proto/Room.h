#pragma once
// The room as the wire defines it: every table index a message carries is one of these.
#include <cstdint>

namespace proto {

inline constexpr std::int32_t NUM_TABLES = 50;

} // namespace proto
