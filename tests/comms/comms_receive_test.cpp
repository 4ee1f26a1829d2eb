// Shell::Receive: the login filter, the routing of every incoming id to its handler, ids
// nothing handles, and messages that end before their fields do.
#include "support/CommsFixture.h"

#include "proto/IncomingMessages.h"

#include <gtest/gtest.h>

using namespace commstest;

namespace {

// Feeds hand-built payloads to Shell::Receive and compares what ran with what was expected. The
// recording shell notes a handler's name, the read position on entry and where the message starts,
// while the trace holds the lines Receive wrote. Most tests log in first, since the login flag
// decides which ids get through. Those that check trace lines empty the trace beforehand, so that
// an earlier payload's line cannot pass for this one's.
class CommsReceive : public CommsFixture {
protected:
    // Hands one payload to Receive; returns the handlers that ran.
    std::vector<std::string> receive(const Bytes& payload, std::size_t startAt = 0) {
        // Leaves in calls just what this payload causes, so a test may read calls[0] right after.
        shell->calls.clear();
        MyByteArray m(payload);
        m.setPosition(startAt);
        shell->Receive(m);
        // Holds whatever becomes of the payload: handled, ignored, unknown, too short or cut off,
        // it must leave the position at the end.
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
    for (const proto::IncomingMessage& m : proto::kIncomingMessages) {
        if (m.taking == proto::Taking::Ignored) continue;
        EXPECT_EQ(receive(message(m.id, CODE, i32(1))), Handlers{std::string(m.handler)}) << m.id;
        // The handler starts past the id and the code, four bytes each: 4 + 4 = 8.
        EXPECT_EQ(shell->calls[0].position, 8u) << m.id;
    }
}

TEST_F(CommsReceive, HandlersThatPassTheWholeMessageOnAreToldWhereItStarts) {
    shell->bLoggedIn = true;
    for (const proto::IncomingMessage& m : proto::kIncomingMessages) {
        if (m.taking != proto::Taking::Whole) continue;
        const Bytes junk = {0xAA, 0xBB, 0xCC};
        ASSERT_EQ(receive(concat({junk, message(m.id, CODE, i32(1))}), junk.size()).size(), 1u) << m.id;
        // The start is an offset into the whole array: after three junk bytes it is 3, and the
        // fields begin at 3 + 8 = 11.
        EXPECT_EQ(shell->calls[0].messageStart, 3u) << m.id;
        EXPECT_EQ(shell->calls[0].position, 11u) << m.id;
    }
}

TEST_F(CommsReceive, IdsNothingHandlesHaveNoEffect) {
    shell->bLoggedIn = true;
    // Sent by the server but of no use to the client: no handler, nothing said about it.
    for (const proto::IncomingMessage& m : proto::kIncomingMessages) {
        if (m.taking != proto::Taking::Ignored) continue;
        trace.lines.clear();
        EXPECT_TRUE(receive(message(m.id, CODE, i32(1))).empty()) << m.id;
        // Ignored ids count as handled (HasHandler is true for them), which keeps them apart from
        // unknown ones.
        EXPECT_FALSE(trace.contains("unknown message id")) << m.id;
    }
    // Unknown, including outgoing-only numbers: ignored with a trace line.
    for (std::int32_t id : {0, -1, 12, 171, 181, 193, 225, 249, 0x7fffffff}) {
        trace.lines.clear();
        // An id and a code with no fields make 8 bytes, enough to get past the check for a payload
        // too short.
        EXPECT_TRUE(receive(message(id, CODE)).empty()) << id;
        EXPECT_TRUE(trace.contains("Shell.Receive: unknown message id " + std::to_string(id) + "; ignored")) << id;
    }
}

TEST_F(CommsReceive, APayloadTooShortForItsIdAndCodeIsIgnored) {
    shell->bLoggedIn = true;
    // Lengths 0, 1 and 7: the last is one byte short of the 8 that an id and a code take.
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
        // Back to 0, so that the 5 seen below was stored in this case: the first read succeeds,
        // the second must leave the handler before applied turns -1.
        applied = 0;
        trace.lines.clear();
        shell->body = c.read;
        EXPECT_EQ(receive(message(proto::mSG_USER_DETAILS, CODE, c.fields)), Handlers{"ReceiveUserDetails"}) << c.what;
        EXPECT_EQ(applied, 5) << c.what;
        // This 5 is the message id, which happens to equal the field value above.
        EXPECT_TRUE(trace.contains("message 5 ends before its fields do")) << c.what;
    }
}

TEST_F(CommsReceive, AHandlerSetAgainReplacesTheFirstAndAnEmptyOneRemovesIt) {
    shell->bLoggedIn = true;
    std::vector<std::string> ran;
    shell->SetHandler(proto::mSG_MSGROOM_RECEIVE, [&](MyByteArray& m, std::size_t) {
        ran.push_back("replacement read " + std::to_string(m.readInt()));
    });
    // Empty because the replacement does not record into calls; ran shows that it did run, reading
    // 7 from the first field.
    EXPECT_TRUE(receive(message(proto::mSG_MSGROOM_RECEIVE, CODE, i32(7))).empty()) << "the first handler ran";
    EXPECT_EQ(ran, std::vector<std::string>{"replacement read 7"});

    shell->SetHandler(proto::mSG_MSGROOM_RECEIVE, {});
    EXPECT_FALSE(shell->HasHandler(proto::mSG_MSGROOM_RECEIVE));
    trace.lines.clear();
    EXPECT_TRUE(receive(message(proto::mSG_MSGROOM_RECEIVE, CODE, i32(7))).empty());
    EXPECT_EQ(ran.size(), 1u);
    // With its handler gone the id falls to the unknown branch, not to the silent ignored one.
    EXPECT_TRUE(trace.contains("Shell.Receive: unknown message id 4; ignored"));
}

TEST_F(CommsReceive, ABareProtocolObjectKnowsOnlyTheMessagesItIgnores) {
    Shell bare;
    // A plain Shell has none of the recording handlers, so just the ids marked Ignored are
    // registered.
    for (const proto::IncomingMessage& m : proto::kIncomingMessages)
        EXPECT_EQ(bare.HasHandler(m.id), m.taking == proto::Taking::Ignored) << m.id;
}
