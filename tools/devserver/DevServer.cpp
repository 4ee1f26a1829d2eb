// DevServer
//
//  1. records
//  2. connections
//  3. encoding
//  4. dispatch
//  5. login and room
//  6. chat
//  7. tables
//  8. game
//  9. shop and misc
// 10. admin
#include "DevServer.h"
#include "DevServerConn.h"
#include "DevServerReplay.h"
#include "DevLevels.h"
#include "DevServerText.h"
#include "DevShop.h"
#include "RankPage.h"

#include "proto/FrameCodec.h"
#include "proto/GameMessages.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"
#include "kit/Errors.h"
#include "base/Cents.h"
#include "base/DisplaySettings.h"
#include "base/TableSpace.h"
#include "sim/RestRecord.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

using devserver::cleanText;
using devserver::kMaxChatBytes;
using devserver::logField;
// The client takes "empty" for "nobody" in table messages.
const std::string kNobody = proto::kNobody;
constexpr int kShopItems = 16;

bool isHexColour(const std::string& s) {
    return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char ch) {
               return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
           });
}

bool allFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

// -- 1. records ---------------------------------------------------------------------------------

// What the room learns of a user is the record its messages carry; the chat colour and the
// display settings only go back to the user in the login result.
DevServer::DevServer(Options options, SendFn send, LogFn log)
    : options_(std::move(options)), send_(std::move(send)), log_(std::move(log)),
      random_(options_.seed ? options_.seed : 1), locked_(options_.locked),
      guests_(options_.guestBook ? options_.guestBook : std::make_shared<GuestBook>()),
      replay_(std::make_unique<DevServerReplay>([this](int conn, const std::string& line) { Log(conn, line); })) {
    for (Table& t : tables_) t.rackIdx = static_cast<int>(NextRandom() % 1000);
}

DevServer::~DevServer() {
    // A lobby that goes lets its guests go as a drop would: the book, which other lobbies share,
    // keeps no way to end a connection of a lobby that is gone.
    for (const auto& [id, c] : conns_)
        if (c->user) guests_->LeaveKeepingLastUse(c->user->uid, FiguresOf(*c->user));
}

// -- 2. connections -----------------------------------------------------------------------------

void DevServer::Connected(int conn, const std::string& address) {
    auto c = std::make_unique<Conn>();
    c->id = conn;
    c->address = address;
    // The client waits for 12 bytes before it reads a header; the server may read one at 8,
    // since a frame always has at least its id and code behind the header.
    c->reader = std::make_unique<proto::FrameReader>(options_.frameAddend, options_.maxFrameBytes);
    conns_[conn] = std::move(c);
    Log(conn, address.empty() ? "connected" : "connected from " + address);
}

void DevServer::Received(int conn, const std::uint8_t* data, std::size_t n) {
    auto it = conns_.find(conn);
    if (it == conns_.end()) return;
    auto payloads = it->second->reader->Feed(data, n, [&](const std::string& why, std::size_t dropped) {
        Log(conn, "bad frame: " + why + "; " + std::to_string(dropped) + " buffered bytes dropped");
    });
    for (auto& bytes : payloads) it->second->queued.push_back(std::move(bytes));
    // Scheduled, the transport decides when each waits its turn (HandleNext).
    if (!scheduled_) Drain(conn);
}

namespace {

// A strike runs the server's copy of the table to rest: the costliest message there is.
bool isStrike(const std::vector<std::uint8_t>& payload) {
    return payload.size() >= 4 && ((std::int32_t{payload[0]} << 24) | (std::int32_t{payload[1]} << 16) |
                                   (std::int32_t{payload[2]} << 8) | std::int32_t{payload[3]}) ==
                                      proto::mSG_GAME_STRIKE_SEND;
}

} // namespace

void DevServer::Drain(int conn) {
    while (true) {
        // A handler may end this very connection (a kick); the rest of its frames go with it.
        auto it = conns_.find(conn);
        if (it == conns_.end() || it->second->queued.empty()) return;
        Conn& c = *it->second;
        // A flood of strikes is taken a few a turn, so everyone else's messages are handled
        // in between.
        if (isStrike(c.queued.front()) && options_.strikesPerTurn > 0) {
            if (c.strikesThisTurn >= options_.strikesPerTurn) return;
            ++c.strikesThisTurn;
        }
        HandleNext(conn);
    }
}

DevServer::Handled DevServer::HandleNext(int conn) {
    Handled done;
    auto it = conns_.find(conn);
    if (it == conns_.end() || it->second->queued.empty()) return done;
    Conn& c = *it->second;
    done.done = true;
    done.strike = isStrike(c.queued.front());
    MyByteArray payload(std::move(c.queued.front()));
    c.queued.pop_front();
    payload.setEndian(kit::Endian::Big);
    const std::size_t before = output_, othersBefore = forOthers_;
    handling_ = conn;
    Handle(conn, payload);
    handling_ = -1;
    done.output = output_ - before;
    done.forOthers = forOthers_ - othersBefore;
    return done;
}

bool DevServer::NextIsStrike(int conn) const {
    auto it = conns_.find(conn);
    return it != conns_.end() && !it->second->queued.empty() && isStrike(it->second->queued.front());
}

void DevServer::NextTurn() {
    std::vector<int> waiting;
    for (auto& [id, c] : conns_) {
        c->strikesThisTurn = 0;
        if (!c->queued.empty()) waiting.push_back(id);
    }
    if (scheduled_) return;
    for (int id : waiting) Drain(id);
}

bool DevServer::HasQueued(int conn) const {
    auto it = conns_.find(conn);
    return it != conns_.end() && !it->second->queued.empty();
}

std::optional<std::int64_t> DevServer::MsToNextTimer() const {
    // The deadlines Tick acts on: a shot clock (only while one can run, as Tick holds it;
    // a stale one costs one early wake, after which Tick has cleared it), a frozen
    // striker's grace, a won rack's wait for its winner's report, and the next second of the
    // administrator logins while a login waits for its budget or a failure is still to be
    // logged.
    std::optional<std::int64_t> next;
    auto consider = [&](std::int64_t at) {
        if (!next || at < *next) next = at;
    };
    for (const Table& tb : tables_) {
        if (options_.shotClockMs > 0 && tb.clockDeadline >= 0) consider(tb.clockDeadline);
        if (options_.restGraceMs > 0 && tb.otherRest) consider(tb.otherRestDue);
        if (tb.rackWinner >= 0 && tb.rackWonDue >= 0 && tb.inPlay && !tb.practice) consider(tb.rackWonDue);
    }
    if (!heldLogins_.empty() || adminSecond_.failures > 0) consider((adminSecond_.second + 1) * 1000);
    if (!next) return std::nullopt;
    return std::max<std::int64_t>(0, *next - Now());
}

void DevServer::Disconnected(int conn) {
    auto it = conns_.find(conn);
    if (it == conns_.end()) return;
    Conn& c = *it->second;
    if (c.user) {
        LeaveTable(c);
        const MyByteArray m = Encode(proto::mSG_USER_LOGOUT, proto::UserLogout{c.user->idx, c.user->name, c.user->uid});
        const std::string uid = c.user->uid;
        // A guest's record waits in the book for his next login (after LeaveTable, which
        // settles what his going concedes).
        guests_->Leave(uid, FiguresOf(*c.user), Now());
        c.user.reset();
        SendToRoom(m, conn);
        Log(conn, "logged out: " + uid);
    }
    conns_.erase(it);
    Log(conn, "disconnected");
}

int DevServer::userCount() const {
    return static_cast<int>(std::count_if(conns_.begin(), conns_.end(), [](const auto& p) { return p.second->user.has_value(); }));
}

std::size_t DevServer::heldInput(int conn) const {
    auto it = conns_.find(conn);
    return it == conns_.end() ? 0 : it->second->reader->held();
}

bool DevServer::AwaitsSignIn(int conn) const {
    auto it = conns_.find(conn);
    return it != conns_.end() && it->second->pendingMember != -1;
}

std::optional<std::string> DevServer::uidOf(int conn) const {
    auto it = conns_.find(conn);
    if (it == conns_.end() || !it->second->user) return std::nullopt;
    return it->second->user->uid;
}

// -- 3. encoding --------------------------------------------------------------------------------

DevServer::Frame DevServer::FrameOf(int conn, const MyByteArray& message) {
    if (!send_ && !share_) return nullptr;
    auto frame = proto::EncodeFrame(message, options_.frameAddend);
    if (!frame) {
        Log(conn, "a message of " + std::to_string(message.length()) + " bytes does not fit a frame; not sent");
        return nullptr;
    }
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(*frame));
}

void DevServer::Deliver(int conn, const Frame& frame) {
    if (!frame) return;
    output_ += frame->size();
    if (conn != handling_) forOthers_ += frame->size();
    if (share_) share_(conn, frame);
    else if (send_) send_(conn, *frame);
}

void DevServer::SendTo(int conn, const MyByteArray& message) { Deliver(conn, FrameOf(conn, message)); }

// A message for many is framed once; each reader's queue holds that one frame.
void DevServer::SendToRoom(const MyByteArray& message, int except) {
    Frame frame;
    for (const auto& [id, c] : conns_)
        if (c->user && id != except) {
            if (!frame && !(frame = FrameOf(id, message))) return;
            Deliver(id, frame);
        }
}

void DevServer::SendToRoomOutside(int t, const MyByteArray& message) {
    Frame frame;
    for (const auto& [id, c] : conns_)
        if (c->user && c->user->tableIdx != t) {
            if (!frame && !(frame = FrameOf(id, message))) return;
            Deliver(id, frame);
        }
}

