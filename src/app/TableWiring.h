#pragma once
// TableWiring: what the table screen asks of the other areas (one interface per area asked:
// TableProgramNeeds, TableSessionNeeds), answered by the program's own objects: the program's
// screen switches, the session, and the owners of the pop-ups on the shared layer, which hear
// of the table screen's moments here (the chat, money and the lobby answer the table screen
// themselves: ChatArea, MoneyArea, LobbyForTable). Each answer looks its object up at the
// moment of use, so it finds what is made later (or replaced by a test) and does nothing while
// it is missing.
#include "table/TableProgramNeeds.h"
#include "table/TableSessionNeeds.h"

class TableWiring : public TableProgramNeeds,
                    public TableSessionNeeds {
public:
    // TableProgramNeeds
    void RemoveLobbyCtrl() override;
    void TableScreenOpening() override;
    void LocalMatchEnded(int invitesSent) override;

    // TableSessionNeeds
    bool AdminMode() const override;
};
