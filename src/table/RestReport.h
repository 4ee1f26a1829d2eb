#pragma once
// The rest state the table screen reports: the play controller's balls and the domino flag
// (restrecord::Take), the local table's record (its rest-state count, its racks, whose turn)
// and the rules' value (8-ball: the first seat's group; the rotation games: the next ball).
// It goes out at the end of every shot of a seated player (the simulation's host starts it),
// and as the host's positions for a newcomer to a game in play (rules off, to him alone).
#include "proto/GameMessages.h"

#include <optional>
#include <string>

struct TableContext;

// Nothing in the lobby or without a play controller. Recipient "all" when none. The balls
// and the domino flag are taken from the play controller as it is now, or copied from
// `taken` (a step's rest event: the balls as they came to rest).
std::optional<proto::RestState> RestReport(const TableContext& ctx, const std::optional<std::string>& recipient,
                                           bool rules, const proto::RestState* taken = nullptr);
// Sends it through the program's outbox, when there is a report and an outbox.
void SendRestReport(const TableContext& ctx, const std::optional<std::string>& recipient = std::nullopt,
                    bool rules = true, const proto::RestState* taken = nullptr);
