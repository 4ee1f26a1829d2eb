// The development server's room: logins, users, chat, instant messages, bad frames.
#include "DevServerFixture.h"

#include <algorithm>
#include <cmath>

using DevServerRoom = DevServerFixture;

TEST_F(DevServerRoom, LoginIsAnsweredWithTheFullLoginResult) {
    Login(1, "Alice", "1001");
    auto results = Received(1, proto::mSG_LOGIN_RESULT);
    ASSERT_EQ(results.size(), 1u);
    // Bound as a mutable reference because reading moves the array's own position; the check below
    // for bytes left over depends on that.
    MyByteArray& m = results[0];
    const proto::LoginResult r = proto::LoginResult::Read(m);
    EXPECT_GE(r.idx, 0);
    EXPECT_EQ(r.name, "Alice");
    EXPECT_EQ(r.uid, "1001");
    // Bit 0 stands for the first cue and bit 16 for the first cloth. Masking before the comparison
    // lets further owned items pass without failing the test.
    EXPECT_EQ(r.inventory & 0x10001, 0x10001) << "first cue and cloth owned";
    EXPECT_EQ(r.loginType, 0);
    EXPECT_EQ(r.newUser, -1) << "not a new member";
    EXPECT_EQ(r.bonus, 0) << "no bonus";
    EXPECT_FALSE(r.lobbyName.empty()) << "lobby name";
    // Nothing may be left once every field is read. A field added to the message on one side only
    // would show up here even if all the values above still matched.
    EXPECT_EQ(m.bytesAvailable(), 0u);
    EXPECT_EQ(server->userCount(), 1);
    // A substring search, so the password is found even in the middle of a longer log line.
    for (const auto& line : log) EXPECT_EQ(line.find("secret-password"), std::string::npos) << line;
}

TEST_F(DevServerRoom, TwoUsersSeeEachOther) {
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");

    // The newcomer gets the room without itself; the room gets the newcomer.
    auto group = Received(2, proto::mSG_USER_DETAILS_GRP);
    // ASSERT leaves the test at once, where EXPECT would go on and index an empty vector on the
    // next line.
    ASSERT_EQ(group.size(), 1u);
    const proto::UserDetailsGroup room = proto::UserDetailsGroup::Read(group[0]);
    ASSERT_EQ(room.records.size(), 1u);
    const proto::UserRecord& alice = room.records[0];
    EXPECT_EQ(alice.uid, "1001");
    EXPECT_EQ(alice.name, "Alice");
    // Alice has only logged in, and -1 is the table index of a user who sits at no table.
    EXPECT_EQ(alice.tableIdx, -1);
    EXPECT_EQ(group[0].bytesAvailable(), 0u);

    auto arrivals = ReceivedAs<proto::UserRecord>(1, proto::mSG_USER_LOGIN);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].uid, "1002");
    EXPECT_TRUE(Received(2, proto::mSG_USER_LOGIN).empty()) << "nobody is told of their own arrival";

    // Every table's state reaches the newcomer.
    auto tables = ReceivedAs<proto::TableDetailsGroup>(2, proto::mSG_TABLE_DETAILS_GROUP_RECEIVE);
    // All tables travel in one message. Nobody has joined a table in this test, so the count
    // includes the empty ones.
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].records.size(), static_cast<std::size_t>(DevServer::TABLE_COUNT));

    // Drops what the two logins produced, so the logout counted below can only come from the
    // disconnection.
    Clear();
    server->Disconnected(2);
    auto gone = ReceivedAs<proto::UserLogout>(1, proto::mSG_USER_LOGOUT);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].name, "Bob");
    EXPECT_EQ(gone[0].uid, "1002");
    EXPECT_EQ(server->userCount(), 1);
}

