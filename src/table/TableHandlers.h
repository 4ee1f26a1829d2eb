#pragma once
// The tables' joins, leaves, seats, records and settings, and what the table-screen
// controller takes whole: start, game over, rest state and cue ball.
class MessageContext;
class TableHooks;

void RegisterTableHandlers(const MessageContext& context, TableHooks& hooks);
