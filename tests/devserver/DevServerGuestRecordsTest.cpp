// The development server keeps each guest's record for as long as it keeps his uid: a guest
// whose connection ends and who logs in again under the uid the server issued him gets back
// his cash, rating, results, level and avatar; a login takes over a live connection only with
// the key that connection's login was given, and a uid the server never issued (or has
// forgotten) starts a new guest. What is kept is bounded: a uid unused for a day goes, and so
// does the longest unused at the book's cap; a refused login takes no place, and a uid holds
// one name.
#include "DevServerFixture.h"
#include "GuestBook.h"
#include "base/DisplaySettings.h"

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr std::int32_t kGuestCash = 50000;
constexpr std::int32_t kGuestBet = 25;
constexpr int kGuestTable = 5;

class DevServerGuestRecords : public DevServerFixture {
protected:
    DevServer::Options Lobby() {
        DevServer::Options o = options();
        o.startingLevel = 3;
        o.startingCash = kGuestCash;
        o.now = [this] { return clock; };
        o.guestBook = book;
        return o;
    }
    void SetUp() override {
        server = std::make_unique<DevServer>(Lobby(), sendFn(), logFn());
        server->setCloser([this](int conn) { closed.push_back(conn); });
    }

    // The login's answer as conn got it.
    proto::LoginResult LogIn(int conn, const std::string& name, const std::string& uid, const std::string& password = "") {
        Login(conn, name, uid, 0, password);
        const auto results = ReceivedAs<proto::LoginResult>(conn, proto::mSG_LOGIN_RESULT);
        EXPECT_EQ(results.size(), 1u) << conn;
        return results.empty() ? proto::LoginResult{} : results.back();
    }

    // Two guests (conns 1 and 2, as their clients log in: "Guest" and a uid from the clock)
    // at table 5 with a bet of kGuestBet held, their one-rack match on (conn 1 proposed it).
    void StartABetMatch() {
        first = LogIn(1, "Guest", "clock-1");
        second = LogIn(2, "Guest", "clock-2");
        Join(1, first.uid, kGuestTable, 0);
        Join(2, second.uid, kGuestTable, 1);
        Send(1, Msg(proto::mSG_GAME_PROPOSEBET_SEND, proto::SeatNumber{kGuestTable, 0, kGuestBet}));
        Send(2, Msg(proto::mSG_GAME_BET_SEND, proto::SeatNumber{kGuestTable, 1, kGuestBet}));
        Send(1, Setup(kGuestTable, false, 1, 1));
        PressStart(1, kGuestTable, 0);
        PressStart(2, kGuestTable, 1);
        ASSERT_TRUE(server->table(kGuestTable).inPlay);
        Clear();
    }
    // The same match, won by conn 1, who also picks an avatar.
    void PlayABetMatch() {
        ASSERT_NO_FATAL_FAILURE(StartABetMatch());
        WinRack(kGuestTable, 0);
        ASSERT_FALSE(server->table(kGuestTable).inPlay) << "the match is over";
        Send(1, Msg(proto::mSG_AVATAR_DATA_SEND, proto::OneNumber{5}));
        Clear();
    }
    // The connection sends something, as a client does once it has read its login's answer.
    void Speak(int conn) { Send(conn, Msg(proto::mSG_TEXTCOLOR_CHANGE, proto::OneNumber{0x123456})); }
    // How many times the room's list, as a newcomer (conn 99) is given it, holds `uid`.
    std::size_t InTheRoom(const std::string& uid) {
        LogIn(99, "Guest", "clock-99");
        const auto room = ReceivedAs<proto::UserDetailsGroup>(99, proto::mSG_USER_DETAILS_GRP);
        server->Disconnected(99);
        inbox.erase(99);
        if (room.size() != 1) return 0;
        return static_cast<std::size_t>(std::count_if(room[0].records.begin(), room[0].records.end(),
                                                      [&](const proto::UserRecord& r) { return r.uid == uid; }));
    }
    // Every byte the server sent to connections other than `conn`, and every line it logged.
    bool SeenOutside(int conn, const std::string& secret) const {
        for (const auto& [id, messages] : inbox) {
            if (id == conn) continue;
            for (const MyByteArray& m : messages) {
                const std::string bytes(m.bytes().begin(), m.bytes().end());
                if (bytes.find(secret) != std::string::npos) return true;
            }
        }
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(secret) != std::string::npos; });
    }

    std::int64_t clock = 1000;
    std::shared_ptr<GuestBook> book = std::make_shared<GuestBook>();
    proto::LoginResult first, second;
    std::vector<int> closed;
};

} // namespace