// Every guest's client asks for "Guest"; the room must still tell its players apart.
TEST_F(DevServerRoom, EachGuestIsGivenANameOfHisOwn) {
    // Gives the name from a connection's only login result. Fatal assertions cannot be used in a
    // function that returns a value, so a missing or repeated result yields a text that does not
    // start with "Guest" and fails the prefix check below.
    auto nameGiven = [&](int conn) {
        auto results = ReceivedAs<proto::LoginResult>(conn, proto::mSG_LOGIN_RESULT);
        return results.size() == 1 ? results[0].name : std::string("(no login result)");
    };
    Login(1, "Guest", "2001");
    Login(2, "Guest", "2002");
    // An empty name is treated like "Guest": this connection must get a numbered guest name too.
    Login(3, "", "2003");
    Login(4, "Alice", "2004");
    const std::string first = nameGiven(1), second = nameGiven(2), third = nameGiven(3);
    // Searching backwards from position 0 can match only at position 0, so this is a test for the
    // prefix and not for "Guest" anywhere in the name.
    for (const std::string& name : {first, second, third}) EXPECT_EQ(name.rfind("Guest", 0), 0u) << name;
    EXPECT_NE(first, "Guest");
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    // Inequality does not carry over from one pair to the next, so the first and third names need
    // a comparison of their own.
    EXPECT_NE(first, third);
    EXPECT_EQ(nameGiven(4), "Alice") << "a name of one's own is kept";

    // Each sees the others by the names the server gave them.
    const auto room = ReceivedAs<proto::UserDetailsGroup>(2, proto::mSG_USER_DETAILS_GRP);
    ASSERT_EQ(room.size(), 1u);
    // Connection 2 was the second to log in, so its room listing holds the first guest alone;
    // those who came later are not in it.
    ASSERT_EQ(room[0].records.size(), 1u);
    EXPECT_EQ(room[0].records[0].name, first);
    const auto arrivals = ReceivedAs<proto::UserRecord>(1, proto::mSG_USER_LOGIN);
    // Connection 1 was there for the logins of 2, 3 and 4, and the arrivals are stored in that
    // order, which the indexes below rely on.
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(arrivals[0].name, second);
    EXPECT_EQ(arrivals[1].name, third);

    // A number once given is not given again, though its guest has gone; a guest who comes
    // back under the name and the uid he was given (from another lobby) keeps them. The uid
    // his client made is not the one that holds his name.
    const auto firstResult = ReceivedAs<proto::LoginResult>(1, proto::mSG_LOGIN_RESULT);
    // Reading an inbox does not empty it: the result already seen through nameGiven is found here
    // again.
    ASSERT_EQ(firstResult.size(), 1u);
    const std::string firstUid = firstResult[0].uid;
    // The server replaced the uid the client sent. The returning guest must therefore show the uid
    // from the login result, as connection 7 does below.
    EXPECT_NE(firstUid, "2001");
    server->Disconnected(1);
    Login(5, "Guest", "2005");
    const std::string fifth = nameGiven(5);
    // The name of the guest who left is compared as well as those still in use, so a server that
    // only looked at who is present would fail.
    for (const std::string& earlier : {first, second, third}) EXPECT_NE(fifth, earlier);
    // This login must not use up the name: connection 7 asks for the same one next and has to get
    // it.
    Login(6, first, "2001");
    EXPECT_NE(nameGiven(6), first) << "his name, under the uid anyone could send";
    Login(7, first, firstUid);
    EXPECT_EQ(nameGiven(7), first);
    // uidOf returns an optional, and an empty one equals no string, so this also fails if
    // connection 7 was not let in.
    EXPECT_EQ(server->uidOf(7), firstUid);
}

// A guest number whose name someone in the room already goes by is passed over.
TEST_F(DevServerRoom, AGuestNameInUseIsNotGivenAgain) {
    // These clients ask for numbered names outright: for n = 2 the login is "Guest2" with uid
    // 3002. A server that merely counted its own guests from 1 would give connection 4 a name
    // already taken.
    for (int n = 1; n <= 3; ++n) Login(n, "Guest" + std::to_string(n), "300" + std::to_string(n));
    Login(4, "Guest", "3004");
    auto results = ReceivedAs<proto::LoginResult>(4, proto::mSG_LOGIN_RESULT);
    ASSERT_EQ(results.size(), 1u);
    for (int n = 1; n <= 3; ++n) EXPECT_NE(results[0].name, "Guest" + std::to_string(n));
}

TEST_F(DevServerRoom, UidsAreUniqueInTheRoom) {
    Login(1, "", "");
    Login(2, "Bob", "1002");
    // A uid already in use does not refuse the login; the newcomer is let in under another one.
    Login(3, "Impostor", "1002");
    const auto first = server->uidOf(1), third = server->uidOf(3);
    // Both optionals must hold a value before they are dereferenced below.
    ASSERT_TRUE(first && third);
    EXPECT_FALSE(first->empty());
    EXPECT_NE(*third, "1002");
    EXPECT_NE(*first, *third);
}

