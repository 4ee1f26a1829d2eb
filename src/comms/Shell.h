#pragma once
// Shell: the one protocol object of the run (created by Main::start, kept in
// Main::clientShell). It owns the room's user table and the logged-in flag that lets the
// controllers run, builds every message the client sends and takes every message the
// server sends.
//
// Every message is one of the protocol's types (src/proto), written and read there; the
// client writes mSG_CODE into every message; incoming codes are traced, never compared here.
//
// Sections: construction · encoding · outgoing messages · table join and
// seat checks · administrator chat commands · chat-log lines · incoming dispatch.
//
// Everything goes out through Main::clientSocket->ShellSendToQueue; with no connection the
// transport drops the message without a word and no sender retries. What the senders read
// outside comms that has no home of its own yet comes through CommsHost.
#include "proto/MessageIds.h"
#include "proto/MyByteArray.h"
#include "kit/EventDispatcher.h"
#include "kit/Geom.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CMessageCtrl;
namespace proto {
struct UserRecord;
}
class CommsHost;
class CPlayerList;
class Users;
struct User;
namespace kit {
struct LocalTime;
}

class Shell : public kit::EventDispatcher {
public:
    // ---- construction ---------------------------------------------------------------------
    Shell();
    ~Shell() override;

    // The code written into every outgoing message (the setting MESSAGE_CODE), fixed for the
    // object's life. The table-screen controller compares buffered table messages with it.
    const std::int32_t mSG_CODE;
    // Set when the server has accepted the login; the frame loop drives the controllers only then.
    bool bLoggedIn = false;
    std::shared_ptr<Users> m_users;
    // Stored by SendServerFriendsRatingsRequest; nothing reads them.
    std::vector<std::string> friendRequestRatingUIDs;
    int friendRequestRatingUIDs_offset = 0;

    // The controllers outside comms (CommsHost::standard() unless set).
    void setHost(CommsHost* host);
    CommsHost& host() const { return *host_; }
    // Where the chat-log lines take the local date and time; by default the running
    // application's local time, else the system's.
    void SetLocalTimeSource(std::function<kit::LocalTime()> source) { localTime_ = std::move(source); }

    // ---- encoding -------------------------------------------------------------------------
    // A new message holding its id and mSG_CODE, ready for its fields.
    MyByteArray NewMessage(std::int32_t id) const;
    // Hands a built message to the transport (Main::clientSocket); lost without one.
    static void SendMessage(const kit::ByteArray& message);

    // ---- outgoing messages ------------------------------------------------------------------
    void SendServerLoginDetails(const std::string& name, const std::string& password, const std::string& uid,
                                const std::string& sex, int loginType);
    // An administrator command (ProcessServerMessage) is not sent as chat.
    void SendServerMsgRoom(const std::string& text, int room, const std::optional<std::string>& colour);
    void SendServerMsgIM(const std::string& text, const std::string& uid, const std::optional<std::string>& colour);
    void SendServerChangeRoom(int number, const std::string& text);
    void SendServerTextColorChange(int colour);
    // Only for a user in the room whose login type is not 0.
    void SendServerRankDataRequest(const std::string& uid);
    void SendServerTableExit();
    void SendServerTableStand(int seat, int table);
    void SendServerTableDetails(int table, bool callShots, int raceTo, int gameType);
    void SendServerStartPressed(int seat, int table, int pressed);
    void SendServerConcedePressed(int seat, int table);
    // Guarded: only while at a table (myTableIdx not -1).
    void SendServerBet(int answer);
    void SendServerCue(double cueAngle, double power, double tipX, int cueIdx, int selectedBall);
    void SendServerProposeBet(int amount);
    void SendServerCancelShot();
    // The local player's vcash and the games-remaining count the caller keeps.
    void SendServerUpdateStats(int gamesRemaining);
    void SendServerChangeCue(int cue, int price);
    void SendServerTimeUp(int table);
    // Display settings: bit 0 textures, bit 1 smoothing, bits 2-8 detail, bit 9 up shadows.
    void SendServerSetup(int settings);
    void SendServerChangeCloth(int cloth, int price);
    void SendServerPushShot(int table);
    void SendServerPlayerTurn(int table, bool turn1P);
    // Not sent when start is true and slot 0's searchGameStatus is 2.
    void SendServerPractice(int table, bool start);
    void SendServerSearchStatus(int status);
    void SendServerFindGame();
    // Bit 0 male, the avatar's index from bit 1 up.
    void SendServerAvatarData(int avatarData);
    // Only the winner's client sends it.
    void SendServerGameOver(int table, int winnerSeat, int conceded, int runout);
    // P the target point, Q the cue ball, R the cue tip (x, y, raise); table units.
    void SendServerGameStrike(int table, int ball, int simIdx, const kit::Vector3D& P, const kit::Vector3D& Q,
                              const kit::Vector3D& R, double power);
    // The rest positions of the local table; recipient "all" when none.
    void SendServerBalls(const std::optional<std::string>& recipient = std::nullopt, bool rules = true);
    void SendServerCueBall(const std::optional<std::string>& recipient = std::nullopt);
    // Stores the list; no message is defined for it.
    void SendServerFriendsRatingsRequest(const std::vector<std::string>& uids);

