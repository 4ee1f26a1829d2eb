#include "app/MessageHandlers.h"

#include "app/Areas.h"
#include "app/ProgramHooks.h"
#include "chat/ChatHandlers.h"
#include "comms/MessageContext.h"
#include "lobby/LobbyHandlers.h"
#include "session/SessionHandlers.h"
#include "table/PlayHandlers.h"
#include "table/TableHandlers.h"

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

// The areas, in the order their handlers are registered.
constexpr void (*kAreas[])(const MessageContext&, ProgramHooks&) = {
    registerArea<SessionHooks, RegisterSessionHandlers>,
    registerLobby,
    registerChat,
    registerArea<TableHooks, RegisterTableHandlers>,
    registerArea<TableHooks, RegisterPlayHandlers>,
};

} // namespace

void RegisterMessageHandlers(Shell& shell, ProgramHooks& hooks) {
    const MessageContext context(shell);
    for (const auto registerHandlers : kAreas) registerHandlers(context, hooks);
}