// Both players of a bet come back, each under the uid and the name the server gave him, to
// the record the server held when his connection ended; the room sees that record too.
TEST_F(DevServerGuestRecords, AGuestWhoComesBackUnderHisUidGetsHisRecord) {
    PlayABetMatch();
    server->Disconnected(1);
    server->Disconnected(2);
    clock += GuestBook::kDayMs - 1;  // unused for just under a day

    const proto::LoginResult winner = LogIn(11, first.name, first.uid);
    const proto::LoginResult loser = LogIn(12, second.name, second.uid);
    EXPECT_EQ(winner.uid, first.uid);
    EXPECT_EQ(winner.name, first.name);
    EXPECT_EQ(winner.vcash, kGuestCash + kGuestBet);
    EXPECT_EQ(winner.rating, 1210);
    EXPECT_EQ(winner.highestRating, 1210);
    EXPECT_EQ(winner.wins, 1);
    EXPECT_EQ(winner.streak, 1);
    EXPECT_EQ(winner.level, 3);
    EXPECT_GT(winner.level_progress, first.level_progress) << "a won match's points";
    EXPECT_EQ(winner.avatarData, 5);
    EXPECT_EQ(loser.uid, second.uid);
    EXPECT_EQ(loser.vcash, kGuestCash - kGuestBet);
    EXPECT_EQ(loser.rating, 1190);
    EXPECT_EQ(loser.losses, 1);
    EXPECT_EQ(loser.wins, 0);

    // What the winner's arrival told the room, and what the room's group tells the loser.
    const auto arrivals = ReceivedAs<proto::UserRecord>(11, proto::mSG_USER_LOGIN);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].vcash, kGuestCash - kGuestBet);
    const auto room = ReceivedAs<proto::UserDetailsGroup>(12, proto::mSG_USER_DETAILS_GRP);
    ASSERT_EQ(room.size(), 1u);
    ASSERT_EQ(room[0].records.size(), 1u);
    EXPECT_EQ(room[0].records[0].vcash, kGuestCash + kGuestBet);

    // What the second stay changes is kept in its turn.
    server->Disconnected(11);
    EXPECT_EQ(LogIn(13, first.name, first.uid).vcash, kGuestCash + kGuestBet);
}

// The logins that start a new guest: one whose uid a live connection holds (in this lobby or
// another of the server), one whose uid the server never issued, one whose uid went unused a
// day. None of them touches the record kept.
TEST_F(DevServerGuestRecords, ALiveConnectionAStrangerAndADayUnusedStartANewGuest) {
    PlayABetMatch();
    auto otherLobby = std::make_unique<DevServer>(Lobby(), sendFn(), logFn());
    auto loginThere = [&](int conn, const std::string& name, const std::string& uid) {
        otherLobby->Connected(conn);
        const auto frame = proto::EncodeFrame(
            Msg(proto::mSG_LOGIN_DETAILS, proto::LoginDetails{"1.6.02", name, "", uid, "male", 0}), kAddend);
        otherLobby->Received(conn, frame->data(), frame->size());
        const auto results = ReceivedAs<proto::LoginResult>(conn, proto::mSG_LOGIN_RESULT);
        return results.empty() ? proto::LoginResult{} : results.back();
    };
    auto isNew = [&](const proto::LoginResult& r, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_NE(r.uid, first.uid);
        EXPECT_FALSE(r.uid.empty());
        EXPECT_EQ(r.vcash, kGuestCash);
        EXPECT_EQ(r.rating, 1200);
        EXPECT_EQ(r.wins, 0);
    };

    // Conn 1 is still logged in.
    isNew(LogIn(21, first.name, first.uid), "its uid held by a live connection here");
    EXPECT_EQ(server->uidOf(1), first.uid) << "the live connection keeps it";
    isNew(loginThere(31, first.name, first.uid), "its uid held by a live connection in another lobby");

    // Gone from here, he is back in the other lobby with his record.
    server->Disconnected(1);
    EXPECT_EQ(loginThere(32, first.name, first.uid).vcash, kGuestCash + kGuestBet);
    otherLobby->Disconnected(32);

    // A uid of the issued kind that this server never issued.
    isNew(LogIn(22, "Guest", "guest00112233445566778899aabbcc"), "a stranger's uid");

    // A day unused: forgotten, and its name free for the server to give again.
    clock += GuestBook::kDayMs;
    const proto::LoginResult late = LogIn(23, first.name, first.uid);
    isNew(late, "a day unused");
    EXPECT_EQ(late.name, first.name) << "a name no uid holds any more is the guest's who asks";
    server->Disconnected(23);
    isNew(LogIn(24, first.name, first.uid), "and again: the uid forgotten stays unknown");
}

