// A seated client that runs behind the table reports the won rack's last rest state after the
// next rack (or the next match) has begun and its break was struck. That report is late: the
// server logs it so, compares it with nothing (least of all the new break, whose rest state
// has the same index), relays nothing and ends no shot with it. An honest client is never
// logged as disagreeing.
#include "DevServerFixture.h"

#include <string>

namespace {

constexpr std::int32_t kLateTable = 5;
constexpr std::int64_t kLateGrace = 1000;

class DevServerLateReport : public DevServerFixture {
protected:
    void SetUp() override {
        DevServer::Options o = options();
        o.restGraceMs = kLateGrace;
        o.now = [this] { return clock; };
        server = std::make_unique<DevServer>(o, sendFn(), logFn());
        Login(1, "Alice", "1001");
        Login(2, "Bob", "1002");
        Join(1, "1001", kLateTable, 0);
        Join(2, "1002", kLateTable, 1);
    }
    // The server's time passes in its turns, as the transport gives them.
    void Pass(std::int64_t ms) {
        for (std::int64_t step = 0; step < ms; step += 100) {
            clock += 100;
            server->Tick();
        }
    }
    static std::string UidOf(int conn) { return conn == 1 ? "1001" : "1002"; }

    std::int64_t clock = 0;
};

} // namespace

TEST_F(DevServerLateReport, AReportOfARackThatHasEndedIsLateAndComparedWithNothing) {
    enum class End { Rack, Match };
    struct Case {
        End end;
        bool fromWinner;
        std::int64_t after;
    };
    for (const End end : {End::Rack, End::Match})
        for (const bool fromWinner : {true, false})
            for (const std::int64_t after : {500, 2000, 5000}) {
                const Case c{end, fromWinner, after};
                SCOPED_TRACE(std::string(c.end == End::Rack ? "at a rack's end" : "at a match's end") + ", from the " +
                             (c.fromWinner ? "winner" : "loser") + ", " + std::to_string(c.after) +
                             " ms after the next break");
                SetUp();
                Clear();
                Send(1, Setup(kLateTable, false, c.end == End::Rack ? 2 : 1, 1));
                PressStart(1, kLateTable, 0);
                PressStart(2, kLateTable, 1);
                ASSERT_TRUE(server->table(kLateTable).inPlay);
                const int winSeat = server->table(kLateTable).turn1P ? 0 : 1;
                const int winner = winSeat + 1, loser = 3 - winner;
                const std::optional<WinningBreak> win = FindWinningBreak(kLateTable, winSeat);
                ASSERT_TRUE(win);
                Send(winner, Msg(proto::mSG_GAME_STRIKE_SEND, win->strike));
                if (c.fromWinner) {
                    // The loser's report stands in for the winner's, and the rack ends on the
                    // server's verdict when his report has not come.
                    Send(loser, Msg(proto::mSG_GAME_BALLS_SEND, win->rest));
                    Pass(kLateGrace + 100);
                    ASSERT_TRUE(server->table(kLateTable).simEnd);
                    Pass(kLateGrace + 100);
                } else {
                    Send(winner, Msg(proto::mSG_GAME_BALLS_SEND, win->rest));
                    Send(winner, GameOver(kLateTable, winSeat, 0, win->runout ? 1 : 0));
                }
                if (c.end == End::Rack) {
                    ASSERT_TRUE(server->table(kLateTable).inPlay);
                    ASSERT_EQ(server->table(kLateTable).racksP1 + server->table(kLateTable).racksP2, 1);
                } else {
                    ASSERT_FALSE(server->table(kLateTable).inPlay);
                    PressStart(1, kLateTable, 0);
                    PressStart(2, kLateTable, 1);
                    ASSERT_TRUE(server->table(kLateTable).inPlay);
                }
                // The next break rolls; its rest state will have the index of the won rack's last.
                const int breaker = server->table(kLateTable).turn1P ? 1 : 2;
                Send(breaker, Strike(UidOf(breaker), kLateTable, 0));
                ASSERT_FALSE(server->table(kLateTable).simEnd);
                Pass(c.after);
                Clear();

                const int late = c.fromWinner ? winner : loser;
                Send(late, Msg(proto::mSG_GAME_BALLS_SEND, win->rest));
                EXPECT_TRUE(Logged("rest state 1 at table 5 from seat " + std::to_string(late - 1) + " is late"));
                EXPECT_FALSE(Logged("disagrees"));
                for (int conn : {1, 2}) EXPECT_TRUE(Received(conn, proto::mSG_GAME_BALLS_RECEIVE).empty()) << conn;
                EXPECT_FALSE(server->table(kLateTable).simEnd) << "the break still rolls";
            }
}