TEST_F(DevServerRoom, LoginsThatAreRefused) {
    struct Case {
        const char* what;
        std::int32_t loginType;
        int usersBefore;
    };
    // The limit of two users is set for every case, but only "full lobby" fills it. In the others
    // the room is empty, so the login type alone must cause the refusal.
    for (const Case& c : {Case{"social-network login", 3, 0}, Case{"full lobby", 0, 2}, Case{"member without a sign-in", 1, 0}, Case{"unknown login type", 7, 0}}) {
        DevServer::Options o = options();
        o.maxUsers = 2;
        // Each case gets a fresh server; users left over from "full lobby" would otherwise refuse
        // the next case for the wrong reason.
        server = std::make_unique<DevServer>(o, sendFn(), logFn());
        Clear();
        // Connections 10 and 11 with uids u0 and u1 keep clear of connection 1 and uid 2000, which
        // belong to the login under test.
        for (int i = 0; i < c.usersBefore; ++i) Login(10 + i, "u", "u" + std::to_string(i));
        Login(1, "Late", "2000", c.loginType);
        auto results = ReceivedAs<proto::LoginResult>(1, proto::mSG_LOGIN_RESULT);
        ASSERT_EQ(results.size(), 1u) << c.what;
        // A refusal is an ordinary login result with index -1 and a reason; an accepted login has
        // an index of 0 or more.
        EXPECT_EQ(results[0].idx, -1) << c.what;
        EXPECT_FALSE(results[0].reason.empty()) << c.what;
        EXPECT_FALSE(server->uidOf(1)) << c.what;
    }
}

TEST_F(DevServerRoom, NothingButTheLoginIsHeardBeforeTheLogin) {
    // Opens the connection without logging in. Bob is logged in so that there is someone who would
    // hear the line if it were relayed.
    server->Connected(1);
    Login(2, "Bob", "1002");
    Chat(1, 0, "hello", "000000");
    EXPECT_TRUE(Received(2, proto::mSG_MSGROOM_RECEIVE).empty());
    EXPECT_TRUE(Logged("not logged in"));
}

TEST_F(DevServerRoom, RoomChatReachesEveryoneWithTheSendersUid) {
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");
    Clear();
    Chat(1, 3, "hello <b>all</b>", "00FF00");
    // The speaker is in the loop too: a client gets its own line back from the server.
    for (int conn : {1, 2}) {
        auto lines = ReceivedAs<proto::RoomChat>(conn, proto::mSG_MSGROOM_RECEIVE);
        ASSERT_EQ(lines.size(), 1u) << conn;
        EXPECT_EQ(lines[0].channel, 3);
        EXPECT_EQ(lines[0].uid, "1001");
        EXPECT_EQ(lines[0].text, "hello <b>all</b>") << "escaping is the receiving client's";
        EXPECT_EQ(lines[0].colour, "00FF00");
    }
}

TEST_F(DevServerRoom, RoomChatThatIsMendedOrIgnored) {
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");
    struct Case {
        std::int32_t room;
        std::string text, colour;
        bool relayed;
        std::string textSeen, colourSeen;
    };
    // The literal with control characters is split before its "c" because a hex escape takes every
    // hex digit that follows, and "\x01c" would be a single character. The long text shows the
    // limit: 2000 characters go in and the first 512 come out.
    const Case cases[] = {
        {0, "x", "red", true, "x", "000000"},                  // not six hex digits
        {0, "a\nb\x01" "c", "123abc", true, "abc", "123abc"},  // control characters dropped
        {0, std::string(2000, 'z'), "000000", true, std::string(512, 'z'), "000000"},
        {999, "fake broadcast", "000000", false, "", ""},      // the server's own channels
        {998, "fake notice", "000000", false, "", ""},
        {0, "", "000000", false, "", ""},
    };
    for (const Case& c : cases) {
        Clear();
        Chat(1, c.room, c.text, c.colour);
        auto lines = ReceivedAs<proto::RoomChat>(2, proto::mSG_MSGROOM_RECEIVE);
        // The label is cut to 20 characters so that a failure does not print the 2000-character
        // text.
        ASSERT_EQ(lines.size(), c.relayed ? 1u : 0u) << c.text.substr(0, 20);
        if (!c.relayed) continue;
        EXPECT_EQ(lines[0].text, c.textSeen);
        EXPECT_EQ(lines[0].colour, c.colourSeen);
    }
}

TEST_F(DevServerRoom, InstantMessagesGoToTheAddresseeWithACopyForTheSender) {
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");
    Login(3, "Carol", "1003");
    Clear();
    Send(1, Msg(proto::mSG_MSGIM_SEND, proto::IMSend{"1002", "psst", "00ff00"}));
    for (int conn : {1, 2}) {
        // The fields are read raw and in order, not through the message type, so a change of field
        // order made in both its reader and writer would still fail here. Each read moves the
        // position, hence the non-const copy.
        auto raw = Received(conn, proto::mSG_MSGIM_RECEIVE);
        ASSERT_EQ(raw.size(), 1u) << conn;
        // On the wire: the addressee, the sender, the text, the colour.
        EXPECT_EQ(raw[0].ReadStrField(), "1002");
        EXPECT_EQ(raw[0].ReadStrField(), "1001");
        EXPECT_EQ(raw[0].ReadStrField(), "psst");
        EXPECT_EQ(raw[0].ReadStrField(), "00ff00");
    }
    EXPECT_TRUE(inbox[3].empty());
}

