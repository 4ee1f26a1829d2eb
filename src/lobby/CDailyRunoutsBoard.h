#pragma once
// CDailyRunoutsBoard: the small leaderboard in the lobby's top left corner: a title, four rows
// of a player's name and his run-outs today, the lobby in use, and a clock of the local date
// and time that ticks once a second. It shows what the server sends and sends nothing.
//
// The lobby controller makes one for the run (CLobbyCtrl::dailyRunoutsBoard); the protocol
// fills its rows on every daily run-outs message and its lobby name on every accepted login.
// Only the first four leaders of a longer list are shown; rows past a shorter list keep what
// they showed.
#include "kit/Backend.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"
#include "kit/Timer.h"

#include <memory>
#include <string>
#include <vector>

struct LobbyContext;

class CDailyRunoutsBoard : public kit::Sprite {
public:
    explicit CDailyRunoutsBoard(LobbyContext& context);
    ~CDailyRunoutsBoard() override;

    LobbyContext& context;

    void UpdateLeaderBoard(const std::vector<std::string>& names, const std::vector<int>& runouts);
    void UpdateLobbyName(const std::string& name);
    void OnAddedToStage(kit::Event& e);
    void OnTimer1Second(kit::TimerEvent& e);
    // Places and sizes the title, the rows, the clock and the lobby name for the present
    // scale; the lobby runs it again on every lay-out, so the board follows a new window
    // size as the tabs below it do.
    void Layout();

    // "05 Mar 09:07:03".
    static std::string ClockText(const kit::LocalTime& t);

    std::shared_ptr<kit::TextField> titleText, timeText, lobbyName;
    std::vector<std::shared_ptr<kit::TextField>> namesText, runoutsText;
    kit::TextFormat textFormat;
    std::shared_ptr<kit::Timer> Timer1Second;
    int MAX_RESULTS = 4;

private:
    void OnTimer1Second();
    // The lobby name in its size, or smaller where it would run under the sort tabs.
    void FitLobbyName();
};
