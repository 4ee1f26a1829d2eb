#include "app/TableWiring.h"

#include "app/Areas.h"
#include "app/CCommonCtrl.h"
#include "app/ControllerAccess.h"
#include "lobby/LobbyContext.h"
#include "app/Main.h"
#include "app/Program.h"
#include "app/ProgramHooks.h"
#include "chat/CChatEdit.h"
#include "chat/CChatLog.h"
#include "chat/CColorPicker.h"
#include "chat/CFriendsList.h"
#include "chat/CIMCtrl.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "kit/Stage.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CGameSerach.h"
#include "lobby/CGamesRemaining.h"
#include "lobby/CLevel.h"
#include "lobby/CListProfileDisp.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/tableList/CTableList.h"
#include "money/CBet.h"
#include "money/CBetCtrl.h"
#include "money/CShop.h"
#include "money/MoneyContext.h"
#include "session/FBSession.h"
#include "table/CGameCtrl.h"

#include <algorithm>

namespace {

CCommonCtrl* tableCommon() { return Program::commonCtrl.get(); }

// One of the shared controller's own operations, while it exists.
void onCommon(void (CCommonCtrl::*op)()) {
    if (CCommonCtrl* c = tableCommon()) (c->*op)();
}

CMessageCtrl* chat() { return tableCommon() ? tableCommon()->messageCtrl.get() : nullptr; }

CBetCtrl* betCtrl() { return Program::gameCtrl ? Program::gameCtrl->betDlg.get() : nullptr; }

using controllers::betPanel;

int truncated(double v) { return static_cast<int>(v); }

} // namespace

// ---- TableProgramNeeds: the shared controller and the program's screens ---------------------------------

void TableWiring::DestroyRankingsDlg() { onCommon(&CCommonCtrl::DestroyRankingsDlg); }

void TableWiring::DestroyProposeBetDlg() { onCommon(&CCommonCtrl::DestroyProposeBetDlg); }

void TableWiring::DestroyInviteBonusDlg() { onCommon(&CCommonCtrl::DestroyInviteBonusDlg); }

void TableWiring::CreateRakeItInDlg(int invitesSent, int type) {
    if (tableCommon()) tableCommon()->CreateRakeItInDlg(invitesSent, type);
}

void TableWiring::RakeItInDlgResize() { onCommon(&CCommonCtrl::RakeItInDlgResize); }

void TableWiring::DestroyListProfileDisp() { onCommon(&CCommonCtrl::DestroyListProfileDisp); }

void TableWiring::ResizeSharedDialogs() {
    CCommonCtrl* c = tableCommon();
    if (!c) return;
    c->RakeItInDlgResize();
    if (c->gameSearch) c->gameSearch->Resize();
}

void TableWiring::JoinLobby() { Main::JoinLobby(); }

void TableWiring::RemoveLobbyCtrl() { Main::RemoveLobbyCtrl(); }

void TableWiring::UpdateScale() { Program::UpdateScale(); }

void TableWiring::InitScreenSize(double screenWidth, double screenHeight, double tableWidth, double tableHeight,
                                 bool fullScreen, double s, double scaleX, double scaleY) {
    Program::InitScreenSize(screenWidth, screenHeight, tableWidth, tableHeight, fullScreen, s, scaleX, scaleY);
}

// ---- TableChatNeeds: the chat ---------------------------------------------------------------------------

void TableWiring::Message(const std::string& text, const std::string& colour) {
    if (CMessageCtrl* c = chat()) c->Message(text, colour);
}

void TableWiring::MessageStyled(const std::string& text, const std::string& colour, bool lineBreak, bool bold,
                                bool scroll, int fontSize) {
    if (CMessageCtrl* c = chat()) c->Message(text, colour, lineBreak, bold, scroll, fontSize);
}

std::optional<std::string> TableWiring::GetJoinStr(const std::string& name, int table, int previousTable) const {
    return CChatLog::instance().GetJoinStr(name, table, previousTable);
}

void TableWiring::UpdateChatScrollBar() {
    if (CMessageCtrl* c = chat()) c->UpdateScrollBar(true);
}

void TableWiring::UpdateChildChatInLobby(bool inLobby) {
    if (tableCommon()) tableCommon()->UpdateChildChatInLobby(inLobby);
}

void TableWiring::OpenChat(kit::Stage* stage) {
    CCommonCtrl* cc = tableCommon();
    if (!cc) return;
    if (cc->sendEdit) {
        cc->sendEdit->setVisible(true);
        if (stage) stage->setFocus(cc->sendEdit.get());
    }
    if (cc->messageCtrl) cc->messageCtrl->ShowChat(240);
}

