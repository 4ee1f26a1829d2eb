#pragma once
// RecordingShell: the protocol object with every incoming handler noted by name, so a test
// sees where Shell::Receive routed a payload. A script may stand in for a handler's body.
#include "comms/Shell.h"

#include <cstddef>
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

protected:
#define RECORDING_HANDLER(name)                                        \
    void name(MyByteArray& msg) override { note(#name, msg, 0); }
#define RECORDING_WHOLE_HANDLER(name)                                  \
    void name(MyByteArray& msg, std::size_t start) override { note(#name, msg, start); }
    RECORDING_HANDLER(ReceiveLoginResult)
    RECORDING_HANDLER(ReceiveUserLogin)
    RECORDING_HANDLER(ReceiveUserLogout)
    RECORDING_HANDLER(ReceiveMsgRoom)
    RECORDING_HANDLER(ReceiveUserDetails)
    RECORDING_HANDLER(ReceiveMsgIM)
    RECORDING_HANDLER(ReceiveUserDetailsGroup)
    RECORDING_HANDLER(ReceiveRankData)
    RECORDING_HANDLER(ReceiveDailyRunouts)
    RECORDING_WHOLE_HANDLER(ReceiveTableJoin)
    RECORDING_HANDLER(ReceiveTableExit)
    RECORDING_HANDLER(ReceiveTableSit)
    RECORDING_HANDLER(ReceiveTableStand)
    RECORDING_HANDLER(ReceiveTableJoinFail)
    RECORDING_HANDLER(ReceiveTableSitFail)
    RECORDING_WHOLE_HANDLER(ReceiveTableDetails)
    RECORDING_HANDLER(ReceiveTableDetailsGroup)
    RECORDING_WHOLE_HANDLER(ReceivePressedStart)
    RECORDING_WHOLE_HANDLER(ReceiveGameOver)
    RECORDING_HANDLER(ReceiveGameStrike)
    RECORDING_WHOLE_HANDLER(ReceiveGameBalls)
    RECORDING_WHOLE_HANDLER(ReceiveGameCueBall)
    RECORDING_HANDLER(ReceiveGameCue)
    RECORDING_HANDLER(ReceiveProposeBet)
    RECORDING_HANDLER(ReceiveChangeCue)
    RECORDING_HANDLER(ReceiveTimeUp)
    RECORDING_HANDLER(ReceiveCancelShot)
    RECORDING_HANDLER(ReceiveChangeCloth)
    RECORDING_HANDLER(ReceivePushShot)
    RECORDING_HANDLER(ReceivePlayerTurn)
    RECORDING_HANDLER(ReceiveSearchStatus)
    RECORDING_HANDLER(ReceiveFriendsRating)
    RECORDING_HANDLER(ReceiveInvites)
    RECORDING_HANDLER(ReceiveAccessToken)
    RECORDING_HANDLER(ReceiveAvatarData)
#undef RECORDING_HANDLER
#undef RECORDING_WHOLE_HANDLER

private:
    void note(const char* handler, MyByteArray& msg, std::size_t start) {
        calls.push_back({handler, msg.position(), start});
        if (body) body(msg);
    }
};
