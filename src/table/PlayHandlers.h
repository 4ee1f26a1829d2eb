#pragma once
// The play at the local player's table: strikes, cues, the shot timer, cancels, push-outs,
// turn answers, bets and the shop's changes.
#include "table/TableHandlers.h"

void RegisterPlayHandlers(const MessageContext& context, const TableMessageTargets& targets);
