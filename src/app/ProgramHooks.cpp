// ProgramHooks: the program's answers to the areas' hooks, through Main's program-wide fields.
#include "app/ProgramHooks.h"

#include "aim/CCallShots.h"
#include "aim/CPowerBar.h"
#include "aim/Cue.h"
#include "app/CCommonCtrl.h"
#include "app/ControllerAccess.h"
#include "app/Main.h"
#include "base/DisplaySettings.h"
#include "chat/CChatLog.h"
#include "chat/CColorPicker.h"
#include "chat/CFriendsList.h"
#include "chat/CIMCtrl.h"
#include "chat/CMessageCtrl.h"
#include "comms/CProfile.h"
#include "comms/Profile.h"
#include "kit/Trace.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CGameSerach.h"
#include "lobby/CGamesRemaining.h"
#include "lobby/CLevel.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/Rankings.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/tableList/CTableList.h"
#include "money/CBet.h"
#include "money/CClothChanger.h"
#include "money/CCueChanger.h"
#include "money/CShop.h"
#include "session/CFacebook.h"
#include "session/CSession.h"
#include "session/FBSession.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTable.h"
#include "table/CTableSetup.h"
#include "table/TableViewCtrl.h"
#include "ui/CButton.h"
#include "view/CChalkLines.h"
#include "view/DrawTable.h"

using namespace controllers;

ProgramHooks& ProgramHooks::standard() {
    static ProgramHooks hooks;
    return hooks;
}

// -- the local player and the program -------------------------------------------------------------

std::string ProgramHooks::MyUid() { return Main::fbProfileData ? Main::fbProfileData->fbUID : std::string(); }

int ProgramHooks::MyTableIdx() { return Main::commonCtrl ? Main::commonCtrl->myTableIdx : -1; }

Profile* ProgramHooks::MyProfile() { return Main::fbProfileData.get(); }

CProfile* ProgramHooks::ProfileData() { return Main::commonCtrl ? Main::commonCtrl->profileData.get() : nullptr; }

CGameCtrl* ProgramHooks::GameCtrl() { return Main::gameCtrl.get(); }

bool ProgramHooks::TableScreenMade() { return Main::gameCtrl != nullptr; }

void ProgramHooks::CreateGameShell() { Main::CreateGameShell(); }

double ProgramHooks::GameScale() { return Main::gameScale; }

void ProgramHooks::SetDisplaySettings(const DisplaySettings& display) {
    Main::g_shadowType = display.shadow;
    Main::g_antiAlias = display.smoothing ? 1 : 0;
    Main::g_bContrlType = Main::CONTROL_TYPE_PC;
    Main::g_graphicsDetail = display.detail;
    Main::g_graphicsTextures = display.textures;
}

void ProgramHooks::SetMyLobbyName(const std::string& name) {
    if (Main::commonCtrl) Main::commonCtrl->myLobbyName = name;
}

std::string ProgramHooks::ClientVersion() { return Main::CLIENT_VERSION; }

std::string ProgramHooks::Platform() { return Main::PLATFORM; }

bool ProgramHooks::PostTest() { return Main::_bPostTest; }

void ProgramHooks::PostPopUpNew(const std::string& title, const std::string& description, int pictureType) {
    Main::PostPopUpNew(title, description, pictureType);
}

// -- the chat history and the chat log --------------------------------------------------------------

CMessageCtrl* ProgramHooks::History() { return Main::commonCtrl ? Main::commonCtrl->messageCtrl.get() : nullptr; }

void ProgramHooks::PostLine(const std::string& text, const std::string& colour) {
    if (CMessageCtrl* history = History()) history->Message(text, colour);
}

void ProgramHooks::Message(const std::string& text, const std::string& colour, bool lineBreak, bool bold,
                           bool scroll, int fontSize) {
    if (CMessageCtrl* history = History()) history->Message(text, colour, lineBreak, bold, scroll, fontSize);
}

std::string ProgramHooks::GetLoginStr(const std::string& name) { return CChatLog::instance().GetLoginStr(name); }

