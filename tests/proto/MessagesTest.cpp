// Every message type against the layout the wire carries, written out here field by field:
// Write gives exactly these bytes, Read takes them back to the same message, and a message
// cut anywhere, or counting more records than it can carry, raises the EOF error.
#include "WireBytes.h"

#include "proto/GameMessages.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"

#include "kit/Errors.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace prototest;

namespace {

// One message with its expected bytes. The two functions hide the message's type, so messages of
// unrelated types fit in one list and the tests loop over them without knowing what they are.
struct Case {
    std::string name;
    Bytes expected;
    std::function<Bytes()> write;
    // Reads the bytes as the type and writes what it read.
    std::function<Bytes(MyByteArray&)> reread;
    // A shorter length at which the bytes are a whole message too (an optional last field
    // left out); 0: none.
    std::size_t wholeAt = 0;
};

// Makes a case for any type with a const Write and a static Read. The value is captured by copy,
// so the case stays usable after the caller's object is gone.
template <class T>
Case layout(std::string name, const T& value, Bytes expected) {
    return {std::move(name), std::move(expected),
            [value] {
                MyByteArray m;
                value.Write(m);
                return m.bytes();
            },
            [](MyByteArray& m) {
                // Reading is judged by writing the result out again and comparing bytes, so the
                // message types need no equality operator. An exception from Read passes straight
                // through to the caller, which the tests on cut messages rely on.
                const T read = T::Read(m);
                MyByteArray out;
                read.Write(out);
                return out.bytes();
            }};
}

// The case whose last `bytes` may be left out.
Case withOptionalEnd(Case c, std::size_t bytes) {
    // The size is unsigned, so `bytes` may not exceed the expected length. It should also be
    // smaller than it, since a result of 0 would mean that no shorter form exists.
    c.wholeAt = c.expected.size() - bytes;
    return c;
}

// Takes floats because reals go out in single precision: a field holding the double 0.1 is
// expected as the bytes of 0.1f.
Bytes reals(std::initializer_list<float> values) {
    Bytes out;
    for (float v : values) out = concat({out, f32(v)});
    return out;
}

Bytes ints(std::initializer_list<std::int32_t> values) {
    Bytes out;
    for (std::int32_t v : values) out = concat({out, i32(v)});
    return out;
}

// The uid is a parameter so that two records in a group differ, and a reader that took the same
// one twice would be noticed. The other values are repeated in userBytes, and the two have to be
// changed together.
proto::UserRecord user(std::string uid) {
    return {3, "Bob", std::move(uid), "male", 4, 1, 1300, 2500, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x30001, 1400, 11, 12, 1,
            2, 1024};
}

Bytes userBytes(const std::string& uid) {
    return concat({i32(3), str("Bob"), str(uid), str("male"),
                   ints({4, 1, 1300, 2500, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x30001, 1400, 11, 12, 1, 2, 1024})});
}

// The second member, the reason, is empty here and leaves no trace on the wire: loginHead goes
// from 42 straight to the name. The members after loginType are filled for every type, even where
// the layout does not send them.
proto::LoginResult login(std::int32_t loginType) {
    return {42, "", "Ann", "1001", 0x336699, 1250, 2500, 1, 2, 3, 4, 5, 6, 7, 8, 2, 1, 0x10001, 1300, 9, 10,
            loginType, 5, -1, 777, 150, 1039, "Green Room"};
}

// The part an accepted login shares whatever its type, up to and including the login type. For
// type 3 this is the whole message, so the 5, -1, 777 and the rest set by login(3) are not
// written.
Bytes loginHead(std::int32_t loginType) {
    return concat({i32(42), str("Ann"), str("1001"),
                   ints({0x336699, 1250, 2500, 1, 2, 3, 4, 5, 6, 7, 8, 2, 1, 0x10001, 1300, 9, 10, loginType})});
}

RelayedStrike strike() {
    return {4, 0, 3, {10, 20, 0}, {1, 2, 0}, {0.5f, -0.25f, 0.1f}, 2, 80, 1.25f, 5};
}

// Leaves out the strike's last two members, 1.25 and 5, because the two messages built on it end
// differently: the relayed strike carries both, the sent one only the 5.
Bytes strikeBytes() {
    return concat({ints({4, 0, 3}), reals({10, 20, 0, 1, 2, 0, 0.5f, -0.25f, 0.1f, 2, 80})});
}

proto::RestState rest() {
    return {6, 2, 4, 1, 0, "2002", 1, 3, 9, {{0, 0, 1, 2, -1, 100.5, 50.25}, {1, 8, 0, 0, 4, 0.1, -3}}};
}

// The ball count, 2, is not a member of the record but comes from its list. It stands after the
// uid and before 1, 3, 9, so those three numbers separate the count from the balls it counts. A
// ball is five integers and two reals.
Bytes restBytes() {
    return concat({ints({6, 2, 4, 1, 0}), str("2002"), ints({2, 1, 3, 9}), ints({0, 0, 1, 2, -1}), reals({100.5f, 50.25f}),
                   ints({1, 8, 0, 0, 4}), reals({0.1f, -3})});
}

proto::TableDetails details() {
    return {4, 7, 0, 1, 3, 1, 2, 1, 1, 1, 0, "1001", "empty", "1001", "Ann", "empty", 1, 0, 250};
}

proto::TableRecord tableRecord(std::int32_t table) {
    return {table, 1, 0, 2, 1, 0, 2, 0, 1, 1, "a", "b", "a", "A", "B", 1, 30};
}

Bytes tableRecordBytes(std::int32_t table) {
    return concat({ints({table, 1, 0, 2, 1, 0, 2, 0, 1, 1}), str("a"), str("b"), str("a"), str("A"), str("B"), ints({1, 30})});
}

// The first player is absent. On the wire the text "null" takes the whole place of such a player,
// with no name or numbers after it, and the second player follows at once.
proto::GameOver gameOver() {
    return {4, 1, 0, 1, 0, 1, 1, 77, 0, std::nullopt, proto::GameOver::Player{"2002", "Bob", 1310, 90, 1, 2, 3, 4, 5, 6, 7, 8}};
}

std::vector<Case> cases() {
    const proto::UserDetailsGroup group{{user("2002"), user("3003")}};
    const proto::TableDetailsGroup tables{{tableRecord(0), tableRecord(49)}};
    // The row count goes out third, after 10 and 12.
    const proto::RankData ranks{10, 12, {{"Ann", 1500}, {"Bob", 1400}}};
    // Here the count goes out first, before the 1, and the two lists are interleaved: Ann, 4, Bob,
    // 2.
    const proto::DailyRunouts runouts{1, {"Ann", "Bob"}, {4, 2}};
    const proto::FriendsRating friends{20, {0, 1300, -1}};
    // A result left at its defaults starts with -1, which marks a refusal: only the reason
    // follows, and none of the account's fields.
    proto::LoginResult refused;
    refused.reason = "Lobby is full";
    // In an accepted login the same member travels at the very end, after the room name, and only
    // when it is not empty. Without it the message simply stops at the room name, so Read has to
    // take the end of the bytes there as no key.
    proto::LoginResult keyed = login(0);
    keyed.reason = "0123abcd";
    // The expected bytes are spelled out rather than taken from the message types, so a change to
    // a layout shows up here. Defaults count as layout too: an untouched RestState goes out with
    // -1 as its third number and "all" as its text. A bool, as in the table set-up, takes a full
    // four-byte integer.
    return {
        // ---- room ----
        layout("login details", proto::LoginDetails{"1.6.02", "Ann", "pw", "1001", "female", 3},
               concat({str("1.6.02"), str("Ann"), str("pw"), str("1001"), str("female"), i32(3)})),
        layout("login result", login(1),
               concat({loginHead(1), ints({5, -1, 777, 150, 1039}), str("Green Room")})),
        layout("login result of type 3 ends at the login type", login(3), loginHead(3)),
        withOptionalEnd(layout("an accepted login's key follows the tail", keyed,
                               concat({loginHead(0), ints({5, -1, 777, 150, 1039}), str("Green Room"), str("0123abcd")})),
                        str("0123abcd").size()),
        layout("refused login result", refused, concat({i32(-1), str("Lobby is full")})),
        layout("user record", user("2002"), userBytes("2002")),
        layout("user details group", group, concat({i32(2), userBytes("2002"), userBytes("3003")})),
        layout("empty user details group", proto::UserDetailsGroup{}, i32(0)),
        layout("user logout", proto::UserLogout{3, "Bob", "2002"}, concat({i32(3), str("Bob"), str("2002")})),
        layout("room chat sent", proto::RoomChatSend{2, "hi", "00ff00"}, concat({i32(2), str("hi"), str("00ff00")})),
        layout("room chat", proto::RoomChat{999, "900", "maintenance", "FF0000"},
               concat({i32(999), str("900"), str("maintenance"), str("FF0000")})),
        layout("instant message sent", proto::IMSend{"2002", "hello", "000000"},
               concat({str("2002"), str("hello"), str("000000")})),
        layout("instant message", proto::IM{"1001", "2002", "hello", "000000"},
               concat({str("1001"), str("2002"), str("hello"), str("000000")})),
        layout("change room", proto::ChangeRoom{3, "Blue"}, concat({i32(3), str("Blue")})),
        layout("one number", proto::OneNumber{-7}, i32(-7)),
        layout("one text", proto::OneText{"user name"}, str("user name")),
        layout("rank data", ranks, concat({ints({10, 12, 2}), str("Ann"), i32(1500), str("Bob"), i32(1400)})),
        layout("daily run-outs", runouts, concat({ints({2, 1}), str("Ann"), i32(4), str("Bob"), i32(2)})),
        layout("friends' ratings", friends, ints({3, 20, 0, 1300, -1})),
        layout("invites", proto::Invites{"1001", 900, 3, 12}, concat({str("1001"), ints({900, 3, 12})})),
        layout("access token", proto::AccessToken{"1001", "tok"}, concat({str("1001"), str("tok")})),
        layout("user number", proto::UserNumber{"2002", 513}, concat({str("2002"), i32(513)})),
        layout("named number", proto::NamedNumber{"Ann", 4}, concat({str("Ann"), i32(4)})),
        layout("update stats", proto::UpdateStats{2500, 4}, ints({2500, 4})),
        // ---- tables ----
        layout("table seat", proto::TableSeat{"1001", 4, -1}, concat({str("1001"), ints({4, -1})})),
        layout("table number", proto::TableNumber{4, 1}, ints({4, 1})),
        layout("seat number", proto::SeatNumber{4, 1, 250}, ints({4, 1, 250})),
        layout("table join", proto::TableJoin{"2002", 4, 1, "1001", 1, 0},
               concat({str("2002"), ints({4, 1}), str("1001"), ints({1, 0})})),
        layout("table exit", proto::TableExit{"2002", "empty"}, concat({str("2002"), str("empty")})),
        layout("table set-up", proto::TableSetup{4, true, 3, 1}, ints({4, 1, 3, 1})),
        layout("table details", details(),
               concat({ints({4, 7, 0, 1, 3, 1, 2, 1, 1, 1, 0}), str("1001"), str("empty"), str("1001"), str("Ann"),
                       str("empty"), ints({1, 0, 250})})),
        layout("table record", tableRecord(7), tableRecordBytes(7)),
        layout("table details group", tables, concat({i32(2), tableRecordBytes(0), tableRecordBytes(49)})),
        layout("pressed start", proto::PressedStart{4, 0, 1, 1, 321}, ints({4, 0, 1, 1, 321})),
        // ---- game ----
        layout("relayed strike", strike(), concat({strikeBytes(), f32(1.25f), i32(5)})),
        layout("strike sent", proto::GameStrikeSend{"1001", strike()}, concat({str("1001"), strikeBytes(), i32(5)})),
        layout("rest state", rest(), restBytes()),
        layout("rest state without balls", proto::RestState{}, concat({ints({0, 0, -1, 1, 1}), str("all"), ints({0, 0, 0, 0})})),
        layout("cue ball", proto::CueBallPlace{4, "all", 120.5, 60.25}, concat({i32(4), str("all"), reals({120.5f, 60.25f})})),
        layout("cue", proto::CueAim{4, 1.5, 80, -0.25, 3, 0}, concat({i32(4), reals({1.5f, 80, -0.25f}), ints({3, 0})})),
        layout("game over sent", proto::GameOverSend{4, 1, 0, 1}, ints({4, 1, 0, 1})),
        layout("game over with one player", gameOver(),
               concat({ints({4, 1, 0, 1, 0, 1, 1, 77, 0}), str("null"), str("2002"), str("Bob"),
                       ints({1310, 90, 1, 2, 3, 4, 5, 6, 7, 8})})),
        layout("propose bet", proto::ProposeBet{4, 1, -1, 1}, ints({4, 1, -1, 1})),
        layout("change item sent", proto::ChangeItemSend{3, 500}, ints({3, 500})),
        layout("change item", proto::ChangeItem{"1001", -3, 500, 0x10001}, concat({str("1001"), ints({-3, 500, 0x10001})})),
    };
}

} // namespace

