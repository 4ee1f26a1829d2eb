#pragma once
// The login result (the local player's record, his settings, the lobby's welcome) and the
// access token of a social-network login.
class MessageContext;
class SessionHooks;

void RegisterSessionHandlers(const MessageContext& context, SessionHooks& hooks);