std::string ProgramHooks::GetLogoutStr(const std::string& name) { return CChatLog::instance().GetLogoutStr(name); }

// -- instant-message windows ---------------------------------------------------------------------------

int ProgramHooks::IMWindowOf(const std::string& uid) {
    return Main::commonCtrl && Main::commonCtrl->imCtrl ? Main::commonCtrl->imCtrl->GetIdx(uid) : -1;
}

void ProgramHooks::UpdateRatingByIdx(int friendIdx, int rating) {
    if (Main::commonCtrl && Main::commonCtrl->friendsList) Main::commonCtrl->friendsList->UpdateRatingByIdx(friendIdx, rating);
}

// -- the social-network login ------------------------------------------------------------------------

void ProgramHooks::LoginGetAccessToken(int userIdx) {
    if (Main::commonCtrl && Main::commonCtrl->sessionCtrl)
        Main::commonCtrl->sessionCtrl->facebookSession->LoginGetAccessToken(userIdx);
}
void ProgramHooks::JoinWithFacebook(const std::string& token, bool) {
    if (Main::commonCtrl && Main::commonCtrl->sessionCtrl)
        Main::commonCtrl->sessionCtrl->facebookSession->JoinWithFacebook(token);
}
bool ProgramHooks::LoginRefused(const std::string& reason) {
    CSession* s = Main::commonCtrl ? Main::commonCtrl->sessionCtrl.get() : nullptr;
    return s && s->facebookSession && s->facebookSession->LoginRefused(reason);
}

// -- dialogs, panels and the roster ----------------------------------------------------------------

void ProgramHooks::CreateRakeItInDlg(int invitesSent, int type) {
    if (Main::commonCtrl) Main::commonCtrl->CreateRakeItInDlg(invitesSent, type);
}
void ProgramHooks::CreateRankingsDlg() {
    if (Main::commonCtrl) Main::commonCtrl->CreateRankingsDlg();
}
void ProgramHooks::RankingsAdd(int rank, const std::string& name, int value, bool highlight) {
    if (Main::commonCtrl && Main::commonCtrl->rankingsDlg) Main::commonCtrl->rankingsDlg->Add(rank, name, value, highlight);
}
void ProgramHooks::AddPlayer(const std::string& uid) {
    if (Main::gameCtrl) Main::gameCtrl->AddPlayer(uid);
}
void ProgramHooks::DestroyJoinTableDlg() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyJoinTableDlg();
}
void ProgramHooks::DestroyNoticeDlg() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyNoticeDlg();
}
void ProgramHooks::DestroyProposeBetDlg() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyProposeBetDlg();
}

// -- the table screen: leaves, sits and stands apply at once ------------------------------------

