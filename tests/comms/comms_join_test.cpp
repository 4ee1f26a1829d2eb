// The cash, bet and race checks before a join from the lobby or a sit at a table.
#include "support/CommsFixture.h"

#include "comms/Users.h"

#include <gtest/gtest.h>

#include <optional>

using namespace commstest;

namespace {

// Drives the two ways of taking a seat through one table of cases. A case loads a bet, a race and
// a purse, makes the call, and is then judged by three outcomes that exclude one another: a
// notice, a dialog, or one payload sent. The host's lists and the sent payloads outlive a case, so
// they are emptied before the next one runs.
enum class Op { Join, Sit };

struct JoinCase {
    const char* what;
    Op op;
    // Seat -1 means watching: such a join goes out even with a bet of 100000, a race of 5 and no
    // cash.
    int table, seat;
    // False is what a dialog's yes passes. It skips the cash check as well as the question, so a
    // bet of 1000 with no cash is sent.
    bool check;
    // Bet and cash are in cents. A bet of 250 against 100 in cash gives "You need $2.5", with no
    // trailing zero, and 57 gives "$0.57".
    int bet, race, cash;
    // What the player sees, if anything; with nothing seen, the message is sent.
    std::optional<std::string> notice;
    std::optional<std::string> dialog;
};

class CommsJoin : public CommsFixture {
protected:
    void SetUp() override {
        CommsFixture::SetUp();
        open();
        shell->bLoggedIn = true;
    }
    void run(const JoinCase& c) {
        host.bets[c.table] = c.bet;
        host.races[c.table] = c.race;
        shell->m_users->users[0].vcash = c.cash;
        // The two calls take table and seat in opposite orders. Both are ints, so a swap would
        // still compile.
        if (c.op == Op::Join) shell->SendServerTableJoin(c.table, c.seat, c.check);
        else shell->SendServerTableSit(c.seat, c.table, c.check);
    }
};

} // namespace

TEST_F(CommsJoin, ChecksDecideBetweenSendingANoticeAndAConfirmation) {
    const char* needs = " vCash\nto sit at this table.";
    const JoinCase cases[] = {
        {"bet of 10 is never too much", Op::Join, 7, 0, true, 10, 1, 5, {}, {}},
        {"bet of 200 needs no confirmation", Op::Join, 7, 0, true, 200, 1, 1000, {}, {}},
        {"too little cash", Op::Join, 7, 0, true, 250, 1, 100, "You need $2.5" + std::string(needs), {}},
        {"cents in the notice", Op::Join, 7, 1, true, 57, 1, 0, "You need $0.57" + std::string(needs), {}},
        {"large bet, race 1", Op::Join, 7, 0, true, 1000, 1, 5000, {}, "Table Bet is $10"},
        {"large bet and a race", Op::Join, 7, 0, true, 1000, 3, 5000, {}, "Table Bet is $10, RaceTo: 3"},
        {"large bet by the sit button", Op::Sit, 7, 1, true, 1000, 1, 5000, {}, "Table Bet is $10, Race To: 1"},
        {"large bet and a race by the sit button", Op::Sit, 7, 0, true, 1234, 3, 5000, {},
         "Table Bet is $12.34, Race To: 3"},
        {"a race alone", Op::Join, 7, 0, true, 0, 5, 0, {}, "This table is set to Race To: 5"},
        {"a race alone by the sit button", Op::Sit, 7, 0, true, 0, 5, 0, {}, "This table is set to Race To: 5"},
        {"watching skips every check", Op::Join, 7, -1, true, 100000, 5, 0, {}, {}},
        {"the practice table", Op::Join, 99, 0, true, 0, 0, 0, {}, {}},
        {"the dialog's yes sends whatever the cash", Op::Join, 7, 0, false, 1000, 3, 0, {}, {}},
        {"the sit dialog's yes too", Op::Sit, 7, 1, false, 1000, 3, 0, {}, {}},
    };
    for (const JoinCase& c : cases) {
        host.notices.clear();
        host.joinDialogs.clear();
        sentPayloads();
        run(c);
        const auto sent = sentPayloads();
        if (c.notice) {
            // ASSERT leaves the whole test here, because the next lines read element 0.
            ASSERT_EQ(host.notices.size(), 1u) << c.what;
            EXPECT_EQ(host.notices[0].text, *c.notice) << c.what;
            EXPECT_EQ(host.notices[0].type, 0) << c.what;
        } else {
            EXPECT_TRUE(host.notices.empty()) << c.what;
        }
        if (c.dialog) {
            ASSERT_EQ(host.joinDialogs.size(), 1u) << c.what;
            EXPECT_EQ(host.joinDialogs[0].text, *c.dialog) << c.what;
            EXPECT_EQ(host.joinDialogs[0].table, c.table) << c.what;
            EXPECT_EQ(host.joinDialogs[0].seat, c.seat) << c.what;
            EXPECT_EQ(host.joinDialogs[0].joinType, c.op == Op::Join ? 0 : 1) << c.what;
        } else {
            EXPECT_TRUE(host.joinDialogs.empty()) << c.what;
        }
        if (c.notice || c.dialog) {
            EXPECT_TRUE(sent.empty()) << c.what;
        } else {
            ASSERT_EQ(sent.size(), 1u) << c.what;
            const std::int32_t id = c.op == Op::Join ? proto::mSG_TABLE_JOIN_SEND : proto::mSG_TABLE_SIT_SEND;
            // Both messages carry the table before the seat, although the sit call takes the seat
            // first.
            EXPECT_EQ(toHex(sent[0]), toHex(message(id, CODE, concat({str("1001"), i32(c.table), i32(c.seat)}))))
                << c.what;
        }
    }
}

TEST_F(CommsJoin, TheNoticeOfTooLittleCashOpensBesideTheSeatsButton) {
    // Seat 1's button stands at 300, 400 and is 80 wide, so its middle is 340 and the notice is
    // expected at 340 - 110 = 230 across and 400 - 64 = 336 down.
    host.sitButtons[1] = {300, 400, 80};
    run({"", Op::Sit, 7, 1, true, 250, 1, 0, {}, {}});
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].x, 300 + 40 - 110);
    EXPECT_EQ(host.notices[0].y, 400 - 64);

    // From the lobby, and at a table without that button, it opens at its default place.
    for (Op op : {Op::Join, Op::Sit}) {
        host.notices.clear();
        run({"", op, 7, 0, true, 250, 1, 0, {}, {}});
        ASSERT_EQ(host.notices.size(), 1u);
        EXPECT_EQ(host.notices[0].x, -1);
        EXPECT_EQ(host.notices[0].y, -1);
    }
}

TEST_F(CommsJoin, NothingHappensBeforeTheLogin) {
    shell->bLoggedIn = false;
    // After a login this call would raise the notice and the next one the dialog, so the silence
    // comes from the flag.
    run({"", Op::Join, 7, 0, true, 250, 1, 0, {}, {}});
    run({"", Op::Sit, 7, 0, true, 0, 5, 0, {}, {}});
    EXPECT_TRUE(host.notices.empty());
    EXPECT_TRUE(host.joinDialogs.empty());
    EXPECT_TRUE(sentPayloads().empty());
}