TEST_F(DevServerRoom, InstantMessageToSomeoneNotInTheRoomReturnsOnlyTheSendersCopy) {
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");
    Clear();
    // Two things are wrong at once, an unknown addressee and a colour that is no colour. Neither
    // stops the sender's copy, which keeps the addressee as typed.
    Send(1, Msg(proto::mSG_MSGIM_SEND, proto::IMSend{"4242", "anyone?", "zz"}));
    auto ims = ReceivedAs<proto::IM>(1, proto::mSG_MSGIM_RECEIVE);
    ASSERT_EQ(ims.size(), 1u);
    EXPECT_EQ(ims[0].to, "4242");
    EXPECT_EQ(ims[0].from, "1001");
    EXPECT_EQ(ims[0].colour, "000000") << "a colour that is not one is mended";
    EXPECT_TRUE(inbox[2].empty());
    EXPECT_TRUE(Logged("not in the room"));

    Clear();
    Send(1, Msg(proto::mSG_MSGIM_SEND, proto::IMSend{"1002", "", "000000"}));
    Send(1, Msg(proto::mSG_MSGIM_SEND, proto::IMSend{"", "to nobody", "000000"}));
    // Checks the inbox as a whole: an empty text or an empty addressee gives not even the sender's
    // copy.
    EXPECT_TRUE(inbox.empty());
}

TEST_F(DevServerRoom, ChatReachesTheSpeakersOwnAudience) {
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");
    Login(3, "Carol", "1003");
    Login(4, "Dan", "1004");
    Join(1, "1001", 4, 0);
    Join(2, "1002", 4, -1);  // watching
    Join(3, "1003", 9, 0);
    struct Case {
        int speaker;
        std::vector<int> hear;
    };
    // Alice and the watching Bob share table 4, so each hears the other. Carol is alone at table
    // 9. Dan sits at no table and hears only himself, which shows that talk at a table does not
    // reach the lobby, nor the reverse.
    const Case cases[] = {{1, {1, 2}}, {2, {1, 2}}, {3, {3}}, {4, {4}}};
    for (const Case& c : cases) {
        Clear();
        Chat(c.speaker, 0, "line", "000000");
        for (int conn : {1, 2, 3, 4}) {
            const bool hears = std::find(c.hear.begin(), c.hear.end(), conn) != c.hear.end();
            EXPECT_EQ(Received(conn, proto::mSG_MSGROOM_RECEIVE).size(), hears ? 1u : 0u)
                << "speaker " << c.speaker << ", listener " << conn;
        }
    }
}

// -- frames ----------------------------------------------------------------------------------

TEST_F(DevServerRoom, FramesSplitOrJoinedAreAllHeard) {
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");
    Clear();
    std::vector<std::uint8_t> stream;
    for (const char* text : {"one", "two", "three"}) {
        const auto f = proto::EncodeFrame(Msg(proto::mSG_MSGROOM_SEND, proto::RoomChatSend{0, text, "000000"}), kAddend).value();
        stream.insert(stream.end(), f.begin(), f.end());
    }
    // Byte by byte, then all at once: the same three lines either way.
    for (bool byteByByte : {true, false}) {
        // Without this the second pass would find six lines, as the first pass's three would still
        // be in the inbox.
        Clear();
        // Fed one byte at a time, the server has to keep an unfinished frame from one call to the
        // next.
        if (byteByByte)
            for (std::uint8_t b : stream) server->Received(1, &b, 1);
        else
            server->Received(1, stream.data(), stream.size());
        auto lines = ReceivedAs<proto::RoomChat>(2, proto::mSG_MSGROOM_RECEIVE);
        ASSERT_EQ(lines.size(), 3u) << byteByByte;
        EXPECT_EQ(lines[2].text, "three");
    }
}

