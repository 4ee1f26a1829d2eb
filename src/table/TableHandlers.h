#pragma once
// The tables' joins, leaves, seats, records and settings, and what the table-screen
// controller takes whole: start, game over, rest state and cue ball.
#include "comms/MessageContext.h"

#include <cstddef>
#include <cstdint>

class TableScreenHooks;
struct TableContext;

// What the table's and the play's handlers act on: the table screen's context (with what it
// asks of the program and the other areas) and the table screen's own answers. Each outlives
// the handlers.
struct TableMessageTargets {
    TableContext& table;
    TableScreenHooks& screen;
};

void RegisterTableHandlers(const MessageContext& context, const TableMessageTargets& targets);

namespace tablemessages {

// A valid table index that is the local player's table.
bool AtMyTable(const TableContext& table, int idx);

// The table registry's answers the handlers take themselves; with no registry (or a table out
// of range) they do nothing and answer as for an empty table.
// The lobby's row of that table, from the table's own seat uids.
void UpdateTableList(const TableContext& table, int idx);
// Whether a seat of that table is still free.
bool SeatAvailable(const TableContext& table, int idx);
// Whether the local player may shoot now.
bool MyTurn(const TableContext& table);
void SetSimEnd(const TableContext& table, int idx, bool atRest);

// A handler registered with its targets, which it holds by value (they are references).
inline void on(const MessageContext& context, std::int32_t id, const TableMessageTargets& targets,
               void (*body)(const MessageContext&, const TableMessageTargets&, MyByteArray&)) {
    context.On(id, [targets, body](const MessageContext& c, MyByteArray& msg) { body(c, targets, msg); });
}

inline void onWhole(const MessageContext& context, std::int32_t id, const TableMessageTargets& targets,
                    void (*body)(const MessageContext&, const TableMessageTargets&, MyByteArray&, std::size_t)) {
    context.OnWhole(id, [targets, body](const MessageContext& c, MyByteArray& msg, std::size_t messageStart) {
        body(c, targets, msg, messageStart);
    });
}

} // namespace tablemessages
