#pragma once
// What reaches the chat from the protocol: the room's chat and the instant messages the server
// sends (handlers registered with the inbox), and the protocol's own lines (ChatLines). Both go
// into the chat's own history and conversation windows, as they are in its context; before
// those are made they go nowhere.
#include "comms/ChatLines.h"

class MessageContext;
struct ChatContext;

void RegisterChatHandlers(const MessageContext& context, ChatContext& chat);

class ChatLogLines : public ChatLines {
public:
    explicit ChatLogLines(ChatContext& chat) : chat_(chat) {}

    void Message(const std::string& text, const std::string& colour, bool lineBreak, bool bold, bool scroll,
                 int fontSize) override;
    void PostConsole(const std::string& text, const std::string& colour) override;
    void PostToConversation(int slot, const std::string& text, const std::string& colour) override;
    void PostToConversations(const std::string& text, const std::string& colour) override;

private:
    ChatContext& chat_;
};
