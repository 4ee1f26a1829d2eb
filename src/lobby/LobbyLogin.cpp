/*
 * Brings the lobby's widgets up to date after an accepted login, in one pass from the player list
 * to the table list. The row takes its figures from the login result, but the sex and picture come
 * from the local profile. Each widget is checked for null on its own, so a missing one does not
 * stop the rest.
 */
#include "lobby/LobbyLogin.h"

#include "comms/Profile.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CGamesRemaining.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/LobbyContext.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/tableList/CTableList.h"
#include "proto/RoomMessages.h"
#include "table/CGameCtrl.h"

#include <string>

void ShowLoggedInPlayer(LobbyContext& lobby, const proto::LoginResult& login) {
    const Profile* me = lobby.me.get();
    const std::string& uid = login.uid;
    if (CPlayerList* list = lobby.widgets.playerList.get()) {
        // The closing -1 is the table index, meaning he sits at no table.
        list->Add(uid, login.idx, login.name, login.rating, login.vcash, login.level, me ? me->fbSex : "", -1);
        const std::string picture = me ? me->fbImageURL : std::string();
        list->UpdateImageUrl(uid, picture, picture);
    }
    CLobbyCtrl* screen = lobby.lobbyCtrl.get();
    // The figures shown from now on are the accepting server's.
    if (screen) screen->LoginAccepted();
    // A missing screen and a missing panel both end as null here, so the profile is requested only
    // when a panel can show it.
    if (CLobbyProfileDisp* panel = screen ? screen->lobbyProfileDisp.get() : nullptr) {
        panel->ShowGameSearch(true);
        panel->ShowPractice(true);
        // The lobby was laid out before the login: only now is there a record to show.
        lobby.needs.requestProfile(uid);
    }
    if (screen && screen->dailyRunoutsBoard) screen->dailyRunoutsBoard->UpdateLobbyName(lobby.local.lobbyName);
    if (CGamesRemaining* panel = lobby.game ? lobby.game->gamesremaining.get() : nullptr) {
        panel->UpdateVCash();
        panel->UpdateFriendsStats();
    }
    if (screen && screen->lobbyTableList) screen->lobbyTableList->UpdateAllTables();
}
