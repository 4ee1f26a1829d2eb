/*
 * Runs the search for an opponent and its small box. StartSearch marks the local user as
 * searching, starts the timer and arms the cross; the ticks animate the text and send the server
 * its messages; StopSearch undoes all of this and reports status 0. Placing is kept apart from
 * searching: Draw sizes the box for the scale, and Place then puts it in the corner for the lobby
 * or a table.
 */
#include "lobby/CGameSerach.h"

#include "base/Geometry.h"
#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/TableViewCtrl.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "ui/LobbyText.h"
#include "lobby/LobbyContext.h"
#include "table/CGameButtons.h"
#include "ui/FontEngine.h"

#include <cmath>

namespace {

// The local user's record, which exists from the accepted login on.
User* localUser(const LobbyContext& context) {
    Users* users = context.users();
    // An idx of -1 marks slot 0 as not filled yet.
    if (!users || users->users[0].idx == -1) return nullptr;
    return &users->users[0];
}

// The game-button panel of the table screen, while the player is at a table and it exists.
CGameButtons* tableButtons(const LobbyContext& context) {
    CGameCtrl* game = context.game.get();
    // Null in the lobby too, so callers can use the result as their test for being at a table.
    if (context.local.InLobby() || !game || !game->tableView) return nullptr;
    return game->tableView->gameButtons.get();
}

} // namespace

const char* CGameSerach::SearchText(int cycle) {
    static const char* const texts[] = {"Searching for Game", "Searching for Game.", "Searching for Game..",
                                        "Searching for Game..."};
    // The second modulo brings negative numbers into range: 5 gives 1, and -1 gives 3.
    return texts[((cycle % 4) + 4) % 4];
}

CGameSerach::CGameSerach(LobbyContext& context) : context(context) {
    cross_bmp = LobbyText::Picture("img/cross_new.png", "CGameSerach");
    cross_mo_bmp = LobbyText::Picture("img/cross_new_mo.png", "CGameSerach");
    cross = kit::Sprite::create();
    cross->addChild(cross_bmp);
    addChild(cross);
    cross->setVisible(false);
    cross->setButtonMode(true);
    cross->setUseHandCursor(true);
    // Ticks every 500 ms despite its name, so four animation steps take two seconds.
    OneSecondTimer = kit::Timer::create(500);
    SearchInfoText = FontEngine::create(this, 1);
    addChild(SearchInfoText);
    Draw();
    setVisible(false);
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CGameSerach::OnAddedToStage);
}

// Sets m_width, which Place uses to align the box at the right; Draw therefore runs before Place.
void CGameSerach::Draw() {
    m_width = 290 * context.geometry.gameScaleX;
    graphics().clear();
    graphics().beginFill(0x000000, 0.5);
    graphics().drawRoundRect(0, 0, m_width, 40 * context.geometry.gameScaleY, 10, 10);
    graphics().endFill();
    cross->setScaleX(0.7 * context.geometry.gameScale);
    cross->setScaleY(0.7 * context.geometry.gameScale);
    SearchInfoText->setX(15 * context.geometry.gameScaleX);
}

CGameSerach::~CGameSerach() {
    OneSecondTimer->stop();
    // The listener is registered with this, so it must not outlast the object.
    OneSecondTimer->removeEventListener(kit::TimerEvent::TIMER, this, &CGameSerach::OnOneSecondTimer);
}

void CGameSerach::OnAddedToStage(kit::Event&) {
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CGameSerach::OnAddedToStage);
    JoinLobby(true);
}

void CGameSerach::JoinLobby(bool lobby) {
    // The lobby lays itself out again through here on every resize: only a change of screen
    // hides the box, a resize only draws and places it again.
    if (!placedForLobby_ || *placedForLobby_ != lobby) setVisible(false);
    Draw();
    Place(lobby);
}

void CGameSerach::Place(bool lobby) {
    placedForLobby_ = lobby;
    cross->setX(240 * context.geometry.gameScaleX);
    cross->setY(0);
    if (lobby) {
        const double stageWidth = stage() ? stage()->stageWidth() : context.geometry.stageWidth;
        // Right-aligned: a stage 1000 wide and a box of 290 give x = 710. Before the box is on a
        // stage, the geometry's width stands in.
        setX(stageWidth - m_width);
    } else {
        setX(0);
        setY(0);
    }
}

