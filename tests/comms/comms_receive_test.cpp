// Shell::Receive: the login filter, the routing of every incoming id to its handler, ids
// nothing handles, and messages that end before their fields do.
#include "support/CommsFixture.h"

#include <gtest/gtest.h>

using namespace commstest;

namespace {

class CommsReceive : public CommsFixture {
protected:
    // Hands one payload to Receive; returns the handlers that ran.
    std::vector<std::string> receive(const Bytes& payload, std::size_t startAt = 0) {
        shell->calls.clear();
        MyByteArray m(payload);
        m.setPosition(startAt);
        shell->Receive(m);
        EXPECT_EQ(m.position(), m.length()) << "the payload is not consumed to its end";
        std::vector<std::string> out;
        for (const auto& c : shell->calls) out.push_back(c.handler);
        return out;
    }
    using Handlers = std::vector<std::string>;
};

} // namespace

TEST_F(CommsReceive, BeforeTheLoginOnlyTheLoginResultAndTheAccessTokenGetThrough) {
    struct Case {
        std::int32_t id;
        Handlers before;
    };
    const Case cases[] = {
        {proto::mSG_LOGIN_RESULT, {"ReceiveLoginResult"}},
        {proto::mSG_ACCESSTOKEN_RECEIVE, {"ReceiveAccessToken"}},
        {proto::mSG_MSGROOM_RECEIVE, {}},
        {proto::mSG_USER_DETAILS, {}},
        {proto::mSG_TABLE_JOIN_RECEIVE, {}},
        {proto::mSG_GAME_STRIKE_RECEIVE, {}},
    };
    for (const Case& c : cases) {
        shell->bLoggedIn = false;
        trace.lines.clear();
        EXPECT_EQ(receive(message(c.id, 99, i32(0))), c.before) << c.id;
        // The entry line is written either way.
        EXPECT_TRUE(trace.contains("Shell Receive - message_id: " + std::to_string(c.id) + ", code: 99")) << c.id;
        shell->bLoggedIn = true;
        EXPECT_EQ(receive(message(c.id, 99, i32(0))).size(), 1u) << c.id;
    }
}

TEST_F(CommsReceive, EveryIdReachesItsOwnHandler) {
    shell->bLoggedIn = true;
    const std::pair<std::int32_t, const char*> routes[] = {
        {1, "ReceiveLoginResult"}, {2, "ReceiveUserLogin"}, {3, "ReceiveUserLogout"},
        {4, "ReceiveMsgRoom"}, {5, "ReceiveUserDetails"}, {6, "ReceiveMsgIM"},
        {9, "ReceiveUserDetailsGroup"}, {10, "ReceiveRankData"}, {11, "ReceiveDailyRunouts"},
        {160, "ReceiveTableJoin"}, {161, "ReceiveTableExit"}, {162, "ReceiveTableSit"},
        {163, "ReceiveTableStand"}, {164, "ReceiveTableJoinFail"}, {165, "ReceiveTableSitFail"},
        {166, "ReceiveTableDetails"}, {167, "ReceiveTableDetailsGroup"}, {168, "ReceivePressedStart"},
        {170, "ReceiveGameOver"}, {176, "ReceiveGameStrike"}, {177, "ReceiveGameBalls"},
        {178, "ReceiveGameCueBall"}, {179, "ReceiveGameCue"}, {180, "ReceiveProposeBet"},
        {182, "ReceiveChangeCue"}, {184, "ReceiveTimeUp"}, {186, "ReceiveCancelShot"},
        {187, "ReceiveChangeCloth"}, {188, "ReceivePushShot"}, {189, "ReceivePlayerTurn"},
        {195, "ReceiveSearchStatus"}, {209, "ReceiveFriendsRating"}, {210, "ReceiveInvites"},
        {211, "ReceiveAccessToken"}, {248, "ReceiveAvatarData"},
    };
    for (const auto& [id, handler] : routes) {
        EXPECT_EQ(receive(message(id, CODE, i32(1))), Handlers{handler}) << id;
        EXPECT_EQ(shell->calls[0].position, 8u) << id;
    }
}

TEST_F(CommsReceive, HandlersThatPassTheWholeMessageOnAreToldWhereItStarts) {
    shell->bLoggedIn = true;
    for (std::int32_t id : {160, 166, 168, 170, 177, 178}) {
        const Bytes junk = {0xAA, 0xBB, 0xCC};
        ASSERT_EQ(receive(concat({junk, message(id, CODE, i32(1))}), junk.size()).size(), 1u) << id;
        EXPECT_EQ(shell->calls[0].messageStart, 3u) << id;
        EXPECT_EQ(shell->calls[0].position, 11u) << id;
    }
}