TEST_F(DevServerRoom, BadFramesAreDroppedAndTheStreamRecovers) {
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");
    const MyByteArray hello = Msg(proto::mSG_MSGROOM_SEND, proto::RoomChatSend{0, "hello", "000000"});
    const auto good = proto::EncodeFrame(hello, kAddend).value();

    struct Case {
        const char* what;
        std::vector<std::uint8_t> frame;
        const char* logPart;
    };
    // Copies the good frame and overwrites its first four bytes with the length, highest byte
    // first. The cap plus one, 1048577, becomes 00 10 00 01, and -8 becomes FF FF FF F8.
    auto withLength = [&](std::int32_t length) {
        auto f = good;
        f[0] = static_cast<std::uint8_t>(length >> 24);
        f[1] = static_cast<std::uint8_t>(length >> 16);
        f[2] = static_cast<std::uint8_t>(length >> 8);
        f[3] = static_cast<std::uint8_t>(length);
        return f;
    };
    auto badSum = good;
    // Flips one bit outside the four length bytes, so the frame still ends where it should and the
    // checksum is what must catch it.
    badSum[7] ^= 2;
    const Case cases[] = {
        {"checksum", badSum, "checksum"},
        {"length below a header, id and code", withLength(15), "out of bounds"},
        {"negative length", withLength(-8), "out of bounds"},
        {"length above the cap", withLength((1 << 20) + 1), "out of bounds"},
        {"another addend", proto::EncodeFrame(hello, kAddend + 2).value(), "checksum"},
    };
    for (const Case& c : cases) {
        Clear();
        server->Received(1, c.frame.data(), c.frame.size());
        EXPECT_TRUE(Received(2, proto::mSG_MSGROOM_RECEIVE).empty()) << c.what;
        EXPECT_TRUE(Logged(c.logPart)) << c.what;
        // The good frame comes in a call of its own: nothing kept from the bad one may be joined
        // to its front, or it would be lost as well.
        server->Received(1, good.data(), good.size());
        EXPECT_EQ(Received(2, proto::mSG_MSGROOM_RECEIVE).size(), 1u) << c.what << ": the next good frame is heard";
    }
}

TEST_F(DevServerRoom, MessagesThatAreCutOrForeignAreIgnored) {
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");
    struct Case {
        const char* what;
        MyByteArray payload;
        const char* logPart;
    };
    // The text's closing zero and the colour are cut off.
    MyByteArray cut = Msg(proto::mSG_MSGROOM_SEND, proto::RoomChatSend{0, "no zero", "000000"});
    // Eight bytes go: the six colour digits, the zero that ends them, and the zero that ends the
    // text. The cut is made in the payload, so the reader of the fields must notice it.
    cut = MyByteArray(std::vector<std::uint8_t>(cut.bytes().begin(), cut.bytes().end() - 8));
    const MyByteArray foreign = Msg(proto::mSG_MSGROOM_SEND, proto::RoomChatSend{0, "hi", "000000"}, kCode + 1);
    const Case cases[] = {
        {"string without its zero", cut, "ends before its fields"},
        {"another message code", foreign, "not ours"},
        {"unknown id", Msg(4242), "not served"},
    };
    for (const Case& c : cases) {
        Clear();
        Send(1, c.payload);
        EXPECT_TRUE(Received(2, proto::mSG_MSGROOM_RECEIVE).empty()) << c.what;
        EXPECT_TRUE(Logged(c.logPart)) << c.what;
    }
    // A bad message costs the sender only that message; the connection and its login stay.
    EXPECT_EQ(server->userCount(), 2) << "nobody is dropped for a bad message";
}

TEST_F(DevServerRoom, AdminCommandsNeedAnAdministrator) {
    Login(1, "Alice", "1001");
    Login(2, "Root", "900");
    const MyByteArray bc = Msg(proto::mSG_BROADCAST, proto::OneText{"maintenance soon"});

    Clear();
    Send(1, bc);
    EXPECT_TRUE(Received(2, proto::mSG_MSGROOM_RECEIVE).empty());
    EXPECT_TRUE(Logged("not an administrator"));

    Clear();
    // The same bytes that were refused from Alice are obeyed from connection 2, so the sender
    // decides and not the message.
    Send(2, bc);
    auto lines = ReceivedAs<proto::RoomChat>(1, proto::mSG_MSGROOM_RECEIVE);
    ASSERT_EQ(lines.size(), 1u);
    // Ordinary chat on channel 999 is ignored, so a line arriving there can only have come from
    // the server's broadcast.
    EXPECT_EQ(lines[0].channel, 999);

    // A lock keeps everyone but administrators out.
    Send(2, Msg(proto::mSG_LOCK));
    Login(3, "Late", "1003");
    auto refused = ReceivedAs<proto::LoginResult>(3, proto::mSG_LOGIN_RESULT);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].idx, -1);
}
