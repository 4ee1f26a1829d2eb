#pragma once
// Outbox: every message the client sends, one operation each, named after it. The protocol
// object (Shell) is the program's outbox; the controllers send through this interface and
// nothing else, so a test can put a recording outbox in its place. Without a connection a
// message is lost without a word; no sender retries.
//
// A message whose fields belong to one object is built by that object as a value of the
// protocol's type and handed over whole (Send): the outbox encodes it and sends it, and asks
// the program above nothing about it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace proto {
struct CueBallPlace;
struct GameStrikeSend;
struct IMSend;
struct RestState;
struct RoomChatSend;
}

class Outbox {
public:
    virtual ~Outbox() = default;

    virtual void SendServerLoginDetails(const std::string& name, const std::string& password,
                                        const std::string& uid, const std::string& sex, int loginType) = 0;
    virtual void SendServerChangeRoom(int number, const std::string& text) = 0;
    virtual void SendServerTextColorChange(int colour) = 0;
    // Only for a user in the room whose login type is not 0.
    virtual void SendServerRankDataRequest(const std::string& uid) = 0;
    virtual void SendServerTableExit() = 0;
    virtual void SendServerTableStand(int seat, int table) = 0;
    virtual void SendServerTableDetails(int table, bool callShots, int raceTo, int gameType) = 0;
    virtual void SendServerStartPressed(int seat, int table, int pressed) = 0;
    virtual void SendServerConcedePressed(int seat, int table) = 0;
    // Guarded: only while at a table (myTableIdx not -1).
    virtual void SendServerBet(int answer) = 0;
    virtual void SendServerCue(double cueAngle, double power, double tipX, int cueIdx, int selectedBall) = 0;
    virtual void SendServerProposeBet(int amount) = 0;
    virtual void SendServerCancelShot() = 0;
    // The local player's vcash and the games-remaining count the caller keeps.
    virtual void SendServerUpdateStats(int gamesRemaining) = 0;
    virtual void SendServerChangeCue(int cue, int price) = 0;
    virtual void SendServerTimeUp(int table) = 0;
    // Display settings: bit 0 textures, bit 1 smoothing, bits 2-8 detail, bit 9 up shadows.
    virtual void SendServerSetup(int settings) = 0;
    virtual void SendServerChangeCloth(int cloth, int price) = 0;
    virtual void SendServerPushShot(int table) = 0;
    virtual void SendServerPlayerTurn(int table, bool turn1P) = 0;
    // Not sent when start is true and slot 0's searchGameStatus is 2.
    virtual void SendServerPractice(int table, bool start) = 0;
    virtual void SendServerSearchStatus(int status) = 0;
    virtual void SendServerFindGame() = 0;
    // Bit 0 male, the avatar's index from bit 1 up.
    virtual void SendServerAvatarData(int avatarData) = 0;
    // Only the winner's client sends it.
    virtual void SendServerGameOver(int table, int winnerSeat, int conceded, int runout) = 0;
    // The strike as the aiming built it. It goes out under the login's uid, whatever `uid` holds.
    virtual void Send(const proto::GameStrikeSend& strike) = 0;
    // A rest state as the table screen built it: a shot's for the table, or the positions for
    // one newcomer.
    virtual void Send(const proto::RestState& rest) = 0;
    // The cue ball placed in hand.
    virtual void Send(const proto::CueBallPlace& place) = 0;
    // Stores the list; no message is defined for it.
    virtual void SendServerFriendsRatingsRequest(const std::vector<std::string>& uids) = 0;

    // The requests for a table and a seat go out as they are, once the login was accepted; the
    // questions asked before them (the cash against the bet, a high bet, a race) are the
    // lobby's (the join) and the table screen's (the sit).
    virtual void SendServerTableJoin(int table, int seat) = 0;
    virtual void SendServerTableSit(int seat, int table) = 0;

    // An administrator command (the chat folder decides which and with what): without a
    // field, with one integer, or with one text.
    virtual void SendServerAdminCommand(std::int32_t id) = 0;
    virtual void SendServerAdminCommand(std::int32_t id, std::int32_t value) = 0;
    virtual void SendServerAdminCommand(std::int32_t id, const std::string& text) = 0;

    // -- chat: the lines as the chat area builds them ----------------------------------------
    // A room line (mSG_MSGROOM_SEND); the chat box keeps the administrator commands from it.
    virtual void Send(const proto::RoomChatSend& line) = 0;
    // An instant message (mSG_MSGIM_SEND).
    virtual void Send(const proto::IMSend& line) = 0;
};
