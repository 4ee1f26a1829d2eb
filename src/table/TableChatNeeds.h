#pragma once
// TableChatNeeds: what the table screen asks of the chat: lines in its history, the join
// lines, its scroll bar, its input line opened, and its widgets placed for the table or the
// lobby. The chat's own object implements it (ChatArea); the table screen reaches it through
// its TableContext (`chat`).
// Each operation keeps the name the program gives it; each does nothing when what it reaches
// is not there (yet), as the table screen has always checked.
#include <string>

namespace kit {
class Stage;
}

class TableChatNeeds {
public:
    virtual ~TableChatNeeds() = default;

    // A line in the chat history, colour as six hex digits.
    virtual void Message(const std::string& text, const std::string& colour, bool lineBreak, bool bold, bool scroll,
                         int fontSize) = 0;
    // The history's ordinary line: its own line, not bold, scrolled into view.
    void Message(const std::string& text, const std::string& colour) { Message(text, colour, true, false, true, 14); }
    // The chat's line for a user who joined (or left) a table, in the history; nothing when there
    // is nothing to say.
    virtual void PostJoinLine(const std::string& name, int table, int previousTable) = 0;
    virtual void UpdateChatScrollBar() = 0;
    virtual void UpdateChildChatInLobby(bool inLobby) = 0;
    // The chat's input line shown with the focus, and the history opened.
    virtual void OpenChat(kit::Stage* stage) = 0;

    // ---- placed by the screen display ---------------------------------------------------------------
    // The chat history, input line, instant messages and colour picker for the table screen,
    // below a table view of that height, and no longer over the table view.
    virtual void PlaceChatOnTable(double tableViewHeight) = 0;
    // The chat input line and the instant messages back in their lobby places.
    virtual void PlaceChatInLobby() = 0;
};