void ProgramHooks::JoinTableReceived(const std::string& uid, int table, int seat,
                                        const std::optional<std::string>& hostUid) {
    if (Main::gameCtrl) Main::gameCtrl->JoinTableReceived(uid, table, seat, hostUid);
}
void ProgramHooks::ExitTableReceived(const std::string& uid) {
    if (Main::gameCtrl) Main::gameCtrl->ExitTableReceived(uid);
}
void ProgramHooks::SitTableReceived(const std::string& uid, int table, int seat) {
    if (Main::gameCtrl) Main::gameCtrl->SitTableReceived(uid, table, seat);
}
void ProgramHooks::StandTableReceived(const std::string& uid, int table, int seat) {
    if (Main::gameCtrl) Main::gameCtrl->StandTableReceived(uid, table, seat);
}
void ProgramHooks::UpdateAllTables() {
    if (Main::lobbyCtrl && Main::lobbyCtrl->lobbyTableList) Main::lobbyCtrl->lobbyTableList->UpdateAllTables();
}
CPlayerList* ProgramHooks::PlayerList() {
    return Main::commonCtrl ? Main::commonCtrl->playerList.get() : nullptr;
}
void ProgramHooks::PlayerListAdd(const std::string& uid, int idx, const std::string& name, int rating, int vcash,
                                 int level, const std::string& sex, int tableIdx) {
    if (CPlayerList* list = PlayerList()) list->Add(uid, idx, name, rating, vcash, level, sex, tableIdx);
}
void ProgramHooks::ShowProfilePanel(const std::string& uid) {
    if (CLobbyProfileDisp* panel = Main::lobbyCtrl ? Main::lobbyCtrl->lobbyProfileDisp.get() : nullptr) {
        panel->ShowGameSearch(true);
        panel->ShowPractice(true);
        // The lobby was laid out before the login: only now is there a record to show.
        if (Main::_fbSession) Main::_fbSession->UpdateProfile(uid);
    }
}
void ProgramHooks::UpdateImageUrl(const std::string& uid, const std::string& url, const std::string& squareUrl) {
    if (Main::commonCtrl && Main::commonCtrl->playerList) Main::commonCtrl->playerList->UpdateImageUrl(uid, url, squareUrl);
}
void ProgramHooks::UpdatePlayerAvatar(const std::string& uid) {
    if (Main::commonCtrl && Main::commonCtrl->playerList) Main::commonCtrl->playerList->UpdateAvatar(uid);
}
void ProgramHooks::UpdateTableList(int table) {
    const CTable* t = record(table);
    CTableList* list = Main::lobbyCtrl ? Main::lobbyCtrl->lobbyTableList.get() : nullptr;
    if (t && list) list->UpdateTableList(table, t->seat1P_uid, t->seat2P_uid);
}
void ProgramHooks::UpdateSeats(int table, const std::optional<std::string>& seat1,
                                  const std::optional<std::string>& seat2) {
    if (CTable* t = record(table)) {
        t->UpdateSit(seat1, 0);
        t->UpdateSit(seat2, 1);
    }
    if (CTableList* list = Main::lobbyCtrl ? Main::lobbyCtrl->lobbyTableList.get() : nullptr)
        list->UpdateTableList(table, seat1, seat2);
}
std::optional<std::string> ProgramHooks::SeatUid(int table, int seat) {
    const CTable* t = record(table);
    if (!t || (seat != 0 && seat != 1)) return std::nullopt;
    return seat == 0 ? t->seat1P_uid : t->seat2P_uid;
}
void ProgramHooks::UpdatePractice(int table, int practice) {
    if (registry()) registry()->UpdatePractice(table, practice);
}
void ProgramHooks::SetTableRecord(int table, bool callShots, int raceTo, int racksP1, int racksP2,
                                     int gameType) {
    CTable* t = record(table);
    if (!t) return;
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
void ProgramHooks::UpdateStartNames(int table, const std::optional<std::string>& name1,
                                       const std::optional<std::string>& name2) {
    if (registry()) registry()->UpdateStartNames(table, name1, name2);
}
void ProgramHooks::UpdateStarted(int table, int started1, int started2) {
    if (registry()) registry()->UpdateStarted(table, started1, started2);
}
void ProgramHooks::SetTurn1P(int table, bool turn1P) {
    if (CTable* t = record(table)) t->bTurn1P = turn1P;
}
void ProgramHooks::UpdateHost(int table, const std::optional<std::string>& hostUid) {
    if (registry()) registry()->UpdateHost(table, hostUid);
}
void ProgramHooks::SetSimEnd(int table, bool atRest) {
    if (registry()) registry()->SetSimEnd(table, atRest);
}
bool ProgramHooks::SeatAvailable(int table) { return registry() ? registry()->SeatAvailable(table) : true; }

// -- the table view and the aiming widgets ------------------------------------------------------------

void ProgramHooks::ToggleBallInHand(bool on, bool send) {
    if (DrawTable* dt = drawTable()) dt->ToggleBallInHand(on, send);
}
void ProgramHooks::ShowBallInHandRegion(bool show) {
    if (DrawTable* dt = drawTable()) dt->ShowBallIHandRegion(show);
}
void ProgramHooks::ShowEndPracticeButton(bool show) {
    if (TableViewCtrl* v = tableView()) v->ShowEndPracticeButton(show);
}
void ProgramHooks::ShowSitButton(int seat, bool show) {
    DrawTable* dt = drawTable();
    if (!dt) return;
    const auto& button = seat == 0 ? dt->sit1PButton : seat == 1 ? dt->sit2PButton : nullptr;
    if (button) button->setVisible(show);
}
void ProgramHooks::UpdateChatColour(int colour) {
    if (Main::commonCtrl && Main::commonCtrl->colorPicker) Main::commonCtrl->colorPicker->UpdateColor(colour);
}

void ProgramHooks::UpdateLobbyName(const std::string& name) {
    if (Main::lobbyCtrl && Main::lobbyCtrl->dailyRunoutsBoard) Main::lobbyCtrl->dailyRunoutsBoard->UpdateLobbyName(name);
}

void ProgramHooks::UpdateLeaderBoard(const std::vector<std::string>& names, const std::vector<int>& runouts) {
    if (Main::lobbyCtrl && Main::lobbyCtrl->dailyRunoutsBoard)
        Main::lobbyCtrl->dailyRunoutsBoard->UpdateLeaderBoard(names, runouts);
}

void ProgramHooks::UpdateVCash() {
    if (Main::gameCtrl && Main::gameCtrl->gamesremaining) Main::gameCtrl->gamesremaining->UpdateVCash();
}

void ProgramHooks::UpdateFriendsStats() {
    if (Main::gameCtrl && Main::gameCtrl->gamesremaining) Main::gameCtrl->gamesremaining->UpdateFriendsStats();
}

void ProgramHooks::LevelInit() {
    if (Main::gameCtrl && Main::gameCtrl->myLevel) Main::gameCtrl->myLevel->Init();
}

void ProgramHooks::UpdateProfileStats() {
    if (Main::lobbyCtrl && Main::lobbyCtrl->lobbyProfileDisp) Main::lobbyCtrl->lobbyProfileDisp->UpdateStats();
}

void ProgramHooks::StopSearch() {
    if (Main::commonCtrl && Main::commonCtrl->gameSearch) Main::commonCtrl->gameSearch->StopSearch();
}

// -- the rules controller ---------------------------------------------------------------------------

bool ProgramHooks::MyTurn() { return Main::tableCtrl && Main::tableCtrl->MyTurn(); }

void ProgramHooks::SimEndShotTimeExpired() {
    if (CRulesCtrl* r = rules()) r->SimEndShotTimeExpired();
}
void ProgramHooks::UpdatePushShot(bool push) {
    if (CRulesCtrl* r = rules()) r->UpdatePushShot(push);
}
void ProgramHooks::UpdateTurn(bool answer) {
    if (CRulesCtrl* r = rules()) r->UpdateTurn(answer);
}

// -- bets ----------------------------------------------------------------------------------------------

void ProgramHooks::UpdateBet(int table, int amount, int seat) {
    if (CBet* bet = betPanel()) bet->UpdateBet(table, amount, seat);
}

void ProgramHooks::ProposeBet(int table, int amount, int seat) {
    if (CBet* bet = betPanel()) bet->ProposeBet(table, amount, seat);
}

void ProgramHooks::UpdateStatusInfo(const std::string& text, int size) {
    if (CBet* bet = betPanel()) bet->UpdateStatusInfo(text, size);
}

void ProgramHooks::UpdateStatusInfoSub(const std::string& text, int size) {
    if (CBet* bet = betPanel()) bet->UpdateStatusInfoSub(text, size);
}

// -- a relayed strike ------------------------------------------------------------------------------

void ProgramHooks::CallPocketReceived(int pocket) {
    DrawTable* table = drawTable();
    if (!table || !table->callShotsCtrl) return;
    // Written whatever the cue's phase, so a watcher judges the call as the shooter does. The
    // trace lines keep the class name they have always carried, so logs read as before.
    if (pocket < -1 || pocket >= 6) {
        KIT_TRACE("ControllerHooks", "CallPocketReceived", "called pocket " + std::to_string(pocket) + " is no pocket; none called");
        pocket = -1;
    }
    // The markers follow where the cue allows it; the value is written whatever the phase.
    table->callShotsCtrl->CallPocket(pocket);
    table->callShotsCtrl->_pocketIdx = pocket;
    KIT_TRACE("ControllerHooks", "CallPocketReceived", "the strike calls pocket " + std::to_string(pocket));
}

void ProgramHooks::ServerUpdateCue(double angle, double power, double side, int ball) {
    if (TableViewCtrl* view = Main::gameCtrl ? Main::gameCtrl->tableView.get() : nullptr; view && view->cue)
        view->cue->ServerUpdateCue(angle, power, side, ball);
}

void ProgramHooks::HideCue() {
    if (TableViewCtrl* view = Main::gameCtrl ? Main::gameCtrl->tableView.get() : nullptr; view && view->cue)
        view->cue->HideCue();
}

void ProgramHooks::StrikeReplayed(const double (&P)[3], const double (&Q)[3], const double (&R)[3],
                                     double power) {
    // The stroke plays on every client; the shooter's power bar takes no more presses.
    if (TableViewCtrl* view = Main::gameCtrl ? Main::gameCtrl->tableView.get() : nullptr) {
        if (view->cue) view->cue->StartStrike(CVector(P[0], P[1], P[2]), CVector(Q[0], Q[1], Q[2]));
        if (view->powerBar) view->powerBar->RemoveEventListeners();
    }
    // Every client replays the same strike, so shooter and watchers get the same chalk mark.
    if (DrawTable* table = drawTable(); table && table->chalkLines)
        table->chalkLines->CreateChalkLine(CVector(P[0], P[1], P[2]), CVector(Q[0], Q[1], Q[2]),
                                           CVector(R[0], R[1], R[2]), power);
}

void ProgramHooks::ResetSetupDialog(int detail, int shadow, int antiAlias, bool textures) {
    if (Main::gameCtrl && Main::gameCtrl->tableSetupDlg)
        Main::gameCtrl->tableSetupDlg->ResetDisplay(detail, shadow, antiAlias != 0, textures);
}

// -- the shop: what its messages do to the store tab's two pages -------------------------------------

namespace {

CShop* shop() { return Main::gameCtrl ? Main::gameCtrl->shopDlg.get() : nullptr; }

// The protocol sets the three indexes of the stored choice first, so the page shows it
// without a step.
void setDefault(CShopChanger* page, int item) {
    if (!page) return;
    page->index = item;
    page->select_target = item;
    page->index_selected = item;
    page->SetDefault(item);
}

void selectItem(CShopChanger* page, int item) {
    if (!page) return;
    page->index_selected = item;
    page->button_spr->setVisible(false);
}

} // namespace

void ProgramHooks::SetDefaultCue(int cue) {
    if (CShop* s = shop()) setDefault(s->_cueChanger.get(), cue);
}

void ProgramHooks::SetDefaultCloth(int cloth) {
    if (CShop* s = shop()) setDefault(s->_clothChanger.get(), cloth);
}

std::string ProgramHooks::CueName(int cue) { return CCueChanger::CueName(cue); }

int ProgramHooks::CuePrice(int cue) { return CCueChanger::CuePrice(cue); }

std::string ProgramHooks::ClothName(int cloth) { return CClothChanger::ClothName(cloth); }

int ProgramHooks::ClothPrice(int cloth) { return CClothChanger::ClothPrice(cloth); }

void ProgramHooks::SelectCue(int cue) {
    if (CShop* s = shop()) selectItem(s->_cueChanger.get(), cue);
}

void ProgramHooks::SelectCloth(int cloth) {
    if (CShop* s = shop()) selectItem(s->_clothChanger.get(), cloth);
}

void ProgramHooks::ClothChanged(const std::string& uid, int cloth) {
    CCommonCtrl* common = Main::commonCtrl.get();
    if (!common || common->myTableIdx == -1 || !Main::tableCtrl) return;
    const CTable* table = Main::tableCtrl->GetTable(common->myTableIdx);
    if (table && table->IsHost(uid)) common->SetClothType(cloth, true);
}