void DevServer::SendToTable(int t, const MyByteArray& message, int except) {
    Frame frame;
    for (const auto& [id, c] : conns_)
        if (c->user && c->user->tableIdx == t && id != except) {
            if (!frame && !(frame = FrameOf(id, message))) return;
            Deliver(id, frame);
        }
}

std::string DevServer::UidOrEmpty(int conn) const {
    if (conn < 0) return kNobody;
    auto uid = uidOf(conn);
    return uid ? *uid : kNobody;
}

std::string DevServer::StartName(int t, int seat) const {
    const Table& tb = table(t);
    const int conn = tb.seat[static_cast<std::size_t>(seat)];
    if (conn < 0 || !tb.started[static_cast<std::size_t>(seat)]) return kNobody;
    auto it = conns_.find(conn);
    return it != conns_.end() && it->second->user ? it->second->user->name : kNobody;
}

proto::TableDetails DevServer::TableDetailsOf(int t, bool setupChanged) const {
    const Table& tb = table(t);
    return {t,
            tb.rackIdx,
            tb.practice ? 1 : 0,
            tb.callShots ? 1 : 0,
            tb.raceTo,
            tb.racksP1,
            tb.racksP2,
            tb.gameType,
            tb.turn1P ? 1 : 0,
            tb.started[0] ? 1 : 0,
            tb.started[1] ? 1 : 0,
            UidOrEmpty(tb.seat[0]),
            UidOrEmpty(tb.seat[1]),
            UidOrEmpty(tb.host),
            StartName(t, 0),
            StartName(t, 1),
            tb.simEnd ? 1 : 0,
            setupChanged ? 1 : 0,
            tb.bet};
}

void DevServer::Log(int conn, const std::string& text) const {
    if (!log_) return;
    std::string who = "#" + std::to_string(conn);
    auto it = conns_.find(conn);
    if (it != conns_.end() && it->second->user) who += " " + it->second->user->uid;
    log_(who + ": " + text);
}

std::uint32_t DevServer::NextRandom() {
    // xorshift64*: small, and the same sequence on every machine for a given seed.
    random_ ^= random_ >> 12;
    random_ ^= random_ << 25;
    random_ ^= random_ >> 27;
    return static_cast<std::uint32_t>((random_ * 2685821657736338717ULL) >> 32);
}

float DevServer::NextErrorFactor() { return 0.5f + static_cast<float>(NextRandom() >> 8) / 16777216.0f; }

// -- 4. dispatch --------------------------------------------------------------------------------

void DevServer::Handle(int conn, MyByteArray& payload) {
    Conn& c = *conns_.at(conn);
    std::int32_t id = 0;
    try {
        const proto::Header header = proto::Header::Read(payload);
        id = header.id;
        const std::int32_t code = header.code;
        if (code != options_.messageCode) {
            Log(conn, "message " + std::to_string(id) + " ignored: code " + std::to_string(code) + " is not ours");
            return;
        }
        if (!c.user && id != proto::mSG_LOGIN_DETAILS) {
            Log(conn, "message " + std::to_string(id) + " ignored: not logged in");
            return;
        }
        // A client sends nothing of its own between its login and the answer, but what its
        // player does in that moment: what comes after the answer went out was sent by a
        // client that read it, and so holds the key it carried. (A chat line sent in that
        // moment ends the older key's grace early.)
        if (c.user && c.keyUnread) {
            c.keyUnread = false;
            guests_->KeyReceived(c.user->uid);
        }
        Dispatch(c, id, payload);
    } catch (const kit::EOFError&) {
        Log(conn, "message " + std::to_string(id) + " ignored: it ends before its fields do");
    }
}

void DevServer::Dispatch(Conn& c, std::int32_t id, MyByteArray& m) {
    switch (id) {
    case proto::mSG_LOGIN_DETAILS: return OnLogin(c, m);
    case proto::mSG_MSGROOM_SEND: return OnRoomChat(c, m);
    case proto::mSG_MSGIM_SEND: return OnInstantMessage(c, m);
    case proto::mSG_TEXTCOLOR_CHANGE: c.user->colour = proto::OneNumber::Read(m).value & 0xFFFFFF; return;
    case proto::mSG_RANK_DATA_SEND: return OnRankRequest(c, m);
    case proto::mSG_TABLE_JOIN_SEND: return OnTableJoin(c, m);
    case proto::mSG_TABLE_EXIT_SEND: return OnTableExit(c, m);
    case proto::mSG_TABLE_SIT_SEND: return OnTableSit(c, m);
    case proto::mSG_TABLE_STAND_SEND: return OnTableStand(c, m);
    case proto::mSG_TABLE_DETAILS_SEND: return OnTableDetails(c, m);
    case proto::mSG_PRESSED_START_SEND: return OnPressedStart(c, m);
    case proto::mSG_PRESSED_CONCEDE_SEND: return OnConcede(c, m);
    case proto::mSG_GAMEOVER_SEND: return OnGameOver(c, m);
    case proto::mSG_GAME_BET_SEND: return OnBetAnswer(c, m);
    case proto::mSG_GAME_STRIKE_SEND: return OnStrike(c, m);
    case proto::mSG_GAME_BALLS_SEND: return OnBalls(c, m);
    case proto::mSG_GAME_CUEBALL_SEND: return OnCueBall(c, m);
    case proto::mSG_GAME_CUE_SEND: return OnCue(c, m);
    case proto::mSG_GAME_PROPOSEBET_SEND: return OnProposeBet(c, m);
    case proto::mSG_GAME_CHANGE_CUE_SEND:
    case proto::mSG_GAME_CHANGE_CLOTH_SEND: return OnChangeItem(c, m, id);
    case proto::mSG_GAME_TIME_UP_SEND: return OnTimeUp(c, m);
    case proto::mSG_GAME_CANCEL_SHOT_SEND: return OnCancelShot(c, m);
    case proto::mSG_GAME_PUSHSHOT_SEND: return OnPushShot(c, m);
    case proto::mSG_GAME_PLAYERTURN_SEND: return OnPlayerTurn(c, m);
    case proto::mSG_GAME_SETUP_SEND: return OnDisplaySettings(c, m);
    case proto::mSG_PRESSED_PRACTICE_SEND: return OnPractice(c, m);
    case proto::mSG_GAME_SEARCH_SEND: return OnSearchStatus(c, m);
    case proto::mSG_GAME_FINDMATCH_SEND: return OnFindGame(c);
    case proto::mSG_AVATAR_DATA_SEND: return OnAvatar(c, m);
    default: break;
    }
    if (id >= proto::kFirstAdminId && id <= proto::kLastAdminId) return OnAdmin(c, id, m);
    // Cash, stats and levels are the server's to keep; matchmaking is not served here.
    Log(c.id, "message " + std::to_string(id) + " ignored: not served");
}

// -- 5. login and room --------------------------------------------------------------------------

// The logins are in DevServerLogin.cpp.

void DevServer::OnRankRequest(Conn& c, MyByteArray& m) {
    const std::string about = proto::OneText::Read(m).text;
    // Rankings are the members' (the client asks only for them); a guest's request is not served.
    if (c.user->loginType == 0) {
        Log(c.id, "rank request from a guest ignored");
        return;
    }
    std::vector<RankedPlayer> players;
    for (const auto& [id, other] : conns_)
        if (other->user) players.push_back({other->user->uid, other->user->name, other->user->rating, other->user->idx});
    SendTo(c.id, Encode(proto::mSG_RANK_DATA_RECEIEVE, RankPage(std::move(players), about, c.user->uid)));
}

// -- 6. chat ------------------------------------------------------------------------------------

void DevServer::OnRoomChat(Conn& c, MyByteArray& m) {
    const proto::RoomChatSend chat = proto::RoomChatSend::Read(m);
    const std::int32_t room = chat.room;
    const std::string text = cleanText(chat.text, kMaxChatBytes);
    std::string colour = chat.colour;
    // The server's own channels (broadcast, notice) are not the users' to speak on.
    if (room == 999 || room == 998) {
        Log(c.id, "room chat on the server's channel " + std::to_string(room) + " ignored");
        return;
    }
    if (text.empty()) {
        Log(c.id, "empty room chat ignored");
        return;
    }
    if (!isHexColour(colour)) colour = "000000";
    // Lobby and table chat both travel as room 0; the audience is where the speaker is: the
    // players in the lobby, or those seated at and watching the speaker's table.
    const int where = c.user->tableIdx;
    SendToTable(where, Encode(proto::mSG_MSGROOM_RECEIVE, proto::RoomChat{room, c.user->uid, text, colour}));
    Log(c.id, "room chat on " + std::to_string(room) + " relayed to " +
                  (where == -1 ? std::string("the lobby") : "table " + std::to_string(where)));
}

void DevServer::OnInstantMessage(Conn& c, MyByteArray& m) {
    const proto::IMSend im = proto::IMSend::Read(m);
    const std::string& to = im.to;
    const std::string text = cleanText(im.text, kMaxChatBytes);
    std::string colour = im.colour;
    if (!isHexColour(colour)) colour = "000000";
    if (text.empty() || to.empty()) {
        Log(c.id, "instant message ignored: " + std::string(text.empty() ? "empty" : "no addressee"));
        return;
    }
    // The addressee first, then the sender. The addressee alone gets the message, and the
    // sender a copy for his own window; an addressee who is not in the room gets nothing,
    // and the sender's copy still comes back, as every instant message's does.
    const MyByteArray r = Encode(proto::mSG_MSGIM_RECEIVE, proto::IM{to, c.user->uid, text, colour});
    auto target = std::find_if(conns_.begin(), conns_.end(),
                               [&](const auto& p) { return p.second->user && p.second->user->uid == to; });
    if (target == conns_.end()) {
        Log(c.id, "instant message for a user not in the room: only the sender's copy returned");
    } else if (target->first != c.id) {
        SendTo(target->first, r);
    }
    SendTo(c.id, r);
}

