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

// An area's registration, handed that area's hooks only.
template <class Hooks, void (*Register)(const MessageContext&, Hooks&)>
void registerArea(const MessageContext& context, ProgramHooks& hooks) {
    Register(context, hooks);
}

// The chat's handlers post to the chat's own history and windows: they take its context, not
// the program's hooks.
void registerChat(const MessageContext& context, ProgramHooks&) { RegisterChatHandlers(context, Areas::Ensure().chat()); }

// The lobby's handlers read the local player and the lobby's widgets from its context.
void registerLobby(const MessageContext& context, ProgramHooks& hooks) {
    RegisterLobbyHandlers(context, Areas::Ensure().lobby, hooks);
}

// The login's handlers read the local player and the chat history from the login area's context.
void registerSession(const MessageContext& context, ProgramHooks& hooks) {
    RegisterSessionHandlers(context, hooks, Areas::Ensure().session());
}

// The areas, in the order their handlers are registered; the table's come last (below).
constexpr void (*kAreas[])(const MessageContext&, ProgramHooks&) = {
    registerSession,
    registerLobby,
    registerChat,
};

} // namespace

void RegisterMessageHandlers(Shell& shell, ProgramHooks& hooks) {
    RegisterMessageHandlers(shell, hooks, *Areas::Ensure().tableMessages);
}

void RegisterMessageHandlers(Shell& shell, ProgramHooks& hooks, TableScreenHooks& screen) {
    const MessageContext context(shell);
    for (const auto registerHandlers : kAreas) registerHandlers(context, hooks);
    // The table's handlers act on the table screen through its context and its own answers.
    const TableMessageTargets table{*Areas::Ensure().table, screen, hooks};
    RegisterTableHandlers(context, table);
    RegisterPlayHandlers(context, table);
}
