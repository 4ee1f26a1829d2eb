#pragma once
// TableChatNeeds: what the table screen asks of the chat (the join lines) and tells it (its
// chat button pressed); its other lines go to the chat as every area's do (TableContext::lines).
// The chat's own object implements it (ChatArea) and places its widgets in answer to the table
// screen's events; the table screen reaches it through its TableContext (`chat`). Each does
// nothing while what it reaches is not there (yet).
#include "table/TableScreenEvents.h"

#include <string>

namespace kit {
class Stage;
}

class TableChatNeeds : public TableScreenEvents {
public:
    ~TableChatNeeds() override = default;

    // The chat's line for a user who joined (or left) a table, in the history; nothing when there
    // is nothing to say.
    virtual void PostJoinLine(const std::string& name, int table, int previousTable) = 0;
    // The table screen's chat button was pressed: the chat shows its input line with the focus
    // on that stage and opens its history.
    virtual void ChatButtonPressed(kit::Stage* stage) = 0;
};
