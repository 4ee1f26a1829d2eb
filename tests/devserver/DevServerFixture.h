#pragma once
// DevServerFixture: a DevServer with in-memory connections. Each connection's frames are cut
// back into payloads by the same codec the server uses, so a test reads what a client would.
// Client messages are built here field by field in the client's own layout.
#include "DevServer.h"
#include "proto/FrameCodec.h"
#include "proto/MessageIds.h"

#include <gtest/gtest.h>

#include <map>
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
    static MyByteArray Msg(std::int32_t id, std::int32_t code = kCode) {
        MyByteArray m;
        m.setEndian(kit::Endian::Big);
        m.writeInt(id);
        m.writeInt(code);
        return m;
    }
    void Send(int conn, const MyByteArray& payload) {
        const auto frame = proto::EncodeFrame(payload, kAddend).value();
        server->Received(conn, frame.data(), frame.size());
    }
    void Login(int conn, const std::string& name, const std::string& uid, std::int32_t loginType = 1,
               const std::string& password = "secret-password", const std::string& version = "1.6.02") {
        server->Connected(conn);
        MyByteArray m = Msg(proto::mSG_LOGIN_DETAILS);
        m.WriteStr(version);
        m.WriteStr(name);
        m.WriteStr(password);
        m.WriteStr(uid);
        m.WriteStr("male");
        m.writeInt(loginType);
        Send(conn, m);
    }
    void Chat(int conn, std::int32_t room, const std::string& text, const std::string& colour) {
        MyByteArray m = Msg(proto::mSG_MSGROOM_SEND);
        m.writeInt(room);
        m.WriteStr(text);
        m.WriteStr(colour);
        Send(conn, m);
    }
    void Join(int conn, const std::string& uid, std::int32_t table, std::int32_t seat) {
        MyByteArray m = Msg(proto::mSG_TABLE_JOIN_SEND);
        m.WriteStr(uid);
        m.writeInt(table);
        m.writeInt(seat);
        Send(conn, m);
    }
    void PressStart(int conn, std::int32_t table, std::int32_t seat) {
        MyByteArray m = Msg(proto::mSG_PRESSED_START_SEND);
        m.writeInt(table);
        m.writeInt(seat);
        m.writeInt(1);
        Send(conn, m);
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
    MyByteArray Strike(const std::string& uid, std::int32_t table, std::int32_t ball, double aimError = 2.0) {
        MyByteArray m = Msg(proto::mSG_GAME_STRIKE_SEND);
        m.WriteStr(uid);
        m.writeInt(table);
        m.writeInt(ball);
        m.writeInt(3);
        for (double v : {10.0, 20.0, 0.0, 1.0, 2.0, 0.0, 0.5, -0.25, 0.0, aimError, 80.0}) m.WriteReal(v);
        m.writeInt(4);
        return m;
    }

    // A rest-state report as the client builds it: one cue-ball entry after the header.
    static MyByteArray Balls(std::int32_t table, std::int32_t simEndIdx, bool turn1P, bool rules = true,
                             const std::string& target = "all") {
        MyByteArray m = Msg(proto::mSG_GAME_BALLS_SEND);
        for (std::int32_t v : {simEndIdx, 0, table, 1, rules ? 1 : 0}) m.writeInt(v);
        m.WriteStr(target);
        m.writeInt(1);
        m.writeInt(turn1P ? 1 : 0);
        m.writeInt(-1);  // nothing hit first
        m.writeInt(1);   // the rules' state
        for (std::int32_t v : {0, 0, 0, 0, -1}) m.writeInt(v);
        m.WriteReal(100.0);
        m.WriteReal(50.0);
        return m;
    }
    // A message whose only field is a table index (time up, push shot, cancel shot).
    static MyByteArray TableOnly(std::int32_t id, std::int32_t table) {
        MyByteArray m = Msg(id);
        m.writeInt(table);
        return m;
    }
    static MyByteArray PlayerTurn(std::int32_t table, bool turn1P) {
        MyByteArray m = Msg(proto::mSG_GAME_PLAYERTURN_SEND);
        m.writeInt(table);
        m.writeInt(turn1P ? 1 : 0);
        return m;
    }
    static MyByteArray GameOver(std::int32_t table, std::int32_t winSeat, std::int32_t conceded = 0,
                                std::int32_t runout = 0) {
        MyByteArray m = Msg(proto::mSG_GAMEOVER_SEND);
        for (std::int32_t v : {table, winSeat, conceded, runout}) m.writeInt(v);
        return m;
    }
    static MyByteArray Concede(std::int32_t table, std::int32_t seat) {
        MyByteArray m = Msg(proto::mSG_PRESSED_CONCEDE_SEND);
        m.writeInt(table);
        m.writeInt(seat);
        return m;
    }
    static MyByteArray Setup(std::int32_t table, bool callShots, std::int32_t raceTo, std::int32_t gameType) {
        MyByteArray m = Msg(proto::mSG_TABLE_DETAILS_SEND);
        m.writeInt(table);
        m.writeInt(callShots ? 1 : 0);
        m.writeInt(raceTo);
        m.writeInt(gameType);
        return m;
    }

    // -- what came back -------------------------------------------------------------------------
    // The messages of one id that reached `conn`, each positioned after its id and code.
    std::vector<MyByteArray> Received(int conn, std::int32_t id) {
        std::vector<MyByteArray> out;
        for (MyByteArray m : inbox[conn]) {
            m.setPosition(0);
            if (m.readInt() != id) continue;
            EXPECT_EQ(m.readInt(), kCode);
            out.push_back(m);
        }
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

// The 25 fields of a user record, as the client reads them.
struct UserRecord {
    std::int32_t idx = 0;
    std::string name, uid, sex;
    std::int32_t tableIdx = 0, seatIdx = 0, rating = 0, vcash = 0;
    std::int32_t rest[17] = {};

    static UserRecord Read(MyByteArray& m) {
        UserRecord r;
        r.idx = m.readInt();
        r.name = m.ReadStrField();
        r.uid = m.ReadStrField();
        r.sex = m.ReadStrField();
        r.tableIdx = m.readInt();
        r.seatIdx = m.readInt();
        r.rating = m.readInt();
        r.vcash = m.readInt();
        for (auto& v : r.rest) v = m.readInt();
        return r;
    }
};
