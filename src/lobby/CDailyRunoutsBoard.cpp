/*
 * Shows a title, rows of names and run-outs, a lobby name and a ticking clock. The constructor
 * makes bare fields; the first arrival on the stage replaces them, builds the rows and starts the
 * timer. Layout then places it all from the window's scale, the lobby's header height and the
 * player list's position. UpdateLeaderBoard writes into rows that exist, so it takes effect once
 * the board has been on the stage.
 */
#include "lobby/CDailyRunoutsBoard.h"

#include "base/Geometry.h"
#include "lobby/CLobbyCtrl.h"
#include "ui/LobbyText.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/LobbyContext.h"

#include <algorithm>

namespace {

// Between the lobby's name and the sort tabs.
constexpr double kNameGap = 4;
// FitLobbyName stops shrinking here, even if the name is still too wide.
constexpr double kSmallestNameSize = 8;

// Pads to two digits: 7 gives "07", 12 gives "12". A negative number gets no padding.
std::string two(int v) { return (v < 10 && v >= 0 ? "0" : "") + std::to_string(v); }

std::shared_ptr<kit::TextField> runoutsField(const kit::TextFormat& format, double x, double y) {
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
    // Months count from 1, so 3 becomes index 2, "Mar". The clamp keeps the index inside the
    // table: 0 reads as "Jan", 13 as "Dec".
    const int m = std::clamp(t.month, 1, 12) - 1;
    return two(t.day) + " " + months[m] + " " + two(t.hour) + ":" + two(t.minute) + ":" + two(t.second);
}

CDailyRunoutsBoard::CDailyRunoutsBoard(LobbyContext& context) : context(context) {
    titleText = kit::TextField::create();
    timeText = kit::TextField::create();
    lobbyName = kit::TextField::create();
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CDailyRunoutsBoard::OnAddedToStage);
}

CDailyRunoutsBoard::~CDailyRunoutsBoard() {
    // The timer exists only once the board has been on a stage.
    if (!Timer1Second) return;
    Timer1Second->stop();
    Timer1Second->removeEventListener(kit::TimerEvent::TIMER, this, &CDailyRunoutsBoard::OnTimer1Second);
}

void CDailyRunoutsBoard::OnAddedToStage(kit::Event&) {
    // Taken off at once, so that coming back to the stage does not build a second set of rows and
    // another timer.
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CDailyRunoutsBoard::OnAddedToStage);
    titleText = runoutsField(textFormat, 0, -1);
    titleText->setText("Daily Runouts Leaderboard");
    addChild(titleText);
    timeText = runoutsField(textFormat, 0, 0);
    addChild(timeText);
    for (int i = 0; i < MAX_RESULTS; ++i) {
        namesText.push_back(runoutsField(textFormat, 0, 0));
        runoutsText.push_back(runoutsField(textFormat, 0, 0));
        addChild(namesText.back());
        addChild(runoutsText.back());
    }
    // A lobby name given before the stage sits in the constructor's field; it is carried over to
    // the new one.
    const std::string shownName = lobbyName->text();
    lobbyName = runoutsField(textFormat, 0, 0);
    lobbyName->setText(shownName);
    addChild(lobbyName);
    Layout();

    Timer1Second = kit::Timer::create(1000);
    Timer1Second->addEventListener(kit::TimerEvent::TIMER, this, &CDailyRunoutsBoard::OnTimer1Second);
    Timer1Second->start();
}

