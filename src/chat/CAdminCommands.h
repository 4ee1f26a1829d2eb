#pragma once
// CAdminCommands: the administrator commands a chat line may hold ("/lock", "/ban name", …).
//
// A room chat line starting with a known command is not chat: an administrator's is checked
// (word count, argument), confirmed in the chat history and sent as its own message; anyone
// else is told he may not. Only a gate for the chat line: the server authorises every
// command itself.
#include <functional>
#include <string>

class Outbox;
struct ChatContext;

class CAdminCommands {
public:
    // A line for the chat history: text and colour.
    using PostLine = std::function<void(const std::string& text, const std::string& colour)>;

    // The uid is on the ADMIN_IDS list.
    static bool IsAdmin(const std::string& uid);
    // True when the text was a command, whatever came of it; false: send it as chat.
    static bool ProcessServerMessage(const std::string& text, const std::string& myUid, Outbox& out,
                                     const PostLine& post);
    // The same for the chat's local player, its lines into the chat's history.
    static bool ProcessServerMessage(ChatContext& context, const std::string& text, Outbox& out);
};
