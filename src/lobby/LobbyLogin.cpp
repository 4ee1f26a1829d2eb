#include "lobby/LobbyLogin.h"

#include "comms/Profile.h"
#include "comms/Users.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CGamesRemaining.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/LobbyContext.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/tableList/CTableList.h"
#include "table/CGameCtrl.h"

void ShowLoggedInPlayer(LobbyContext& lobby, const std::string& uid) {
    const Profile* me = lobby.me.get();
    const Users* users = lobby.users();
    const User* record = users ? users->slot(users->GetUserIdxFromUID(uid)) : nullptr;
    if (CPlayerList* list = lobby.widgets.playerList.get()) {
        // The sex and the picture are the profile's: the login result carries neither.
        if (record)
            list->Add(uid, record->idx, record->name, record->rating, record->vcash, record->level,
                      me ? me->fbSex : "", -1);
        const std::string picture = me ? me->fbImageURL : std::string();
        list->UpdateImageUrl(uid, picture, picture);
    }
    CLobbyCtrl* screen = lobby.lobbyCtrl.get();
    if (CLobbyProfileDisp* panel = screen ? screen->lobbyProfileDisp.get() : nullptr) {
        panel->ShowGameSearch(true);
        panel->ShowPractice(true);
        // The lobby was laid out before the login: only now is there a record to show.
        lobby.needs.UpdateProfile(uid);
    }
    if (screen && screen->dailyRunoutsBoard) screen->dailyRunoutsBoard->UpdateLobbyName(lobby.local.lobbyName);
    if (CGamesRemaining* panel = lobby.game ? lobby.game->gamesremaining.get() : nullptr) {
        panel->UpdateVCash();
        panel->UpdateFriendsStats();
    }
    if (screen && screen->lobbyTableList) screen->lobbyTableList->UpdateAllTables();
}
