/*
 * Turns calls about players, tables, turns, bets and strikes into calls on the controller, table
 * record or widget concerned. Targets are looked up afresh at each call, through Main or the
 * lookups in ControllerAccess.h, because they may come and go between calls. Where a controller
 * does not exist the call is dropped and nothing is queued for later, while a query gives a fixed
 * answer instead. Table details go into the table's record first and to the visible list or view
 * afterwards, so what is shown follows what is stored.
 */
#include "app/ControllerHooks.h"

#include "aim/CCallShots.h"
#include "aim/CPowerBar.h"
#include "aim/Cue.h"
#include "table/CGameCtrl.h"
#include "table/TableViewCtrl.h"
#include "kit/Trace.h"
#include "app/ControllerAccess.h"
#include "app/Main.h"
#include "chat/CFriendsList.h"
#include "chat/CIMCtrl.h"
#include "table/CRulesCtrl.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CGamesRemaining.h"
#include "lobby/CLevel.h"
#include "lobby/CGameSerach.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/tableList/CTableList.h"
#include "money/CBet.h"
#include "lobby/Rankings.h"
#include "session/CFacebook.h"
#include "session/CSession.h"
#include "chat/CColorPicker.h"
#include "app/CCommonCtrl.h"
#include "ui/CButton.h"
#include "table/CTableSetup.h"
#include "view/CChalkLines.h"
#include "view/DrawTable.h"

using namespace controllers;

// The one shared instance is made on the first call and lives until the program ends, so the
// reference may be kept.
ControllerHooks& ControllerHooks::standard() {
    static ControllerHooks hooks;
    return hooks;
}

// -- instant-message windows ---------------------------------------------------------------------------

int ControllerHooks::IMWindowOf(const std::string& uid) {
    // Without an instant-message controller the answer is -1; otherwise it is whatever GetIdx
    // finds for this uid.
    return Main::commonCtrl && Main::commonCtrl->imCtrl ? Main::commonCtrl->imCtrl->GetIdx(uid) : -1;
}

void ControllerHooks::UpdateRatingByIdx(int friendIdx, int rating) {
    if (Main::commonCtrl && Main::commonCtrl->friendsList) Main::commonCtrl->friendsList->UpdateRatingByIdx(friendIdx, rating);
}

// -- the social-network login ------------------------------------------------------------------------

void ControllerHooks::LoginGetAccessToken(int userIdx) {
    if (Main::commonCtrl && Main::commonCtrl->sessionCtrl)
        Main::commonCtrl->sessionCtrl->facebookSession->LoginGetAccessToken(userIdx);
}
// Only the token goes on to the session; the second argument is unnamed and has no effect here.
void ControllerHooks::JoinWithFacebook(const std::string& token, bool) {
    if (Main::commonCtrl && Main::commonCtrl->sessionCtrl)
        Main::commonCtrl->sessionCtrl->facebookSession->JoinWithFacebook(token);
}

// -- dialogs, panels and the roster ----------------------------------------------------------------

void ControllerHooks::CreateRakeItInDlg(int invitesSent, int type) {
    if (Main::commonCtrl) Main::commonCtrl->CreateRakeItInDlg(invitesSent, type);
}
void ControllerHooks::CreateRankingsDlg() {
    if (Main::commonCtrl) Main::commonCtrl->CreateRankingsDlg();
}
void ControllerHooks::RankingsAdd(int rank, const std::string& name, int value, bool highlight) {
    // A row needs an existing panel, so CreateRankingsDlg has to come before the first one; a row
    // that arrives with no panel open is lost, not kept.
    if (Main::commonCtrl && Main::commonCtrl->rankingsDlg) Main::commonCtrl->rankingsDlg->Add(rank, name, value, highlight);
}
void ControllerHooks::AddPlayer(const std::string& uid) {
    if (Main::gameCtrl) Main::gameCtrl->AddPlayer(uid);
}
void ControllerHooks::DestroyJoinTableDlg() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyJoinTableDlg();
}
void ControllerHooks::DestroyNoticeDlg() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyNoticeDlg();
}
void ControllerHooks::DestroyProposeBetDlg() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyProposeBetDlg();
}

// -- the table screen: leaves, sits and stands apply at once ------------------------------------

