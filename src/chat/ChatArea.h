#pragma once
// ChatArea: the chat's own object as the table screen meets it (app registers its answers as
// the table screen's TableChatNeeds): the join lines and the input line opened on the chat
// button; and, as the table screen's events come, the chat's widgets placed for the table or
// the lobby and the history's scroll bar brought to its end. Made by app with the chat's context
// and kept for the run; each answer reaches the chat's widgets as they are now and does nothing
// while one is missing. The shared layer's chat views follow the local player: onto the table
// view at a table, back onto the layer in the lobby (ChatLayerViews).
#include "table/TableChatNeeds.h"

struct ChatContext;

class ChatArea {
public:
    explicit ChatArea(ChatContext& ctx) : ctx_(ctx) {}

    void PostJoinLine(const std::string& name, int table, int previousTable);
    void ChatButtonPressed(kit::Stage* stage);

    // ---- the table screen's events -------------------------------------------------------------------
    // The history, input line, instant messages and colour picker for the table screen, below
    // the table view, and no longer over it.
    void TableScreenLaidOut(const TableScreenLayout& layout);
    // The input line and the instant messages back in their lobby places.
    void TableScreenLeft();
    // The shared layer's chat views go where the local player now is (-1: the lobby).
    void LocalTableChanged(int table);
    // The history scrolls to its end, past the lines the move posted.
    void LocalTableSettled(int table);

    // The login restored the local player's chat colour: the picker takes it as the one in use.
    void ShowLoggedInPlayer();

private:
    ChatContext& ctx_;
};
