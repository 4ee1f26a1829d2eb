#pragma once
// The room's users and boards: arrivals, departures and records of users, rankings, the
// daily run-outs, friends' ratings, invites, avatars and game-search states.
struct LobbyHooks;
class MessageContext;
struct LobbyContext;

// The handlers read the local player and the lobby's widgets from the lobby's context and ask
// the rest of the program through its hooks.
void RegisterLobbyHandlers(const MessageContext& context, LobbyContext& lobby, LobbyHooks& hooks);
