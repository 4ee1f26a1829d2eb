#pragma once
// The room's chat and the instant messages.
class MessageContext;

void RegisterChatHandlers(const MessageContext& context);
