#pragma once
// RecordingShell: the protocol object with a recording handler for every message the server
// sends, noted by the handler's name, so a test sees where Shell::Receive routed a payload.
// A script may stand in for a handler's body.
#include "comms/Shell.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class RecordingShell : public Shell {
public:
    struct Call {
        std::string handler;
        std::size_t position = 0;      // where the handler found the payload's position
        std::size_t messageStart = 0;  // for the handlers that hand the whole message on
    };
    std::vector<Call> calls;
    // Runs as the body of whichever handler is called.
    std::function<void(MyByteArray&)> body;

    RecordingShell() {
        struct Route {
            std::int32_t id;
            const char* handler;
            bool whole;  // the handler hands the whole message on
        };
        static const Route routes[] = {
            {proto::mSG_LOGIN_RESULT, "ReceiveLoginResult", false},
            {proto::mSG_USER_LOGIN, "ReceiveUserLogin", false},
            {proto::mSG_USER_LOGOUT, "ReceiveUserLogout", false},
            {proto::mSG_MSGROOM_RECEIVE, "ReceiveMsgRoom", false},
            {proto::mSG_USER_DETAILS, "ReceiveUserDetails", false},
            {proto::mSG_MSGIM_RECEIVE, "ReceiveMsgIM", false},
            {proto::mSG_USER_DETAILS_GRP, "ReceiveUserDetailsGroup", false},
            {proto::mSG_RANK_DATA_RECEIEVE, "ReceiveRankData", false},
            {proto::mSG_DAILYRUNOUTS_DATA_RECEIEVE, "ReceiveDailyRunouts", false},
            {proto::mSG_TABLE_JOIN_RECEIVE, "ReceiveTableJoin", true},
            {proto::mSG_TABLE_EXIT_RECEIVE, "ReceiveTableExit", false},
            {proto::mSG_TABLE_SIT_RECEIVE, "ReceiveTableSit", false},
            {proto::mSG_TABLE_STAND_RECEIVE, "ReceiveTableStand", false},
            {proto::mSG_TABLE_JOINFAIL_RECEIVE, "ReceiveTableJoinFail", false},
            {proto::mSG_TABLE_SITFAIL_RECEIVE, "ReceiveTableSitFail", false},
            {proto::mSG_TABLE_DETAILS_RECEIVE, "ReceiveTableDetails", true},
            {proto::mSG_TABLE_DETAILS_GROUP_RECEIVE, "ReceiveTableDetailsGroup", false},
            {proto::mSG_PRESSED_START_RECEIVE, "ReceivePressedStart", true},
            {proto::mSG_GAMEOVER_RECEIVE, "ReceiveGameOver", true},
            {proto::mSG_GAME_STRIKE_RECEIVE, "ReceiveGameStrike", false},
            {proto::mSG_GAME_BALLS_RECEIVE, "ReceiveGameBalls", true},
            {proto::mSG_GAME_CUEBALL_RECEIVE, "ReceiveGameCueBall", true},
            {proto::mSG_GAME_CUE_RECEIVE, "ReceiveGameCue", false},
            {proto::mSG_GAME_PROPOSEBET_RECEIVE, "ReceiveProposeBet", false},
            {proto::mSG_GAME_CHANGE_CUE_RECEIVE, "ReceiveChangeCue", false},
            {proto::mSG_GAME_TIME_UP_RECEIVE, "ReceiveTimeUp", false},
            {proto::mSG_GAME_CANCEL_SHOT_RECEIVE, "ReceiveCancelShot", false},
            {proto::mSG_GAME_CHANGE_CLOTH_RECEIVE, "ReceiveChangeCloth", false},
            {proto::mSG_GAME_PUSHSHOT_RECEIVE, "ReceivePushShot", false},
            {proto::mSG_GAME_PLAYERTURN_RECEIVE, "ReceivePlayerTurn", false},
            {proto::mSG_GAME_SEARCH_RECEIVE, "ReceiveSearchStatus", false},
            {proto::mSG_FRIENDS_RATING_RECEIVE, "ReceiveFriendsRating", false},
            {proto::mSG_INVITES_RECEIVE, "ReceiveInvites", false},
            {proto::mSG_ACCESSTOKEN_RECEIVE, "ReceiveAccessToken", false},
            {proto::mSG_AVATAR_DATA_RECEIVE, "ReceiveAvatarData", false},
        };
        for (const Route& r : routes)
            SetHandler(r.id, [this, r](MyByteArray& msg, std::size_t start) {
                calls.push_back({r.handler, msg.position(), r.whole ? start : 0});
                if (body) body(msg);
            });
    }
};