    // ---- table join and seat checks -----------------------------------------------------------
    // Money in their texts is cents × 0.01 in "%.15g" form: 250 reads 2.5, 1000 reads 10.
    void SendServerTableJoin(int table, int seat, bool check = true);
    void SendServerTableSit(int seat, int table, bool check = true);

    // ---- administrator chat commands ------------------------------------------------------------
    // The local uid is on the ADMIN_IDS list. Only a gate for the chat line: the server
    // authorises every command itself.
    bool MyselfIsAdmin() const;
    // True when the text was a command, whatever came of it; false: send it as chat.
    bool ProcessServerMessage(const std::string& text);

    // ---- chat-log lines ---------------------------------------------------------------------------
    // HH:MM:SS (DD-Mon-YYYY)
    static std::string TimeFirstStamp(const kit::LocalTime& t);
    // DD-Mon-YYYY HH:MM:SS
    static std::string DateFirstStamp(const kit::LocalTime& t);
    kit::LocalTime LocalNow() const;
    std::string GetTimeStr() const;
    std::string GetLoginStr(const std::string& name) const;
    std::string GetLogoutStr(const std::string& name) const;
    std::string GetChangedRoomStr(const std::string& name, const std::string& roomName) const;
    // A user's change of table as the local player sees it; nothing when it does not concern him.
    std::optional<std::string> GetJoinStr(const std::string& name, int table, int previousTable) const;

    // ---- incoming dispatch --------------------------------------------------------------------------
    // One payload, positioned at its first byte. Until the login is accepted only the login
    // result and the access token get through. A message that ends before its fields do
    // stops its handler with a trace line (what it already applied stays); afterwards the
    // position is at the payload's end whatever the handler read.
    void Receive(MyByteArray& payload);

protected:
    // The handlers, one per message. Each starts right after the id and the code; those that
    // hand the whole message on are told where it starts. A read past the end throws
    // kit::EOFError, which Receive reports.
    virtual void ReceiveLoginResult(MyByteArray& msg);
    virtual void ReceiveUserLogin(MyByteArray& msg);
    virtual void ReceiveUserLogout(MyByteArray& msg);
    virtual void ReceiveMsgRoom(MyByteArray& msg);
    virtual void ReceiveUserDetails(MyByteArray& msg);
    virtual void ReceiveMsgIM(MyByteArray& msg);
    virtual void ReceiveUserDetailsGroup(MyByteArray& msg);
    virtual void ReceiveRankData(MyByteArray& msg);
    virtual void ReceiveDailyRunouts(MyByteArray& msg);
    virtual void ReceiveTableJoin(MyByteArray& msg, std::size_t messageStart);
    virtual void ReceiveTableExit(MyByteArray& msg);
    virtual void ReceiveTableSit(MyByteArray& msg);
    virtual void ReceiveTableStand(MyByteArray& msg);
    virtual void ReceiveTableJoinFail(MyByteArray& msg);
    virtual void ReceiveTableSitFail(MyByteArray& msg);
    virtual void ReceiveTableDetails(MyByteArray& msg, std::size_t messageStart);
    virtual void ReceiveTableDetailsGroup(MyByteArray& msg);
    virtual void ReceivePressedStart(MyByteArray& msg, std::size_t messageStart);
    virtual void ReceiveGameOver(MyByteArray& msg, std::size_t messageStart);
    virtual void ReceiveGameStrike(MyByteArray& msg);
    virtual void ReceiveGameBalls(MyByteArray& msg, std::size_t messageStart);
    virtual void ReceiveGameCueBall(MyByteArray& msg, std::size_t messageStart);
    virtual void ReceiveGameCue(MyByteArray& msg);
    virtual void ReceiveProposeBet(MyByteArray& msg);
    virtual void ReceiveChangeCue(MyByteArray& msg);
    virtual void ReceiveTimeUp(MyByteArray& msg);
    virtual void ReceiveCancelShot(MyByteArray& msg);
    virtual void ReceiveChangeCloth(MyByteArray& msg);
    virtual void ReceivePushShot(MyByteArray& msg);
    virtual void ReceivePlayerTurn(MyByteArray& msg);
    virtual void ReceiveSearchStatus(MyByteArray& msg);
    virtual void ReceiveFriendsRating(MyByteArray& msg);
    virtual void ReceiveInvites(MyByteArray& msg);
    // Its token never goes into a trace line.
    virtual void ReceiveAccessToken(MyByteArray& msg);
    virtual void ReceiveAvatarData(MyByteArray& msg);

private:
    // Updates the slot and the player-list row already holding the uid; adds both when absent.
    void StoreUserRecord(const proto::UserRecord& record);
    // The cue and cloth messages differ only in their changer, texts and one line.
    void ReceiveChangeItem(MyByteArray& msg, bool cloth);
    bool InLobby() const;
    // A valid table index that is the local player's table.
    bool AtMyTable(std::int32_t table) const;
    CPlayerList* PlayerList() const;
    CMessageCtrl* History() const;

    // The message's handler; false for an id nothing handles.
    bool Dispatch(std::int32_t id, MyByteArray& msg, std::size_t messageStart);
    int MyTableIdx() const;
    const std::string& MyUid() const;
    // Posts a line to the chat history with every other option at its default.
    void PostLine(const std::string& text, const std::string& colour) const;
    // The first occupied slot holding that uid, or null.
    const User* FindUser(const std::string& uid) const;

    CommsHost* host_;
    std::function<kit::LocalTime()> localTime_;
};
