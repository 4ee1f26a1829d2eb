#pragma once
// TableChatNeeds: what the table screen asks of the chat (the join lines) and tells it (its
// chat button pressed); its other lines go to the chat as every area's do (TableContext::lines).
// The chat's own object answers them (ChatArea, registered by app) and places its widgets in
// answer to the table screen's events; the table screen reaches them through its TableContext
// (`chat`). Each does nothing while what it reaches is not there (yet), and nothing at all while
// the chat has not registered it.
#include "base/Hook.h"
#include "table/TableScreenEvents.h"

#include <string>

namespace kit {
class Stage;
}

struct TableChatNeeds {
    // The chat places its widgets for the table or the lobby as the table screen's events come.
    TableScreenEvents screen;

    // The chat's line for a user who joined (or left) a table, in the history; nothing when there
    // is nothing to say.
    Hook<void(const std::string& name, int table, int previousTable)> joinLine;
    // The table screen's chat button was pressed: the chat shows its input line with the focus
    // on that stage and opens its history.
    Hook<void(kit::Stage* stage)> chatButtonPressed;
};