void TableWiring::PlaceChatOnTable(double tableViewHeight) {
    CCommonCtrl* c = tableCommon();
    if (!c) return;
    if (c->colorPicker) c->colorPicker->Resize();
    if (c->chatEdit) {
        c->chatEdit->SetOverlay(false);
        c->chatEdit->Resize();
    }
    if (c->sendEdit) {
        c->sendEdit->SetOverlay(false);
        c->sendEdit->Resize();
    }
    if (c->messageCtrl) c->messageCtrl->Refresh();
    c->RemovePlayerListTable();
    if (c->imCtrl) {
        CIMCtrl& im = *c->imCtrl;
        if (c->chatEdit) im.setX(c->chatEdit->x());
        if (c->chatEdit && c->chatEdit->bOverlay)
            im.setY(tableViewHeight);
        else if (c->sendEdit)
            im.setY(c->sendEdit->y() + c->sendEdit->height());
        im.Resize(false);
    }
    if (c->colorPicker) {
        if (c->sendEdit) {
            c->colorPicker->setX(c->sendEdit->x() + c->sendEdit->width());
            c->colorPicker->setY(c->sendEdit->y());
        }
        c->colorPicker->setVisible(true);
    }
}

void TableWiring::PlaceChatInLobby() {
    CCommonCtrl* c = tableCommon();
    if (!c) return;
    if (c->imCtrl) c->imCtrl->Resize(false);
    if (c->sendEdit) c->sendEdit->Resize();
}

void TableWiring::SetOverlayChatMode(bool overlay) { Program::_bOverlayChatMode = overlay; }

// ---- TableMoneyNeeds: money -----------------------------------------------------------------------------

void TableWiring::BetSetStatus(bool status) {
    if (CBet* bet = betPanel()) bet->SetStatus(status);
}

void TableWiring::BetAddEventListeners() {
    if (CBet* bet = betPanel()) bet->AddEventListeners();
}

void TableWiring::BetRemoveEventListeners() {
    if (CBet* bet = betPanel()) bet->RemoveEventListeners();
}

void TableWiring::ResetBet(int table, int bet) {
    if (CBet* b = betPanel()) b->ResetBet(table, bet);
}

void TableWiring::BetInit(int bet) {
    if (CBet* b = betPanel()) b->Init(bet);
}

void TableWiring::UpdateBet(int table, int bet, int seat) {
    if (CBet* b = betPanel()) b->UpdateBet(table, bet, seat);
}

void TableWiring::UpdateMatchBet() {
    if (CBet* b = betPanel()) b->UpdateMatchBet();
}

void TableWiring::CreateBetAwardFromBetTab(int bet, int toX, int toY) {
    if (!tableCommon()) return;
    // From the bet tab's place on the screen (the panel sits at the tab's origin).
    const CBetCtrl* b = betCtrl();
    const int fromX = b ? truncated(b->x() + 30) : 30;
    const int fromY = b ? truncated(b->y() + 10) : 10;
    tableCommon()->CreateBetAward(bet, fromX, fromY, toX, toY);
}

void TableWiring::MakeBetAndShop(CGameCtrl& game) {
    game.betDlg = std::make_shared<CBetCtrl>(*Areas::Ensure().money, 3);
    game.betDlg->setX(0);
    game.betDlg->setY(0);
    game.addChild(game.betDlg);
    game.shopDlg = std::make_shared<CShop>(*Areas::Ensure().money, 5);
    game.shopDlg->setX(0);
    game.shopDlg->setY(0);
    game.addChild(game.shopDlg);
}

void TableWiring::ProcessTableWidgets() {
    CGameCtrl* game = Program::gameCtrl.get();
    if (!game) return;
    if (game->gamesremaining) game->gamesremaining->Process();
    if (game->shopDlg) game->shopDlg->Process();
    if (game->betDlg) game->betDlg->Process();
}

void TableWiring::ResizeBet() {
    if (CBetCtrl* b = betCtrl()) b->Reisze();
}

void TableWiring::PlaceBetOnTable() {
    if (CBetCtrl* b = betCtrl()) {
        b->setX(90 * Program::gameScaleX);
        b->setY(0);
    }
}

void TableWiring::ResizeShop(double width, double roomEnd) {
    CGameCtrl* game = Program::gameCtrl.get();
    if (!game || !game->shopDlg) return;
    const CBet* bet = betPanel();
    const double betEnd = bet && bet->_betButton ? bet->_betButton->getBounds(game).right() : 0;
    game->shopDlg->Resize(width, betEnd, roomEnd);
}

bool TableWiring::ShopShown() const { return Program::gameCtrl && Program::gameCtrl->shopDlg && Program::gameCtrl->shopDlg->bShow; }

// ---- TableSessionNeeds: the session ---------------------------------------------------------------------

bool TableWiring::AdminMode() const { return Program::_fbSession && Program::_fbSession->adminMode == "admin"; }
