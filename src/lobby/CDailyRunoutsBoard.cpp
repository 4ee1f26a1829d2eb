#include "lobby/CDailyRunoutsBoard.h"

#include "app/Main.h"
#include "chat/CChatLog.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/LobbyText.h"
#include "lobby/playerList/CPlayerList.h"
#include "ui/CCommonCtrl.h"

#include <algorithm>

namespace {

std::string two(int v) { return (v < 10 && v >= 0 ? "0" : "") + std::to_string(v); }

std::shared_ptr<kit::TextField> field(const kit::TextFormat& format, double x, double y) {
    auto f = kit::TextField::create();
    f->setSelectable(false);
    f->setMouseEnabled(false);
    f->setAutoSize("left");
    f->setDefaultTextFormat(format);
    f->setX(x);
    f->setY(y);
    return f;
}

} // namespace

std::string CDailyRunoutsBoard::ClockText(const kit::LocalTime& t) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int m = std::clamp(t.month, 1, 12) - 1;
    return two(t.day) + " " + months[m] + " " + two(t.hour) + ":" + two(t.minute) + ":" + two(t.second);
}

CDailyRunoutsBoard::CDailyRunoutsBoard() {
    titleText = kit::TextField::create();
    timeText = kit::TextField::create();
    lobbyName = kit::TextField::create();
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CDailyRunoutsBoard::OnAddedToStage);
}

CDailyRunoutsBoard::~CDailyRunoutsBoard() {
    if (!Timer1Second) return;
    Timer1Second->stop();
    Timer1Second->removeEventListener(kit::TimerEvent::TIMER, this, &CDailyRunoutsBoard::OnTimer1Second);
}

void CDailyRunoutsBoard::OnAddedToStage(kit::Event&) {
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CDailyRunoutsBoard::OnAddedToStage);
    const double sx = Main::gameScaleX, sy = Main::gameScaleY;
    const double H = Main::lobbyCtrl ? Main::lobbyCtrl->GetHeaderHeight() : 170 * sy;
    const double P = Main::commonCtrl && Main::commonCtrl->playerList ? Main::commonCtrl->playerList->y() : H;

    textFormat = LobbyText::Format("Arial Bold", LobbyText::FontSize(15, sy), 0xFFFFFF);
    titleText = field(textFormat, sx * 10, -1);
    titleText->setText("Daily Runouts Leaderboard");
    addChild(titleText);
    timeText = field(textFormat, sx * 338, P - sx * 45);
    addChild(timeText);
    graphics().beginFill(0x000000, 0.3);
    graphics().drawRoundRect(timeText->x() - 5, timeText->y() - 5, sx * 130, sy * 50, 10, 10);
    graphics().endFill();

    textFormat = LobbyText::Format("Arial", LobbyText::FontSize(20, sy), 0xFFFFFF);
    double y = titleText->y() + titleText->height();
    for (int i = 0; i < MAX_RESULTS; ++i) {
        graphics().beginFill(0x000000, 0.1);
        graphics().drawRect(1, y + 1, sx * 300 - 2, H / 6 - 2);
        graphics().endFill();
        namesText.push_back(field(textFormat, sx * 4, y));
        runoutsText.push_back(field(textFormat, sx * 265, y));
        addChild(namesText.back());
        addChild(runoutsText.back());
        y += H / 6;
    }
    const std::string shownName = lobbyName->text();
    lobbyName = field(textFormat, sx * 336, P - sx * 25);
    lobbyName->setText(shownName);
    addChild(lobbyName);

    Timer1Second = kit::Timer::create(1000);
    Timer1Second->addEventListener(kit::TimerEvent::TIMER, this, &CDailyRunoutsBoard::OnTimer1Second);
    Timer1Second->start();
}

void CDailyRunoutsBoard::OnTimer1Second(kit::TimerEvent&) {
    textFormat = LobbyText::Format("Arial", LobbyText::FontSize(14, Main::gameScale), 0xFFFFFF);
    timeText->setDefaultTextFormat(textFormat);
    timeText->setText(ClockText(CChatLog::instance().LocalNow()));
}

void CDailyRunoutsBoard::UpdateLeaderBoard(const std::vector<std::string>& names, const std::vector<int>& runouts) {
    // The board has four rows: a longer list shows its first four.
    for (std::size_t i = 0; i < names.size() && i < namesText.size(); ++i)
        namesText[i]->setText(LobbyText::Clean(names[i]));
    for (std::size_t i = 0; i < runouts.size() && i < runoutsText.size(); ++i)
        runoutsText[i]->setText(std::to_string(runouts[i]));
}

void CDailyRunoutsBoard::UpdateLobbyName(const std::string& name) { lobbyName->setText(LobbyText::Clean(name)); }
