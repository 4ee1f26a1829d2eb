// Shell: construction and encoding; outgoing messages; incoming dispatch.
#include "comms/Shell.h"

#include "base/Settings.h"
#include "base/LocalPlayer.h"
#include "comms/CommsContext.h"
#include "comms/ConnectionEvents.h"
#include "comms/Profile.h"
#include "comms/MySocket.h"
#include "comms/Users.h"
#include "kit/Errors.h"
#include "kit/Trace.h"
#include "proto/GameMessages.h"
#include "proto/IncomingMessages.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"

#include <algorithm>
#include <cstdint>

namespace {

// Puts the class tag on the trace line, so a caller gives only the method name and the text.
void traceShell(const char* method, const std::string& text) { KIT_TRACE("Shell", method, text); }

// Encodes a body under its id and mSG_CODE and passes the bytes to SendMessage. Body is deduced
// from the argument, and nothing here checks that the type belongs to the id, so each sender must
// pair the two itself. The encoding is done before a socket is looked for, even when the message
// is then dropped.
template <class Body>
void send(const Shell& shell, std::int32_t id, const Body& body) {
    shell.SendMessage(proto::Encode(id, shell.mSG_CODE, body));
}

} // namespace

// ---- construction and encoding ---------------------------------------------------------------

Shell::Shell()
    : mSG_CODE(Settings::instance().getInt("MESSAGE_CODE")),
      m_users(std::make_shared<Users>()) {
    // The server sends these, and the client has nothing to do with them.
    for (const proto::IncomingMessage& m : proto::kIncomingMessages)
        if (m.taking == proto::Taking::Ignored) SetHandler(m.id, [](MyByteArray&, std::size_t) {});
}

Shell::~Shell() = default;

// Forwards the same pointer to the users table, so both read one local player and report to one
// set of events. Null is allowed: messages are then dropped, MyUid is empty and MyTableIdx answers
// kLobby.
void Shell::setContext(const CommsContext* context) {
    ctx_ = context;
    if (m_users) m_users->setContext(context);
}

ConnectionEvents& Shell::events() const { return ctx_ ? ctx_->events : ConnectionEvents::none(); }

MyByteArray Shell::NewMessage(std::int32_t id) const { return proto::NewMessage(id, mSG_CODE); }

// The socket is looked up in the context at every send and not kept, so one replaced there is used
// from the next message on.
void Shell::SendMessage(const kit::ByteArray& message) const {
    if (MySocket* socket = ctx_ ? ctx_->socket.get() : nullptr) socket->ShellSendToQueue(message);
}

int Shell::MyTableIdx() const { return ctx_ ? ctx_->local.tableIdx : LocalPlayer::kLobby; }

std::string Shell::MyUid() const { return ctx_ && ctx_->me ? ctx_->me->fbUID : std::string(); }

// Walks the whole slot array, not just the first total_users slots as the Users look-ups do. The
// idx test is needed because a freed slot keeps its old uid. The pointer leads into the table, so
// use it before slots are freed or filled again.
const User* Shell::FindUser(const std::string& uid) const {
    if (!m_users) return nullptr;
    for (const User& u : m_users->users)
        if (u.idx != -1 && u.uid == uid) return &u;
    return nullptr;
}

// ---- outgoing messages -------------------------------------------------------------------------

void Shell::SendServerLoginDetails(const std::string& name, const std::string& password, const std::string& uid,
                                   const std::string& sex, int loginType) {
    // The password must reach the server, but never a log.
    traceShell("SendServerLoginDetails", "SendServerLoginDetails(" + name + ", <hidden>, " + uid);
    // Without a context the version is empty, but then there is no socket either and the message
    // goes nowhere.
    send(*this, proto::mSG_LOGIN_DETAILS,
         proto::LoginDetails{ctx_ ? ctx_->clientVersion : std::string(), name, password, uid, sex, loginType});
}

void Shell::Send(const proto::RoomChatSend& line) { send(*this, proto::mSG_MSGROOM_SEND, line); }

void Shell::Send(const proto::IMSend& line) { send(*this, proto::mSG_MSGIM_SEND, line); }

void Shell::SendServerChangeRoom(int number, const std::string& text) {
    send(*this, proto::mSG_CHANGE_ROOM, proto::ChangeRoom{number, text});
}

void Shell::SendServerTextColorChange(int colour) {
    send(*this, proto::mSG_TEXTCOLOR_CHANGE, proto::OneNumber{colour});
}

// Sends nothing for a uid that is not in the room or whose loginType is 0, so a caller cannot
// count on an answer. Users::store keeps only the low four bits of the type, so a type of 16 is 0
// here.
void Shell::SendServerRankDataRequest(const std::string& uid) {
    const User* user = FindUser(uid);
    if (!user || user->loginType == 0) return;
    send(*this, proto::mSG_RANK_DATA_SEND, proto::OneText{uid});
}

