#pragma once
// ChatLines: where the protocol's own lines go (a lost connection, a level reached, a room
// member's arrival on the console): the chat history and the open conversation windows. The
// chat area answers it with the objects it holds; the protocol objects find it in the context
// they are handed (CommsContext::lines), a test hands a recording one. Without one the lines go
// nowhere.
#include <string>

class ChatLines {
public:
    virtual ~ChatLines() = default;

    // The answer of a protocol object that was handed none: every line goes nowhere.
    static ChatLines& none();

    // A line in the chat history with every other option at its default.
    virtual void Post(const std::string& /*text*/, const std::string& /*colour*/) {}
    // A developer's line: posted like Post only while the debug console is on.
    virtual void PostConsole(const std::string& /*text*/, const std::string& /*colour*/) {}
    // A line in the conversation window of that slot; nothing when it is not open.
    virtual void PostToConversation(int /*slot*/, const std::string& /*text*/, const std::string& /*colour*/) {}
    // A line in every open conversation window.
    virtual void PostToConversations(const std::string& /*text*/, const std::string& /*colour*/) {}
};