void ControllerHooks::JoinTableReceived(const std::string& uid, int table, int seat,
                                        const std::optional<std::string>& hostUid) {
    if (Main::gameCtrl) Main::gameCtrl->JoinTableReceived(uid, table, seat, hostUid);
}
void ControllerHooks::ExitTableReceived(const std::string& uid) {
    if (Main::gameCtrl) Main::gameCtrl->ExitTableReceived(uid);
}
void ControllerHooks::SitTableReceived(const std::string& uid, int table, int seat) {
    if (Main::gameCtrl) Main::gameCtrl->SitTableReceived(uid, table, seat);
}
void ControllerHooks::StandTableReceived(const std::string& uid, int table, int seat) {
    if (Main::gameCtrl) Main::gameCtrl->StandTableReceived(uid, table, seat);
}
void ControllerHooks::UpdateAllTables() {
    if (Main::lobbyCtrl && Main::lobbyCtrl->lobbyTableList) Main::lobbyCtrl->lobbyTableList->UpdateAllTables();
}
void ControllerHooks::UpdateImageUrl(const std::string& uid, const std::string& url, const std::string& squareUrl) {
    if (Main::commonCtrl && Main::commonCtrl->playerList) Main::commonCtrl->playerList->UpdateImageUrl(uid, url, squareUrl);
}
void ControllerHooks::UpdatePlayerAvatar(const std::string& uid) {
    if (Main::commonCtrl && Main::commonCtrl->playerList) Main::commonCtrl->playerList->UpdateAvatar(uid);
}
void ControllerHooks::UpdateTableList(int table) {
    // The seats are read back from the record, so the record must be up to date before this is
    // called. UpdateSeats below is the call that brings new seats along and needs no such
    // preparation.
    const CTable* t = record(table);
    CTableList* list = Main::lobbyCtrl ? Main::lobbyCtrl->lobbyTableList.get() : nullptr;
    if (t && list) list->UpdateTableList(table, t->seat1P_uid, t->seat2P_uid);
}
void ControllerHooks::UpdateSeats(int table, const std::optional<std::string>& seat1,
                                  const std::optional<std::string>& seat2) {
    // Record and list are updated independently: without a record the list still gets the seats
    // from the arguments, and without a lobby the record still gets them. Seat numbers count from
    // 0, so seat1 goes in as 0 and seat2 as 1.
    if (CTable* t = record(table)) {
        t->UpdateSit(seat1, 0);
        t->UpdateSit(seat2, 1);
    }
    if (CTableList* list = Main::lobbyCtrl ? Main::lobbyCtrl->lobbyTableList.get() : nullptr)
        list->UpdateTableList(table, seat1, seat2);
}
std::optional<std::string> ControllerHooks::SeatUid(int table, int seat) {
    const CTable* t = record(table);
    // Seats are numbered 0 and 1. The check matters because the conditional below treats whatever
    // is not 0 as the second seat: a seat of 2 would otherwise be answered with seat2P_uid instead
    // of nullopt.
    if (!t || (seat != 0 && seat != 1)) return std::nullopt;
    return seat == 0 ? t->seat1P_uid : t->seat2P_uid;
}
void ControllerHooks::UpdatePractice(int table, int practice) {
    // Goes through the registry's own method instead of writing the record here, as do the start
    // names, the started flags, the host and the resting state; the turn and the table details are
    // written into the record directly.
    if (registry()) registry()->UpdatePractice(table, practice);
}
void ControllerHooks::SetTableRecord(int table, bool callShots, int raceTo, int racksP1, int racksP2,
                                     int gameType) {
    CTable* t = record(table);
    // With no record there is nothing to judge the game by, so the marker sync at the end is
    // skipped as well.
    if (!t) return;
    // All five fields are written before SyncCallShots runs, so the view never syncs against a
    // half-updated record. The sync is only for the table this player is at; for other tables the
    // record alone changes.
    t->bCallShots = callShots;
    t->raceTo = raceTo;
    t->racksP1 = racksP1;
    t->racksP2 = racksP2;
    t->gameType = gameType;
    // Every client, the host's included, takes the call-shot markers from the echoed table
    // details, so all judge the same game: call shots hold at 8-ball only.
    if (Main::commonCtrl && table == Main::commonCtrl->myTableIdx && Main::gameCtrl && Main::gameCtrl->tableView)
        Main::gameCtrl->tableView->SyncCallShots();
}
void ControllerHooks::UpdateStartNames(int table, const std::optional<std::string>& name1,
                                       const std::optional<std::string>& name2) {
    if (registry()) registry()->UpdateStartNames(table, name1, name2);
}
void ControllerHooks::UpdateStarted(int table, int started1, int started2) {
    if (registry()) registry()->UpdateStarted(table, started1, started2);
}
void ControllerHooks::SetTurn1P(int table, bool turn1P) {
    // Sets the record's flag and nothing more; UpdateTurn, by contrast, goes through the rules
    // controller.
    if (CTable* t = record(table)) t->bTurn1P = turn1P;
}
void ControllerHooks::UpdateHost(int table, const std::optional<std::string>& hostUid) {
    if (registry()) registry()->UpdateHost(table, hostUid);
}
void ControllerHooks::SetSimEnd(int table, bool atRest) {
    if (registry()) registry()->SetSimEnd(table, atRest);
}
// With no table registry the answer is true, so a caller is not held back by the registry's
// absence. Note that MyTurn answers false in the same situation.
bool ControllerHooks::SeatAvailable(int table) { return registry() ? registry()->SeatAvailable(table) : true; }