// The table comes from the player's own record in the users table, not from the context as in
// SendServerBet. Call this while the record still names the table being left; with no record, or
// one already set back, -1 goes out.
void Shell::SendServerTableExit() {
    const User* me = FindUser(MyUid());
    send(*this, proto::mSG_TABLE_EXIT_SEND, proto::UserNumber{MyUid(), me ? me->tableIdx : -1});
}

void Shell::SendServerTableStand(int seat, int table) {
    send(*this, proto::mSG_TABLE_STAND_SEND, proto::TableSeat{MyUid(), table, seat});
}

void Shell::SendServerTableDetails(int table, bool callShots, int raceTo, int gameType) {
    send(*this, proto::mSG_TABLE_DETAILS_SEND, proto::TableSetup{table, callShots, raceTo, gameType});
}

void Shell::SendServerStartPressed(int seat, int table, int pressed) {
    send(*this, proto::mSG_PRESSED_START_SEND, proto::SeatNumber{table, seat, pressed});
}

void Shell::SendServerConcedePressed(int seat, int table) {
    send(*this, proto::mSG_PRESSED_CONCEDE_SEND, proto::TableNumber{table, seat});
}

// Away from a table there is no bet to answer, so nothing is sent. The seat is read from slot 0,
// which holds the local player.
void Shell::SendServerBet(int answer) {
    const int table = MyTableIdx();
    if (table == -1) return;
    send(*this, proto::mSG_GAME_BET_SEND, proto::SeatNumber{table, m_users->users[0].seatIdx, answer});
}

void Shell::SendServerCue(double cueAngle, double power, double tipX, int cueIdx, int selectedBall) {
    const int table = MyTableIdx();
    if (table == -1) return;
    send(*this, proto::mSG_GAME_CUE_SEND, proto::CueAim{table, cueAngle, power, tipX, cueIdx, selectedBall});
}

void Shell::SendServerProposeBet(int amount) {
    const int table = MyTableIdx();
    if (table == -1) return;
    send(*this, proto::mSG_GAME_PROPOSEBET_SEND, proto::SeatNumber{table, m_users->users[0].seatIdx, amount});
}

void Shell::SendServerCancelShot() {
    const int table = MyTableIdx();
    if (table == -1) return;
    send(*this, proto::mSG_GAME_CANCEL_SHOT_SEND, proto::OneNumber{table});
}

// Sends the balance slot 0 holds at this moment, so a purchase or game result must be applied to
// the record before this call.
void Shell::SendServerUpdateStats(int gamesRemaining) {
    send(*this, proto::mSG_GAME_UPDATE_STATS, proto::UpdateStats{m_users->users[0].vcash, gamesRemaining});
}

void Shell::SendServerChangeCue(int cue, int price) {
    send(*this, proto::mSG_GAME_CHANGE_CUE_SEND, proto::ChangeItemSend{cue, price});
}

void Shell::SendServerTimeUp(int table) { send(*this, proto::mSG_GAME_TIME_UP_SEND, proto::OneNumber{table}); }

void Shell::SendServerSetup(int settings) { send(*this, proto::mSG_GAME_SETUP_SEND, proto::OneNumber{settings}); }

void Shell::SendServerChangeCloth(int cloth, int price) {
    send(*this, proto::mSG_GAME_CHANGE_CLOTH_SEND, proto::ChangeItemSend{cloth, price});
}

void Shell::SendServerPushShot(int table) { send(*this, proto::mSG_GAME_PUSHSHOT_SEND, proto::OneNumber{table}); }

// The flag travels as a number: true is 1, false is 0.
void Shell::SendServerPlayerTurn(int table, bool turn1P) {
    send(*this, proto::mSG_GAME_PLAYERTURN_SEND, proto::TableNumber{table, turn1P ? 1 : 0});
}

// A start is held back while the player's searchGameStatus is 2; a stop is sent whatever the
// status.
void Shell::SendServerPractice(int table, bool start) {
    if (start && m_users->users[0].searchGameStatus == 2) return;
    send(*this, proto::mSG_PRESSED_PRACTICE_SEND, proto::TableNumber{table, start ? 1 : 0});
}

void Shell::SendServerSearchStatus(int status) {
    send(*this, proto::mSG_GAME_SEARCH_SEND, proto::OneNumber{status});
}

// This message has no fields after its id and code, so there is no body to encode.
void Shell::SendServerFindGame() { SendMessage(NewMessage(proto::mSG_GAME_FINDMATCH_SEND)); }