// -- 7. tables ----------------------------------------------------------------------------------

bool DevServer::TableInRange(Conn& c, int t, const char* what) const {
    if (t >= 0 && t < TABLE_COUNT) return true;
    Log(c.id, std::string(what) + " ignored: table " + std::to_string(t) + " out of range");
    return false;
}

bool DevServer::NamesSelf(Conn& c, const std::string& uid, const char* what) const {
    if (uid == c.user->uid) return true;
    Log(c.id, std::string(what) + " ignored: it names another user");
    return false;
}

void DevServer::OnTableJoin(Conn& c, MyByteArray& m) {
    const auto [uid, t, seat] = proto::TableSeat::Read(m);
    if (!NamesSelf(c, uid, "table join")) return;
    if (t == PRACTICE_REQUEST_TABLE && seat == 0) return OnPracticeJoin(c);
    if (!TableInRange(c, t, "table join")) return;
    if (seat < -1 || seat > 1) {
        Log(c.id, "table join ignored: seat " + std::to_string(seat) + " out of range");
        return;
    }
    Table& tb = tables_[static_cast<std::size_t>(t)];
    auto fail = [&](std::int32_t reason, const std::string& why) {
        SendTo(c.id, Encode(proto::mSG_TABLE_JOINFAIL_RECEIVE, proto::UserNumber{uid, reason}));
        Log(c.id, "table join refused: " + why);
    };
    if (c.user->tableIdx == t && c.user->seatIdx == seat) {
        Log(c.id, "table join ignored: already there");
        return;
    }
    if (seat != -1) {
        if (tb.seat[static_cast<std::size_t>(seat)] != -1) return fail(0, "seat taken");
        if (tb.practice) return fail(1, "a practice table");
        if (tb.bet > c.user->vcash) return fail(2, "cash below the table's bet");
    }
    SeatAt(c, t, seat);
}

void DevServer::SeatAt(Conn& c, int t, int seat) {
    Table& tb = tables_[static_cast<std::size_t>(t)];
    LeaveTable(c);
    if (seat != -1) tb.seat[static_cast<std::size_t>(seat)] = c.id;
    else tb.watchers.push_back(c.id);
    if (tb.host == -1) tb.host = c.id;
    c.user->tableIdx = t;
    c.user->seatIdx = seat;
    // A watcher who comes to a rack in progress is owed the host's positions of it, once.
    c.user->newcomerOfRack = seat == -1 && (tb.inPlay || tb.practice) ? tb.rackSerial : -1;

    const std::string& uid = c.user->uid;
    SendToRoom(Encode(proto::mSG_TABLE_JOIN_RECEIVE, proto::TableJoin{uid, t, seat, UidOrEmpty(tb.host),
                                                                      tb.started[0] ? 1 : 0, tb.started[1] ? 1 : 0}));
    SendTo(c.id, Encode(proto::mSG_TABLE_DETAILS_RECEIVE, TableDetailsOf(t, false)));
    Log(c.id, "joined table " + std::to_string(t) + " seat " + std::to_string(seat));
}

void DevServer::FreeSeat(int t, int seat) {
    Table& tb = tables_[static_cast<std::size_t>(t)];
    tb.seat[static_cast<std::size_t>(seat)] = -1;
    if (tb.endedRackSeat == seat) tb.endedRackWinner = tb.endedRackSeat = -1;
    // Every client resets the table's match when a player stands, both Start presses
    // included; the server forgets them too, or the next press would start a game here that
    // the clients still wait for.
    tb.started = {{false, false}};
    tb.racksP1 = tb.racksP2 = 0;
    tb.simEndIdx = 0;
    // A bet offer was made between these two players; the next one in the seat never saw it.
    if (tb.betProposer != -1) log_("table " + std::to_string(t) + "'s bet offer ends: a player left the seat");
    tb.betProposer = tb.betProposerSeat = -1;
    // A game cannot go on with one player; a practice table was that one player's.
    if (tb.inPlay || tb.practice) ResetGame(t);
}

void DevServer::ResetGame(int t) {
    Table& tb = tables_[static_cast<std::size_t>(t)];
    tb.inPlay = tb.practice = false;
    tb.started = {{false, false}};
    tb.racksP1 = tb.racksP2 = 0;
    ReturnStakes(t);
    tb.bet = 0;
    NewRack(t);
}

void DevServer::LeaveTable(Conn& c) {
    if (!c.user || c.user->tableIdx == -1) return;
    const int t = c.user->tableIdx;
    Table& tb = tables_[static_cast<std::size_t>(t)];
    const int seat = c.user->seatIdx;
    const int opponent = seat == 0 || seat == 1 ? tb.seat[static_cast<std::size_t>(1 - seat)] : -1;
    const bool conceded = ConcedeOnExit(c);
    if (seat == 0 || seat == 1) {
        FreeSeat(t, seat);
        // The exit message names no seat, and a client keeps a seat's player until a stand
        // clears it: the room hears the stand first, as if the player had stood up.
        SendToRoom(Encode(proto::mSG_TABLE_STAND_RECEIVE, proto::TableSeat{c.user->uid, t, seat}));
    }
    std::erase(tb.watchers, c.id);
    if (tb.host == c.id) {
        tb.host = tb.seat[0] != -1 ? tb.seat[0] : tb.seat[1] != -1 ? tb.seat[1] : tb.watchers.empty() ? -1 : tb.watchers.front();
    }
    c.user->tableIdx = -1;
    c.user->seatIdx = -1;
    SendToRoom(Encode(proto::mSG_TABLE_EXIT_RECEIVE, proto::TableExit{c.user->uid, UidOrEmpty(tb.host)}));
    if (seat == 0 || seat == 1) BroadcastTableDetails(t, false);
    // The leaver's client drops the table's held messages with the table: a game over it had
    // not applied yet (a shot still rolling there) would leave it showing both players' cash
    // from before the payment. Both records follow the exit to him alone: at another client
    // they could be applied before that client's held game over, whose result lines compare
    // with the cash before.
    if (conceded) {
        SendTo(c.id, Encode(proto::mSG_USER_DETAILS, static_cast<const proto::UserRecord&>(*c.user)));
        if (auto other = conns_.find(opponent); other != conns_.end() && other->second->user)
            SendTo(c.id, Encode(proto::mSG_USER_DETAILS, static_cast<const proto::UserRecord&>(*other->second->user)));
    }
    Log(c.id, "left table " + std::to_string(t));
}

void DevServer::OnTableExit(Conn& c, MyByteArray& m) {
    const auto [uid, t] = proto::UserNumber::Read(m);
    if (!NamesSelf(c, uid, "table exit")) return;
    if (c.user->tableIdx == -1 || c.user->tableIdx != t) {
        Log(c.id, "table exit ignored: not at table " + std::to_string(t));
        return;
    }
    LeaveTable(c);
}

void DevServer::OnTableSit(Conn& c, MyByteArray& m) {
    const auto [uid, t, seat] = proto::TableSeat::Read(m);
    if (!NamesSelf(c, uid, "table sit") || !TableInRange(c, t, "table sit")) return;
    Table& tb = tables_[static_cast<std::size_t>(t)];
    auto fail = [&](const std::string& why) {
        SendTo(c.id, Encode(proto::mSG_TABLE_SITFAIL_RECEIVE, proto::UserNumber{uid, t}));
        Log(c.id, "table sit refused: " + why);
    };
    if (seat != 0 && seat != 1) return fail("seat " + std::to_string(seat) + " out of range");
    if (c.user->tableIdx != t || c.user->seatIdx != -1) return fail("not watching that table");
    if (tb.seat[static_cast<std::size_t>(seat)] != -1) return fail("seat taken");
    if (tb.practice) return fail("a practice table");
    if (tb.bet > c.user->vcash) return fail("cash below the table's bet");
    std::erase(tb.watchers, c.id);
    tb.seat[static_cast<std::size_t>(seat)] = c.id;
    c.user->seatIdx = seat;
    Log(c.id, "sat at table " + std::to_string(t) + " seat " + std::to_string(seat));
    SendToRoom(Encode(proto::mSG_TABLE_SIT_RECEIVE, proto::TableSeat{uid, t, seat}));
}

void DevServer::OnTableStand(Conn& c, MyByteArray& m) {
    const auto [uid, t, seat] = proto::TableSeat::Read(m);
    if (!NamesSelf(c, uid, "table stand") || !TableInRange(c, t, "table stand")) return;
    if (c.user->tableIdx != t || c.user->seatIdx != seat || seat == -1) {
        Log(c.id, "table stand ignored: not in that seat");
        return;
    }
    // Standing up from a started match leaves it, as leaving the table does.
    ConcedeOnExit(c);
    FreeSeat(t, seat);
    tables_[static_cast<std::size_t>(t)].watchers.push_back(c.id);
    c.user->seatIdx = -1;
    SendToRoom(Encode(proto::mSG_TABLE_STAND_RECEIVE, proto::TableSeat{uid, t, seat}));
    // The match is reset; the room learns the table's state as the server now holds it.
    BroadcastTableDetails(t, false);
}

void DevServer::BroadcastTableDetails(int t, bool setupChanged) {
    SendToRoom(Encode(proto::mSG_TABLE_DETAILS_RECEIVE, TableDetailsOf(t, setupChanged)));
}

