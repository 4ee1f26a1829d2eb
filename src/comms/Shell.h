#pragma once
// Shell: the one protocol object of the run (created and kept by the application at
// start-up). It owns the room's user table and the logged-in flag that lets the
// controllers run, is the program's outbox (it encodes and sends every message the client
// sends) and hands every message the server sends to the handler registered for its id.
//
// Every message is one of the protocol's types (src/proto), written and read there; the
// client writes mSG_CODE into every message; incoming codes are traced, never compared here.
//
// Sections: construction · encoding · outgoing messages · incoming dispatch.
//
// Everything goes out through the transport it is handed (CommsContext::socket); with no
// connection the transport drops the message without a word and no sender retries. The
// senders read only the login's details and the local player's table from that context; a
// message whose fields belong to another object comes built from it (Outbox::Send), and the
// questions asked before a join or a sit are the lobby's and the table screen's. What a
// received message does is its handler's, which the application registers at start-up.
#include "comms/Inbox.h"
#include "comms/Outbox.h"
#include "kit/EventDispatcher.h"
#include "proto/MessageIds.h"
#include "proto/MyByteArray.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ConnectionEvents;
struct CommsContext;
class Users;
struct User;

class Shell : public kit::EventDispatcher, public Outbox, public Inbox {
public:
    // ---- construction ---------------------------------------------------------------------
    Shell();
    ~Shell() override;

    // The code written into every outgoing message (the setting MESSAGE_CODE), fixed for the
    // object's life. The table-screen controller compares buffered table messages with it.
    const std::int32_t mSG_CODE;
    // Set when the server has accepted the login; the frame loop drives the controllers only then.
    bool bLoggedIn = false;
    // Set when the server refused the login of the connection now open (its reason shown);
    // the close that follows is expected. A new connection clears it.
    bool bLoginRefused = false;
    std::shared_ptr<Users> m_users;
    // Stored by SendServerFriendsRatingsRequest; nothing reads them.
    std::vector<std::string> friendRequestRatingUIDs;
    int friendRequestRatingUIDs_offset = 0;

    // What the program hands the protocol (none: it works alone). The users table takes the
    // same context; the context outlives both.
    void setContext(const CommsContext* context);
    const CommsContext* context() const { return ctx_; }
    // What the connection tells the program above (a neutral answer without a context).
    ConnectionEvents& events() const;

    // ---- encoding -------------------------------------------------------------------------
    // A new message holding its id and mSG_CODE, ready for its fields.
    MyByteArray NewMessage(std::int32_t id) const;
    // Hands a built message to the transport; lost without one.
    void SendMessage(const kit::ByteArray& message) const;

    // ---- outgoing messages (Outbox) -------------------------------------------------------
    void SendServerLoginDetails(const std::string& name, const std::string& password, const std::string& uid,
                                const std::string& sex, int loginType) override;
    void SendServerChangeRoom(int number, const std::string& text) override;
    void SendServerTextColorChange(int colour) override;
    void SendServerRankDataRequest(const std::string& uid) override;
    void SendServerTableExit() override;
    void SendServerTableStand(int seat, int table) override;
    void SendServerTableDetails(int table, bool callShots, int raceTo, int gameType) override;
    void SendServerStartPressed(int seat, int table, int pressed) override;
    void SendServerConcedePressed(int seat, int table) override;
    void SendServerBet(int answer) override;
    void SendServerCue(double cueAngle, double power, double tipX, int cueIdx, int selectedBall) override;
    void SendServerProposeBet(int amount) override;
    void SendServerCancelShot() override;
    void SendServerUpdateStats(int gamesRemaining) override;
    void SendServerChangeCue(int cue, int price) override;
    void SendServerTimeUp(int table) override;
    void SendServerSetup(int settings) override;
    void SendServerChangeCloth(int cloth, int price) override;
    void SendServerPushShot(int table) override;
    void SendServerPlayerTurn(int table, bool turn1P) override;
    void SendServerPractice(int table, bool start) override;
    void SendServerSearchStatus(int status) override;
    void SendServerFindGame() override;
    void SendServerAvatarData(int avatarData) override;
    void SendServerGameOver(int table, int winnerSeat, int conceded, int runout) override;
    void Send(const proto::GameStrikeSend& strike) override;
    void Send(const proto::RestState& rest) override;
    void Send(const proto::CueBallPlace& place) override;
    // Dropped before the login is accepted.
    void SendServerTableJoin(int table, int seat) override;
    void SendServerTableSit(int seat, int table) override;
    void SendServerFriendsRatingsRequest(const std::vector<std::string>& uids) override;
    void SendServerAdminCommand(std::int32_t id) override;
    void SendServerAdminCommand(std::int32_t id, std::int32_t value) override;
    void SendServerAdminCommand(std::int32_t id, const std::string& text) override;
    // The chat area builds its lines; the protocol only writes them out.
    void Send(const proto::RoomChatSend& line) override;
    void Send(const proto::IMSend& line) override;

    // ---- incoming dispatch (Inbox) --------------------------------------------------------
    void SetHandler(std::int32_t id, Handler handler) override;
    bool HasHandler(std::int32_t id) const override { return handlers_.count(id) != 0; }

    // One payload, positioned at its first byte. Until the login is accepted only the login
    // result and the access token get through. A message whose id has no handler is traced
    // and dropped. A message that ends before its fields do stops its handler with a trace
    // line (what it already applied stays); afterwards the position is at the payload's end
    // whatever the handler read.
    void Receive(MyByteArray& payload);

private:
    int MyTableIdx() const;
    std::string MyUid() const;
    // The first occupied slot holding that uid, or null.
    const User* FindUser(const std::string& uid) const;

    const CommsContext* ctx_ = nullptr;
    std::map<std::int32_t, Handler> handlers_;
};
