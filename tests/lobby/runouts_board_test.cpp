// The daily run-outs board: the leaders the server sends (the first four of a longer list,
// rows past a shorter one kept), the lobby name of the login, and the clock.
#include "lobby_fixture.h"

#include "app/Areas.h"
#include "app/Main.h"
#include "app/Program.h"
#include "chat/CChatLog.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CLobbyCtrl.h"
#include "proto/MessageIds.h"

#include <gtest/gtest.h>

namespace {

class RunoutsBoard : public LobbyFixture {
protected:
    CDailyRunoutsBoard& board() const { return *Program::lobbyCtrl->dailyRunoutsBoard; }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < board().namesText.size(); ++i)
            out.push_back(board().namesText[i]->text() + "=" + board().runoutsText[i]->text());
        return out;
    }
    void leaders(const std::vector<std::pair<std::string, int>>& list, int announce = 0) {
        proto::DailyRunouts m;
        m.announce = announce;
        for (const auto& [name, n] : list) {
            m.names.push_back(name);
            m.runouts.push_back(n);
        }
        receive(proto::mSG_DAILYRUNOUTS_DATA_RECEIEVE, m);
    }
};

} // namespace

TEST(RunoutsBoardClock, DayMonthAndTimeInTwoDigits) {
    EXPECT_EQ(CDailyRunoutsBoard::ClockText({2026, 3, 5, 9, 7, 3, 4}), "05 Mar 09:07:03");
    EXPECT_EQ(CDailyRunoutsBoard::ClockText({2026, 12, 31, 23, 59, 59, 4}), "31 Dec 23:59:59");
}

TEST_F(RunoutsBoard, ShowsTheLeadersTheLobbyAndTheClock) {
    startLobby();
    // The lobby's clock is the chat log's, which the program's areas hold.
    Main::areas->chatLog().SetLocalTimeSource([] { return kit::LocalTime{2026, 3, 5, 9, 7, 3, 4}; });
    EXPECT_EQ(board().lobbyName->text(), "Test Lobby");
    EXPECT_EQ(rows(), (std::vector<std::string>(4, "=")));

    // Six leaders: the board shows the first four.
    leaders({{"Ann", 9}, {"Bo", 7}, {"Cy", 5}, {"Di", 4}, {"Ed", 2}, {"Flo", 1}});
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ann=9", "Bo=7", "Cy=5", "Di=4"}));
    // Two leaders change two rows; none changes nothing.
    leaders({{"Gus", 3}, {"Hal", 2}});
    leaders({});
    EXPECT_EQ(rows(), (std::vector<std::string>{"Gus=3", "Hal=2", "Cy=5", "Di=4"}));

    step(70);  // more than a second of frames
    EXPECT_EQ(board().timeText->text(), "05 Mar 09:07:03");
    picture("lobby_runouts_950x700");
    Main::areas->chatLog().SetLocalTimeSource({});
}
