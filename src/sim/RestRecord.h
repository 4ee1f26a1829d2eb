#pragma once
// RestRecord: a rest state's balls between a play controller and the wire. A client reports
// its table at the end of a shot with Take, and applies a relayed rest state with Apply once
// Problem found nothing in it that this table cannot take. The development server's copy of
// a table goes through the very same steps, so the record it makes of a shot compares with
// a client's to the bit and the positions it goes on from are the ones every client goes on
// from (single precision, as the wire carries them).
#include "proto/GameMessages.h"

#include <string>
#include <vector>

class Console;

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