TEST(Messages, EachTypeWritesItsLayoutAndReadsItBack) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Bytes written = c.write();
        EXPECT_EQ(toHex(written), toHex(c.expected));
        MyByteArray in(written);
        EXPECT_EQ(toHex(c.reread(in)), toHex(written));
        // Comparing bytes alone could miss a last field that Read skips, if its default happens to
        // equal the value sent. Leftover bytes give that away.
        EXPECT_EQ(in.bytesAvailable(), 0u) << "every byte is a field";
    }
}

TEST(Messages, AMessageCutAnywhereRaisesTheEOFError) {
    for (const Case& c : cases()) {
        const Bytes written = c.write();
        // Cuts run from nothing at all to one byte short of the whole. A cut inside a text fails
        // too, because the text's closing zero is then gone.
        for (std::size_t n = 0; n < written.size(); ++n) {
            // The one shorter length that is a complete message is passed over. The n > 0 test is
            // needed because wholeAt is 0 for cases without such a length, and their empty message
            // still has to be refused.
            if (n == c.wholeAt && n > 0) continue;
            MyByteArray cut(Bytes(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(n)));
            // EXPECT_THROW also accepts an exception derived from the one named, so a group may
            // answer a cut with a more specific error about its count.
            EXPECT_THROW(c.reread(cut), kit::EOFError) << c.name << " cut to " << n << " bytes";
        }
    }
}

