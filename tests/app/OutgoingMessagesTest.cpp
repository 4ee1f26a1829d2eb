// Every outgoing message's bytes for a fixed input, and the guards that send nothing; the rest
// report as the table screen builds it from the play controller, the table record and the rules.
#include "TableContextFixture.h"
#include "ProgramCommsFixture.h"

#include "proto/GameMessages.h"
#include "app/Program.h"
#include "base/Settings.h"
#include "comms/Users.h"
#include "proto/RoomMessages.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "table/RestReport.h"
#include "sim/Console.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

using namespace commstest;

namespace {

// The local player (uid 1001) sits in seat 1 at table 3 with $50; user 2002 is in the room.
// The play controller holds a cue ball and the 9 ball.
class CommsOutgoing : public ProgramCommsFixture {
protected:
    // The order matters: the base fixture comes first, then the opened connection, then the login
    // flag and the records the senders read. Seat, table, uid and cash have recognisable values so
    // that each can be found again in the expected bytes.
    void SetUp() override {
        ProgramCommsFixture::SetUp();
        open();
        // Joining and sitting send nothing while this is false, as the guard cases show.
        shell->bLoggedIn = true;
        // Several senders take the table from here instead of from an argument: declining a bet
        // passes -1 alone, yet the message reads 3, 1, -1, which is table, seat and answer.
        Program::commonCtrl->myTableIdx = 3;
        User& me = shell->m_users->users[0];
        me.idx = 0;
        me.uid = "1001";
        me.tableIdx = 3;
        me.seatIdx = 1;
        // Held in cents, so 5000 is $50. The update of the statistics sends this number ahead of
        // its own argument.
        me.vcash = 5000;
        User& other = shell->m_users->users[1];
        other.idx = 9;
        other.uid = "2002";
        // Must not be 0, and the slot's idx must not be -1, or a request for this user's rank data
        // is dropped without a message.
        other.loginType = 1;

        Program::gameCtrl = std::make_shared<CGameCtrl>(programTableContext());
        console = std::make_shared<Console>();
        // The same console is handed to the play controller's two holders, so a change made
        // through the fixture is seen by both.
        Program::gameCtrl->console = console;
        Program::tablePlay.playController = console;
        console->m_cueError = 0.25;
        console->m_dominoHit1st = 5;
        addBall(0, Ball::Flg_BALL_ACTIVE, 0, -1, 600, 600);
        addBall(9, Ball::Flg_BALL_ACTIVE | Ball::Flg_BALL_POTTED, 2, 4, 1200.5, 300.25);
        // The counter is separate from the vector that addBall fills, so it has to be set by hand
        // to agree with the two balls.
        console->ball_count = 2;

        Program::tableCtrl = std::make_shared<CTableCtrl>(programTableContext());
        CTable& record = Program::tableCtrl->m_tables[3];
        record.SimEndIdx = 6;
        record.racksP1 = 1;
        record.racksP2 = 1;
        record.bTurn1P = true;
    }
    void addBall(int colour, int flags, int cushions, int pocket, double x, double y) {
        // The last argument is the number of balls already held, so the cue ball gets 0 and the 9
        // ball gets 1. It must be taken before the push, and the rest report sends it ahead of the
        // colour.
        auto b = std::make_unique<Ball>(console.get(), x, y, 0, colour, static_cast<int>(console->balls.size()));
        b->m_flags = flags;
        b->m_hitCushion = cushions;
        b->m_InsidePocketIdx = pocket;
        // The console takes ownership here, which leaves b empty, so the fields have to be set
        // beforehand.
        console->balls.push_back(std::move(b));
    }
    // The payloads one call sends.
    std::vector<Bytes> sentBy(const std::function<void(Shell&)>& send) {
        // The first call throws away whatever was sent earlier, such as while the connection was
        // opened or by a previous send. The second then returns the payloads of this one call.
        sentPayloads();
        send(*shell);
        return sentPayloads();
    }
    std::shared_ptr<Console> console;
};

// The id and the fields are kept apart because the code between them is the same for all messages
// and is added when the payload is compared.
struct Expected {
    const char* what;
    std::function<void(Shell&)> send;
    std::int32_t id;
    Bytes fields;
};

} // namespace

