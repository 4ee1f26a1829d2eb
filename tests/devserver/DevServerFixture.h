#pragma once
// DevServerFixture: a DevServer with in-memory connections. Each connection's frames are cut
// back into payloads by the same codec the server uses, so a test reads what a client would.
// Client messages are the protocol's own types, as the client writes them.
#include "DevServer.h"
#include "ServerTable.h"
#include "proto/FrameCodec.h"
#include "proto/GameMessages.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"
#include "sim/Ball.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class DevServerFixture : public ::testing::Test {
protected:
    static constexpr std::int32_t kAddend = 4321;
    static constexpr std::int32_t kCode = 77;

    DevServer::Options options() const {
        DevServer::Options o;
        o.frameAddend = kAddend;
        o.messageCode = kCode;
        o.adminIds = {900};
        o.adminPassword = "secret-password";
        o.seed = 7;
        return o;
    }

    void SetUp() override { server = std::make_unique<DevServer>(options(), sendFn(), logFn()); }

    DevServer::SendFn sendFn() {
        return [this](int conn, const std::vector<std::uint8_t>& frame) {
            auto& codec = decoders.try_emplace(conn, kAddend, 1 << 20).first->second;
            for (auto& p : codec.Feed(frame.data(), frame.size())) {
                MyByteArray m(std::move(p));
                m.setEndian(kit::Endian::Big);
                inbox[conn].push_back(std::move(m));
            }
        };
    }
    DevServer::LogFn logFn() {
        return [this](const std::string& line) { log.push_back(line); };
    }

    // -- client side --------------------------------------------------------------------------
    static MyByteArray Msg(std::int32_t id, std::int32_t code = kCode) { return proto::NewMessage(id, code); }
    template <class Body>
    static MyByteArray Msg(std::int32_t id, const Body& body, std::int32_t code = kCode) {
        return proto::Encode(id, code, body);
    }
    void Send(int conn, const MyByteArray& payload) {
        const auto frame = proto::EncodeFrame(payload, kAddend).value();
        server->Received(conn, frame.data(), frame.size());
    }
    void Login(int conn, const std::string& name, const std::string& uid, std::int32_t loginType = 0,
               const std::string& password = "secret-password", const std::string& version = "1.6.02") {
        server->Connected(conn);
        Send(conn, Msg(proto::mSG_LOGIN_DETAILS, proto::LoginDetails{version, name, password, uid, "male", loginType}));
    }
    void Chat(int conn, std::int32_t room, const std::string& text, const std::string& colour) {
        Send(conn, Msg(proto::mSG_MSGROOM_SEND, proto::RoomChatSend{room, text, colour}));
    }
    void Join(int conn, const std::string& uid, std::int32_t table, std::int32_t seat) {
        Send(conn, Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{uid, table, seat}));
    }
    // Alice (conn 1) in seat 0 and Bob (conn 2) in seat 1 at `table`, Carol (conn 3) watching.
    void SeatTwoAndAWatcher(std::int32_t table) {
        Login(1, "Alice", "1001");
        Login(2, "Bob", "1002");
        Login(3, "Carol", "1003");
        Join(1, "1001", table, 0);
        Join(2, "1002", table, 1);
        Join(3, "1003", table, -1);
    }
    void PressStart(int conn, std::int32_t table, std::int32_t seat) {
        Send(conn, Msg(proto::mSG_PRESSED_START_SEND, proto::SeatNumber{table, seat, 1}));
    }
    // Conns 1 (seat 0) and 2 (seat 1), seated at `table`, both press Start; the game is on,
    // the inboxes are cleared, and the breaker's conn comes back (0 when no game began).
    int StartBothSeats(std::int32_t table) {
        PressStart(1, table, 0);
        PressStart(2, table, 1);
        if (!server->table(table).inPlay) return 0;
        Clear();
        return server->table(table).turn1P ? 1 : 2;
    }
    // A strike as an honest client sends it: from the rest state the table last reached.
    MyByteArray Strike(const std::string& uid, std::int32_t table, std::int32_t ball, double aimError = 2.0) {
        proto::GameStrikeSend m{uid, {}};
        RelayedStrike& s = m.strike;
        s.tableIdx = table;
        s.ballIdx = ball;
        s.simEndIdx = table >= 0 && table < DevServer::TABLE_COUNT ? server->table(table).simEndIdx : 3;
        const float P[3] = {10, 20, 0}, Q[3] = {1, 2, 0}, R[3] = {0.5f, -0.25f, 0};
        std::copy(P, P + 3, s.P);
        std::copy(Q, Q + 3, s.Q);
        std::copy(R, R + 3, s.R);
        s.aimError = static_cast<float>(aimError);
        s.power = 80;
        s.calledPocket = 4;
        return Msg(proto::mSG_GAME_STRIKE_SEND, m);
    }

    // A rest-state report laid out as the client builds it: one cue-ball entry after the
    // header, the cue ball potted and nothing hit. It is no rest state the server's copy
    // reaches, so the server relays its copy's own in its place; the fixture's strike (Strike)
    // leaves the rack alone, a foul in every game, so the server's rules pass the turn, with
    // ball in hand, to the seat that did not strike.
    static MyByteArray Balls(std::int32_t table, std::int32_t simEndIdx, bool turn1P, bool rules = true,
                             const std::string& target = "all") {
        return Msg(proto::mSG_GAME_BALLS_SEND, Rest(table, simEndIdx, turn1P, rules, target));
    }
    static proto::RestState Rest(std::int32_t table, std::int32_t simEndIdx, bool turn1P, bool rules = true,
                                 const std::string& target = "all") {
        proto::RestState m;
        m.simEndIdx = simEndIdx;
        m.table = table;
        m.rules = rules ? 1 : 0;
        m.target = target;
        m.turn1P = turn1P ? 1 : 0;
        m.domino = -1;     // nothing hit first
        m.rulesValue = 1;  // the rules' state
        m.balls = {{0, 0, Ball::Flg_BALL_POTTED, 0, 2, 100.0, 50.0}};
        return m;
    }
    // A client's report of a rest state, carrying its rules as they stood at the strike.
    static proto::RestState Reported(const ServerTable& table, const rules::RackState& rules, int striker) {
        proto::RestState r = table.Report();
        r.rules = 1;
        r.target = "all";
        r.turn1P = striker == 0 ? 1 : 0;
        r.rulesValue = rules.ReportedValue();
        return r;
    }
    // The striker's honest report of the first shot of the rack now at `table`, struck as
    // `relayed` (the strike as the server relayed it, its error factor in it).
    proto::RestState TrueRestOfFirstShot(std::int32_t table, const RelayedStrike& relayed, int striker) {
        const DevServer::Table& tb = server->table(table);
        ServerTable copy(table);
        copy.Rack(tb.gameType, tb.rackIdx, striker == 0, 0);
        EXPECT_EQ(copy.Simulate(relayed), ServerTable::Run::Rested);
        return Reported(copy, rules::NewRack(tb.gameType, striker == 0), striker);
    }
    // A break of the 9-ball rack now at `table` (no shot of it played yet) that wins it for
    // `winSeat`, as an honest client finds it on its own copy of the table: the strike (exact:
    // no aim error to multiply) and the striker's report of its rest. When the seat to break is
    // not the winner, its clock runs out first, and the winner breaks with ball in hand.
    struct WinningBreak {
        proto::GameStrikeSend strike;
        proto::RestState rest;
        bool runout = false;
    };
    std::optional<WinningBreak> FindWinningBreak(std::int32_t table, int winSeat) {
        const DevServer::Table& tb = server->table(table);
        const bool breakerIsWinner = (tb.turn1P ? 0 : 1) == winSeat;
        const std::int32_t rack = tb.rackIdx;
        ServerTable trial(table);
        for (int dy = -30; dy <= 30; dy += 2) {
            for (float side : {0.0f, 0.2f, -0.2f, 0.4f, -0.4f}) {
                trial.Rack(1, rack, tb.turn1P, tb.simEndIdx);
                rules::RackState state = rules::NewRack(1, tb.turn1P);
                if (!breakerIsWinner) rules::TimeExpired(state, false);
                const Ball* cue = trial.console().ball(0);
                const Ball* one = trial.console().ball(1);
                RelayedStrike s;
                s.tableIdx = table;
                s.simEndIdx = tb.simEndIdx;
                s.Q[0] = static_cast<float>(cue->m_P.x);
                s.Q[1] = static_cast<float>(cue->m_P.y);
                s.P[0] = static_cast<float>(one->m_P.x);
                s.P[1] = static_cast<float>(one->m_P.y) + static_cast<float>(dy);
                s.R[0] = side;
                s.power = 100;
                s.calledPocket = -1;
                if (trial.Simulate(s) != ServerTable::Run::Rested) continue;
                proto::RestState rest = Reported(trial, state, winSeat);
                // As the client reports it: with its count of the match's racks so far.
                rest.rackIdx = tb.racksP1 + tb.racksP2;
                MyByteArray wire;
                rest.Write(wire);
                wire.setPosition(0);
                if (!trial.Apply(proto::RestState::Read(wire)).empty()) continue;
                const rules::Verdict v = trial.Judge(state, rules::ShotFacts{false, tb.callShots, -1});
                if (v.winnerSeat != winSeat) continue;
                return WinningBreak{{*server->uidOf(winSeat + 1), s}, rest, v.runout};
            }
        }
        return std::nullopt;
    }
    // Plays that break at `table` between conns 1 (seat 0) and 2 (seat 1): the seat to break
    // lets its clock run out unless it is the winner, the winner strikes and reports the rest.
    // The verdict's run-out; nothing when no winning break was found.
    std::optional<bool> PlayWinningBreak(std::int32_t table, int winSeat) {
        const std::optional<WinningBreak> win = FindWinningBreak(table, winSeat);
        EXPECT_TRUE(win) << "no winning break found for rack " << server->table(table).rackIdx;
        if (!win) return std::nullopt;
        if ((server->table(table).turn1P ? 0 : 1) != winSeat)
            Send(2 - winSeat, TableOnly(proto::mSG_GAME_TIME_UP_SEND, table));
        Send(winSeat + 1, Msg(proto::mSG_GAME_STRIKE_SEND, win->strike));
        Send(winSeat + 1, Msg(proto::mSG_GAME_BALLS_SEND, win->rest));
        return win->runout;
    }
    // Plays the 9-ball rack on at `table` between conns 1 (seat 0) and 2 (seat 1) to its win by
    // `winSeat`, as honest clients play it, and the winner reports the win.
    void WinRack(std::int32_t table, int winSeat) {
        const std::optional<bool> runout = PlayWinningBreak(table, winSeat);
        Send(winSeat + 1, GameOver(table, winSeat, 0, runout.value_or(false) ? 1 : 0));
    }
    // A message whose only field is a table index (time up, push shot, cancel shot).
    static MyByteArray TableOnly(std::int32_t id, std::int32_t table) { return Msg(id, proto::OneNumber{table}); }
    static MyByteArray PlayerTurn(std::int32_t table, bool turn1P) {
        return Msg(proto::mSG_GAME_PLAYERTURN_SEND, proto::TableNumber{table, turn1P ? 1 : 0});
    }
    static MyByteArray GameOver(std::int32_t table, std::int32_t winSeat, std::int32_t conceded = 0,
                                std::int32_t runout = 0) {
        return Msg(proto::mSG_GAMEOVER_SEND, proto::GameOverSend{table, winSeat, conceded, runout});
    }
    static MyByteArray Concede(std::int32_t table, std::int32_t seat) {
        return Msg(proto::mSG_PRESSED_CONCEDE_SEND, proto::TableNumber{table, seat});
    }
    static MyByteArray Setup(std::int32_t table, bool callShots, std::int32_t raceTo, std::int32_t gameType) {
        return Msg(proto::mSG_TABLE_DETAILS_SEND, proto::TableSetup{table, callShots, raceTo, gameType});
    }

    // -- what came back -------------------------------------------------------------------------
    // The messages of one id that reached `conn`, each positioned after its id and code.
    std::vector<MyByteArray> Received(int conn, std::int32_t id) {
        std::vector<MyByteArray> out;
        for (MyByteArray m : inbox[conn]) {
            m.setPosition(0);
            const proto::Header header = proto::Header::Read(m);
            if (header.id != id) continue;
            EXPECT_EQ(header.code, kCode);
            out.push_back(m);
        }
        return out;
    }
    // The same, read as the message type T.
    template <class T>
    std::vector<T> ReceivedAs(int conn, std::int32_t id) {
        std::vector<T> out;
        for (MyByteArray& m : Received(conn, id)) out.push_back(T::Read(m));
        return out;
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    void Clear() {
        inbox.clear();
        log.clear();
    }

    std::unique_ptr<DevServer> server;
    std::map<int, proto::FrameReader> decoders;
    std::map<int, std::vector<MyByteArray>> inbox;
    std::vector<std::string> log;
};