void CDailyRunoutsBoard::Layout() {
    // No rows means the board has not been on the stage yet, and the loop below would index empty
    // lists.
    if (namesText.empty()) return;
    const double sx = context.geometry.gameScaleX, sy = context.geometry.gameScaleY;
    const CLobbyCtrl* lobby = context.lobbyCtrl.get();
    const CPlayerList* list = context.widgets.playerList.get();
    const double H = lobby ? lobby->GetHeaderHeight() : 170 * sy;
    const double P = list ? list->y() : H;
    graphics().clear();

    textFormat = LobbyText::Format("Arial Bold", LobbyText::FontSize(15, sy), 0xFFFFFF);
    for (const auto& f : {titleText, timeText}) {
        f->setDefaultTextFormat(textFormat);
        f->setTextFormat(textFormat);
    }
    titleText->setX(sx * 10);
    timeText->setX(sx * 338);
    timeText->setY(P - sx * 45);
    graphics().beginFill(0x000000, 0.3);
    graphics().drawRoundRect(timeText->x() - 5, timeText->y() - 5, sx * 130, sy * 50, 10, 10);
    graphics().endFill();

    // This member is reused: bold for the title above, now the rows' font. FitLobbyName copies it
    // afterwards, so this order gives the lobby name the rows' font.
    textFormat = LobbyText::Format("Arial", LobbyText::FontSize(20, sy), 0xFFFFFF);
    double y = titleText->y() + titleText->height();
    for (int i = 0; i < MAX_RESULTS; ++i) {
        graphics().beginFill(0x000000, 0.1);
        // Each row takes a sixth of the header: with H = 180 it is 30 high, its box 28 with a
        // pixel free above and below, and four rows fill 120.
        graphics().drawRect(1, y + 1, sx * 300 - 2, H / 6 - 2);
        graphics().endFill();
        for (const auto& f : {namesText[i], runoutsText[i]}) {
            f->setDefaultTextFormat(textFormat);
            f->setTextFormat(textFormat);
            f->setY(y);
        }
        namesText[i]->setX(sx * 4);
        runoutsText[i]->setX(sx * 265);
        y += H / 6;
    }
    lobbyName->setX(sx * 336);
    lobbyName->setY(P - sx * 25);
    FitLobbyName();
    // The clock is empty until the first tick, a second after the timer starts.
    if (timeText->text().empty()) return;
    // The clock keeps the size its last tick gave it.
    OnTimer1Second();
}

void CDailyRunoutsBoard::FitLobbyName() {
    // Works on a copy and starts again from full size, so a shorter name or a wider window lets
    // the text grow back.
    kit::TextFormat format = textFormat;
    format.size = LobbyText::FontSize(20, context.geometry.gameScaleY);
    lobbyName->setDefaultTextFormat(format);
    lobbyName->setTextFormat(format);
    // The player list's sort tabs begin where the list does, level with the name: a long
    // name is written smaller, whole, so that it ends before them.
    const CPlayerList* list = context.widgets.playerList.get();
    if (!list) return;
    // With the list at 400, the board at 0 and the name at 336, the room is 400 - 0 - 336 - 4 =
    // 60.
    const double room = list->x() - x() - lobbyName->x() - kNameGap;
    while (lobbyName->width() > room && format.size && *format.size > kSmallestNameSize) {
        format.size = *format.size - 1;
        lobbyName->setDefaultTextFormat(format);
        lobbyName->setTextFormat(format);
    }
}

void CDailyRunoutsBoard::OnTimer1Second(kit::TimerEvent&) { OnTimer1Second(); }

void CDailyRunoutsBoard::OnTimer1Second() {
    // This local hides the member of the same name, so a tick leaves the rows' format as
    // FitLobbyName needs it.
    kit::TextFormat textFormat =
        LobbyText::Format("Arial", LobbyText::FontSize(14, context.geometry.gameScale), 0xFFFFFF);
    timeText->setDefaultTextFormat(textFormat);
    timeText->setText(ClockText(context.needs.chatClockNow()));
}

void CDailyRunoutsBoard::UpdateLeaderBoard(const std::vector<std::string>& names, const std::vector<int>& runouts) {
    // The board has four rows: a longer list shows its first four.
    for (std::size_t i = 0; i < names.size() && i < namesText.size(); ++i)
        namesText[i]->setText(LobbyText::Clean(names[i]));
    // The two lists are walked separately, so they may differ in length.
    for (std::size_t i = 0; i < runouts.size() && i < runoutsText.size(); ++i)
        runoutsText[i]->setText(std::to_string(runouts[i]));
}

void CDailyRunoutsBoard::UpdateLobbyName(const std::string& name) {
    lobbyName->setText(LobbyText::Clean(name));
    // Before the rows exist the text is just stored; Layout fits it later.
    if (!namesText.empty()) FitLobbyName();
}