// -- the table view and the aiming widgets ------------------------------------------------------------

void ControllerHooks::ToggleBallInHand(bool on, bool send) {
    if (DrawTable* dt = drawTable()) dt->ToggleBallInHand(on, send);
}
void ControllerHooks::ShowBallInHandRegion(bool show) {
    if (DrawTable* dt = drawTable()) dt->ShowBallIHandRegion(show);
}
void ControllerHooks::ShowEndPracticeButton(bool show) {
    if (TableViewCtrl* v = tableView()) v->ShowEndPracticeButton(show);
}
void ControllerHooks::ShowSitButton(int seat, bool show) {
    DrawTable* dt = drawTable();
    if (!dt) return;
    // Seat 0 picks the first button and seat 1 the second; another number, such as 2, gives a null
    // pointer and so changes nothing. The conditional yields a temporary, which the const
    // reference keeps alive until the function returns.
    const auto& button = seat == 0 ? dt->sit1PButton : seat == 1 ? dt->sit2PButton : nullptr;
    if (button) button->setVisible(show);
}
void ControllerHooks::UpdateChatColour(int colour) {
    if (Main::commonCtrl && Main::commonCtrl->colorPicker) Main::commonCtrl->colorPicker->UpdateColor(colour);
}

void ControllerHooks::UpdateLobbyName(const std::string& name) {
    if (Main::lobbyCtrl && Main::lobbyCtrl->dailyRunoutsBoard) Main::lobbyCtrl->dailyRunoutsBoard->UpdateLobbyName(name);
}

void ControllerHooks::UpdateLeaderBoard(const std::vector<std::string>& names, const std::vector<int>& runouts) {
    if (Main::lobbyCtrl && Main::lobbyCtrl->dailyRunoutsBoard)
        Main::lobbyCtrl->dailyRunoutsBoard->UpdateLeaderBoard(names, runouts);
}

void ControllerHooks::UpdateVCash() {
    if (Main::gameCtrl && Main::gameCtrl->gamesremaining) Main::gameCtrl->gamesremaining->UpdateVCash();
}

void ControllerHooks::UpdateFriendsStats() {
    if (Main::gameCtrl && Main::gameCtrl->gamesremaining) Main::gameCtrl->gamesremaining->UpdateFriendsStats();
}

void ControllerHooks::LevelInit() {
    if (Main::gameCtrl && Main::gameCtrl->myLevel) Main::gameCtrl->myLevel->Init();
}

void ControllerHooks::UpdateProfileStats() {
    if (Main::lobbyCtrl && Main::lobbyCtrl->lobbyProfileDisp) Main::lobbyCtrl->lobbyProfileDisp->UpdateStats();
}

void ControllerHooks::StopSearch() {
    if (Main::commonCtrl && Main::commonCtrl->gameSearch) Main::commonCtrl->gameSearch->StopSearch();
}

// -- the rules controller ---------------------------------------------------------------------------

bool ControllerHooks::MyTurn() { return Main::tableCtrl && Main::tableCtrl->MyTurn(); }

void ControllerHooks::SimEndShotTimeExpired() {
    // The rules controller is reached through the table registry, so without a registry these
    // three calls do nothing.
    if (CRulesCtrl* r = rules()) r->SimEndShotTimeExpired();
}
void ControllerHooks::UpdatePushShot(bool push) {
    if (CRulesCtrl* r = rules()) r->UpdatePushShot(push);
}
void ControllerHooks::UpdateTurn(bool answer) {
    if (CRulesCtrl* r = rules()) r->UpdateTurn(answer);
}