void CGameSerach::Resize() {
    // Drawn again at the window's scale and placed for the screen the player is on. A resize
    // changes no screen, so the box keeps showing while a search runs: hidden, the search would
    // go on with no way to end it, the find-match button staying dimmed.
    Draw();
    Place(context.local.InLobby());
}

void CGameSerach::Process() { SearchInfoText->Process(); }

void CGameSerach::StartSearch() {
    User* me = localUser(context);
    if (!me) {
        KIT_TRACE("CGameSerach", "StartSearch", "no local user yet; no search");
        return;
    }
    setVisible(true);
    me->searchGameStatus = 1;
    OneSecondTimer->addEventListener(kit::TimerEvent::TIMER, this, &CGameSerach::OnOneSecondTimer);
    OneSecondTimer->start();
    // Lets the next completed cycle send status 1 again, once for this search.
    foundGameDelay = 0;
    CrossListeners(true);
}

void CGameSerach::OnOneSecondTimer(kit::TimerEvent&) {
    const User* me = localUser(context);
    const int status = me ? me->searchGameStatus : 0;
    // From 0 the ticks give 1, 2, 3, 0 and so on: the first completed cycle comes on the third
    // tick, later ones four ticks apart.
    searchcycle = searchcycle + 1 == 4 ? 0 : searchcycle + 1;
    // StartSearch leaves the cross hidden, so it appears with the first tick.
    cross->setVisible(true);
    // With any other status the text stands still and nothing is sent.
    if (status != 0 && status != 1) return;
    SearchInfoText->Create(0, 0, SearchText(searchcycle), static_cast<int>(18 * context.geometry.gameScale), 0xFFFFFF,
                           350, 30);
    if (searchcycle != 3) return;
    if (++foundGameDelay == 1) context.outbox.SendServerSearchStatus(1);
    // With both counters at 0, cycles complete on ticks 3, 7 and 11, so the first request goes out
    // after 5.5 seconds and later ones 6 seconds apart.
    if (++checkServer == 3) {
        context.outbox.SendServerFindGame();
        checkServer = 0;
    }
}

// Does not check whether a search is running: status 0 is sent on each call.
void CGameSerach::StopSearch() {
    setVisible(false);
    // Slot 0 always exists; clearing it is right whether or not the login filled it.
    if (Users* users = context.users()) users->users[0].searchGameStatus = 0;
    OneSecondTimer->stop();
    OneSecondTimer->removeEventListener(kit::TimerEvent::TIMER, this, &CGameSerach::OnOneSecondTimer);
    SearchInfoText->Destroy();
    context.outbox.SendServerSearchStatus(0);
    CrossListeners(false);
    cross->setVisible(false);
    if (CGameButtons* buttons = tableButtons(context)) buttons->UpdateButtons();
}

// Both branches must name the same three handlers, or a listener would stay on after the search
// ends.
void CGameSerach::CrossListeners(bool on) {
    if (on) {
        cross->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CGameSerach::OnCrossMouseOver);
        cross->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CGameSerach::OnCrossMouseOut);
        cross->addEventListener(kit::MouseEvent::CLICK, this, &CGameSerach::OnCrossClick);
    } else {
        cross->removeEventListener(kit::MouseEvent::MOUSE_OVER, this, &CGameSerach::OnCrossMouseOver);
        cross->removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &CGameSerach::OnCrossMouseOut);
        cross->removeEventListener(kit::MouseEvent::CLICK, this, &CGameSerach::OnCrossClick);
    }
}

void CGameSerach::OnCrossClick(kit::MouseEvent&) {
    // Comes first, so that the lobby panel or table buttons are called with the search status
    // already cleared.
    StopSearch();
    CLobbyCtrl* lobby = context.lobbyCtrl.get();
    if (context.widgets.layer() && context.local.InLobby() && lobby && lobby->lobbyProfileDisp)
        lobby->lobbyProfileDisp->ShowGameSearch(true);
    else if (CGameButtons* buttons = tableButtons(context))
        buttons->ShowGameSearch(true);
}

void CGameSerach::OnCrossMouseOver(kit::MouseEvent&) {
    // The cross holds one picture at a time; emptying it first keeps the two from lying over each
    // other.
    cross->removeChildren();
    cross->addChild(cross_mo_bmp);
}

void CGameSerach::OnCrossMouseOut(kit::MouseEvent&) {
    cross->removeChildren();
    cross->addChild(cross_bmp);
}
