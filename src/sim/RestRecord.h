#pragma once
// The rest: whether a reported rest state can be a rest of this table at all (restcheck), and
// a rest state's balls between a play controller and the wire (restrecord).
//
// The check: the server checks a report before it relays it and every client checks what it
// is relayed, with this one rule, so neither end takes a table that no shot could leave: a
// ball far off the cloth would make every later strike fail the client's own replay and
// stall the table for good.
//
// The records: a client reports its table at the end of a shot with Take, and applies a
// relayed rest state with Apply once Problem found nothing in it that this table cannot take.
// The development server's copy of a table goes through the very same steps, so the record it
// makes of a shot compares with a client's to the bit and the positions it goes on from are
// the ones every client goes on from (single precision, as the wire carries them).
#include "proto/GameMessages.h"

#include <cstdint>
#include <string>
#include <vector>

class Console;

namespace restcheck {

// Empty when a ball reported with these flags may lie at (x, y); otherwise why it may not.
// Every position must be finite; a ball still in play (active) must lie within the table's
// boundary extent. A potted ball's position is not read by the game, so only finiteness counts.
std::string BallProblem(std::int32_t flags, double x, double y);

// The balls in play at a strike, one bit per ball index, to hold the shot's end against.
std::uint32_t InPlay(const Console& console);

// What no shot may leave, one line a ball, empty when there is none: a ball at rest with its
// centre off the cloth and outside every pocket's mouth, or one in play at the strike (inPlay)
// that was taken off there rather than by a pocket. Such a ball went through a cushion or a
// jaw: the simulation has a fault, which the server's copy of a table and the soak look for.
std::vector<std::string> Strays(const Console& console, std::uint32_t inPlay);

} // namespace restcheck

namespace restrecord {

using Balls = std::vector<proto::RestState::BallRecord>;

// The first ball hit and one record per ball in the game, as the table lies now.
void Take(const Console& console, proto::RestState& into);

// Empty when these records fit this table (no more of them than balls in the game, each
// naming a ball of the game and a colour there is, each place one a rest can have);
// otherwise why not, naming the first ball at fault.
std::string Problem(const Console& console, const Balls& balls);

// The first ball hit as given; every ball's flags cleared, then each record's ball set down
// at rest where it says, with its colour, flags, cushion count and pocket.
void Apply(Console& console, std::int32_t domino, const Balls& balls);

} // namespace restrecord
