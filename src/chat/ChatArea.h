#pragma once
// ChatArea: the chat's own object as the table screen meets it (TableChatNeeds): lines in the
// history, the join lines, the history's scroll bar, the input line opened, and the chat's
// widgets placed for the table or the lobby. Made by app with the chat's context and kept for
// the run; each answer reaches the chat's widgets as they are now and does nothing while one is
// missing. Where the chat views lie, on the shared controller's layer or on the table screen,
// the shared controller keeps (UpdateChildChatInLobby): app's own object answers that.
#include "table/TableChatNeeds.h"

struct ChatContext;

class ChatArea : public TableChatNeeds {
public:
    explicit ChatArea(ChatContext& ctx) : ctx_(ctx) {}

    void Message(const std::string& text, const std::string& colour, bool lineBreak, bool bold, bool scroll,
                 int fontSize) override;
    void PostJoinLine(const std::string& name, int table, int previousTable) override;
    void UpdateChatScrollBar() override;
    void OpenChat(kit::Stage* stage) override;
    void PlaceChatOnTable(double tableViewHeight) override;
    void PlaceChatInLobby() override;

    // The login restored the local player's chat colour: the picker takes it as the one in use.
    void ShowLoggedInPlayer();

private:
    ChatContext& ctx_;
};