// -- bets ----------------------------------------------------------------------------------------------

void ControllerHooks::UpdateBet(int table, int amount, int seat) {
    // The panel is found by way of the game controller and its bet dialog; if a link is missing,
    // the bet is not remembered here for a panel opened later.
    if (CBet* bet = betPanel()) bet->UpdateBet(table, amount, seat);
}

void ControllerHooks::ProposeBet(int table, int amount, int seat) {
    if (CBet* bet = betPanel()) bet->ProposeBet(table, amount, seat);
}

void ControllerHooks::UpdateStatusInfo(const std::string& text, int size) {
    if (CBet* bet = betPanel()) bet->UpdateStatusInfo(text, size);
}

void ControllerHooks::UpdateStatusInfoSub(const std::string& text, int size) {
    if (CBet* bet = betPanel()) bet->UpdateStatusInfoSub(text, size);
}

// -- a relayed strike ------------------------------------------------------------------------------

void ControllerHooks::CallPocketReceived(int pocket) {
    DrawTable* table = drawTable();
    // Without the call-shot control there is nowhere to keep the call, so it is dropped before the
    // range check and the traces.
    if (!table || !table->callShotsCtrl) return;
    // Written whatever the cue's phase, so a watcher judges the call as the shooter does.
    if (pocket < -1 || pocket >= 6) {
        // Valid values are -1 for no call and 0 to 5 for the pockets: 5 passes unchanged, while 6
        // or -2 becomes -1. The trace comes before the reset so that it shows the number received.
        KIT_TRACE("ControllerHooks", "CallPocketReceived", "called pocket " + std::to_string(pocket) + " is no pocket; none called");
        pocket = -1;
    }
    // The markers follow where the cue allows it; the value is written whatever the phase.
    table->callShotsCtrl->CallPocket(pocket);
    // Must follow CallPocket, so that this value stands whatever that call left in the field.
    table->callShotsCtrl->_pocketIdx = pocket;
    KIT_TRACE("ControllerHooks", "CallPocketReceived", "the strike calls pocket " + std::to_string(pocket));
}

void ControllerHooks::ServerUpdateCue(double angle, double power, double side, int ball) {
    // The view can exist without a cue, so both are checked before the aim is passed on.
    if (TableViewCtrl* view = Main::gameCtrl ? Main::gameCtrl->tableView.get() : nullptr; view && view->cue)
        view->cue->ServerUpdateCue(angle, power, side, ball);
}

void ControllerHooks::HideCue() {
    // Uses the same two checks as ServerUpdateCue; with no cue there is nothing to hide.
    if (TableViewCtrl* view = Main::gameCtrl ? Main::gameCtrl->tableView.get() : nullptr; view && view->cue)
        view->cue->HideCue();
}

void ControllerHooks::StrikeReplayed(const double (&P)[3], const double (&Q)[3], const double (&R)[3],
                                     double power) {
    // The stroke plays on every client; the shooter's power bar takes no more presses.
    if (TableViewCtrl* view = Main::gameCtrl ? Main::gameCtrl->tableView.get() : nullptr) {
        // The cue needs only P and Q; R and the power are used further down for the chalk line
        // alone. Cue, power bar and chalk lines are checked separately, so a missing one does not
        // stop the others.
        if (view->cue) view->cue->StartStrike(CVector(P[0], P[1], P[2]), CVector(Q[0], Q[1], Q[2]));
        if (view->powerBar) view->powerBar->RemoveEventListeners();
    }
    // Every client replays the same strike, so shooter and watchers get the same chalk mark.
    if (DrawTable* table = drawTable(); table && table->chalkLines)
        table->chalkLines->CreateChalkLine(CVector(P[0], P[1], P[2]), CVector(Q[0], Q[1], Q[2]),
                                           CVector(R[0], R[1], R[2]), power);
}

void ControllerHooks::ResetSetupDialog(int detail, int shadow, int antiAlias, bool textures) {
    // Anti-aliasing arrives as a number but the dialog takes a flag: 0 is off, and 2 or 4 both
    // count as on. Detail and shadow keep their numbers. With no setup dialog open nothing is
    // done.
    if (Main::gameCtrl && Main::gameCtrl->tableSetupDlg)
        Main::gameCtrl->tableSetupDlg->ResetDisplay(detail, shadow, antiAlias != 0, textures);
}
