#include "ui/CTableSetup.h"

#include "app/Main.h"
#include "game/CTableCtrl.h"
#include "ui/CCommonCtrl.h"

CTableSetup::CTableSetup() {
    // The panel's measure until its rows are drawn: what the controller centres it by.
    graphics().beginFill(0x222222, 0.0);
    graphics().drawRect(0, 0, 300, 330);
    graphics().endFill();
}

void CTableSetup::Refresh() {
    const int t = Main::commonCtrl ? Main::commonCtrl->myTableIdx : -1;
    const CTable* table = Main::tableCtrl ? Main::tableCtrl->GetTable(t) : nullptr;
    if (!table) return;
    Reset(table->bCallShots, table->raceTo, table->gameType);
}

void CTableSetup::Reset(bool callShots, std::int32_t race, std::int32_t type) {
    bCallShots = callShots;
    raceTo = race;
    gameType = type;
}