void DevServer::OnTableDetails(Conn& c, MyByteArray& m) {
    const auto [t, callShots, raceTo, gameType] = proto::TableSetup::Read(m);
    if (!TableInRange(c, t, "table set-up")) return;
    Table& tb = tables_[static_cast<std::size_t>(t)];
    if (tb.host != c.id) return Log(c.id, "table set-up ignored: not the table's host");
    if (tb.inPlay) return Log(c.id, "table set-up ignored: a game is on");
    if (raceTo < 1 || raceTo > 99 || gameType < 0 || gameType > 3)
        return Log(c.id, "table set-up ignored: race-to or game type out of range");
    const bool changed = tb.raceTo != raceTo || tb.callShots != callShots || tb.gameType != gameType;
    tb.callShots = callShots;
    tb.raceTo = raceTo;
    tb.gameType = gameType;
    // A Start pressed under the old settings does not agree to the new ones.
    if (changed) tb.started = {{false, false}};
    Log(c.id, "table " + std::to_string(t) + " set up: game type " + std::to_string(gameType) + ", race to " +
                  std::to_string(raceTo) + ", call shots " + (callShots ? "on" : "off"));
    BroadcastTableDetails(t, changed);
}

void DevServer::OnPressedStart(Conn& c, MyByteArray& m) {
    const auto [t, seat, pressed] = proto::SeatNumber::Read(m);
    if (!TableInRange(c, t, "start") || !Seated(c, t, false, "start")) return;
    Table& tb = tables_[static_cast<std::size_t>(t)];
    if (seat != c.user->seatIdx) return Log(c.id, "start ignored: not the sender's seat");
    if (tb.inPlay) return Log(c.id, "start ignored: a game is on");
    tb.started[static_cast<std::size_t>(seat)] = pressed != 0;
    const bool begins = tb.started[0] && tb.started[1] && tb.seat[0] != -1 && tb.seat[1] != -1;
    // The stakes go in before the start is heard, so a bet dropped for want of cash is known
    // to every client first.
    if (begins && !HoldStakes(t)) BroadcastTableDetails(t, false);
    if (begins) {
        // The rack and the breaker come from the server's seeded generator, so both clients
        // set up the same rack and a run with the same seed replays the same games.
        tb.inPlay = true;
        tb.rackIdx = static_cast<int>(NextRandom() % 1000);
        tb.turn1P = (NextRandom() & 1) == 0;
        tb.racksP1 = tb.racksP2 = 0;
        NewRack(t);
    }
    SendToRoom(Encode(proto::mSG_PRESSED_START_RECEIVE,
                      proto::PressedStart{t, seat, tb.turn1P ? 1 : 0, pressed != 0 ? 1 : 0, tb.rackIdx}));
    if (begins)
        Log(c.id, "game starts at table " + std::to_string(t) + ", rack " + std::to_string(tb.rackIdx) + ", seat " +
                      std::to_string(tb.turn1P ? 0 : 1) + " breaks");
}

void DevServer::OnPractice(Conn& c, MyByteArray& m) {
    const proto::TableNumber practice = proto::TableNumber::Read(m);
    const std::int32_t t = practice.table;
    const bool start = practice.value != 0;
    if (!TableInRange(c, t, "practice")) return;
    Table& tb = tables_[static_cast<std::size_t>(t)];
    if (c.user->tableIdx != t || c.user->seatIdx == -1) return Log(c.id, "practice ignored: not seated at that table");
    if (start && (tb.inPlay || tb.seat[1 - static_cast<std::size_t>(c.user->seatIdx)] != -1))
        return Log(c.id, "practice ignored: the table is not the sender's alone");
    SetPractice(c, t, start);
}

// -- 8. game ------------------------------------------------------------------------------------

bool DevServer::Seated(Conn& c, int t, bool onTurn, const char* what) const {
    if (c.user->tableIdx != t || c.user->seatIdx == -1) {
        Log(c.id, std::string(what) + " ignored: not seated at table " + std::to_string(t));
        return false;
    }
    if (!onTurn) return true;
    const Table& tb = table(t);
    if (!tb.inPlay && !tb.practice) {
        Log(c.id, std::string(what) + " ignored: no game at table " + std::to_string(t));
        return false;
    }
    if (tb.practice) return true;
    if (tb.rackWinner >= 0) {
        Log(c.id, std::string(what) + " ignored: the rack is won by seat " + std::to_string(tb.rackWinner) +
                      ", whose report of it is awaited");
        return false;
    }
    const int toPlay = tb.turn1P ? 0 : 1;
    if (c.user->seatIdx != toPlay) {
        Log(c.id, std::string(what) + " ignored: not the sender's turn");
        return false;
    }
    return true;
}

bool DevServer::OnTurn(Conn& c, int t, const char* what) {
    if (!Seated(c, t, true, what)) return false;
    const Table& tb = table(t);
    if (!tb.simEnd) {
        Log(c.id, std::string(what) + " ignored: the balls are still rolling");
        return false;
    }
    return true;
}

void DevServer::FollowRules(int t) {
    Table& tb = tables_[static_cast<std::size_t>(t)];
    const rules::RackState* rules = replay_->Rules(t);
    if (tb.practice || !rules) return;
    tb.turn1P = rules->turn1P;
    tb.ballInHand = rules->inHand ? (rules->turn1P ? 0 : 1) : -1;
}

void DevServer::StrikeDisagrees(Conn& c, int t) {
    const Table& tb = table(t);
    // Only a strike the turn alone refused: the others say nothing of the sender's rules.
    if (c.user->tableIdx != t || c.user->seatIdx == -1 || !tb.inPlay || tb.practice || !tb.simEnd ||
        tb.rackWinner >= 0 || tb.clockPassedFrom == c.user->seatIdx || c.user->seatIdx == (tb.turn1P ? 0 : 1))
        return;
    Log(c.id, "strike at table " + std::to_string(t) + ": seat " + std::to_string(c.user->seatIdx) +
                  " disagrees with the server's rules: it strikes as the seat to play, the server's rules give "
                  "the turn to seat " + std::to_string(tb.turn1P ? 0 : 1));
}

bool DevServer::CrossedClock(Conn& c, int t, const char* what) const {
    const Table& tb = table(t);
    const int seat = c.user->seatIdx;
    // The server cannot see when its time-up reached the client; it knows that nothing of that
    // seat's turn has been taken since, and that the turn went from that seat, so the message
    // can only have been sent on it.
    if (c.user->tableIdx != t || seat == -1 || seat != tb.clockPassedFrom || !tb.inPlay || tb.practice ||
        !tb.simEnd || tb.rackWinner >= 0 || seat == (tb.turn1P ? 0 : 1))
        return false;
    Log(c.id, std::string(what) + " at table " + std::to_string(t) + " from seat " + std::to_string(seat) +
                  " crossed the server's time-up of that seat's shot: not played; the time-up it was sent answers it");
    return true;
}

void DevServer::NewRack(int t) {
    Table& tb = tables_[static_cast<std::size_t>(t)];
    tb.simEnd = true;
    tb.clockPassedFrom = -1;
    tb.rackWinner = -1;
    tb.rackRunout = false;
    tb.rackWonDue = -1;
    // Whoever joins from now on comes after this rack began.
    tb.rackSerial = ++rackSerials_;
    tb.question = rules::Verdict::kNone;
    StartShotClock(t);
    tb.shooter = -1;
    tb.aimShown = {{false, false}};
    tb.shots = 0;
    tb.push = Push::None;
    // The breaker places the cue ball for the break.
    tb.ballInHand = tb.inPlay && !tb.practice ? (tb.turn1P ? 0 : 1) : -1;
    tb.otherRest.reset();
    tb.otherRestDue = -1;
    if (tb.inPlay || tb.practice) replay_->Rack(t, tb.gameType, tb.rackIdx, tb.turn1P, tb.simEndIdx, tb.practice);
    else replay_->Drop(t);
}

void DevServer::OnStrike(Conn& c, MyByteArray& m) {
    const proto::GameStrikeSend sent = proto::GameStrikeSend::Read(m);
    RelayedStrike s = sent.strike;
    const std::int32_t t = s.tableIdx;
    const std::int32_t ball = s.ballIdx;
    if (!NamesSelf(c, sent.uid, "strike") || !TableInRange(c, t, "strike")) return;
    if (ball < 0 || ball >= BALL_COUNT) return Log(c.id, "strike ignored: ball " + std::to_string(ball) + " out of range");
    const float reals[] = {s.P[0], s.P[1], s.P[2], s.Q[0], s.Q[1], s.Q[2], s.R[0], s.R[1], s.R[2], s.aimError, s.power};
    if (!std::all_of(std::begin(reals), std::end(reals), [](float x) { return std::isfinite(x); }))
        return Log(c.id, "strike ignored: a real is not finite");
    Table& tb = tables_[static_cast<std::size_t>(t)];
    if (CrossedClock(c, t, "strike")) return;
    if (!OnTurn(c, t, "strike")) return StrikeDisagrees(c, t);
    const float factor = NextErrorFactor();
    s.errorFactor = options_.exactShots ? 0.0f : factor;
    // The striker waits for this relay too: every client replays the same shot.
    const MyByteArray relayed = Encode(proto::mSG_GAME_STRIKE_RECEIVE, s);
    // What the copy refuses no client plays: the striker stays on turn, the balls at rest.
    if (!replay_->Strike(c.id, t, c.user->seatIdx, relayed)) return;
    tb.simEnd = false;
    tb.shooter = c.user->seatIdx;
    // A report still owed for the last rack comes before its winner's client strikes again.
    tb.endedRackWinner = tb.endedRackSeat = -1;
    tb.clockDeadline = -1;
    tb.clockPassedFrom = -1;
    tb.ballInHand = -1;
    tb.aimShown = {{false, false}};
    // A strike is the answer to the question after the break (or the push it called).
    tb.question = rules::Verdict::kNone;
    SendToTable(t, relayed);
    Log(c.id, "strike at table " + std::to_string(t) + " relayed");
}