// A guest whose own side of the connection dropped logs in again while the server still holds
// his old connection: with the key his login was given, the old connection ends as a drop (he
// concedes the match and the bet, as on any drop) and the new login is him, record and name.
TEST_F(DevServerGuestRecords, TheKeyOfHisLoginTakesHisLiveConnectionOverAsADrop) {
    StartABetMatch();
    ASSERT_EQ(second.reason.size(), 32u) << "a key of 128 bits, in hex";
    EXPECT_NE(first.reason, second.reason);

    const proto::LoginResult back = LogIn(12, second.name, second.uid, second.reason);
    EXPECT_EQ(closed, std::vector<int>{2}) << "the old connection is ended";
    EXPECT_FALSE(server->uidOf(2));
    EXPECT_EQ(back.uid, second.uid);
    EXPECT_EQ(back.name, second.name);
    EXPECT_EQ(back.vcash, kGuestCash - kGuestBet);
    EXPECT_EQ(back.rating, 1190);
    EXPECT_EQ(back.losses, 1);
    EXPECT_FALSE(back.reason.empty());
    EXPECT_NE(back.reason, second.reason) << "a new key at each login";
    EXPECT_FALSE(server->table(kGuestTable).inPlay);
    EXPECT_EQ(server->table(kGuestTable).seat[1], -1);
    EXPECT_EQ(server->uidOf(1), first.uid);

    // The room saw the old self go before the new one came; the new one's list holds no old self.
    const auto gone = ReceivedAs<proto::UserLogout>(1, proto::mSG_USER_LOGOUT);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].idx, second.idx);
    const auto arrivals = ReceivedAs<proto::UserRecord>(1, proto::mSG_USER_LOGIN);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].idx, back.idx);
    EXPECT_EQ(arrivals[0].vcash, kGuestCash - kGuestBet);
    const auto room = ReceivedAs<proto::UserDetailsGroup>(12, proto::mSG_USER_DETAILS_GRP);
    ASSERT_EQ(room.size(), 1u);
    ASSERT_EQ(room[0].records.size(), 1u);
    EXPECT_EQ(room[0].records[0].uid, first.uid);
    EXPECT_EQ(room[0].records[0].vcash, kGuestCash + kGuestBet);

    // The old key went with the old connection, once the new one showed it read its answer.
    Speak(12);
    const proto::LoginResult stale = LogIn(13, second.name, second.uid, second.reason);
    EXPECT_NE(stale.uid, second.uid);
    EXPECT_EQ(server->uidOf(12), second.uid);

    // In another lobby of the server too: the key ends the connection where it lives.
    auto otherLobby = std::make_unique<DevServer>(Lobby(), sendFn(), logFn());
    std::vector<int> closedThere;
    otherLobby->setCloser([&](int conn) { closedThere.push_back(conn); });
    otherLobby->Connected(31);
    const auto frame = proto::EncodeFrame(
        Msg(proto::mSG_LOGIN_DETAILS, proto::LoginDetails{"1.6.02", "Guest", "", "clock-31", "male", 0}), kAddend);
    otherLobby->Received(31, frame->data(), frame->size());
    const auto there = ReceivedAs<proto::LoginResult>(31, proto::mSG_LOGIN_RESULT);
    ASSERT_EQ(there.size(), 1u);
    const proto::LoginResult here = LogIn(14, there[0].name, there[0].uid, there[0].reason);
    EXPECT_EQ(here.uid, there[0].uid);
    EXPECT_EQ(closedThere, std::vector<int>{31});
    EXPECT_FALSE(otherLobby->uidOf(31));
}

