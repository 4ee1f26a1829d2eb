#pragma once
// ChatLines: a line in the chat: the chat history and the open conversation windows. Whoever
// posts a line (the protocol on a lost connection, a level reached or a room member's arrival;
// the lobby's boards; the table screen's fouls and purchases; the aiming's hints) posts it here.
// The chat area answers it with the objects it holds; the protocol objects find it in the
// context they are handed (CommsContext::lines) and the areas in theirs, a test hands a
// recording one. Without one the lines go nowhere.
#include <string>

class ChatLines {
public:
    virtual ~ChatLines() = default;

    // The answer of a protocol object that was handed none: every line goes nowhere.
    static ChatLines& none();

    // A line in the chat history, colour as six hex digits: on a line of its own or run on from
    // the last, bold, scrolled into view, at that font size.
    virtual void Message(const std::string& /*text*/, const std::string& /*colour*/, bool /*lineBreak*/,
                         bool /*bold*/, bool /*scroll*/, int /*fontSize*/) {}
    // The history's ordinary line: its own line, not bold, scrolled into view, at the history's
    // size.
    void Post(const std::string& text, const std::string& colour) { Message(text, colour, true, false, true, 14); }
    // A developer's line: posted like Post only while the debug console is on.
    virtual void PostConsole(const std::string& /*text*/, const std::string& /*colour*/) {}
    // A line in the conversation window of that slot; nothing when it is not open.
    virtual void PostToConversation(int /*slot*/, const std::string& /*text*/, const std::string& /*colour*/) {}
    // A line in every open conversation window.
    virtual void PostToConversations(const std::string& /*text*/, const std::string& /*colour*/) {}
};