void Shell::SendServerAvatarData(int avatarData) {
    send(*this, proto::mSG_AVATAR_DATA_SEND, proto::OneNumber{avatarData});
}

// Only the client whose own seat won reports the result; the others may call this too and send
// nothing. With winnerSeat 1 and the local player in seat 0, the call ends here.
void Shell::SendServerGameOver(int table, int winnerSeat, int conceded, int runout) {
    if (m_users->users[0].seatIdx != winnerSeat) return;
    send(*this, proto::mSG_GAMEOVER_SEND, proto::GameOverSend{table, winnerSeat, conceded, runout});
}

// The strike is copied because the caller's is const, and its uid is overwritten, so whatever the
// caller put there does not matter.
void Shell::Send(const proto::GameStrikeSend& strike) {
    proto::GameStrikeSend m = strike;
    m.uid = MyUid();
    send(*this, proto::mSG_GAME_STRIKE_SEND, m);
}

void Shell::Send(const proto::RestState& rest) {
    // The log line the end-to-end scripts wait on for a rest state reported.
    traceShell("SendServerBalls", "ShellSendToQueue Balls");
    send(*this, proto::mSG_GAME_BALLS_SEND, rest);
}

void Shell::Send(const proto::CueBallPlace& place) { send(*this, proto::mSG_GAME_CUEBALL_SEND, place); }

void Shell::SendServerTableJoin(int table, int seat) {
    if (!bLoggedIn) return;
    send(*this, proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{MyUid(), table, seat});
}

// Seat comes first here but table comes first in SendServerTableJoin, while the body takes table,
// then seat in both. All are ints, so a swapped pair would compile.
void Shell::SendServerTableSit(int seat, int table) {
    if (!bLoggedIn) return;
    send(*this, proto::mSG_TABLE_SIT_SEND, proto::TableSeat{MyUid(), table, seat});
}

void Shell::SendServerFriendsRatingsRequest(const std::vector<std::string>& uids) { friendRequestRatingUIDs = uids; }

// The three overloads differ in what follows the header: nothing, one number or one text. The type
// of the second argument picks the overload, so it must suit the id.
void Shell::SendServerAdminCommand(std::int32_t id) { SendMessage(NewMessage(id)); }

void Shell::SendServerAdminCommand(std::int32_t id, std::int32_t value) { send(*this, id, proto::OneNumber{value}); }

void Shell::SendServerAdminCommand(std::int32_t id, const std::string& text) { send(*this, id, proto::OneText{text}); }

// ---- incoming dispatch -----------------------------------------------------------------------------

void Shell::Receive(MyByteArray& payload) {
    // Taken before the header is read and given to the handler, which can so reach back to the
    // start of the message.
    const std::size_t start = payload.position();
    const std::size_t end = payload.length();
    std::int32_t id = 0;
    std::int32_t code = 0;
    try {
        const proto::Header header = proto::Header::Read(payload);
        id = header.id;
        code = header.code;
    } catch (const kit::EOFError&) {
        // The min keeps the unsigned subtraction from wrapping if the position is already past the
        // end: with start 6 and end 4 it gives 0, not a huge number.
        traceShell("Receive", "a payload of " + std::to_string(end - std::min(start, end)) +
                                 " bytes has no message id and code; ignored");
        payload.setPosition(end);
        return;
    }
    traceShell("Receive", "Shell Receive - message_id: " + std::to_string(id) + ", code: " + std::to_string(code));

    // Before the server has accepted the login only its answer and the access token count.
    if (id != proto::mSG_LOGIN_RESULT && id != proto::mSG_ACCESSTOKEN_RECEIVE && !bLoggedIn) {
        // The message is consumed and not kept, so nothing skipped here is delivered once the
        // login is accepted.
        payload.setPosition(end);
        return;
    }
    try {
        // The handler runs in place in the map, so it must not replace or remove the entry of its
        // own id while it runs.
        const auto handler = handlers_.find(id);
        if (handler == handlers_.end())
            traceShell("Receive", "unknown message id " + std::to_string(id) + "; ignored");
        else
            handler->second(payload, start);
    } catch (const kit::EOFError& e) {
        traceShell("Receive", "message " + std::to_string(id) + " ends before its fields do (" + e.what() +
                                 "); the rest of it is ignored");
    }
    payload.setPosition(end);
}

// Replaces an earlier handler for the id, including the empty-bodied ones the constructor sets. A
// null handler erases the entry instead of being stored, so HasHandler answers false and Receive
// traces the id as unknown; calling an empty std::function would throw.
void Shell::SetHandler(std::int32_t id, Handler handler) {
    if (handler)
        handlers_[id] = std::move(handler);
    else
        handlers_.erase(id);
}