// His key brings him back whichever side saw the drop first: his own (the server still holds
// the old connection, which the login ends), or the server's (a close, a reset or the peer
// time-out ended it before he logged in again, and the key is then only his password). A
// winning break he struck just before is judged before the drop concedes anything, so the
// rack, the match and the bet are his. Whatever the order, the key used is dead from then on
// once the new connection has said anything (the same login once more is a new guest and ends
// nothing), and the new login's key is the one that brings him back the next time.
TEST_F(DevServerGuestRecords, HisKeyBringsHimBackWhicheverSideSawTheDropFirst) {
    const struct {
        const char* what;
        bool serverFirst;
        bool strikesTheWinner;
    } orders[] = {
        {"his side first", false, false},
        {"the server's side first", true, false},
        {"his side first, his winning break still rolling", false, true},
        {"the server's side first, his winning break still rolling", true, true},
    };
    for (const auto& o : orders) {
        SCOPED_TRACE(o.what);
        book = std::make_shared<GuestBook>();
        SetUp();
        closed.clear();
        ASSERT_NO_FATAL_FAILURE(StartABetMatch());
        const int breaker = server->table(kGuestTable).turn1P ? 1 : 2;
        const proto::LoginResult& him = breaker == 1 ? first : second;
        const int stayer = 3 - breaker;
        if (o.strikesTheWinner) {
            const auto win = FindWinningBreak(kGuestTable, breaker - 1);
            ASSERT_TRUE(win) << "no winning break for rack " << server->table(kGuestTable).rackIdx;
            Send(breaker, Msg(proto::mSG_GAME_STRIKE_SEND, win->strike));
            ASSERT_TRUE(server->table(kGuestTable).inPlay) << "the rest not reported yet";
        }
        if (o.serverFirst) server->Disconnected(breaker);

        const proto::LoginResult back = LogIn(11, him.name, him.uid, him.reason);
        EXPECT_EQ(back.uid, him.uid);
        EXPECT_EQ(back.name, him.name);
        EXPECT_EQ(back.vcash, kGuestCash + (o.strikesTheWinner ? kGuestBet : -kGuestBet));
        EXPECT_EQ(back.rating, o.strikesTheWinner ? 1210 : 1190);
        EXPECT_EQ(back.wins, o.strikesTheWinner ? 1 : 0);
        EXPECT_EQ(back.losses, o.strikesTheWinner ? 0 : 1);
        EXPECT_EQ(Logged("comes back with his key"), !o.serverFirst);
        EXPECT_EQ(closed, o.serverFirst ? std::vector<int>{} : std::vector<int>{breaker});
        EXPECT_FALSE(server->uidOf(breaker));
        EXPECT_FALSE(server->table(kGuestTable).inPlay);
        const auto overs = ReceivedAs<proto::GameOver>(stayer, proto::mSG_GAMEOVER_RECEIVE);
        ASSERT_EQ(overs.size(), 1u);
        EXPECT_EQ(overs[0].winSeat, o.strikesTheWinner ? breaker - 1 : stayer - 1);
        EXPECT_EQ(overs[0].conceded != 0, !o.strikesTheWinner) << "won by play, or by his going";

        // The same key again, once the new connection showed it read its answer: dead.
        Speak(11);
        closed.clear();
        const proto::LoginResult again = LogIn(12, him.name, him.uid, him.reason);
        EXPECT_NE(again.uid, him.uid);
        EXPECT_TRUE(closed.empty());
        EXPECT_EQ(server->uidOf(11), him.uid);
        // The new one brings him back once more.
        EXPECT_EQ(LogIn(13, him.name, him.uid, back.reason).uid, him.uid);
        EXPECT_EQ(closed, std::vector<int>{11});
    }
}

