#pragma once
// Every message the server sends, once: its id, the name its handler goes by in trace lines
// ("Shell", "ReceiveUserLogin"), and how the client takes it. The protocol object, the test
// doubles and the tests that walk all incoming messages read this table, so a message added
// here reaches all of them and none keeps a list of its own.
#include "proto/MessageIds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace proto {

enum class Taking {
    // The handler reads the fields after the id and the code.
    Fields,
    // The handler also gets where the whole message starts: the table screen keeps such a
    // message as it came and replays it once it is free.
    Whole,
    // Of no use to the client: taken without a word, never reported as unknown.
    Ignored,
};

struct IncomingMessage {
    std::int32_t id;
    std::string_view handler;  // empty for the ignored ones, which have no handler of their own
    Taking taking;
};

inline constexpr std::array kIncomingMessages = {
    IncomingMessage{mSG_LOGIN_RESULT, "ReceiveLoginResult", Taking::Fields},
    IncomingMessage{mSG_USER_LOGIN, "ReceiveUserLogin", Taking::Fields},
    IncomingMessage{mSG_USER_LOGOUT, "ReceiveUserLogout", Taking::Fields},
    IncomingMessage{mSG_MSGROOM_RECEIVE, "ReceiveMsgRoom", Taking::Fields},
    IncomingMessage{mSG_USER_DETAILS, "ReceiveUserDetails", Taking::Fields},
    IncomingMessage{mSG_MSGIM_RECEIVE, "ReceiveMsgIM", Taking::Fields},
    IncomingMessage{mSG_ROOM_DATA, "", Taking::Ignored},
    IncomingMessage{mSG_USER_CHANGED_ROOM, "", Taking::Ignored},
    IncomingMessage{mSG_USER_DETAILS_GRP, "ReceiveUserDetailsGroup", Taking::Fields},
    IncomingMessage{mSG_RANK_DATA_RECEIEVE, "ReceiveRankData", Taking::Fields},
    IncomingMessage{mSG_DAILYRUNOUTS_DATA_RECEIEVE, "ReceiveDailyRunouts", Taking::Fields},
    IncomingMessage{mSG_TABLE_JOIN_RECEIVE, "ReceiveTableJoin", Taking::Whole},
    IncomingMessage{mSG_TABLE_EXIT_RECEIVE, "ReceiveTableExit", Taking::Fields},
    IncomingMessage{mSG_TABLE_SIT_RECEIVE, "ReceiveTableSit", Taking::Fields},
    IncomingMessage{mSG_TABLE_STAND_RECEIVE, "ReceiveTableStand", Taking::Fields},
    IncomingMessage{mSG_TABLE_JOINFAIL_RECEIVE, "ReceiveTableJoinFail", Taking::Fields},
    IncomingMessage{mSG_TABLE_SITFAIL_RECEIVE, "ReceiveTableSitFail", Taking::Fields},
    IncomingMessage{mSG_TABLE_DETAILS_RECEIVE, "ReceiveTableDetails", Taking::Whole},
    IncomingMessage{mSG_TABLE_DETAILS_GROUP_RECEIVE, "ReceiveTableDetailsGroup", Taking::Fields},
    IncomingMessage{mSG_PRESSED_START_RECEIVE, "ReceivePressedStart", Taking::Whole},
    IncomingMessage{mSG_PRESSED_CONCEDE_RECEIVE, "", Taking::Ignored},
    IncomingMessage{mSG_GAMEOVER_RECEIVE, "ReceiveGameOver", Taking::Whole},
    IncomingMessage{mSG_GAME_STRIKE_RECEIVE, "ReceiveGameStrike", Taking::Fields},
    IncomingMessage{mSG_GAME_BALLS_RECEIVE, "ReceiveGameBalls", Taking::Whole},
    IncomingMessage{mSG_GAME_CUEBALL_RECEIVE, "ReceiveGameCueBall", Taking::Whole},
    IncomingMessage{mSG_GAME_CUE_RECEIVE, "ReceiveGameCue", Taking::Fields},
    IncomingMessage{mSG_GAME_PROPOSEBET_RECEIVE, "ReceiveProposeBet", Taking::Fields},
    IncomingMessage{mSG_GAME_CHANGE_CUE_RECEIVE, "ReceiveChangeCue", Taking::Fields},
    IncomingMessage{mSG_GAME_TIME_UP_RECEIVE, "ReceiveTimeUp", Taking::Fields},
    IncomingMessage{mSG_GAME_CANCEL_SHOT_RECEIVE, "ReceiveCancelShot", Taking::Fields},
    IncomingMessage{mSG_GAME_CHANGE_CLOTH_RECEIVE, "ReceiveChangeCloth", Taking::Fields},
    IncomingMessage{mSG_GAME_PUSHSHOT_RECEIVE, "ReceivePushShot", Taking::Fields},
    IncomingMessage{mSG_GAME_PLAYERTURN_RECEIVE, "ReceivePlayerTurn", Taking::Fields},
    IncomingMessage{mSG_GAME_SEARCH_RECEIVE, "ReceiveSearchStatus", Taking::Fields},
    IncomingMessage{mSG_GAME_MATCHINVITE_RECEIVE, "", Taking::Ignored},
    IncomingMessage{mSG_FRIENDS_RATING_RECEIVE, "ReceiveFriendsRating", Taking::Fields},
    IncomingMessage{mSG_INVITES_RECEIVE, "ReceiveInvites", Taking::Fields},
    IncomingMessage{mSG_ACCESSTOKEN_RECEIVE, "ReceiveAccessToken", Taking::Fields},
    IncomingMessage{mSG_AVATAR_DATA_RECEIVE, "ReceiveAvatarData", Taking::Fields},
};

namespace detail {
// One entry per id and per handler name, and a name exactly where there is a handler: a
// repeated id would register one handler over another, a repeated name would make two
// messages' trace lines indistinguishable.
constexpr bool incomingMessagesAreConsistent() {
    for (std::size_t i = 0; i < kIncomingMessages.size(); ++i) {
        const IncomingMessage& a = kIncomingMessages[i];
        if (a.handler.empty() != (a.taking == Taking::Ignored)) return false;
        for (std::size_t j = i + 1; j < kIncomingMessages.size(); ++j) {
            const IncomingMessage& b = kIncomingMessages[j];
            if (a.id == b.id) return false;
            if (!a.handler.empty() && a.handler == b.handler) return false;
        }
    }
    return true;
}
} // namespace detail
static_assert(detail::incomingMessagesAreConsistent(),
              "an incoming id or handler name is listed twice, or a handler name is missing or misplaced");

} // namespace proto
