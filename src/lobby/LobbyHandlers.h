#pragma once
// The room's users and boards: arrivals, departures and records of users, rankings, the
// daily run-outs, friends' ratings, invites, avatars and game-search states.
class LobbyHooks;
class MessageContext;

void RegisterLobbyHandlers(const MessageContext& context, LobbyHooks& hooks);