// The answer to a way back may be cut on its way, once or again and again, leaving the client
// with the key it came with while the server holds the connection that key made (or has let it
// go meanwhile). The next login with that key is him, record and name, and takes that connection
// over as a drop; the room holds him once. Once a connection made so has said anything, its
// client has read the new key: that one brings him back, the old one no more.
TEST_F(DevServerGuestRecords, AWayBackWhoseAnswerIsLostComesBackWithTheKeyItCameWith) {
    const struct {
        const char* what;
        int lost;            // way backs whose answer never reached the client
        bool serverLetsGo;   // the server saw each such connection end before the next try
    } cases[] = {
        {"one answer lost", 1, false},
        {"two answers lost in a row", 2, false},
        {"three answers lost in a row", 3, false},
        {"one answer lost, the server letting that connection go first", 1, true},
        {"two answers lost, the server letting each connection go first", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        book = std::make_shared<GuestBook>();
        SetUp();
        closed.clear();
        inbox.clear();
        log.clear();
        ASSERT_NO_FATAL_FAILURE(PlayABetMatch());
        // His side dropped; the server holds conn 1 still.
        int held = 1;
        for (int n = 0; n < c.lost; ++n) {
            const int conn = 11 + n;
            const proto::LoginResult lost = LogIn(conn, first.name, first.uid, first.reason);
            ASSERT_EQ(lost.uid, first.uid);
            ASSERT_EQ(lost.vcash, kGuestCash + kGuestBet);
            if (!c.serverLetsGo || n == 0) {
                ASSERT_FALSE(closed.empty());
                EXPECT_EQ(closed.back(), held) << "the connection it made is taken over";
            }
            if (c.serverLetsGo) server->Disconnected(conn);
            held = conn;
        }
        closed.clear();
        const proto::LoginResult back = LogIn(20, first.name, first.uid, first.reason);
        EXPECT_EQ(back.uid, first.uid);
        EXPECT_EQ(back.name, first.name);
        EXPECT_EQ(back.vcash, kGuestCash + kGuestBet);
        EXPECT_EQ(back.rating, 1210);
        EXPECT_EQ(back.wins, 1);
        EXPECT_EQ(closed, c.serverLetsGo ? std::vector<int>{} : std::vector<int>{held});
        EXPECT_FALSE(Logged("is in use; given"));
        EXPECT_EQ(server->uidOf(20), first.uid);
        EXPECT_EQ(InTheRoom(first.uid), 1u) << "no old self in the room";
        EXPECT_EQ(InTheRoom(second.uid), 1u);

        // His client read this answer and says so: the key he came with is spent, the new one
        // brings him back.
        Speak(20);
        closed.clear();
        const proto::LoginResult spent = LogIn(21, first.name, first.uid, first.reason);
        EXPECT_NE(spent.uid, first.uid);
        EXPECT_EQ(spent.vcash, kGuestCash);
        EXPECT_TRUE(closed.empty());
        EXPECT_EQ(server->uidOf(20), first.uid);
        EXPECT_EQ(LogIn(22, first.name, first.uid, back.reason).vcash, kGuestCash + kGuestBet);
        EXPECT_EQ(closed, std::vector<int>{20});
    }
}

// The key a way back came with is good against the connection it made and for nothing else: not
// once that connection has said anything, not for another guest's uid, not against a connection
// made with the key that connection was given, not against a connection that never logged in
// with it. Each is a new guest and ends nothing.
TEST_F(DevServerGuestRecords, TheKeyAWayBackCameWithIsGoodForNothingElse) {
    const struct {
        const char* what;
        std::function<std::pair<std::string, std::string>(const proto::LoginResult&)> attempt;  // uid, password
        std::function<int()> holder;  // the connection that must stay
    } cases[] = {
        {"once the connection it made has said anything",
         [&](const proto::LoginResult&) {
             Speak(11);
             return std::pair{second.uid, second.reason};
         },
         [] { return 11; }},
        {"for another guest's uid",
         [&](const proto::LoginResult&) { return std::pair{first.uid, second.reason}; }, [] { return 1; }},
        {"against a connection made with the new key",
         [&](const proto::LoginResult& lost) {
             EXPECT_EQ(LogIn(12, second.name, second.uid, lost.reason).uid, second.uid);
             return std::pair{second.uid, second.reason};
         },
         [] { return 12; }},
        {"against a connection whose login carried no key",
         [&](const proto::LoginResult&) {
             server->Disconnected(11);
             EXPECT_EQ(LogIn(12, second.name, second.uid, "").uid, second.uid);
             return std::pair{second.uid, second.reason};
         },
         [] { return 12; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        book = std::make_shared<GuestBook>();
        SetUp();
        inbox.clear();
        ASSERT_NO_FATAL_FAILURE(StartABetMatch());
        // The loser's way back, whose answer the test takes to be lost.
        const proto::LoginResult lost = LogIn(11, second.name, second.uid, second.reason);
        ASSERT_EQ(lost.uid, second.uid);
        const auto [uid, password] = c.attempt(lost);
        const int holder = c.holder();
        const std::string heldUid = *server->uidOf(holder);
        closed.clear();
        const proto::LoginResult r = LogIn(30, "Guest", uid, password);
        EXPECT_NE(r.uid, uid);
        EXPECT_EQ(r.vcash, kGuestCash);
        EXPECT_TRUE(closed.empty());
        EXPECT_EQ(server->uidOf(holder), heldUid);
    }
}

// Without the key of the live connection's login nothing is taken over: the login is a new
// guest, and the old connection, its seat and its match stay as they were.
TEST_F(DevServerGuestRecords, NoKeyOrAWrongOneTakesNothingOver) {
    StartABetMatch();
    const std::string key = second.reason;
    std::string upper = key;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
    const struct {
        const char* what;
        std::string password;
    } cases[] = {
        {"no key", ""},
        {"the fixed guest password", "secret-password"},
        {"a wrong key", std::string(32, 'a')},
        {"the other guest's key", first.reason},
        {"his key cut short", key.substr(0, 31)},
        {"his key and a byte more", key + "0"},
        {"his key in capitals", upper},
    };
    int conn = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const proto::LoginResult r = LogIn(++conn, second.name, second.uid, c.password);
        EXPECT_NE(r.uid, second.uid);
        EXPECT_NE(r.name, second.name);
        EXPECT_EQ(r.vcash, kGuestCash);
        EXPECT_TRUE(closed.empty());
        EXPECT_EQ(server->uidOf(2), second.uid);
        EXPECT_TRUE(server->table(kGuestTable).inPlay);
        EXPECT_EQ(server->table(kGuestTable).seat[1], 2);
    }
    // The right key still works after all those.
    EXPECT_EQ(LogIn(++conn, second.name, second.uid, key).uid, second.uid);
}

// The key reaches its own connection alone: no other connection's messages carry it, the log
// never does, and a proven login (the administrator's) is given none.
TEST_F(DevServerGuestRecords, TheKeyReachesItsConnectionAloneAndIsNeverLogged) {
    StartABetMatch();
    Send(1, Msg(proto::mSG_MSGROOM_SEND, proto::RoomChatSend{0, "hello", "000000"}));
    const proto::LoginResult back = LogIn(12, second.name, second.uid, second.reason);
    ASSERT_EQ(back.uid, second.uid);
    const proto::LoginResult admin = LogIn(13, "Admin", "900", "secret-password");
    ASSERT_NE(admin.idx, -1);
    EXPECT_TRUE(admin.reason.empty());
    EXPECT_FALSE(SeenOutside(1, first.reason));
    EXPECT_FALSE(SeenOutside(12, back.reason));
    EXPECT_TRUE(Logged("comes back with his key"));
}

// A refused login is issued nothing: 12,000 of them at a full or a locked lobby of the server,
// with no uid, a live guest's uid or an administrator's without its password (each of which a
// login that gets in is given a fresh uid for), leave the book as it was, and a guest whose
// connection ended still gets his record back. Nor does a refused login take anything over:
// the live guest's own key among them leaves his connection in the other lobby as it was.
TEST_F(DevServerGuestRecords, RefusedLoginsTakeNoPlaceInTheBook) {
    const struct {
        const char* what;
        bool locked;
        int maxUsers;
    } lobbies[] = {{"the full lobby", false, 0}, {"the locked lobby", true, 64}};
    for (const auto& l : lobbies) {
        SCOPED_TRACE(l.what);
        book = std::make_shared<GuestBook>();
        SetUp();
        closed.clear();
        PlayABetMatch();
        server->Disconnected(1);
        const std::size_t kept = book->size();
        DevServer::Options o = Lobby();
        o.locked = l.locked;
        o.maxUsers = l.maxUsers;
        std::size_t refusals = 0;
        DevServer counting(o, [&](int, const std::vector<std::uint8_t>&) { ++refusals; }, [](const std::string&) {});
        std::vector<std::uint8_t> flood;
        const std::pair<std::string, std::string> claims[] = {{"", ""}, {second.uid, ""}, {"900", ""}, {second.uid, second.reason}};
        for (int i = 0; i < 12000; ++i) {
            const auto& [uid, password] = claims[i % std::size(claims)];
            const auto frame = proto::EncodeFrame(
                Msg(proto::mSG_LOGIN_DETAILS, proto::LoginDetails{"1.6.02", "Guest", password, uid, "male", 0}), kAddend);
            flood.insert(flood.end(), frame->begin(), frame->end());
        }
        counting.Connected(50);
        counting.Received(50, flood.data(), flood.size());
        EXPECT_EQ(refusals, 12000u) << "every login refused, the connection open for the next";
        EXPECT_EQ(book->size(), kept);
        EXPECT_TRUE(closed.empty());
        EXPECT_EQ(server->uidOf(2), second.uid) << "his live connection stays";
        server->Disconnected(2);
        const proto::LoginResult back = LogIn(11, first.name, first.uid);
        EXPECT_EQ(back.uid, first.uid);
        EXPECT_EQ(back.vcash, kGuestCash + kGuestBet);
        Clear();
        inbox.clear();
    }
}

// Every figure of the login's answer that is the guest's comes back after his connection ends,
// and goes back into the book as it was when the next one ends.
TEST_F(DevServerGuestRecords, EveryFigureOfTheRecordComesBack) {
    const proto::LoginResult guest = LogIn(1, "Guest", "clock-1");
    server->Disconnected(1);
    GuestBook::Figures f;
    std::int32_t n = 0;
#define NUMBER_EACH(name) f.name = ++n * 3;
    GUESTBOOK_RECORD_FIELDS(NUMBER_EACH)
#undef NUMBER_EACH
    f.displaySettings = DisplaySettings{true, false, 3, 2}.Pack();
    f.invites_sent = 17;
    book->Enter(guest.uid, clock);
    book->Leave(guest.uid, f, clock);

    const proto::LoginResult r = LogIn(2, guest.name, guest.uid);
    EXPECT_EQ(r.invites_sent, 17);
    const std::pair<std::int32_t, std::int32_t> shown[] = {
        {r.rating, f.rating},           {r.highestRating, f.highestRating},
        {r.vcash, f.vcash},             {r.runouts, f.runouts},
        {r.streak, f.streak},           {r.highestStreak, f.highestStreak},
        {r.wins, f.wins},               {r.losses, f.losses},
        {r.invites_sent, f.invites_sent}, {r.level, f.level},
        {r.level_progress, f.level_progress}, {r.cueIdx, f.cueIdx},
        {r.clothIdx, f.clothIdx},       {r.inventory, f.inventory},
        {r.avatarData, f.avatarData},   {r.dailyRunouts, f.dailyRunouts},
        {r.highestDailyRunouts, f.highestDailyRunouts}, {r.colour, f.colour},
        {r.settings, f.displaySettings},
    };
    for (std::size_t i = 0; i < std::size(shown); ++i) EXPECT_EQ(shown[i].first, shown[i].second) << "figure " << i;
    server->Disconnected(2);
    ASSERT_TRUE(book->Record(guest.uid));
    EXPECT_EQ(*book->Record(guest.uid), f);
}

// The book's bounds, on the book alone: the longest unused goes at the cap, a live uid never
// goes, and a forgotten uid's names are free again.
TEST(GuestBookBounds, TheCapForgetsTheLongestUnusedAndNeverALiveUid) {
    GuestBook book(3, 1000);
    GuestBook::Figures f;
    f.vcash = 7;
    for (const char* uid : {"a", "b", "c"}) book.Issue(uid, 0);
    book.HoldName("Guest1", "a");
    book.Enter("b", 1);  // b is live from now on
    book.Enter("c", 2);
    book.Leave("c", f, 3);

    book.Issue("d", 4);  // a, the longest unused, goes
    EXPECT_FALSE(book.Issued("a", 4));
    EXPECT_FALSE(book.NameHolder("Guest1"));
    EXPECT_EQ(book.size(), 3u);

    book.Issue("e", 5);  // b is live: c, the next unused, goes
    EXPECT_TRUE(book.Issued("b", 5));
    EXPECT_FALSE(book.Issued("c", 5));
    EXPECT_FALSE(book.Record("c"));

    // Past the keeping time the unused go; the live one stays however long.
    EXPECT_TRUE(book.Issued("d", 1003));
    EXPECT_FALSE(book.Issued("d", 1004));
    EXPECT_FALSE(book.Issued("e", 1005));
    EXPECT_TRUE(book.Issued("b", 5000));
    EXPECT_TRUE(book.Live("b"));
    book.Leave("b", f, 5000);
    ASSERT_TRUE(book.Record("b"));
    EXPECT_EQ(book.Record("b")->vcash, 7);
    EXPECT_TRUE(book.Issued("b", 5999));
    EXPECT_FALSE(book.Issued("b", 6000));
    EXPECT_EQ(book.size(), 0u);
}

// 60,000 guests log in and go, each a new one: the book stops at its cap, and the heap the
// server holds for them stays within the cap's bound however many more come.
TEST(GuestBookMemory, SixtyThousandGuestLoginsStayWithinTheCapsBound) {
    auto book = std::make_shared<GuestBook>();
    DevServer::Options o;
    o.frameAddend = 4321;
    o.messageCode = 77;
    o.guestBook = book;
    std::int64_t clock = 0;
    o.now = [&clock] { return clock; };
    DevServer server(o, [](int, const std::vector<std::uint8_t>&) {}, [](const std::string&) {});
    auto heap = [] { return static_cast<long long>(mallinfo2().uordblks); };
    auto login = [&](int n) {
        server.Connected(1);
        const auto frame = proto::EncodeFrame(
            proto::Encode(proto::mSG_LOGIN_DETAILS, 77,
                          proto::LoginDetails{"1.6.02", "Guest", "", "clock-" + std::to_string(n), "male", 0}),
            4321);
        server.Received(1, frame->data(), frame->size());
        server.Disconnected(1);
        ++clock;
    };
    const long long before = heap();
    int n = 0;
    for (; n < static_cast<int>(book->cap()); ++n) login(n);
    const long long full = heap();
    for (; n < 60000; ++n) login(n);
    const long long after = heap();
    EXPECT_EQ(book->size(), book->cap());
    const long long bound = static_cast<long long>(book->cap() * GuestBook::kBytesPerGuestBound);
    std::cout << "guest book: " << book->size() << " guests after " << n << " logins; heap "
              << (full - before) / 1024 << " KiB at the cap, " << (after - before) / 1024 << " KiB after all; bound "
              << bound / 1024 << " KiB\n";
    EXPECT_LT(after - before, bound);
    // Past the cap each newcomer takes the place of one forgotten: nothing more is kept.
    EXPECT_LT(after - full, bound / 10);
}

// A uid holds one name: a new one frees the old, an issued uid's as a proven one's, and a name
// another uid took meanwhile stays that uid's.
TEST(GuestBookNames, AUidHoldsOneNameAtATime) {
    GuestBook book;
    book.Issue("a", 0);
    book.Issue("b", 0);
    book.HoldName("Guest1", "a");
    book.HoldName("Guest2", "a");
    EXPECT_FALSE(book.NameHolder("Guest1"));
    EXPECT_EQ(book.NameHolder("Guest2"), "a");
    book.HoldName("Guest2", "b");
    book.HoldName("Guest3", "a");
    EXPECT_EQ(book.NameHolder("Guest2"), "b");
    EXPECT_EQ(book.NameHolder("Guest3"), "a");
    book.HoldName("Guest7", "900");  // a proven uid, not in the book
    book.HoldName("Guest8", "900");
    EXPECT_FALSE(book.NameHolder("Guest7"));
    EXPECT_EQ(book.NameHolder("Guest8"), "900");
}

// Whatever mix of logins comes, what the server keeps for them stays within the README's bound
// (10 MiB), and once the caps are reached a kind of login that goes on keeps nothing more:
// many new guests; one uid logging in again and again, each time asking a new name; logins
// under a name of their own (no record kept) that send display settings; logins refused at a
// full lobby.
TEST(GuestBookMemory, EveryMixOfLoginsStaysWithinTheBound) {
    constexpr std::int32_t kAddend = 4321, kCode = 77;
    auto book = std::make_shared<GuestBook>();
    DevServer::Options o;
    o.frameAddend = kAddend;
    o.messageCode = kCode;
    o.guestBook = book;
    std::int64_t clock = 0;
    o.now = [&clock] { return clock; };
    std::string lastUid;
    std::int32_t lastIdx = -1;
    auto keepUid = [&](int, const std::vector<std::uint8_t>& frame) {
        proto::FrameReader reader(kAddend, 1 << 20);
        for (auto& p : reader.Feed(frame.data(), frame.size())) {
            MyByteArray m(std::move(p));
            m.setEndian(kit::Endian::Big);
            if (proto::Header::Read(m).id != proto::mSG_LOGIN_RESULT) continue;
            const proto::LoginResult r = proto::LoginResult::ReadHead(m);
            lastIdx = r.idx;
            if (r.idx != -1) lastUid = r.uid;
        }
    };
    DevServer server(o, keepUid, [](const std::string&) {});
    DevServer::Options fullOptions = o;
    fullOptions.maxUsers = 0;
    DevServer full(fullOptions, keepUid, [](const std::string&) {});
    auto send = [&](DevServer& lobby, const MyByteArray& message) {
        const auto frame = proto::EncodeFrame(message, kAddend);
        lobby.Received(1, frame->data(), frame->size());
    };
    auto login = [&](DevServer& lobby, const std::string& name, const std::string& uid) {
        lobby.Connected(1);
        send(lobby, proto::Encode(proto::mSG_LOGIN_DETAILS, kCode, proto::LoginDetails{"1.6.02", name, "", uid, "male", 0}));
    };
    auto leave = [&](DevServer& lobby) {
        lobby.Disconnected(1);
        ++clock;
    };
    std::string oneUid;  // issued at its first login

    const struct {
        const char* what;
        int logins;
        std::function<void(int)> login;
    } mixes[] = {
        {"a new guest each time", 12000,
         [&](int n) {
             login(server, "Guest", "clock-" + std::to_string(n));
             leave(server);
         }},
        {"one uid asking a new name each time", 40000,
         [&](int n) {
             login(server, n % 2 ? "Guest" : "Guest" + std::to_string(900000 + n), n ? oneUid : "clock-one");
             if (n == 0) oneUid = lastUid;
             ASSERT_EQ(lastUid, oneUid);
             leave(server);
         }},
        {"a name of his own and display settings", 30000,
         [&](int n) {
             login(server, "Player" + std::to_string(n), "own-" + std::to_string(n));
             const std::int32_t settings = DisplaySettings{true, false, 3, 2}.Pack();
             send(server, proto::Encode(proto::mSG_GAME_SETUP_SEND, kCode, proto::OneNumber{settings}));
             leave(server);
         }},
        {"refused at the full lobby", 12000,
         [&](int n) {
             login(full, "Guest", n % 2 ? "" : "clock-" + std::to_string(n));
             ASSERT_EQ(lastIdx, -1);
             leave(full);
         }},
    };
    auto heap = [] { return static_cast<long long>(mallinfo2().uordblks); };
    const long long bound = 10LL << 20;
    const long long start = heap();
    for (const auto& mix : mixes) {
        SCOPED_TRACE(mix.what);
        const long long before = heap();
        int n = 0;
        for (; n < static_cast<int>(book->cap()); ++n) mix.login(n);
        const long long capped = heap();
        for (; n < mix.logins; ++n) mix.login(n);
        const long long after = heap();
        std::cout << mix.what << ": " << mix.logins << " logins; heap +" << (capped - before) / 1024 << " KiB for the first "
                  << book->cap() << ", +" << (after - capped) / 1024 << " KiB for the rest; " << (after - start) / 1024
                  << " KiB in all\n";
        EXPECT_LT(after - capped, bound / 20) << "past the caps nothing more is kept";
        EXPECT_LT(after - start, bound);
    }
    EXPECT_LE(book->size(), book->cap());
}