TEST(Messages, RealsTravelAsSinglePrecision) {
    MyByteArray m;
    proto::CueBallPlace{4, "all", 0.1, 1e40}.Write(m);
    // Writing leaves the position behind the last byte, so it has to go back to the start before
    // the same array can be read.
    m.setPosition(0);
    const proto::CueBallPlace read = proto::CueBallPlace::Read(m);
    EXPECT_EQ(read.x, static_cast<double>(0.1f));
    // 1e40 is above the largest single, about 3.4e38, so it arrives as infinity and not as an
    // error.
    EXPECT_TRUE(std::isinf(read.y));
}

TEST(Messages, CountsBeyondWhatAMessageCarriesAreRefused) {
    struct Count {
        const char* what;
        Bytes bytes;
        std::function<void(MyByteArray&)> read;
    };
    // A rest state that stops where its first ball would begin, so whatever count is put in has no
    // ball bytes behind it.
    const auto restWith = [](std::int32_t count) { return concat({ints({0, 0, 4, 1, 1}), str("all"), i32(count), ints({0, 0, 0})}); };
    // The counts are wrong in different ways: over a fixed limit, below zero, or larger than the
    // bytes that follow can hold. The ratings, for instance, claim five and bring two. INT32_MAX
    // also tries a count that would overflow 32 bits if multiplied by a record's size.
    const Count counts[] = {
        {"17 balls", restWith(17), [](MyByteArray& m) { proto::RestState::Read(m); }},
        {"a negative ball count", restWith(-1), [](MyByteArray& m) { proto::RestState::Read(m); }},
        {"a million users in a few bytes", concat({i32(1000000), userBytes("2002")}),
         [](MyByteArray& m) { proto::UserDetailsGroup::Read(m); }},
        {"every table there is in one record's bytes", concat({i32(INT32_MAX), tableRecordBytes(0)}),
         [](MyByteArray& m) { proto::TableDetailsGroup::Read(m); }},
        {"rank rows", concat({ints({0, 1, 3}), str("Ann"), i32(1)}), [](MyByteArray& m) { proto::RankData::Read(m); }},
        {"run-out rows", concat({ints({3, 1}), str("Ann"), i32(1)}), [](MyByteArray& m) { proto::DailyRunouts::Read(m); }},
        {"ratings", ints({5, 0, 1, 2}), [](MyByteArray& m) { proto::FriendsRating::Read(m); }},
    };
    for (const Count& c : counts) {
        MyByteArray m(c.bytes);
        // The narrower type is asked for on purpose: a plain EOFError, raised by running off the
        // end while reading records, would not pass.
        EXPECT_THROW(c.read(m), proto::CountError) << c.what;
    }
    // The most balls a rest state may carry is a full rack; a group counting below 0 has none.
    proto::RestState full;
    // Fills the list to the limit with default balls; one more would be the 17 refused above.
    full.balls.resize(proto::kMaxBallRecords);
    MyByteArray m;
    full.Write(m);
    m.setPosition(0);
    // The literal 16 pins the limit itself, so changing the constant shows up here.
    EXPECT_EQ(proto::RestState::Read(m).balls.size(), 16u);
    MyByteArray none(concat({i32(-4), userBytes("2002")}));
    EXPECT_TRUE(proto::UserDetailsGroup::Read(none).records.empty());
}

TEST(Messages, AWholeMessageIsIdCodeAndFields) {
    // Encode puts only the id and the code, four bytes each, before the fields, twelve bytes in
    // this case. The frame's length and checksum are not part of it.
    const MyByteArray m = proto::Encode(proto::mSG_GAME_TIME_UP_SEND, 0x01020304, proto::OneNumber{4});
    EXPECT_EQ(toHex(m.bytes()), toHex(ints({184, 0x01020304, 4})));
    MyByteArray in(m.bytes());
    // The header is read first and leaves the position at the first field, where the message's own
    // Read carries on.
    const proto::Header h = proto::Header::Read(in);
    EXPECT_EQ(h.id, proto::mSG_GAME_TIME_UP_SEND);
    EXPECT_EQ(h.code, 0x01020304);
    EXPECT_EQ(proto::OneNumber::Read(in).value, 4);
}
