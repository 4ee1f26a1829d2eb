#pragma once
// TableWiring: what the table screen asks of the other areas, one set of hooks per area asked
// (TableProgramNeeds, TableSessionNeeds, TableLobbyNeeds, TableMoneyNeeds, TableChatNeeds),
// registered here with the answers of the program's own objects: the program's screen
// switches, the session, the owners of the pop-ups on the shared layer, which hear of the table
// screen's moments here, and the chat's, money's and the lobby's own objects (ChatArea,
// MoneyArea, LobbyForTable), which answer the table screen themselves. The program's answers
// look their objects up at the moment of use, so they find what is made later (or replaced by
// a test) and do nothing while it is missing.
#include "table/TableChatNeeds.h"
#include "table/TableLobbyNeeds.h"
#include "table/TableMoneyNeeds.h"
#include "table/TableProgramNeeds.h"
#include "table/TableSessionNeeds.h"

class ChatArea;
class LobbyForTable;
class MoneyArea;

class TableWiring {
public:
    // The three objects outlive this wiring's use: app ends the table screen's objects first.
    TableWiring(LobbyForTable& lobby, MoneyArea& money, ChatArea& chat);
    TableWiring(const TableWiring&) = delete;
    TableWiring& operator=(const TableWiring&) = delete;

    TableProgramNeeds program;
    TableSessionNeeds session;
    TableLobbyNeeds lobby;
    TableMoneyNeeds money;
    TableChatNeeds chat;
};
