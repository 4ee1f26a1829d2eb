#pragma once
// The room's chat and the instant messages.
class ChatHooks;
class MessageContext;

void RegisterChatHandlers(const MessageContext& context, ChatHooks& hooks);
