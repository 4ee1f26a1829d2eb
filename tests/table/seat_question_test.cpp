// The questions before a request for a seat: what the cash, the bet and the race-to decide,
// and the lobby's table join and the table screen's sit that ask them.
#include "TableContextFixture.h"
#include "ProgramAreas.h"
#include "app/ProgramCommsFixture.h"

#include "app/CCommonCtrl.h"
#include "app/Areas.h"
#include "lobby/LobbyContext.h"
#include "app/Program.h"
#include "comms/Users.h"
#include "lobby/TableJoin.h"
#include "table/CJoinTableDlg.h"
#include "table/CNoticeDlg.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "table/SeatQuestion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace seatquestiontest {

using commstest::ProgramCommsFixture;
using commstest::concat;
using commstest::i32;
using commstest::message;
using commstest::str;
using commstest::toHex;

namespace {

// Tail of each expected notice, put after the dollar amount. The leading space and the line break
// belong to the compared text.
const std::string kNeeds = " vCash\nto sit at this table.";

// Calls the two makers directly, with no client running. Money is in hundredths and trailing zeros
// are dropped: 250 reads "$2.5", 57 reads "$0.57" and 5000 reads "$50".
TEST(SeatQuestion, TheCashTheBetAndTheRaceDecideBetweenSendingANoticeAndAQuestion) {
    using K = SeatQuestion::Kind;
    struct Case {
        const char* what;
        // Picks the maker under test: ForSit when true, ForJoin when false. The two word the race
        // differently, "Race To:" against "RaceTo:", and only ForSit names a race of 1.
        bool sit;
        int bet, race, cash;
        K kind;
        std::string text;
    };
    // The rows pin the order of the checks. A bet of 10 passes even with 5 in cash; otherwise
    // missing cash wins over the race, so 5000 against 4999 with a race of 3 gives the notice and
    // not the question. A bet of 200 passes in silence where 1000 asks.
    const Case cases[] = {
        {"a bet of 10 is never too much", false, 10, 1, 5, K::None, ""},
        {"a bet of 200 asks nothing", false, 200, 1, 1000, K::None, ""},
        {"a bet of 200 and a race of 1 by the sit button", true, 200, 1, 1000, K::None, ""},
        {"too little cash", false, 250, 1, 100, K::Notice, "You need $2.5" + kNeeds},
        {"cents in the notice", false, 57, 1, 0, K::Notice, "You need $0.57" + kNeeds},
        {"too little cash comes before the race", true, 5000, 3, 4999, K::Notice, "You need $50" + kNeeds},
        {"a large bet, race 1: the race goes unnamed", false, 1000, 1, 5000, K::Confirm, "Table Bet is $10"},
        {"a large bet and a race", false, 1000, 3, 5000, K::Confirm, "Table Bet is $10, RaceTo: 3"},
        {"a large bet by the sit button names the race always", true, 1000, 1, 5000, K::Confirm,
         "Table Bet is $10, Race To: 1"},
        {"a large bet and a race by the sit button", true, 1234, 3, 5000, K::Confirm, "Table Bet is $12.34, Race To: 3"},
        {"a race alone", false, 0, 5, 0, K::Confirm, "This table is set to Race To: 5"},
        {"a race alone by the sit button", true, 0, 5, 0, K::Confirm, "This table is set to Race To: 5"},
    };
    for (const Case& c : cases) {
        // Bet, race and cash are all plain ints here, so a swapped pair would still compile; keep
        // the order the same in both calls.
        const SeatQuestion q = c.sit ? SeatQuestion::ForSit(c.bet, c.race, c.cash) : SeatQuestion::ForJoin(c.bet, c.race, c.cash);
        EXPECT_EQ(q.kind, c.kind) << c.what;
        EXPECT_EQ(q.text, c.text) << c.what;
    }
}

// The local player (uid 1001, $10) in the lobby, logged in; table 7 has a bet and a race-to.
class SeatRequest : public ProgramCommsFixture {
protected:
    // The base class and open() come first, because the lines after them reach into the shell. The
    // login is only a flag set by hand. The registry is made anew for each test, so a bet left on
    // table 7 does not carry over.
    void SetUp() override {
        ProgramCommsFixture::SetUp();
        open();
        shell->bLoggedIn = true;
        shell->m_users->users[0].vcash = 1000;
        Program::tableCtrl = std::make_shared<CTableCtrl>(programTableContext());
    }
    // Writes straight into the registry's entry for table 7, whichever table the case then asks
    // for. In the case of table 99 the large bet therefore stands on 7 and must not hold up the
    // join.
    void table(int bet, int race) {
        CTable& t = Program::tableCtrl->m_tables[7];
        t.bet = bet;
        t.raceTo = race;
    }
    CCommonCtrl& common() { return *Program::commonCtrl; }
};

// Each case makes one request and expects one of three ends: a notice, a question, or a single
// message sent.
TEST_F(SeatRequest, TheLobbyJoinsAndTheTableScreenSitsOrAsksFirst) {
    struct Case {
        const char* what;
        bool sit;
        int table, seat, bet, race;
        // At most one of the two is set in a case. With both empty the request must go out at
        // once.
        std::optional<std::string> notice, question;
    };
    // The player holds 1000, so a bet of 2500 brings the notice for $25, while 500 can be paid and
    // leads to the question.
    const Case cases[] = {
        {"join a plain table", false, 7, 0, 0, 1, {}, {}},
        {"sit at a plain table", true, 7, 1, 0, 1, {}, {}},
        {"join with too little cash", false, 7, 0, 2500, 1, "You need $25" + kNeeds, {}},
        {"sit with too little cash", true, 7, 1, 2500, 1, "You need $25" + kNeeds, {}},
        {"join a race", false, 7, 1, 0, 3, {}, "This table is set to Race To: 3"},
        {"sit at a large bet", true, 7, 0, 500, 2, {}, "Table Bet is $5, Race To: 2"},
        {"watching asks nothing", false, 7, -1, 100000, 5, {}, {}},
        {"the practice table lies outside the registry", false, 99, 0, 100000, 5, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table(c.bet, c.race);
        // Dialogs left open by the case before would make the null checks below pass or fail for
        // the wrong request.
        common().DestroyNoticeDlg();
        common().DestroyJoinTableDlg();
        // The result is dropped on purpose: it empties the record, so the count below covers this
        // request alone.
        sentPayloads();
        if (c.sit) {
            // Mind the argument order: the sit takes the seat before the table, the join takes the
            // table before the seat.
            RequestSit(programTableContext(), c.seat, c.table);
        } else {
            RequestTableJoin(programAreas().lobby, c.table, c.seat);
        }
        const auto sent = sentPayloads();

        // An ASSERT, since the next step reads through the pointer whenever a notice is expected.
        ASSERT_EQ(common().noticeDlg != nullptr, c.notice.has_value());
        if (c.notice) {
            EXPECT_EQ(common().noticeDlg->text(), *c.notice);
        }
        ASSERT_EQ(common().joinTableDlg != nullptr, c.question.has_value());
        if (c.question) {
            EXPECT_EQ(common().joinTableDlg->_labelA->text(), *c.question);
            // The question must carry the whole request. Its text alone can't tell a join from a
            // sit: a race without a bet reads the same for both.
            EXPECT_EQ(common().joinTableDlg->_tableIdx, c.table);
            EXPECT_EQ(common().joinTableDlg->_seatIdx, c.seat);
            EXPECT_EQ(common().joinTableDlg->_joinType, c.sit ? CJoinTableDlg::SIT_SEAT : CJoinTableDlg::JOIN_TABLE);
        }
        if (c.notice || c.question) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        const std::int32_t id = c.sit ? proto::mSG_TABLE_SIT_SEND : proto::mSG_TABLE_JOIN_SEND;
        // The fields are the uid as text, then table and seat as 32-bit numbers; a watcher's seat
        // goes out as -1. Comparing hex keeps a failure readable.
        EXPECT_EQ(toHex(sent[0]), toHex(message(id, CODE, concat({str("1001"), i32(c.table), i32(c.seat)}))));
    }
}

// Once logged in, the three pairs would lead to a sent message, a notice for $25 and a question.
// Nothing is cleared between the rounds, so a trace left by any of them shows in the checks at the
// end.
TEST_F(SeatRequest, NothingHappensBeforeTheLogin) {
    shell->bLoggedIn = false;
    for (const auto& [bet, race] : {std::pair{0, 1}, {2500, 1}, {0, 5}}) {
        table(bet, race);
        RequestTableJoin(programAreas().lobby, 7, 0);
        RequestSit(programTableContext(), 0, 7);
    }
    EXPECT_EQ(common().noticeDlg, nullptr);
    EXPECT_EQ(common().joinTableDlg, nullptr);
    EXPECT_TRUE(sentPayloads().empty());
}

} // namespace

} // namespace seatquestiontest