void DevServer::OnBalls(Conn& c, MyByteArray& m) {
    proto::RestState state;
    try {
        state = proto::RestState::Read(m);
    } catch (const proto::CountError& e) {
        return Log(c.id, std::string("balls ignored: ") + e.what());
    }
    const std::int32_t simEndIdx = state.simEndIdx;
    const std::int32_t t = state.table;
    const bool rules = state.rules != 0;
    const std::string& target = state.target;
    const std::int32_t turn1P = state.turn1P;
    if (!TableInRange(c, t, "balls")) return;
    if (turn1P != 0 && turn1P != 1) return Log(c.id, "balls ignored: turn flag is not 0 or 1");
    for (const proto::RestState::BallRecord& b : state.balls) {
        if (b.index < 0 || b.index >= BALL_COUNT) return Log(c.id, "balls ignored: a ball entry is out of range");
        if (const std::string why = restcheck::BallProblem(b.flags, b.x, b.y); !why.empty())
            return Log(c.id, "balls ignored: ball " + std::to_string(b.index) + ": " + why);
    }
    Table& tb = tables_[static_cast<std::size_t>(t)];

    if (target != "all") return RelayNewcomerPositions(c, t, state);
    if (!Seated(c, t, false, "balls")) return;
    Log(c.id, "rest state " + std::to_string(simEndIdx) + " at table " + std::to_string(t) + " reported by seat " +
                  std::to_string(c.user->seatIdx) + ": " + RestFingerprint(state));
    // A client behind the table reports a shot of a rack that has ended since: an earlier rack
    // of this match (its count says so), or the last match (counted from 0 again, or the rest
    // state the server reached in that rack). That shot was judged long ago; held to the shot of
    // the same index now, an honest client would look like a liar, and as the striker's report
    // it would end his shot now rolling.
    const int racks = tb.racksP1 + tb.racksP2;
    if (state.rackIdx != racks || replay_->OfAnEarlierRack(state)) {
        const std::string of = state.rackIdx < racks   ? "rack " + std::to_string(state.rackIdx) + " of this match"
                               : state.rackIdx > racks ? "the last match"
                                                       : "a rack that has ended";
        return Log(c.id, "rest state " + std::to_string(simEndIdx) + " at table " + std::to_string(t) + " from seat " +
                             std::to_string(c.user->seatIdx) + " is late: it is of " + of + ", the table is at rack " +
                             std::to_string(racks) + "; not compared");
    }
    const bool agreed = replay_->Report(c.id, c.user->seatIdx, state);
    // Both seated clients report the same rest state; the striker's is the one relayed.
    const bool judged = rules && (tb.practice || (turn1P == 1) == (tb.shooter == 0));
    if (tb.simEnd || tb.shooter != c.user->seatIdx) {
        // A report after the shot ended (the other seat's, slower than the striker's, or the
        // striker's own after the server ended his shot when his opponent left) has nothing
        // left to end.
        Log(c.id, "balls at table " + std::to_string(t) + " not relayed: " +
                      (tb.simEnd ? "the shot's rest state was relayed already" : "the striker reports this shot"));
        // The other seat's word, when it is the copy's own rest state, stands in for a
        // striker gone quiet.
        if (!tb.simEnd && agreed && judged && options_.restGraceMs > 0 && !tb.otherRest) {
            tb.otherRest = state;
            tb.otherRestDue = Now() + options_.restGraceMs;
        }
        return;
    }
    if (!rules) return Log(c.id, "balls ignored: a shot's rest state is judged");
    if (!judged) return Log(c.id, "balls ignored: the turn flag names the seat that did not strike");
    if (agreed) return RelayRest(c.id, t, state);
    // Not the truth: the table hears the copy's rest state, never the striker's word.
    const std::optional<DevServerReplay::Truth> truth = replay_->LatestShot(t);
    if (truth && truth->reached) {
        proto::RestState own = *truth->reached;
        own.rackIdx = tb.racksP1 + tb.racksP2;
        Log(c.id, "rest state " + std::to_string(simEndIdx) + " at table " + std::to_string(t) +
                      " not relayed: it is not the rest state the server reached; the server relays its own");
        return RelayRest(c.id, t, own);
    }
    // The copy could not follow this shot to its rest: the striker's positions are all there
    // is, but the index and the rules' value every client takes are still the server's.
    proto::RestState relayed = state;
    if (truth) {
        relayed.simEndIdx = truth->simEndIdx;
        relayed.rulesValue = truth->rulesValue;
    }
    Log(c.id, "rest state " + std::to_string(simEndIdx) + " at table " + std::to_string(t) +
                  ": the server's copy did not follow this shot; the striker's positions are relayed");
    RelayRest(c.id, t, relayed);
}

void DevServer::RelayNewcomerPositions(Conn& c, int t, const proto::RestState& state) {
    // The host's positions for one newcomer at the table, outside the turn order: they only
    // show the table as it is, so they may not be judged, and they may reach only a watcher
    // who came after the rack began (every other client holds the table already), once.
    const Table& tb = table(t);
    if (c.user->tableIdx != t || tb.host != c.id) return Log(c.id, "balls ignored: not the table's host");
    if (state.rules != 0) return Log(c.id, "balls ignored: positions for a newcomer are not judged");
    if (!tb.simEnd) return Log(c.id, "balls ignored: the balls are still rolling");
    auto to = std::find_if(conns_.begin(), conns_.end(), [&](const auto& p) {
        return p.second->user && p.second->user->uid == state.target && p.second->user->tableIdx == t;
    });
    if (to == conns_.end()) return Log(c.id, "balls ignored: addressed to nobody at the table");
    User& newcomer = *to->second->user;
    if (newcomer.seatIdx != -1 || newcomer.newcomerOfRack < 0 || newcomer.newcomerOfRack != tb.rackSerial)
        return Log(c.id, "balls ignored: " + newcomer.uid +
                             " is no newcomer to this rack (seated, here before it began, or given the table already)");
    newcomer.newcomerOfRack = -1;
    SendTo(to->first, Encode(proto::mSG_GAME_BALLS_RECEIVE, state));
    Log(c.id, "positions at table " + std::to_string(t) + " relayed to the newcomer " + newcomer.uid);
}

void DevServer::RelayRest(int conn, int t, const proto::RestState& state) {
    Table& tb = tables_[static_cast<std::size_t>(t)];
    const std::int32_t simEndIdx = state.simEndIdx;
    const MyByteArray r = Encode(proto::mSG_GAME_BALLS_RECEIVE, state);
    tb.ballInHand = -1;
    tb.otherRest.reset();
    tb.otherRestDue = -1;
    tb.simEnd = true;
    tb.simEndIdx = simEndIdx;
    tb.aimShown = {{false, false}};
    tb.shooter = -1;
    tb.shots += 1;
    tb.push = tb.push == Push::Called ? Push::Played : Push::None;
    tb.question = rules::Verdict::kNone;
    SendToTable(t, r);
    StartShotClock(t);
    Log(conn, "rest state " + std::to_string(simEndIdx) + " at table " + std::to_string(t) + " relayed");
    // Every client now judges the shot on these positions; the server judges it alike.
    TakeVerdict(conn, t, replay_->RestRelayed(conn, t, r, tb.callShots));
}

void DevServer::TakeVerdict(int conn, int t, const std::optional<rules::Verdict>& verdict) {
    Table& tb = tables_[static_cast<std::size_t>(t)];
    // Nothing judged: every client skips that rest state too, and the turn stays the striker's.
    if (!verdict || tb.practice) return;
    FollowRules(t);
    tb.question = verdict->question;
    std::string said;
    if (verdict->winnerSeat) {
        tb.rackWinner = *verdict->winnerSeat;
        tb.rackRunout = verdict->runout;
        tb.ballInHand = -1;
        // Nobody plays on in a won rack: no clock runs until the next one. The winner's report
        // is waited for a while only; the server's verdict ends the rack without it.
        tb.clockDeadline = -1;
        tb.rackWonDue = Now() + WonRackWaitMs();
        said = "the rack is won by seat " + std::to_string(tb.rackWinner) + (tb.rackRunout ? ", a run-out" : "");
    } else {
        said = "seat " + std::to_string(tb.turn1P ? 0 : 1) + " to play" + (tb.ballInHand >= 0 ? " with ball in hand" : "");
    }
    Log(conn, "rest state " + std::to_string(tb.simEndIdx) + " at table " + std::to_string(t) +
                  " judged by the server: " + said);
}

void DevServer::TakeOverdueRests() {
    if (options_.restGraceMs <= 0) return;
    const std::int64_t now = Now();
    for (int t = 0; t < TABLE_COUNT; ++t) {
        Table& tb = tables_[static_cast<std::size_t>(t)];
        if (!tb.otherRest || now < tb.otherRestDue) continue;
        const proto::RestState state = *tb.otherRest;
        tb.otherRest.reset();
        if (tb.simEnd || tb.shooter < 0) continue;
        const int striker = tb.seat[static_cast<std::size_t>(tb.shooter)];
        Log(striker, "rest state " + std::to_string(state.simEndIdx) + " at table " + std::to_string(t) +
                         " taken from the other seat: the striker reported none within " +
                         std::to_string(options_.restGraceMs) + " ms");
        RelayRest(tb.seat[static_cast<std::size_t>(1 - tb.shooter)], t, state);
    }
}

