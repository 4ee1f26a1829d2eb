#pragma once
// The login result (the local player's record, his settings, the lobby's welcome) and the
// access token of a social-network login.
class MessageContext;
struct SessionHooks;
struct SessionContext;

// The hooks and the login area's context outlive the protocol object the handlers are kept by.
void RegisterSessionHandlers(const MessageContext& context, SessionHooks& hooks, SessionContext& session);
