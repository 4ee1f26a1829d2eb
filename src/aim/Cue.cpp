#include "aim/Cue.h"

#include "app/Main.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "game/CRulesCtrl.h"
#include "game/CTableCtrl.h"
#include "ui/CCommonCtrl.h"

void Cue::UpdatePlayersCue() {
    if (!Main::tableCtrl || !Main::tableCtrl->rulesCtrl || !Main::commonCtrl || !Main::clientShell ||
        !Main::clientShell->m_users)
        return;
    const CTable* table = Main::tableCtrl->GetTable(Main::commonCtrl->myTableIdx);
    if (!table) return;
    const CTable::Uid& uid = Main::tableCtrl->rulesCtrl->IsTurn1P() ? table->seat1P_uid : table->seat2P_uid;
    if (!uid) return;
    const Users& users = *Main::clientShell->m_users;
    const int slot = users.GetUserIdxFromUID(*uid);
    if (slot < 0 || slot >= static_cast<int>(users.users.size())) return;
    const int cueIdx = users.users[static_cast<std::size_t>(slot)].cueIdx;
    if (cueIdx == shownCueIdx) return;
    shownCueIdx = cueIdx;
}