void DevServer::TakeOverdueRackWins() {
    const std::int64_t now = Now();
    for (int t = 0; t < TABLE_COUNT; ++t) {
        const Table& tb = table(t);
        if (tb.rackWinner < 0 || tb.rackWonDue < 0 || now < tb.rackWonDue) continue;
        FinishWonRack(t, "the winner's report did not come within " + std::to_string(WonRackWaitMs()) + " ms");
    }
}

bool DevServer::EndShotInTheAir(int t, const std::string& why) {
    const Table& tb = table(t);
    if (tb.simEnd || tb.shooter < 0 || !tb.inPlay || tb.practice) return false;
    const int striker = tb.seat[static_cast<std::size_t>(tb.shooter)];
    const std::optional<DevServerReplay::Truth> truth = replay_->LatestShot(t);
    if (!truth || !truth->reached) {
        Log(striker, "the shot rolling at table " + std::to_string(t) +
                         " is not judged: the server's copy did not follow it to its rest, and " + why);
        return false;
    }
    proto::RestState own = *truth->reached;
    own.rackIdx = tb.racksP1 + tb.racksP2;
    Log(striker, "rest state " + std::to_string(own.simEndIdx) + " at table " + std::to_string(t) +
                     " taken from the server's copy (" +
                     RestFingerprint(own) + "): " + why);
    RelayRest(striker, t, own);
    return true;
}

bool DevServer::FinishWonRack(int t, const std::string& why) {
    const Table& tb = table(t);
    if (tb.rackWinner < 0 || !tb.inPlay || tb.practice) return false;
    const int winSeat = tb.rackWinner;
    Log(tb.seat[static_cast<std::size_t>(winSeat)], "the rack at table " + std::to_string(t) + " won by seat " +
                                                        std::to_string(winSeat) + " ends on the server's verdict: " + why);
    const int winner = tb.seat[static_cast<std::size_t>(winSeat)];
    FinishRack(t, winSeat, false, tb.rackRunout);
    Table& ended = tables_[static_cast<std::size_t>(t)];
    ended.endedRackWinner = winner;
    ended.endedRackSeat = winSeat;
    return true;
}

void DevServer::OnCueBall(Conn& c, MyByteArray& m) {
    const proto::CueBallPlace place = proto::CueBallPlace::Read(m);
    const std::int32_t t = place.table;
    const double x = place.x, y = place.y;
    if (!TableInRange(c, t, "cue ball")) return;
    if (!allFinite({x, y})) return Log(c.id, "cue ball ignored: a real is not finite");
    if (!Seated(c, t, false, "cue ball")) return;
    const Table& tb = table(t);
    const bool holds = tb.practice || tb.ballInHand == c.user->seatIdx;
    if (!holds) return Log(c.id, "cue ball ignored: the sender does not hold ball in hand");
    if (!OnTurn(c, t, "cue ball")) return;
    // The rules' place on the server's copy, as every receiving client checks it: a place they
    // would skip leaves them where they were, so it is not relayed; the holder may place again.
    const std::string why = replay_->PlacementProblem(t, x, y).value_or("the server holds no copy of the table");
    if (!why.empty()) return Log(c.id, "cue ball ignored: " + why);
    // To the others only: the placer already holds the place, narrowed as the message is.
    const MyByteArray relayed = Encode(proto::mSG_GAME_CUEBALL_RECEIVE, proto::CueBallPlace{t, "all", x, y});
    SendToTable(t, relayed, c.id);
    char where[64];
    std::snprintf(where, sizeof where, "%.9g %.9g", x, y);
    Log(c.id, "cue ball at table " + std::to_string(t) + " relayed: " + where);
    replay_->CueBallRelayed(c.id, t, relayed);
}

void DevServer::OnCue(Conn& c, MyByteArray& m) {
    const proto::CueAim cue = proto::CueAim::Read(m);
    const std::int32_t t = cue.table;
    const double angle = cue.angle, power = cue.power, tip = cue.tipX;
    const std::int32_t cueIdx = cue.cueIdx;
    const std::int32_t selected = cue.ball;
    if (!TableInRange(c, t, "cue")) return;
    if (!allFinite({angle, power, tip}) || selected < 0 || selected >= BALL_COUNT)
        return Log(c.id, "cue ignored: a field out of range");
    if (CrossedClock(c, t, "cue")) return;
    if (!OnTurn(c, t, "cue")) return;
    tables_[static_cast<std::size_t>(t)].aimShown[static_cast<std::size_t>(c.user->seatIdx)] = true;
    SendToTable(t,
                Encode(proto::mSG_GAME_CUE_RECEIVE,
                       proto::CueAim{t, angle, power, tip, cueIdx >= 0 && cueIdx < kShopItems ? cueIdx : 0, selected}),
                c.id);
}

void DevServer::OnTimeUp(Conn& c, MyByteArray& m) {
    const std::int32_t t = proto::OneNumber::Read(m).value;
    if (!TableInRange(c, t, "time up")) return;
    if (CrossedClock(c, t, "time up")) return;
    if (!OnTurn(c, t, "time up")) return;
    tables_[static_cast<std::size_t>(t)].clockPassedFrom = -1;
    RelayTimeUp(t);
    Log(c.id, "time up at table " + std::to_string(t) + " relayed");
}

void DevServer::RelayTimeUp(int t) {
    Table& tb = tables_[static_cast<std::size_t>(t)];
    // The clock ran out on the player to play: every client's rules, the sender's included,
    // take it as a foul on this message (the turn and ball in hand pass), and so do the
    // server's. The question after the break was his to answer.
    replay_->TimeExpired(t);
    FollowRules(t);
    tb.question = rules::Verdict::kNone;
    tb.aimShown = {{false, false}};
    SendToTable(t, Encode(proto::mSG_GAME_TIME_UP_RECEIVE, proto::OneNumber{t}));
    StartShotClock(t);
}

