// The development server keeps each guest's record for as long as it keeps his uid: a guest
// whose connection ends and who logs in again under the uid the server issued him gets back
// his cash, rating, results, level and avatar; a login never takes over a live connection,
// and a uid the server never issued (or has forgotten) starts a new guest. What is kept is
// bounded: a uid unused for a day goes, and so does the longest unused at the book's cap.
#include "DevServerFixture.h"
#include "GuestBook.h"

#include <malloc.h>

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
    void SetUp() override { server = std::make_unique<DevServer>(Lobby(), sendFn(), logFn()); }

    // The login's answer as conn got it.
    proto::LoginResult LogIn(int conn, const std::string& name, const std::string& uid) {
        Login(conn, name, uid);
        const auto results = ReceivedAs<proto::LoginResult>(conn, proto::mSG_LOGIN_RESULT);
        EXPECT_EQ(results.size(), 1u) << conn;
        return results.empty() ? proto::LoginResult{} : results.back();
    }

    // Two guests (conns 1 and 2, as their clients log in: "Guest" and a uid from the clock)
    // play a one-rack match for kGuestBet at table 5, won by conn 1; conn 1 also picks an avatar.
    void PlayABetMatch() {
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
        WinRack(kGuestTable, 0);
        ASSERT_FALSE(server->table(kGuestTable).inPlay) << "the match is over";
        Send(1, Msg(proto::mSG_AVATAR_DATA_SEND, proto::OneNumber{5}));
        Clear();
    }

    std::int64_t clock = 1000;
    std::shared_ptr<GuestBook> book = std::make_shared<GuestBook>();
    proto::LoginResult first, second;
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
