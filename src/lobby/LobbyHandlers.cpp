// The room's users (arrivals, departures, records), the rankings, the run-outs board, the
// friends' ratings, invites, avatars and game-search states.
#include "lobby/LobbyHandlers.h"

#include "base/NumberText.h"
#include "comms/CProfile.h"
#include "comms/ChatLines.h"
#include "comms/MessageContext.h"
#include "comms/Profile.h"
#include "comms/Users.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CGamesRemaining.h"
#include "lobby/CListProfileDisp.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/LobbyContext.h"
#include "lobby/LobbyHooks.h"
#include "lobby/Rankings.h"
#include "lobby/playerList/CPlayerList.h"
#include "proto/Room.h"
#include "proto/RoomMessages.h"
#include "table/CGameCtrl.h"
#include "table/TableContext.h"

#include <algorithm>
#include <climits>
#include <vector>

using namespace messages;

namespace {

// The local player's id; empty before the login.
std::string myUid(const LobbyContext& lobby) { return lobby.me ? lobby.me->fbUID : std::string(); }

// In a details record an avatar of 1024 is the server's way of writing the first avatar.
int detailsAvatar(int avatarData) { return avatarData == 1024 ? 1 : avatarData; }

// The table screen's remaining-games panel shows the local record's cash and invitations; it
// reads them again whenever the server sends a figure that may have changed.
CGamesRemaining* remainingPanel(const LobbyContext& lobby) {
    return lobby.game ? lobby.game->gamesremaining.get() : nullptr;
}

// The lobby's profile panel, when it shows that user, shows his record as it now stands.
void refreshShownProfile(const LobbyContext& lobby, const std::string& uid) {
    const CProfile* shown = lobby.widgets.profileData.get();
    if (!shown || shown->friendUID != uid) return;
    if (CLobbyProfileDisp* panel = lobby.lobbyCtrl ? lobby.lobbyCtrl->lobbyProfileDisp.get() : nullptr)
        panel->UpdateStats();
}

// A user's table is a table of the room or -1; a record naming any other is not taken.
bool TableInRange(const proto::UserRecord& r, const char* method) {
    if (r.tableIdx >= -1 && r.tableIdx < proto::NUM_TABLES) return true;
    trace(method, "user " + r.uid + " at table " + std::to_string(r.tableIdx) + " out of range; record ignored");
    return false;
}

void StoreUserRecord(const MessageContext& c, LobbyContext& lobby, const proto::UserRecord& r) {
    if (!TableInRange(r, "StoreUserRecord")) return;
    // A record that changed replaces the one already held, in the users table and in the
    // player list, so neither keeps a stale copy nor fills up with repeats.
    c.users().UpdateUser(r.name, r.idx, r.uid, r.tableIdx, r.seatIdx, r.rating, r.vcash, r.runouts, r.streak, r.wins,
                         r.losses, r.highestStreak, r.invites_sent, r.level, r.level_progress, r.cueIdx, r.clothIdx,
                         r.inventory, r.highestRating, r.dailyRunouts, r.highestDailyRunouts, r.searchGameStatus,
                         r.loginType, r.avatarData);
    if (CPlayerList* list = lobby.widgets.playerList.get()) {
        const auto& rows = list->rows();
        if (std::any_of(rows.begin(), rows.end(), [&](const CPlayerListRow& row) { return row.uid == r.uid; }))
            list->Remove(r.uid);
        list->Add(r.uid, r.idx, r.name, r.rating, r.vcash, r.level, r.sex, r.tableIdx);
    }
    // Every other panel that shows this user's figures shows the record the server just sent:
    // after a change of his cash (stakes taken or given back, a purchase) no screen keeps the
    // figure from before.
    if (r.uid == myUid(lobby))
        if (CGamesRemaining* panel = remainingPanel(lobby)) panel->UpdateVCash();
    refreshShownProfile(lobby, r.uid);
    if (const CProfile* shown = lobby.widgets.profileData.get()) {
        // The card the player list shows for the row under the pointer.
        if (shown->mouseoverUID == r.uid)
            if (CListProfileDisp* card = lobby.widgets.listProfileDisp.get()) card->UpdateStats();
    }
    trace("StoreUserRecord", "record of " + r.uid + ": vCash " + std::to_string(r.vcash));
}

void ReceiveUserLogin(const MessageContext& c, LobbyContext& lobby, LobbyHooks& hooks, MyByteArray& msg) {
    trace("ReceiveUserLogin", "mSG_USER_LOGIN");
    const proto::UserRecord r = proto::UserRecord::Read(msg);
    trace("ReceiveUserLogin", "avatarData: " + std::to_string(r.avatarData));
    if (!TableInRange(r, "ReceiveUserLogin")) return;
    c.users().AddUser(r.name, r.idx, r.uid, -1, -1, r.rating, r.vcash, r.runouts, r.streak, r.wins, r.losses,
                      r.highestStreak, r.invites_sent, r.level, r.level_progress, r.cueIdx, r.clothIdx, r.inventory,
                      r.highestRating, r.dailyRunouts, r.highestDailyRunouts, r.searchGameStatus, r.loginType,
                      r.avatarData);
    if (CPlayerList* list = lobby.widgets.playerList.get())
        list->Add(r.uid, r.idx, r.name, r.rating, r.vcash, r.level, r.sex, r.tableIdx);
    const std::string line = hooks.arrivalLine(r.name);
    if (lobby.local.InLobby()) lobby.lines.Message(line, "990000", true, false, false, 13);
    if (const std::optional<int> window = hooks.imWindowSlotOf(r.uid))
        c.lines().PostToConversation(*window, line, "990000");
}

void ReceiveUserLogout(const MessageContext& c, LobbyContext& lobby, LobbyHooks& hooks, MyByteArray& msg) {
    const proto::UserLogout m = proto::UserLogout::Read(msg);
    const std::int32_t idx = m.idx;
    const std::string& name = m.name;
    const std::string& uid = m.uid;
    if (uid == myUid(lobby)) return;
    // His record is what the result of a game over still held at the local player's table
    // reads for his line: it goes once that game over is applied. The slot is freed only if
    // it is still his by then.
    Users* users = &c.users();
    const auto removeRecord = [users, idx, uid] {
        const User* record = users->slot(users->GetUserIdxFromUID(uid));
        if (record && record->idx == idx) users->RemoveUser(idx);
    };
    if (!lobby.game || !lobby.game->HoldForTableResult(uid, removeRecord)) c.users().RemoveUser(idx);
    if (CPlayerList* list = lobby.widgets.playerList.get()) list->Remove(uid);
    const std::string line = hooks.departureLine(name);
    if (lobby.local.InLobby()) lobby.lines.Post(line, "990000");
    if (const std::optional<int> window = hooks.imWindowSlotOf(uid))
        c.lines().PostToConversation(*window, line, "990000");
}

void ReceiveUserDetails(const MessageContext& c, LobbyContext& lobby, LobbyHooks&, MyByteArray& msg) {
    proto::UserRecord r = proto::UserRecord::Read(msg);
    r.avatarData = detailsAvatar(r.avatarData);
    trace("ReceiveUserDetails",
          "Add User - uid: " + r.uid + ", name: " + r.name + ", loginType: " + std::to_string(r.loginType));
    StoreUserRecord(c, lobby, r);
}

void ReceiveUserDetailsGroup(const MessageContext& c, LobbyContext& lobby, LobbyHooks&, MyByteArray& msg) {
    trace("ReceiveUserDetailsGroup", "mSG_USER_DETAILS_GRP");
    const std::int32_t count = proto::UserDetailsGroup::ReadCount(msg);
    // Each record is read whole before it is stored; a cut record ends the group there.
    for (std::int32_t i = 0; i < count; ++i) {
        proto::UserRecord r = proto::UserRecord::Read(msg);
        r.avatarData = detailsAvatar(r.avatarData);
        StoreUserRecord(c, lobby, r);
    }
    lobby.needs.roomListed();
}

// The panel is made before the rows are read, and each whole row goes in as it is read: a
// message cut inside its rows ends here with the rows before the cut shown.
// At a table the panel follows the table screen's own sizing (centred over a table that sizes
// itself to the window).
void ReceiveRankData(const MessageContext&, LobbyContext& lobby, LobbyHooks&, MyByteArray& msg) {
    std::int32_t count = 0;
    const proto::RankData m = proto::RankData::ReadHead(msg, count);
    trace("ReceiveRankData", "mSG_RANK_DATA_RECEIEVE");
    lobby.widgets.CreateRankingsDlg(lobby.game && lobby.game->context().autoSize);
    for (std::int32_t i = 0; i < count; ++i) {
        const proto::RankData::Row row = proto::RankData::Row::Read(msg);
        const std::int32_t rank = wrappingAdd(m.first, static_cast<std::int64_t>(i) + 1);
        if (Rankings* panel = lobby.widgets.rankingsDlg.get()) panel->Add(rank, row.name, row.value, rank == m.mine);
    }
}

void ReceiveDailyRunouts(const MessageContext&, LobbyContext& lobby, LobbyHooks&, MyByteArray& msg) {
    const proto::DailyRunouts m = proto::DailyRunouts::Read(msg);
    const std::vector<std::string>& names = m.names;
    const std::vector<int> runouts(m.runouts.begin(), m.runouts.end());
    if (m.announce == 1 && !names.empty())
        lobby.lines.Post(names[0] + " has the most Run-Outs today of '" + std::to_string(runouts[0]) + "'", "C66B00");
    if (CLobbyCtrl* screen = lobby.lobbyCtrl.get(); screen && screen->dailyRunoutsBoard)
        screen->dailyRunoutsBoard->UpdateLeaderBoard(names, runouts);
}

void ReceiveFriendsRating(const MessageContext&, LobbyContext& lobby, LobbyHooks&, MyByteArray& msg) {
    const proto::FriendsRating m = proto::FriendsRating::Read(msg);
    for (std::size_t i = 0; i < m.ratings.size(); ++i) {
        const std::int32_t rating = m.ratings[i];
        if (rating == 0) continue;
        const std::int64_t friendIdx = static_cast<std::int64_t>(m.offset) + static_cast<std::int64_t>(i);
        if (friendIdx < 0 || friendIdx > INT32_MAX) {
            trace("ReceiveFriendsRating", "friend index " + std::to_string(friendIdx) + " ignored");
            continue;
        }
        lobby.needs.friendsBarRatingAt(static_cast<int>(friendIdx), rating);
    }
}

void ReceiveInvites(const MessageContext& c, LobbyContext& lobby, LobbyHooks&, MyByteArray& msg) {
    const proto::Invites m = proto::Invites::Read(msg);
    const std::string& uid = m.uid;
    const std::int32_t vcash = m.vcash, invited = m.invited, invitesSent = m.invitesSent;
    const int slot = c.users().GetUserIdxFromUID(uid);
    User* user = c.users().slot(slot);
    if (slot == -1 || !user) return;
    user->invites_sent = invitesSent;
    user->vcash = vcash;
    if (slot == 0) {
        lobby.lines.Post("Thanks for inviting " + std::to_string(invited) + " friends. Received $" +
                             std::to_string(invited) + " vCash",
                         "a75e00");
        lobby.lines.Post("You now have $" + NumberText::moneyText(vcash) + " vCash", "a75e00");
    }
    if (CGamesRemaining* panel = remainingPanel(lobby)) {
        panel->UpdateVCash();
        panel->UpdateFriendsStats();
    }
    refreshShownProfile(lobby, uid);
}

void ReceiveAvatarData(const MessageContext& c, LobbyContext& lobby, LobbyHooks&, MyByteArray& msg) {
    const proto::UserNumber m = proto::UserNumber::Read(msg);
    const std::string& uid = m.uid;
    const std::int32_t avatarData = m.value;
    trace("ReceiveAvatarData",
          "Updating Avatar Data - uid: " + uid + ", avatarData: " + std::to_string(avatarData));
    c.users().UpdateAvatar(uid, avatarData);
    if (CPlayerList* list = lobby.widgets.playerList.get()) list->UpdateAvatar(uid);
}

void ReceiveSearchStatus(const MessageContext& c, LobbyContext&, LobbyHooks&, MyByteArray& msg) {
    const proto::UserNumber m = proto::UserNumber::Read(msg);
    const std::string& uid = m.uid;
    const std::int32_t status = m.value;
    if (User* user = c.users().slot(c.users().GetUserIdxFromUID(uid))) user->searchGameStatus = status;
}

} // namespace