TEST_F(CommsReceive, IdsNothingHandlesHaveNoEffect) {
    shell->bLoggedIn = true;
    // Sent by the server but of no use to the client: no handler, nothing said about it.
    for (std::int32_t id : {7, 8, 169, 196}) {
        trace.lines.clear();
        EXPECT_TRUE(receive(message(id, CODE, i32(1))).empty()) << id;
        EXPECT_FALSE(trace.contains("unknown message id")) << id;
    }
    // Unknown, including outgoing-only numbers: ignored with a trace line.
    for (std::int32_t id : {0, -1, 12, 171, 181, 193, 225, 249, 0x7fffffff}) {
        trace.lines.clear();
        EXPECT_TRUE(receive(message(id, CODE)).empty()) << id;
        EXPECT_TRUE(trace.contains("Shell.Receive: unknown message id " + std::to_string(id) + "; ignored")) << id;
    }
}

TEST_F(CommsReceive, APayloadTooShortForItsIdAndCodeIsIgnored) {
    shell->bLoggedIn = true;
    for (const Bytes& payload : {Bytes{}, hex("00"), hex("00000004 010203")}) {
        trace.lines.clear();
        EXPECT_TRUE(receive(payload).empty()) << toHex(payload);
        EXPECT_TRUE(trace.contains("has no message id and code; ignored")) << toHex(payload);
    }
}

TEST_F(CommsReceive, AMessageEndingBeforeItsFieldsStopsItsHandlerAndKeepsWhatItDid) {
    shell->bLoggedIn = true;
    struct Case {
        const char* what;
        Bytes fields;
        std::function<void(MyByteArray&)> read;
    };
    int applied = 0;
    const Case cases[] = {
        {"an int past the end", i32(5),
         [&](MyByteArray& m) {
             applied = m.readInt();
             m.readInt();
             applied = -1;  // never reached
         }},
        {"a string without its zero", concat({i32(5), hex("61 62")}),
         [&](MyByteArray& m) {
             applied = m.readInt();
             m.ReadStrField();
             applied = -1;
         }},
        {"a real cut short", concat({i32(5), hex("3f80")}),
         [&](MyByteArray& m) {
             applied = m.readInt();
             m.ReadReal();
             applied = -1;
         }},
    };
    for (const Case& c : cases) {
        applied = 0;
        trace.lines.clear();
        shell->body = c.read;
        EXPECT_EQ(receive(message(proto::mSG_USER_DETAILS, CODE, c.fields)), Handlers{"ReceiveUserDetails"}) << c.what;
        EXPECT_EQ(applied, 5) << c.what;
        EXPECT_TRUE(trace.contains("message 5 ends before its fields do")) << c.what;
    }
}

TEST_F(CommsReceive, AHandlerSetAgainReplacesTheFirstAndAnEmptyOneRemovesIt) {
    shell->bLoggedIn = true;
    std::vector<std::string> ran;
    shell->SetHandler(proto::mSG_MSGROOM_RECEIVE, [&](MyByteArray& m, std::size_t) {
        ran.push_back("replacement read " + std::to_string(m.readInt()));
    });
    EXPECT_TRUE(receive(message(proto::mSG_MSGROOM_RECEIVE, CODE, i32(7))).empty()) << "the first handler ran";
    EXPECT_EQ(ran, std::vector<std::string>{"replacement read 7"});

    shell->SetHandler(proto::mSG_MSGROOM_RECEIVE, {});
    EXPECT_FALSE(shell->HasHandler(proto::mSG_MSGROOM_RECEIVE));
    trace.lines.clear();
    EXPECT_TRUE(receive(message(proto::mSG_MSGROOM_RECEIVE, CODE, i32(7))).empty());
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_TRUE(trace.contains("Shell.Receive: unknown message id 4; ignored"));
}

TEST_F(CommsReceive, ABareProtocolObjectKnowsOnlyTheMessagesItIgnores) {
    Shell bare;
    for (std::int32_t id : {proto::mSG_ROOM_DATA, proto::mSG_USER_CHANGED_ROOM, proto::mSG_PRESSED_CONCEDE_RECEIVE,
                            proto::mSG_GAME_MATCHINVITE_RECEIVE})
        EXPECT_TRUE(bare.HasHandler(id)) << id;
    for (std::int32_t id : {proto::mSG_LOGIN_RESULT, proto::mSG_MSGROOM_RECEIVE, proto::mSG_GAME_STRIKE_RECEIVE})
        EXPECT_FALSE(bare.HasHandler(id)) << id;
}