std::int64_t DevServer::Now() const {
    if (options_.now) return options_.now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void DevServer::StartShotClock(int t) {
    Table& tb = tables_[static_cast<std::size_t>(t)];
    tb.clockDeadline = options_.shotClockMs > 0 ? Now() + options_.shotClockMs : -1;
}

void DevServer::Tick() {
    TakeOverdueRests();
    TakeOverdueRackWins();
    AdminLoginsTick();
    if (options_.shotClockMs <= 0) return;
    const std::int64_t now = Now();
    for (int t = 0; t < TABLE_COUNT; ++t) {
        Table& tb = tables_[static_cast<std::size_t>(t)];
        if (tb.clockDeadline < 0) continue;
        // Only a game between two seated players is held up by a silent shooter.
        if (!tb.inPlay || tb.practice || tb.seat[0] == -1 || tb.seat[1] == -1 || !tb.simEnd || tb.rackWinner >= 0) {
            tb.clockDeadline = -1;
            continue;
        }
        if (now < tb.clockDeadline) continue;
        const int seat = tb.turn1P ? 0 : 1;
        tb.clockPassedFrom = seat;
        RelayTimeUp(t);
        Log(tb.seat[static_cast<std::size_t>(seat)], "time up at table " + std::to_string(t) +
                                                         " called by the server: seat " + std::to_string(seat) +
                         " sent no shot within " + std::to_string(options_.shotClockMs) + " ms");
    }
}

void DevServer::OnCancelShot(Conn& c, MyByteArray& m) {
    const std::int32_t t = proto::OneNumber::Read(m).value;
    if (!TableInRange(c, t, "cancel shot")) return;
    // A client gives up its aim whenever its player's turn ends or a rack does, as the shooter's
    // own does when his shot comes to rest: often with no aim of his shown, and then from a seat
    // the turn has left. There is nothing to hide at the others', and it is no fault.
    // A player who has just left the table sends his too, from no seat: no aim of his is shown.
    const int seat = c.user->seatIdx;
    const bool seated = c.user->tableIdx == t && (seat == 0 || seat == 1);
    if (!seated || !table(t).aimShown[static_cast<std::size_t>(seat)])
        return Log(c.id, "cancel shot at table " + std::to_string(t) + ": no aim of the sender's is shown; nothing to hide");
    if (!OnTurn(c, t, "cancel shot")) return;
    tables_[static_cast<std::size_t>(t)].aimShown = {{false, false}};
    SendToTable(t, Encode(proto::mSG_GAME_CANCEL_SHOT_RECEIVE, proto::OneNumber{t}), c.id);
}

void DevServer::OnPushShot(Conn& c, MyByteArray& m) {
    const std::int32_t t = proto::OneNumber::Read(m).value;
    if (!TableInRange(c, t, "push shot")) return;
    const Table& tb = table(t);
    // The question is asked after the break of a 9-ball rack only, of the player then on turn.
    if (tb.practice || tb.gameType != 1) return Log(c.id, "push shot ignored: not a 9-ball game");
    if (tb.question != rules::Verdict::kPlayPushShot || tb.push != Push::None)
        return Log(c.id, "push shot ignored: only the shot after the break");
    if (!OnTurn(c, t, "push shot")) return;
    tables_[static_cast<std::size_t>(t)].push = Push::Called;
    replay_->PushShot(t);
    // The pusher's own rules must know the coming shot is a push, like everyone else's.
    SendToTable(t, Encode(proto::mSG_GAME_PUSHSHOT_RECEIVE, proto::OneNumber{t}));
    Log(c.id, "push shot at table " + std::to_string(t) + " relayed");
}

void DevServer::OnPlayerTurn(Conn& c, MyByteArray& m) {
    const proto::TableNumber turn = proto::TableNumber::Read(m);
    const std::int32_t t = turn.table;
    const bool turn1P = turn.value != 0;
    if (!TableInRange(c, t, "player turn")) return;
    const Table& tb = table(t);
    // The answer to "Put Opponent In Play?": only after a push shot, and it can only hand
    // the shot back to the player who pushed.
    if (tb.question != rules::Verdict::kPutOpponentInPlay) return Log(c.id, "player turn ignored: no push shot to answer");
    if (!OnTurn(c, t, "player turn")) return;
    if (turn1P != (c.user->seatIdx == 1)) return Log(c.id, "player turn ignored: it must hand the shot to the other seat");
    Table& w = tables_[static_cast<std::size_t>(t)];
    w.clockPassedFrom = -1;
    w.push = Push::None;
    w.question = rules::Verdict::kNone;
    w.aimShown = {{false, false}};
    // No foul on a push: whoever plays it on plays the cue ball where it lies.
    replay_->Turn(t, turn1P);
    FollowRules(t);
    SendToTable(t, Encode(proto::mSG_GAME_PLAYERTURN_RECEIVE, proto::TableNumber{t, turn1P ? 1 : 0}));
    StartShotClock(t);
    Log(c.id, "player turn at table " + std::to_string(t) + " relayed");
}

void DevServer::OnGameOver(Conn& c, MyByteArray& m) {
    // Its conceded field is not taken: a concession is the loser's own message, never the
    // winner's word.
    const proto::GameOverSend over = proto::GameOverSend::Read(m);
    const std::int32_t t = over.table;
    const std::int32_t winSeat = over.winnerSeat;
    const std::int32_t runout = over.runout;
    if (!TableInRange(c, t, "game over")) return;
    Log(c.id, "game over received: seat " + std::to_string(winSeat) + " wins at table " + std::to_string(t));
    if (!Seated(c, t, false, "game over")) return;
    if (winSeat != c.user->seatIdx) return Log(c.id, "game over ignored: only the winner reports a win");
    Table& tb = tables_[static_cast<std::size_t>(t)];
    // The winner's client reports the rack once it has played its last shot out, which may be
    // after the server ended the rack on its verdict (a player left, or the report was late).
    if (tb.endedRackWinner == c.id && tb.endedRackSeat == winSeat) {
        tb.endedRackWinner = tb.endedRackSeat = -1;
        return Log(c.id, "game over at table " + std::to_string(t) + ": seat " + std::to_string(winSeat) +
                             " reports the rack the server ended on its verdict before; it is counted once");
    }
    if (!tb.inPlay) return Log(c.id, "game over ignored: no game at the table");
    // A rack is won on a shot's rest state, and only once.
    if (!tb.simEnd || tb.shots == 0) return Log(c.id, "game over ignored: no shot of this rack has ended");
    if (tb.rackWinner != winSeat) {
        const std::string verdict = tb.rackWinner >= 0 ? "the rack won by seat " + std::to_string(tb.rackWinner)
                                                       : "no rack won, seat " + std::to_string(tb.turn1P ? 0 : 1) + " to play";
        Log(c.id, "game over refused: the server's verdict of rest state " + std::to_string(tb.simEndIdx) + " is " + verdict);
        return Log(c.id, "game over at table " + std::to_string(t) + ": seat " + std::to_string(winSeat) +
                             " disagrees with the server's rules: it claims the rack, the server's verdict is " + verdict);
    }
    // The run-out is the server's word too; a claim that differs is a disagreement.
    if ((runout == 1) != tb.rackRunout)
        Log(c.id, "game over at table " + std::to_string(t) + ": seat " + std::to_string(winSeat) +
                      " disagrees with the server's rules: it claims " + (runout == 1 ? "a run-out" : "no run-out") +
                      ", the server's verdict is " + (tb.rackRunout ? "a run-out" : "no run-out"));
    FinishRack(t, winSeat, false, tb.rackRunout);
}

void DevServer::OnConcede(Conn& c, MyByteArray& m) {
    const auto [t, seat] = proto::TableNumber::Read(m);
    if (!TableInRange(c, t, "concede") || !Seated(c, t, false, "concede")) return;
    if (seat != c.user->seatIdx) return Log(c.id, "concede ignored: not the sender's seat");
    if (!tables_[static_cast<std::size_t>(t)].inPlay) return Log(c.id, "concede ignored: no game at the table");
    // A shot in the air is judged first, and a rack already won is not the concession's to
    // take: its winner keeps it, run-out and all.
    const std::string why = "seat " + std::to_string(seat) + " concedes the match first";
    EndShotInTheAir(t, why);
    FinishWonRack(t, why);
    if (!tables_[static_cast<std::size_t>(t)].inPlay) return;
    FinishRack(t, 1 - seat, true, false);
}

void DevServer::FinishRack(int t, int winSeat, bool conceded, bool runout) {
    Table& tb = tables_[static_cast<std::size_t>(t)];
    User* players[2] = {nullptr, nullptr};
    for (int s = 0; s < 2; ++s) {
        auto it = conns_.find(tb.seat[static_cast<std::size_t>(s)]);
        if (it != conns_.end() && it->second->user) players[s] = &*it->second->user;
    }
    // A concession gives up the match, not only the rack: the one who stays reaches the
    // race at once, so a trailer cannot leave (or drop, or concede) to dodge his bet.
    int& winnerRacks = winSeat == 0 ? tb.racksP1 : tb.racksP2;
    winnerRacks = conceded ? std::max(winnerRacks + 1, tb.raceTo) : winnerRacks + 1;
    const bool matchOver = tb.racksP1 >= tb.raceTo || tb.racksP2 >= tb.raceTo;
    // The bet is settled before the statistics change: the records of the stakes given back
    // show both players as they stood before this rack, and the game over's records then
    // carry the rack's and the match's result, which every client's result lines compare with.
    if (matchOver) SettleBet(t, players[winSeat], players[1 - winSeat]);
    if (User* w = players[winSeat]) {
        w->wins += 1;
        w->streak += 1;
        w->highestStreak = std::max(w->highestStreak, w->streak);
        w->rating += 10;
        w->highestRating = std::max(w->highestRating, w->rating);
        if (runout) w->runouts += 1, w->dailyRunouts += 1;
        w->highestDailyRunouts = std::max(w->highestDailyRunouts, w->dailyRunouts);
        DevLevels::Win(w->level, w->level_progress, matchOver);
        // A run-out changes the day's board; the room hears who leads it.
        if (runout) SendToRoom(Encode(proto::mSG_DAILYRUNOUTS_DATA_RECEIEVE, DailyRunoutsBoard(true)));
    }
    if (User* l = players[1 - winSeat]) {
        l->losses += 1;
        l->streak = 0;
        l->rating = std::max(0, l->rating - 10);
    }
    tb.rackIdx = static_cast<int>(NextRandom() % 1000);
    // The winner of a rack breaks the next one.
    tb.turn1P = winSeat == 0;
    // Every client counts the next rack's rest states from 0 again, and so does the table.
    tb.simEndIdx = 0;
    NewRack(t);

    proto::GameOver r{t, winSeat, conceded ? 1 : 0, runout ? 1 : 0, tb.racksP1, tb.racksP2, tb.raceTo,
                      tb.rackIdx, tb.turn1P ? 1 : 0, std::nullopt, std::nullopt};
    for (int s = 0; s < 2; ++s) {
        const User* p = players[s];
        if (!p) continue;
        (s == 0 ? r.p1 : r.p2) = proto::GameOver::Player{p->uid, p->name, p->rating, p->vcash, p->runouts,
                                                         p->streak, p->wins, p->losses, p->highestStreak, p->level,
                                                         p->level_progress, p->dailyRunouts};
    }
    SendToRoom(Encode(proto::mSG_GAMEOVER_RECEIVE, r));
    Log(tb.seat[static_cast<std::size_t>(winSeat)],
        std::string(conceded ? "wins a conceded match" : "wins a rack") + " at table " + std::to_string(t) + ": " +
            std::to_string(tb.racksP1) + "-" + std::to_string(tb.racksP2) + " (race to " + std::to_string(tb.raceTo) +
            ")" + (matchOver ? ", match over" : ", next rack " + std::to_string(tb.rackIdx)));
    if (matchOver) {
        tb.inPlay = false;
        replay_->Drop(t);
        tb.started = {{false, false}};
        tb.racksP1 = tb.racksP2 = 0;
        // The bet stays the table's for the next match, as every client keeps it, unless a
        // player can no longer cover it: then it goes, and every client hears so, the
        // players after their game over.
        if (BetCoveredAfterMatch(t)) {
            SendToRoomOutside(t, Encode(proto::mSG_TABLE_DETAILS_RECEIVE, TableDetailsOf(t, false)));
        } else {
            SendToRoom(Encode(proto::mSG_TABLE_DETAILS_RECEIVE, TableDetailsOf(t, false)));
        }
    }
}

// The bets' messages are in DevServerBets.cpp.

// -- 9. shop and misc ---------------------------------------------------------------------------

// The store's rules are DevShop's; here they meet the user's record and the room.
void DevServer::OnChangeItem(Conn& c, MyByteArray& m, std::int32_t id) {
    const proto::ChangeItemSend change = proto::ChangeItemSend::Read(m);
    const std::int32_t item = change.item;
    const bool cue = id == proto::mSG_GAME_CHANGE_CUE_SEND;
    const char* what = cue ? "cue change" : "cloth change";
    User& u = *c.user;
    const bool inGame = u.tableIdx >= 0 && u.tableIdx < TABLE_COUNT && tables_[static_cast<std::size_t>(u.tableIdx)].inPlay;
    const DevShop::Verdict v = DevShop::Judge(cue, item, change.price, DevShop::Buyer{u.level, u.vcash, u.inventory, inGame});
    using Kind = DevShop::Verdict::Kind;
    if (v.kind == Kind::Ignore) return Log(c.id, std::string(what) + " ignored: " + v.reason);
    if (v.kind == Kind::Refuse) {
        // The client names the refused item by the index's absolute value; only the buyer hears.
        return SendTo(c.id, Encode(cue ? proto::mSG_GAME_CHANGE_CUE_RECEIVE : proto::mSG_GAME_CHANGE_CLOTH_RECEIVE,
                                   proto::ChangeItem{u.uid, -item, v.price, u.inventory}));
    }
    if (v.kind == Kind::Buy) {
        u.vcash = cents::Sub(u.vcash, v.price);
        u.inventory |= DevShop::Bit(cue, item);
        Log(c.id, std::string(what) + ": item " + std::to_string(item) + " bought for " + std::to_string(v.price) +
                      ": " + u.uid + " has " + std::to_string(u.vcash));
    }
    (cue ? u.cueIdx : u.clothIdx) = item;
    SendToRoom(Encode(cue ? proto::mSG_GAME_CHANGE_CUE_RECEIVE : proto::mSG_GAME_CHANGE_CLOTH_RECEIVE,
                      proto::ChangeItem{u.uid, item, v.price, u.inventory}));
    // After the change, which every client applies by the price it names: the record then
    // confirms the cash the server holds.
    if (v.kind == Kind::Buy) SendRecord(u);
}

void DevServer::OnAvatar(Conn& c, MyByteArray& m) {
    const std::int32_t data = proto::OneNumber::Read(m).value;
    if (!DevShop::AvatarCodeValid(data)) return Log(c.id, "avatar ignored: " + std::to_string(data) + " names no avatar");
    c.user->avatarData = data;
    SendToRoom(Encode(proto::mSG_AVATAR_DATA_RECEIVE, proto::UserNumber{c.user->uid, data}));
}

void DevServer::OnSearchStatus(Conn& c, MyByteArray& m) {
    const std::int32_t status = proto::OneNumber::Read(m).value;
    if (status != 0 && status != 1) return Log(c.id, "search status ignored: out of range");
    c.pairedAt = -1;
    SetSearchStatus(c, status);
}

proto::DailyRunouts DevServer::DailyRunoutsBoard(bool announce) const {
    // The room's players with run-outs today, most first (the earlier login on a tie), four
    // at the most, as the clients' boards have four rows.
    std::vector<const User*> leaders;
    for (const auto& [id, conn] : conns_)
        if (conn->user && conn->user->dailyRunouts > 0) leaders.push_back(&*conn->user);
    std::stable_sort(leaders.begin(), leaders.end(),
                     [](const User* a, const User* b) { return a->dailyRunouts > b->dailyRunouts; });
    if (leaders.size() > 4) leaders.resize(4);
    proto::DailyRunouts board;
    board.announce = announce && !leaders.empty() ? 1 : 0;
    for (const User* u : leaders) {
        board.names.push_back(u->name);
        board.runouts.push_back(u->dailyRunouts);
    }
    return board;
}

void DevServer::SetSearchStatus(Conn& c, std::int32_t status) {
    c.user->searchGameStatus = status;
    SendToRoom(Encode(proto::mSG_GAME_SEARCH_RECEIVE, proto::UserNumber{c.user->uid, status}));
}

void DevServer::OnFindGame(Conn& c) {
    // Only a player who says he searches, in the lobby, is paired; the client asks again every
    // few seconds, so one who is not paired now is paired by a later request. A request sent
    // while another's paired them is answered by that pairing.
    if (c.pairedAt != -1 && c.user->tableIdx == c.pairedAt)
        return Log(c.id, "find game: already paired at table " + std::to_string(c.pairedAt));
    if (c.user->searchGameStatus != 1) return Log(c.id, "find game ignored: not searching");
    if (c.user->tableIdx != -1) return Log(c.id, "find game ignored: at a table");
    Conn* other = nullptr;
    for (auto& [id, conn] : conns_)
        if (id != c.id && conn->user && conn->user->searchGameStatus == 1 && conn->user->tableIdx == -1) {
            other = conn.get();
            break;
        }
    if (!other) return Log(c.id, "find game: nobody else searches; waiting");
    // A table nobody is at, with no bet and no practice: the lobby's first 40 only, so both
    // can see it in their table lists.
    int t = -1;
    for (int i = 0; i < 40 && t == -1; ++i) {
        const Table& tb = tables_[static_cast<std::size_t>(i)];
        if (tb.seat[0] == -1 && tb.seat[1] == -1 && tb.watchers.empty() && !tb.practice && tb.bet == 0) t = i;
    }
    if (t == -1) return Log(c.id, "find game: no free table; waiting");
    // The one who waited longer breaks the tie for seat 0.
    SeatAt(*other, t, 0);
    SeatAt(c, t, 1);
    SetSearchStatus(*other, 0);
    SetSearchStatus(c, 0);
    other->pairedAt = c.pairedAt = t;
    Log(c.id, "quick match with #" + std::to_string(other->id) + " at table " + std::to_string(t));
}

// -- 10. admin ----------------------------------------------------------------------------------

bool DevServer::IsAdmin(const Conn& c) const { return c.user && c.admin; }

bool DevServer::IsAdministrator(int conn) const {
    auto it = conns_.find(conn);
    return it != conns_.end() && IsAdmin(*it->second);
}

void DevServer::OnAdmin(Conn& c, std::int32_t id, MyByteArray& m) {
    // The client's check is only a gate for its chat line; this one is the authority.
    if (!IsAdmin(c)) return Log(c.id, "admin command " + std::to_string(id) + " ignored: not an administrator");
    auto findUser = [&](const std::string& who) -> Conn* {
        for (auto& [cid, other] : conns_)
            if (other->user && (other->user->uid == who || other->user->name == who)) return other.get();
        return nullptr;
    };
    switch (id) {
    case proto::mSG_CLEAR_TABLE: {
        const std::int32_t t = proto::OneNumber::Read(m).value;
        if (!TableInRange(c, t, "clear table")) return;
        std::vector<Conn*> there;
        for (auto& [cid, other] : conns_)
            if (other->user && other->user->tableIdx == t) there.push_back(other.get());
        // The match ends unplayed first, each stake back: the players are sent away, they do
        // not leave it, so nobody concedes.
        ResetGame(t);
        for (Conn* o : there) LeaveTable(*o);
        ResetGame(t);
        break;
    }
    case proto::mSG_BROADCAST: {
        const std::string text = cleanText(proto::OneText::Read(m).text, kMaxChatBytes);
        SendToRoom(Encode(proto::mSG_MSGROOM_RECEIVE, proto::RoomChat{999, c.user->uid, text, "FF0000"}));
        break;
    }
    case proto::mSG_BAN:
    case proto::mSG_KICK: {
        const std::string who = proto::OneText::Read(m).text;
        if (id == proto::mSG_BAN) banned_.push_back(who);
        Conn* target = findUser(who);
        if (!target || target == &c) return Log(c.id, "kick ignored: no such other user");
        const int conn = target->id;
        Disconnected(conn);
        if (close_) close_(conn);
        break;
    }
    case proto::mSG_UNBAN: std::erase(banned_, proto::OneText::Read(m).text); break;
    case proto::mSG_LOCK: locked_ = true; break;
    case proto::mSG_UNLOCK: locked_ = false; break;
    default: break;  // logs, performance and rankings switches: nothing here keeps such state
    }
    Log(c.id, "admin command " + std::to_string(id) + " done");
}

// -- the set-up dialog's display settings, and leaving a game ------------------------------------

void DevServer::OnDisplaySettings(Conn& c, MyByteArray& m) {
    const std::int32_t packed = proto::OneNumber::Read(m).value;
    const DisplaySettings d = DisplaySettings::Unpack(packed);
    // Stored as the client packed it, so the next login gives back exactly what was chosen;
    // a value no client can show (or stray high bits) is not stored.
    if (!d.InRange() || d.Pack() != packed)
        return Log(c.id, "display settings " + std::to_string(packed) + " ignored: out of range");
    c.user->displaySettings = packed;
    // A guest's are in his record, which the guest book keeps as long as it keeps him.
    if (!guests_->Live(c.user->uid)) guests_->unbooked.Keep(c.user->uid, packed, Now());
    Log(c.id, "display settings " + std::to_string(packed) + " stored");
}

bool DevServer::ConcedeOnExit(Conn& c) {
    const int t = c.user->tableIdx, seat = c.user->seatIdx;
    if (t < 0 || t >= TABLE_COUNT || (seat != 0 && seat != 1)) return false;
    const Table& tb = table(t);
    if (!tb.inPlay || tb.practice || tb.seat[static_cast<std::size_t>(1 - seat)] == -1) return false;
    // The server's verdict stands: a shot still rolling ends where the server's copy ends it,
    // and a rack won by it (or won and waiting for its winner's report) is its winner's even
    // when he is the one who goes; only what is left of the match is conceded.
    const std::string why = "seat " + std::to_string(seat) + " leaves the match first";
    EndShotInTheAir(t, why);
    const bool finished = FinishWonRack(t, why);
    if (!tb.inPlay) return finished;
    Log(c.id, "leaves a match in play at table " + std::to_string(t) + ": the match goes to seat " +
                  std::to_string(1 - seat));
    FinishRack(t, 1 - seat, true, false);
    return true;
}