void RegisterLobbyHandlers(const MessageContext& context, LobbyContext& lobby, LobbyHooks& hooks) {
    using Body = void (*)(const MessageContext&, LobbyContext&, LobbyHooks&, MyByteArray&);
    // The lobby's context and hooks outlive the protocol object the handlers are kept by.
    const auto on = [&](std::int32_t id, Body body) {
        context.On(id, [&lobby, &hooks, body](const MessageContext& c, MyByteArray& msg) { body(c, lobby, hooks, msg); });
    };
    on(proto::mSG_USER_LOGIN, ReceiveUserLogin);
    on(proto::mSG_USER_LOGOUT, ReceiveUserLogout);
    on(proto::mSG_USER_DETAILS, ReceiveUserDetails);
    on(proto::mSG_USER_DETAILS_GRP, ReceiveUserDetailsGroup);
    on(proto::mSG_RANK_DATA_RECEIEVE, ReceiveRankData);
    on(proto::mSG_DAILYRUNOUTS_DATA_RECEIEVE, ReceiveDailyRunouts);
    on(proto::mSG_FRIENDS_RATING_RECEIVE, ReceiveFriendsRating);
    on(proto::mSG_INVITES_RECEIVE, ReceiveInvites);
    on(proto::mSG_AVATAR_DATA_RECEIVE, ReceiveAvatarData);
    on(proto::mSG_GAME_SEARCH_RECEIVE, ReceiveSearchStatus);
}
