#include "app/MessageHandlers.h"

#include "app/Areas.h"
#include "app/ProgramHooks.h"
#include "chat/ChatHandlers.h"
#include "comms/MessageContext.h"
#include "lobby/LobbyHandlers.h"
#include "session/SessionHandlers.h"
#include "table/PlayHandlers.h"
#include "table/TableHandlers.h"
#include "table/TableScreenMessages.h"

namespace {

// The chat's handlers post to the chat's own history and windows: they take its context, not
// the program's hooks.
void registerChat(const MessageContext& context, ProgramHooks&, Areas& areas) {
    RegisterChatHandlers(context, areas.chat());
}

// The lobby's handlers read the local player and the lobby's widgets from its context.
void registerLobby(const MessageContext& context, ProgramHooks& hooks, Areas& areas) {
    RegisterLobbyHandlers(context, areas.lobby, hooks.lobby);
}

// The login's handlers read the local player and the chat history from the login area's context.
void registerSession(const MessageContext& context, ProgramHooks& hooks, Areas& areas) {
    RegisterSessionHandlers(context, hooks.session, areas.session());
}

// The areas, in the order their handlers are registered; the table's come last (below).
constexpr void (*kAreas[])(const MessageContext&, ProgramHooks&, Areas&) = {
    registerSession,
    registerLobby,
    registerChat,
};

} // namespace

void RegisterMessageHandlers(Shell& shell, ProgramHooks& hooks, Areas& areas) {
    RegisterMessageHandlers(shell, hooks, *areas.tableMessages, *areas.table, areas);
}

void RegisterMessageHandlers(Shell& shell, ProgramHooks& hooks, TableScreenHooks& screen, TableContext& tableContext,
                             Areas& areas) {
    const MessageContext context(shell);
    for (const auto registerHandlers : kAreas) registerHandlers(context, hooks, areas);
    // The table's handlers act on the table screen through its context and its own answers.
    const TableMessageTargets table{tableContext, screen};
    RegisterTableHandlers(context, table);
    RegisterPlayHandlers(context, table);
}