TEST_F(CommsOutgoing, EveryMessageCarriesItsIdTheCodeAndItsFieldsInOrder) {
    // Numbers with a fraction part travel as four-byte floats, high byte first, even where the
    // sender takes doubles. 600 is 1.171875 times 2 to the 9th, which gives 44160000; 1200 has the
    // same fraction with an exponent one higher, giving 44960000.
    const Bytes f600 = hex("44160000"), f1200 = hex("44960000"), f0 = hex("00000000");
    // The order of the fields is not always that of the arguments: standing up is called with seat
    // 1 and table 3 but writes the uid, then 3, then 1. Some fields come from elsewhere, such as
    // the uid 1001 and the version text that opens the login. Swapping either side to match the
    // other would break the wire format.
    const Expected cases[] = {
        {"login", [](Shell& s) { s.SendServerLoginDetails("Ann", "pw", "1001", "male", 0); },
         proto::mSG_LOGIN_DETAILS, concat({str("1.6.02"), str("Ann"), str("pw"), str("1001"), str("male"), i32(0)})},
        {"room chat", [](Shell& s) { s.Send(proto::RoomChatSend{7, "hello", "ff0000"}); },
         proto::mSG_MSGROOM_SEND, concat({i32(7), str("hello"), str("ff0000")})},
        {"instant message", [](Shell& s) { s.Send(proto::IMSend{"2002", "yo", "000000"}); },
         proto::mSG_MSGIM_SEND, concat({str("2002"), str("yo"), str("000000")})},
        {"change room", [](Shell& s) { s.SendServerChangeRoom(2, "Lobby 2"); }, proto::mSG_CHANGE_ROOM,
         concat({i32(2), str("Lobby 2")})},
        {"text colour", [](Shell& s) { s.SendServerTextColorChange(0x00ff00); }, proto::mSG_TEXTCOLOR_CHANGE,
         i32(0x00ff00)},
        {"rank data", [](Shell& s) { s.SendServerRankDataRequest("2002"); }, proto::mSG_RANK_DATA_SEND,
         str("2002")},
        {"table exit", [](Shell& s) { s.SendServerTableExit(); }, proto::mSG_TABLE_EXIT_SEND,
         concat({str("1001"), i32(3)})},
        {"table stand", [](Shell& s) { s.SendServerTableStand(1, 3); }, proto::mSG_TABLE_STAND_SEND,
         concat({str("1001"), i32(3), i32(1)})},
        {"table details", [](Shell& s) { s.SendServerTableDetails(3, true, 5, 1); }, proto::mSG_TABLE_DETAILS_SEND,
         concat({i32(3), i32(1), i32(5), i32(1)})},
        {"start pressed", [](Shell& s) { s.SendServerStartPressed(1, 3, 1); }, proto::mSG_PRESSED_START_SEND,
         concat({i32(3), i32(1), i32(1)})},
        {"concede", [](Shell& s) { s.SendServerConcedePressed(0, 3); }, proto::mSG_PRESSED_CONCEDE_SEND,
         concat({i32(3), i32(0)})},
        {"bet declined", [](Shell& s) { s.SendServerBet(-1); }, proto::mSG_GAME_BET_SEND,
         concat({i32(3), i32(1), i32(-1)})},
        {"live cue", [](Shell& s) { s.SendServerCue(90, 50, -0.5, 4, 0); }, proto::mSG_GAME_CUE_SEND,
         concat({i32(3), hex("42b40000"), hex("42480000"), hex("bf000000"), i32(4), i32(0)})},
        {"propose bet", [](Shell& s) { s.SendServerProposeBet(500); }, proto::mSG_GAME_PROPOSEBET_SEND,
         concat({i32(3), i32(1), i32(500)})},
        {"update stats", [](Shell& s) { s.SendServerUpdateStats(7); }, proto::mSG_GAME_UPDATE_STATS,
         concat({i32(5000), i32(7)})},
        {"change cue", [](Shell& s) { s.SendServerChangeCue(2, 1500); }, proto::mSG_GAME_CHANGE_CUE_SEND,
         concat({i32(2), i32(1500)})},
        {"time up", [](Shell& s) { s.SendServerTimeUp(3); }, proto::mSG_GAME_TIME_UP_SEND, i32(3)},
        {"set-up: textures, detail 3, shadows 2", [](Shell& s) { s.SendServerSetup(1037); },
         proto::mSG_GAME_SETUP_SEND, i32(1037)},
        {"cancel shot", [](Shell& s) { s.SendServerCancelShot(); }, proto::mSG_GAME_CANCEL_SHOT_SEND, i32(3)},
        {"change cloth", [](Shell& s) { s.SendServerChangeCloth(1, 0); }, proto::mSG_GAME_CHANGE_CLOTH_SEND,
         concat({i32(1), i32(0)})},
        {"push shot", [](Shell& s) { s.SendServerPushShot(3); }, proto::mSG_GAME_PUSHSHOT_SEND, i32(3)},
        {"player turn", [](Shell& s) { s.SendServerPlayerTurn(3, false); }, proto::mSG_GAME_PLAYERTURN_SEND,
         concat({i32(3), i32(0)})},
        {"practice", [](Shell& s) { s.SendServerPractice(99, true); }, proto::mSG_PRESSED_PRACTICE_SEND,
         concat({i32(99), i32(1)})},
        {"search status", [](Shell& s) { s.SendServerSearchStatus(1); }, proto::mSG_GAME_SEARCH_SEND, i32(1)},
        {"find game: no fields", [](Shell& s) { s.SendServerFindGame(); }, proto::mSG_GAME_FINDMATCH_SEND, {}},
        {"avatar 5, male", [](Shell& s) { s.SendServerAvatarData(11); }, proto::mSG_AVATAR_DATA_SEND, i32(11)},
        {"game over from the winner", [](Shell& s) { s.SendServerGameOver(3, 1, 0, 1); }, proto::mSG_GAMEOVER_SEND,
         concat({i32(3), i32(1), i32(0), i32(1)})},
        {"strike, under the login's uid whatever the value holds",
         [](Shell& s) {
             // The value names 2002, but the expected payload starts with 1001: the sender puts in
             // the uid of the local player.
             proto::GameStrikeSend m{"2002", {}};
             // The numbers follow in order as far as 75 (42960000), and then comes 2 directly: the
             // 0 between them has no bytes in the message.
             m.strike = {3, 0, 7, {1200, 600, 0}, {600, 600, 0}, {0.5f, -1.5f, 0}, 0.25f, 75, 0, 2};
             s.Send(m);
         },
         proto::mSG_GAME_STRIKE_SEND,
         concat({str("1001"), i32(3), i32(0), i32(7), f1200, f600, f0, f600, f600, f0, hex("3f000000"),
                 hex("bfc00000"), f0, hex("3e800000"), hex("42960000"), i32(2)})},
        {"cue ball", [](Shell& s) { s.Send(proto::CueBallPlace{3, "all", 600, 600}); }, proto::mSG_GAME_CUEBALL_SEND,
         concat({i32(3), str("all"), f600, f600})},
        {"table join", [](Shell& s) { s.SendServerTableJoin(7, 0); }, proto::mSG_TABLE_JOIN_SEND,
         concat({str("1001"), i32(7), i32(0)})},
        {"table sit", [](Shell& s) { s.SendServerTableSit(1, 7); }, proto::mSG_TABLE_SIT_SEND,
         concat({str("1001"), i32(7), i32(1)})},
    };
    for (const Expected& c : cases) {
        const auto sent = sentBy(c.send);
        // Checked before sent[0] is read, and it also catches a call that sends twice.
        ASSERT_EQ(sent.size(), 1u) << c.what;
        // Comparing as hex text makes a failure show the differing bytes in readable form.
        EXPECT_EQ(toHex(sent[0]), toHex(message(c.id, CODE, c.fields))) << c.what;
    }
}

