#pragma once
// RestCheck: whether a reported rest state can be a rest of this table at all. The server
// checks a report before it relays it and every client checks what it is relayed, with this
// one rule, so neither end takes a table that no shot could leave: a ball far off the cloth
// would make every later strike fail the client's own replay and stall the table for good.
#include <cstdint>
#include <string>

namespace restcheck {

// Empty when a ball reported with these flags may lie at (x, y); otherwise why it may not.
// Every position must be finite; a ball still in play (active) must lie within the table's
// boundary extent. A potted ball's position is not read by the game, so only finiteness counts.
std::string BallProblem(std::int32_t flags, double x, double y);

} // namespace restcheck