TEST_F(CommsOutgoing, TheRestReportCarriesTheTableTheRulesAndEveryBall) {
    const Bytes header9 = concat({i32(6), i32(2), i32(3), i32(1)});
    // Seven fields of four bytes for each ball: index, colour, flags, cushions hit, pocket, x and
    // y. The second ball's flags are 65, active (1) plus potted (64), and its position 1200.5,
    // 300.25 is exact in a float as 44961000, 43962000.
    const Bytes balls = concat({i32(0), i32(0), i32(1), i32(0), i32(-1), hex("44160000"), hex("44160000"),
                                i32(1), i32(9), i32(65), i32(2), i32(4), hex("44961000"), hex("43962000")});
    CRulesCtrl& rules = *Program::tableCtrl->rulesCtrl;
    rules.SetGameType(1);  // 9-ball: the next ball to hit
    rules.SetNextBall(3);
    // Clears the lines left by setting up, so the positions found below belong to this one report.
    trace.lines.clear();
    auto sent = sentBy([](Shell&) { SendRestReport(programTableContext()); });
    // The sender's two lines, the second once the recipient is written; the end-to-end
    // scripts wait on the shell's own line for a rest state reported.
    const auto at = [this](const std::string& line) {
        const auto& l = trace.lines;
        // Gives the position of the first line containing the text, or the number of lines if
        // there is none. The first text searched for is also part of the second, so if its own
        // line were absent both searches would give the same position and the strict comparison
        // would fail.
        return std::find_if(l.begin(), l.end(), [&](const std::string& t) { return t.find(line) != std::string::npos; }) - l.begin();
    };
    const auto n = static_cast<std::ptrdiff_t>(trace.lines.size());
    EXPECT_LT(at("Shell.SendServerBalls: SendServerBalls"), at("Shell.SendServerBalls: SendServerBalls - 2"));
    EXPECT_LT(at("Shell.SendServerBalls: SendServerBalls - 2"), at("Shell.SendServerBalls: ShellSendToQueue Balls"));
    // The last position must lie below the number of lines; together with the two comparisons
    // above, this proves that all three lines were found.
    EXPECT_LT(at("Shell.SendServerBalls: ShellSendToQueue Balls"), n);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(toHex(sent[0]), toHex(message(proto::mSG_GAME_BALLS_SEND, CODE,
                                            concat({header9, i32(1), str("all"), i32(2), i32(1), i32(5), i32(3),
                                                    balls}))));
    // The two balls take 28 bytes each, 56 together, which with the 48 before them makes 104.
    EXPECT_EQ(sent[0].size(), 44u + 4u + 28u * 2u);

    // The last number before the balls depends on the game type: 3, the next ball, in the report
    // above, and 1, set on the following line, in this one.
    rules.SetGameType(0);  // 8-ball: the group of seat 0; a named recipient and no rules
    rules.SetP1Spots(1);
    // The false turns the number ahead of the recipient from 1 to 0; the other header fields stay
    // as they were.
    sent = sentBy([](Shell&) { SendRestReport(programTableContext(), "2002", false); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(toHex(sent[0]), toHex(message(proto::mSG_GAME_BALLS_SEND, CODE,
                                            concat({header9, i32(0), str("2002"), i32(2), i32(1), i32(5), i32(1),
                                                    balls}))));

    // A counter beyond the balls that exist sends only the balls that exist.
    console->ball_count = 16;
    sent = sentBy([](Shell&) { SendRestReport(programTableContext()); });
    ASSERT_EQ(sent.size(), 1u);
    // The length matches the first report, 104 bytes, because the recipient is the default "all"
    // again. Trusting the counter of 16 would have meant reading 14 balls past the end of the
    // vector.
    EXPECT_EQ(sent[0].size(), 44u + 4u + 28u * 2u);
}

namespace {

// The arrange step runs on the finished fixture and spoils one condition; the send step is the
// call that must then stay silent.
struct GuardCase {
    const char* what;
    std::function<void(Shell&)> arrange;
    std::function<void(Shell&)> send;
};

// Lets GoogleTest print the case's description in place of the raw bytes of the structure.
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.what; }

// A table index of -1 means no table; the fixture's 3 would let these calls through.
void inLobby(Shell&) { Program::commonCtrl->myTableIdx = -1; }
// For cases where the arguments alone are enough to make the sender refuse.
void asIs(Shell&) {}

// Several rows have a counterpart above that does send, for instance the rank data of 2002, so the
// silence comes from the one condition changed. The functions are stored here and run inside the
// test, after the fixture has built the objects they reach into.
const GuardCase guardCases[] = {
    {"bet in the lobby", inLobby, [](Shell& s) { s.SendServerBet(100); }},
    {"cue in the lobby", inLobby, [](Shell& s) { s.SendServerCue(1, 2, 3, 4, 5); }},
    {"propose bet in the lobby", inLobby, [](Shell& s) { s.SendServerProposeBet(100); }},
    {"cancel shot in the lobby", inLobby, [](Shell& s) { s.SendServerCancelShot(); }},
    {"rest report in the lobby", inLobby, [](Shell&) { SendRestReport(programTableContext()); }},
    {"rest report without a play controller", [](Shell&) { Program::gameCtrl->console.reset(); },
     [](Shell&) { SendRestReport(programTableContext()); }},
    {"game over from the loser", asIs, [](Shell& s) { s.SendServerGameOver(3, 0, 0, 0); }},
    {"game over from a watcher", [](Shell& s) { s.m_users->users[0].seatIdx = -1; },
     [](Shell& s) { s.SendServerGameOver(3, 0, 0, 0); }},
    {"practice while searching for a match", [](Shell& s) { s.m_users->users[0].searchGameStatus = 2; },
     [](Shell& s) { s.SendServerPractice(99, true); }},
    {"rank data for a uid not in the room", asIs, [](Shell& s) { s.SendServerRankDataRequest("3003"); }},
    {"rank data for a user of login type 0", [](Shell& s) { s.m_users->users[1].loginType = 0; },
     [](Shell& s) { s.SendServerRankDataRequest("2002"); }},
    {"rank data for a slot that was freed", [](Shell& s) { s.m_users->users[1].idx = -1; },
     [](Shell& s) { s.SendServerRankDataRequest("2002"); }},
    {"friends' ratings", asIs, [](Shell& s) { s.SendServerFriendsRatingsRequest({"2002", "3003"}); }},
    {"join before the login", [](Shell& s) { s.bLoggedIn = false; }, [](Shell& s) { s.SendServerTableJoin(7, 0); }},
    {"sit before the login", [](Shell& s) { s.bLoggedIn = false; }, [](Shell& s) { s.SendServerTableSit(0, 7); }},
};

// Inherits the logged-in player at table 3, so a call is not silent merely because the connection
// or the table is absent.
class CommsOutgoingGuard : public CommsOutgoing, public ::testing::WithParamInterface<GuardCase> {};

} // namespace

TEST_P(CommsOutgoingGuard, SendsNothing) {
    GetParam().arrange(*shell);
    // Anything the arranging might have sent is dropped before the call, so an empty result speaks
    // for the guarded call alone.
    EXPECT_TRUE(sentBy(GetParam().send).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CommsOutgoingGuard, ::testing::ValuesIn(guardCases));

TEST_F(CommsOutgoing, SideEffectsOfTheSendersThatSendNothing) {
    shell->SendServerFriendsRatingsRequest({"2002", "3003"});
    // Although nothing goes out, the call must remember the uids in the order given.
    EXPECT_EQ(shell->friendRequestRatingUIDs, (std::vector<std::string>{"2002", "3003"}));

    // Ending a practice is always sent, searching or not.
    shell->m_users->users[0].searchGameStatus = 2;
    // With the same status of 2, starting a practice is refused in the guard cases, so the refusal
    // must depend on the second argument as well as on the search.
    EXPECT_EQ(sentBy([](Shell& s) { s.SendServerPractice(99, false); }).size(), 1u);
}
