#include "table/TableViewCtrl.h"
#include "app/CCommonCtrl.h"
#include "app/Areas.h"
#include "app/Main.h"
#include "money/MoneyArea.h"
#include "money/CBet.h"
#include "money/CBetCtrl.h"
#include "table/TableContext.h"

#include "aim/CPowerBar.h"
#include "aim/Cue.h"
#include "aim/DrawAimFineTuner.h"
#include "aim/MouseCtrl.h"
#include "aim/DrawMiniCam.h"
#include "app/CLoadTest.h"
#include "table/CScreenDisplay.h"
#include "app/LobbyWiring.h"
#include "app/Program.h"
#include "chat/CChatEdit.h"
#include "chat/CFriendsList.h"
#include "chat/CIMCtrl.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "comms/CConnectCtrl.h"
#include "session/CDisconnectCtrl.h"
#include "table/CGameCtrl.h"
#include "table/GameSimHost.h"
#include "table/CTableCtrl.h"
#include "kit/Application.h"
#include "kit/Stage.h"
#include "kit/TextField.h"
#include "kit/Graphics.h"
#include "kit/Trace.h"
#include "lobby/CBanners.h"
#include "lobby/CGameSerach.h"
#include "lobby/CListProfileDisp.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/gateway/CGatewayListTab.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/playerList/CListTab.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "lobby/playerList/CPlayerListTable.h"
#include "lobby/tableList/CTableList.h"
#include "session/CCommunityTab.h"
#include "session/CSession.h"
#include "money/CBet.h"
#include "money/CBetAward.h"
#include "lobby/CRakeItIn.h"
#include "money/CShop.h"
#include "lobby/InviteBonus.h"
#include "lobby/Rankings.h"
#include "sim/Console.h"
#include "chat/CColorPicker.h"
#include "table/CHelpDlg.h"
#include "view/BallSprite.h"
#include "view/DrawTable.h"
#include "view/display3D/CRender3D.h"
#include "table/CNoticeDlg.h"
#include "table/CExitTableDlg.h"
#include "table/CJoinTableDlg.h"
#include "ui/DialogBox.h"

#include <array>
#include <cmath>

// The order of construction is the order of the children, bottom to top: the player list and
// its tabs, the colour picker, the instant messages, the search box, the pointer display and
// the login object. The chat views join only when the lobby calls AddChat.
CCommonCtrl::CCommonCtrl()
    : myTableIdx(Program::local.tableIdx),
      proposeBetDlg(money().proposeBetDlg),
      betAward(money().betAward),
      betStars(money().betStars) {
    // A new shared controller starts in the lobby, as the one it replaces did.
    myTableIdx = LocalPlayer::kLobby;
    setName("commonCtrl");
    g_playerListLobbyWidth = static_cast<int>(250 * Program::gameScaleX);
    chatEdit = std::make_shared<CChatEdit>(Areas::Ensure().chat(), 0, 381, 330, 105);
    chatEdit->setName("chatEdit");
    // The shared chat input line: room chat of room 0, in the lobby and at the table.
    sendEdit = std::make_shared<CSendEdit>(Areas::Ensure().chat(), 0, 490, 469, int(50 * Program::gameScaleY));
    sendEdit->Init("Lobby", 0, -1);
    g_lobbyTableListWidth = static_cast<int>(std::floor(Program::stageWidth / 2 + 0.5));
    g_lobbyTableListHeight = static_cast<int>(std::floor(8 * std::floor(45 * Program::gameScaleY + 0.5) + 0.5));
    const int listWidth = static_cast<int>(250 * Program::gameScaleX);
    playerList = std::make_shared<CPlayerList>(LobbyWiring::Context(), listWidth, 10, g_playerListLobbyWidth, 406);
    playerList->setName("playerList");
    addChild(playerList);
    messageCtrl = std::make_shared<CMessageCtrl>(Areas::Ensure().chat());
    messageCtrl->setName("messageCtrl");
    messageCtrl->AttachHistory(chatEdit);
    playerListTab =
        std::make_shared<CListTab>(LobbyWiring::Context(), listWidth, static_cast<int>(20 * Program::gameScale));
    playerListTab->setName("playerListTab");
    playerListTab->setX(playerList->x());
    playerListTab->setY(playerList->y() - playerListTab->height());
    addChild(playerListTab);
    gatewayListTab = std::make_shared<CGatewayListTab>(LobbyWiring::Context(), 120, 20 * Program::gameScaleY);
    gatewayListTab->setName("gatewayListTab");
    gatewayListTab->setX(135);
    gatewayListTab->setY(playerList->y() - gatewayListTab->height());
    addChild(gatewayListTab);
    communityTab = std::make_shared<CCommunityTab>(Program::geometry, 120, 20 * Program::gameScaleY);
    communityTab->setName("communityTab");
    communityTab->setX(6);
    communityTab->setY(playerList->y() - communityTab->height());
    addChild(communityTab);
    // The lobby moves the strip to where its news banners show.
    banners = std::make_shared<CBanners>();
    banners->setX(0);
    banners->setY(586);
    addChild(banners);
    colorPicker = std::make_shared<CColorPicker>(Areas::Ensure().chat(), this, 2);
    colorPicker->setName("colorPicker");
    colorPicker->setX(472);
    colorPicker->setY(490);
    addChild(colorPicker);
    imCtrl = std::make_shared<CIMCtrl>(Areas::Ensure().chat());
    imCtrl->setName("imCtrl");
    imCtrl->setX(0);
    imCtrl->setY(517);
    friendsList = std::make_shared<CFriendsList>(Areas::Ensure().chat(), 100, 9, 760, 110);
    friendsList->setName("friendsList");
    friendsList->setX(0);
    friendsList->setY(imCtrl->y() + imCtrl->height() + 2);
    friendsList->setVisible(false);
    addChild(imCtrl);
    gameSearch = std::make_shared<CGameSerach>(LobbyWiring::Context());
    gameSearch->setName("gameSearch");
    addChild(gameSearch);
    listProfileDisp = std::make_shared<CListProfileDisp>(LobbyWiring::Context());
    mConnectCtrl = std::make_shared<CConnectCtrl>();
    screenDisplay = std::make_shared<CScreenDisplay>(*Areas::Ensure().table);
    screenDisplay->setName("screenDisplay");
    addChild(screenDisplay);
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CCommonCtrl::OnAddedToStage);
    sessionCtrl = std::make_shared<CSession>(Areas::Ensure().session());
    sessionCtrl->setName("sessionCtrl");
    addChild(sessionCtrl);
}

std::array<std::shared_ptr<kit::DisplayObject>, 4> CCommonCtrl::chatViews() const {
    return {chatEdit, sendEdit, messageCtrl, colorPicker};
}

void CCommonCtrl::AddChat() {
    if (bChat) return;
    bChat = true;
    for (const auto& v : chatViews())
        if (v) addChild(v);
}

void CCommonCtrl::RemoveChat() {
    if (!bChat) return;
    bChat = false;
    for (const auto& v : chatViews())
        if (v && v->parent() == this) removeChild(v);
}

CCommonCtrl::~CCommonCtrl() {
    if (Main::areas && Main::areas->moneyArea) Main::areas->moneyArea->ReleaseLayer(*this);
    if (processTimer_) processTimer_->stop();
    if (connectStatusTimer) connectStatusTimer->stop();
    if (mDisconnectCtrl) mDisconnectCtrl->RemoveEventListeners();
}

void CCommonCtrl::OnAddedToStage(kit::Event&) {
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CCommonCtrl::OnAddedToStage);
    fps = kit::FPS::create(2, 2, 0x00FF00);
    processTimer_ = kit::Timer::create(20);
    processTimer_->addEventListener(kit::TimerEvent::TIMER, this, &CCommonCtrl::OnProcessTimer);
    processTimer_->start();
    loadTest = std::make_shared<CLoadTest>();
    loadTest->Start();
}

void CCommonCtrl::OnProcessTimer(kit::TimerEvent&) { ProcessOnTimer(); }

void CCommonCtrl::step(std::string_view name, bool runs) {
    if (runs && stepProbe) stepProbe(name);
}

// Every 20 ms from the first time on the stage, logged in or not: the widgets built from the
// start are stepped on every tick, the dialogs only while they are open.
void CCommonCtrl::ProcessOnTimer() {
    step("colorPicker", colorPicker != nullptr);
    if (colorPicker) colorPicker->Process();
    step("playerList", playerList != nullptr);
    // The list's step waits for its first lay-out, which gives it its display order.
    if (playerList && !playerList->sorted_indexes.empty()) playerList->Process();
    step("imCtrl", imCtrl != nullptr);
    if (imCtrl) imCtrl->Process();
    step("helpDlg", helpDlg != nullptr);
    if (helpDlg) helpDlg->Process();
    step("gameSearch", gameSearch != nullptr);
    if (gameSearch) gameSearch->Process();
    step("messageCtrl", messageCtrl != nullptr);
    // Forced: the history has no wheel of its own, so its thumb is its only scroll position.
    if (messageCtrl) messageCtrl->Process(true);
    step("rankingsDlg", rankingsDlg != nullptr);
    if (rankingsDlg) rankingsDlg->Process();
}

void CCommonCtrl::ShowFPS(bool show) {
    if (!fps) return;  // not on the stage yet
    if (show && !bShowAdded) {
        bShowAdded = true;
        addChild(fps);
        if (screenDisplay) screenDisplay->PlaceFrameRate();
    } else if (!show && bShowAdded) {
        bShowAdded = false;
        if (contains(fps)) removeChild(fps);
    }
}

bool CCommonCtrl::pointerOverPlayerList() const {
    return (playerList && playerList->bOnMouseOver) || PlayerListTabMouseOver() ||
           (bListProfileDispAdded && listProfileDisp && listProfileDisp->bOnMouseOver);
}

void CCommonCtrl::hideShopOutside(double x, double y) {
    CShop* shop = Program::gameCtrl ? Program::gameCtrl->shopDlg.get() : nullptr;
    if (!shop || !shop->bShow) return;
    const bool over = shop->isOnStage() && shop->visible() && shop->hitTestPoint(x, y, false);
    if (!over) shop->Show(false);
}

bool CCommonCtrl::PlayerListTabMouseOver() const {
    const auto* tab = dynamic_cast<const CListTab*>(playerListTab.get());
    return tab && tab->m_bMouseOver;
}

void CCommonCtrl::AddPlayerListTable() {
    if (playerListTable) return;
    playerListTable = std::make_shared<CPlayerListTable>(LobbyWiring::Context(), myTableIdx);
    addChild(playerListTable);
}

void CCommonCtrl::CreateListProfileDisp(double x, double y, int id) {
    if (!playerList || !listProfileDisp) return;
    for (int slot = 0; slot < playerList->m_max; ++slot) {
        const CPlayerListObj* row = playerList->Row(slot);
        if (!row || row->m_idx != id) continue;
        listProfileDisp->setX(x);
        listProfileDisp->setY(y);
        KIT_TRACE("CCommonCtrl", "CreateListProfileDisp",
                  "CreateListProfileDisp - pIdx: " + std::to_string(slot) + ", m_name: " + row->m_name);
        profileData->mouseoverUID = row->m_uid;
        profileData->mouseoverName = row->m_name;
        profileData->mouseoverSex = row->m_sex;
        profileData->sex = row->m_sex;
        profileData->mouseoverPicUrl = row->m_picBig.value_or("");
        listProfileDisp->UpdateProfileImage(slot);
        listProfileDisp->UpdateStats();
        if (!bListProfileDispAdded) {
            addChild(listProfileDisp);
            listProfileDisp->AddChildren();
            bListProfileDispAdded = true;
        }
        return;
    }
}

void CCommonCtrl::DestroyListProfileDisp() {
    if (!bListProfileDispAdded || !listProfileDisp) return;
    listProfileDisp->RemoveChildren();
    if (contains(listProfileDisp)) removeChild(listProfileDisp);
    bListProfileDispAdded = false;
}

void CCommonCtrl::CreateCommunityTab() {
    DestroyCommunityTab();
    communityTab = std::make_shared<CCommunityTab>(Program::geometry, 150 * Program::gameScaleX, 25 * Program::gameScaleY);
    communityTab->setName("communityTab");
    communityTab->setX(6);
    communityTab->setY(playerList->y() - communityTab->height());
    addChild(communityTab);
}

void CCommonCtrl::DestroyCommunityTab() {
    if (communityTab && communityTab->parent() == this) removeChild(communityTab);
    communityTab.reset();
}

// Once a frame while logged in: the pop-ups that slide or fly, then the pointer display.
void CCommonCtrl::Process() {
    step("inviteBonusDlg", inviteBonusDlg != nullptr);
    if (inviteBonusDlg) inviteBonusDlg->Process();
    step("betAward", betAward != nullptr);
    // A local hold: the award's last frame lets go of it through DestroyBetAward.
    if (auto award = betAward) award->Process();
    step("rakeitinDlg", rakeitinDlg != nullptr);
    if (rakeitinDlg) rakeitinDlg->Process();
    step("screenDisplay", screenDisplay != nullptr);
    if (screenDisplay) screenDisplay->Process();
}

bool CCommonCtrl::aimingTurn() const {
    if (myTableIdx == -1 || !Program::gameCtrl || !Program::gameCtrl->console || !Program::tableCtrl) return false;
    return Program::tableCtrl->MyTurn() || Program::tableCtrl->MyTurnPractice();
}

void CCommonCtrl::pointer(double& x, double& y) const {
    kit::Stage* s = stage();
    if (!s && kit::Application::current()) s = kit::Application::current()->stage().get();
    x = s ? s->stageMouseX() : 0;
    y = s ? s->stageMouseY() : 0;
}

void CCommonCtrl::MouseMove(kit::MouseEvent& e) {
    ++mouseMovesReceived_;
    if (!aimingTurn()) return;
    if (screenDisplay) screenDisplay->MouseMove(e);
    Program::gameCtrl->console->ProcessMouseMove(Program::gameCtrl->simHost().Input());
}

void CCommonCtrl::MouseDown() {
    mouseDown_ = true;
    mouseUp_ = false;
    double x = 0, y = 0;
    pointer(x, y);
    if (myTableIdx != -1) {
        if (!pointerOverPlayerList() && Program::gameCtrl) Program::gameCtrl->PlayerListDownSize();
        if (aimingTurn() && screenDisplay) {
            screenDisplay->OnMouseDown(x, y);
            TableViewCtrl* view = Program::gameCtrl->tableView.get();
            if (view && view->cue) {
                const int select = view->cue->select;
                if (Program::g_bContrlType == Program::CONTROL_TYPE_MOBILE) {
                    if (select == 1) ProcessBallInHand();
                } else if (select == 0) {
                    ProcessBallInHand();
                } else if (!Program::gameCtrl->bBallMouseDown && view->mouseCtrl) {
                    // With the pointer control a press anywhere is the aiming's second click,
                    // unless it went down on a ball (the ball passed it on itself).
                    view->mouseCtrl->MouseUp(x, y);
                }
            }
        }
    }
    hideShopOutside(x, y);
}

void CCommonCtrl::MouseUp() {
    double x = 0, y = 0;
    pointer(x, y);
    mouseDown_ = false;
    mouseUp_ = true;
    ReleaseControl();
    if (myTableIdx == -1 || !aimingTurn()) return;
    TableViewCtrl& view = *Program::gameCtrl->tableView;
    if (!view.cue || view.cue->select != 1) return;
    if (screenDisplay) screenDisplay->MouseUp(x, y);
    view.MouseUp();
}

void CCommonCtrl::ReleaseControl() {
    if (Program::lobbyCtrl && Program::lobbyCtrl->lobbyTableList) Program::lobbyCtrl->lobbyTableList->MouseUp();
    if (playerList) playerList->MouseUp();
    if (messageCtrl) messageCtrl->MouseUp();
    if (myTableIdx == -1 && friendsList) friendsList->MouseUp();
    if (myTableIdx == -1 || !Program::gameCtrl) return;
    if (Program::gameCtrl->betDlg && Program::gameCtrl->betDlg->_betDisp) Program::gameCtrl->betDlg->_betDisp->ReleaseMouseDown();
    TableViewCtrl* view = Program::gameCtrl->tableView.get();
    if (!view) return;
    if (view->drawAimFineTuner && view->drawAimFineTuner->bFineTunerOn) view->drawAimFineTuner->OnAimFineTunerRelease();
    Console* console = Program::gameCtrl->console.get();
    if (console && console->bBallInHand)
        if (Ball* cueBall = console->ball(0)) view->sprite(*cueBall).CueBallRelease();
    if (view->powerBar) view->powerBar->g_mouseDown = false;
    if (view->drawMiniCam) view->drawMiniCam->MouseUp();
}

void CCommonCtrl::MouseRightDown() {
    rightMouseDown_ = true;
    if (!aimingTurn() || !Program::gameCtrl->tableView) return;
    TableViewCtrl& view = *Program::gameCtrl->tableView;
    if (!view.cue) return;
    const int select = view.cue->select;
    if (select == 0) {
        // The cue is idle: a right press picks the cue ball up when the player has it in hand.
        cueBallGrab = true;
        ProcessBallInHand();
    } else if ((select == 1 || select == 2) && view.mouseCtrl) {
        // A right press cancels the aim or the set shot; a stroke under way is not cancelled.
        view.mouseCtrl->ResetClick();
    }
}

void CCommonCtrl::ProcessBallInHand() {
    if (myTableIdx == -1 || !Program::gameCtrl || !Program::gameCtrl->console || !Program::gameCtrl->tableView) return;
    TableViewCtrl& view = *Program::gameCtrl->tableView;
    Console& console = *Program::gameCtrl->console;
    DrawTable* dt = view.drawTable.get();
    Ball* cueBall = console.ball(0);
    if (!dt || !dt->table_spr || !cueBall) return;
    double x = 0, y = 0;
    pointer(x, y);
    const double s = Program::_scaleFactor;
    const double gx = Program::gameCtrl->x(), gy = Program::gameCtrl->y();
    const double tx = dt->table_spr->x(), ty = dt->table_spr->y();
    const double left = gx + tx + 32 * s;
    const double top = gy + ty + 42 * s;
    const double right = left + dt->_tableWidth - 65 * s;
    const double bottom = top + dt->_tableHeight - 77 * s;
    const double breakLine = left + tx + 520 * s;
    const double leftmost = view.IsBreak() ? breakLine : left;
    if (x < leftmost || x > right || y < top || y > bottom) return;
    KIT_TRACE("CCommonCtrl", "ProcessBallInHand",
              std::string("ball in hand ballinhand: ") + (console.bBallInHand ? "true" : "false") +
                  ", cueBall Grab: " + (cueBallGrab ? "true" : "false"));
    if (!console.bBallInHand || !cueBallGrab) return;
    KIT_TRACE("CCommonCtrl", "ProcessBallInHand", "ball in hand 1");
    BallSprite& sprite = view.sprite(*cueBall);
    // The pick-up area reaches onto the rails; the cue ball's drag region does not.
    int px = static_cast<int>(x - gx), py = static_cast<int>(y - gy);
    sprite.ClampToCueBallRegion(px, py);
    sprite.SetPosition(px, py);
    sprite.CueBallGrab();
}

void CCommonCtrl::MouseRightUp() {
    rightMouseDown_ = false;
    if (!aimingTurn()) return;
    Console* console = Program::gameCtrl->console.get();
    if (Ball* cueBall = console->ball(0)) Program::gameCtrl->tableView->sprite(*cueBall).CueBallRelease();
}

int CCommonCtrl::WheelClamp(int delta) { return delta >= 2 ? 1 : (delta < -1 ? -1 : delta); }

void CCommonCtrl::MouseWheel(int delta) {
    if (myTableIdx == -1 || !Program::gameCtrl || !Program::gameCtrl->tableView) return;
    if (MouseCtrl* aim = Program::gameCtrl->tableView->mouseCtrl.get()) aim->MouseWheel(WheelClamp(delta));
}

void CCommonCtrl::Resize() {
    if (exitTableDlg) centreExitTableDlg();
    // An open question is built again at the window's scale, asking the same; in any case it
    // is placed again by its rule.
    if (const auto open = noticeDlg) {
        if (open->_width != dialogbox::kWidth * Program::gameScale)
            CreateNoticeDlg(open->text(), open->type(), open->posX(), open->posY());
        else
            placeNoticeDlg();
    }
    if (const auto held = joinTableDlg) {
        const CJoinTableDlg& open = *held;
        if (open._width != dialogbox::kWidth * Program::gameScale)
            CreateJoinTableDlg(open._tableIdx, open._seatIdx, open._labelA->text(), open._joinType);
        else
            placeJoinTableDlg();
    }
}

void CCommonCtrl::RemovePlayerListTable() {
    if (!playerListTable) return;
    if (kit::DisplayObjectContainer* parent = playerListTable->parent()) parent->removeChild(playerListTable);
    playerListTable.reset();
}

// -- connect status, lobby-selection window, lost-connection overlay ----------------------------

void CCommonCtrl::UpdateConnectStatus(const std::string& text) {
    connectMessage = text;
    if (!connectStatusBackground) {
        connectStatusBackground = std::make_shared<kit::Sprite>();
        kit::Graphics& g = connectStatusBackground->graphics();
        g.beginFill(0x000000, 0.4);
        g.drawRect(0, 0, 760, 600);
        g.endFill();
        g.beginFill(0x000000, 0.6);
        g.drawRect(0, 185, 760, 55);
        g.endFill();
        addChild(connectStatusBackground);
    }
    if (!connectStatus) {
        connectStatus = kit::TextField::create();
        kit::TextFormat f;
        f.font = "Arial";
        f.size = 20;
        f.color = 0xFFFFFF;
        connectStatus->setDefaultTextFormat(f);
        connectStatus->setAutoSize("left");
        connectStatus->setMouseEnabled(false);
        connectStatus->setX(260);
        connectStatus->setY(200);
        addChild(connectStatus);
    }
    connectStatus->setText(text);
    // Each attempt waits its own 16 ticks: a count left over from an earlier attempt would
    // time the new one out early, or (once stopped) never.
    stopConnectTimer();
    connectStatusTicks = 0;
    connectStatusTimer = kit::Timer::create(500);
    connectStatusTimer->addEventListener(kit::TimerEvent::TIMER, this, &CCommonCtrl::OnConnectStatusTimer);
    connectStatusTimer->start();
}

void CCommonCtrl::OnConnectStatusTimer(kit::TimerEvent&) {
    ++connectStatusTicks;
    if (connectStatusTicks == 16) {
        DestroyConnectStatus();
        CreateGatewayLayer(true);
        return;
    }
    if (connectStatus) connectStatus->setText(connectMessage + std::string(connectStatusTicks % 6, '.'));
}

void CCommonCtrl::stopConnectTimer() {
    if (!connectStatusTimer) return;
    connectStatusTimer->stop();
    connectStatusTimer->removeEventListener(kit::TimerEvent::TIMER, this, &CCommonCtrl::OnConnectStatusTimer);
    connectStatusTimer.reset();
}

void CCommonCtrl::DestroyConnectStatus() {
    stopConnectTimer();
    connectStatusTicks = 0;
    if (connectStatusBackground && contains(connectStatusBackground)) removeChild(connectStatusBackground);
    connectStatusBackground.reset();
    if (connectStatus && contains(connectStatus)) removeChild(connectStatus);
    connectStatus.reset();
}

void CCommonCtrl::CreateGatewayLayer(bool force) {
    if (gatewaylayer) gatewaylayer->Destroy();
    DestroyGatewayLayer();
    gatewaylayer = std::make_shared<CGatewayLayer>(LobbyWiring::Context(), force);
    addChild(gatewaylayer);
}

void CCommonCtrl::DestroyGatewayLayer() {
    if (!gatewaylayer) return;
    if (gatewaylayer->parent()) gatewaylayer->parent()->removeChild(gatewaylayer);
    gatewaylayer.reset();
}

void CCommonCtrl::CreateGatewayListTab() {
    DestroyGatewayListTab();
    gatewayListTab =
        std::make_shared<CGatewayListTab>(LobbyWiring::Context(), 150 * Program::gameScaleX, 25 * Program::gameScaleY);
    gatewayListTab->setName("gatewayListTab");
    gatewayListTab->setX(170 * Program::gameScaleX);
    if (playerList) gatewayListTab->setY(playerList->y() - gatewayListTab->height());
    addChild(gatewayListTab);
}

void CCommonCtrl::DestroyGatewayListTab() {
    if (!gatewayListTab) return;
    if (contains(gatewayListTab)) removeChild(gatewayListTab);
    gatewayListTab.reset();
}

void CCommonCtrl::CreateDisconnectCtrl() {
    if (mDisconnectCtrl) {
        mDisconnectCtrl->RemoveEventListeners();
        if (contains(mDisconnectCtrl)) removeChild(mDisconnectCtrl);
    }
    mDisconnectCtrl = std::make_shared<CDisconnectCtrl>(Areas::Ensure().session());
    addChild(mDisconnectCtrl);
}

void CCommonCtrl::DisconnectCtrlConnect(bool connected) {
    if (mDisconnectCtrl) mDisconnectCtrl->Connect(connected);
}

void CCommonCtrl::DestroyDisconnectCtrl() {
    if (!mDisconnectCtrl) return;
    mDisconnectCtrl->RemoveEventListeners();
    if (contains(mDisconnectCtrl)) removeChild(mDisconnectCtrl);
    mDisconnectCtrl.reset();
}

// -- the table flow's dialogs and panels ----------------------------------------------------------

void CCommonCtrl::UpdateChildChatInLobby(bool lobby) {
    chatInLobby = lobby;
    const bool overlay = chatEdit && chatEdit->bOverlay;
    KIT_TRACE("CCommonCtrl", "UpdateChildChatInLobby",
              std::string(lobby ? "lobby" : "table") + ", bOverlay: " + (overlay ? "true" : "false"));
    // Only a history drawn over the table moves with the player; a side panel stays put.
    if (!overlay) return;
    const std::shared_ptr<kit::DisplayObject> views[] = {chatEdit, sendEdit, messageCtrl};
    auto detach = [&](kit::DisplayObjectContainer* from) {
        for (const auto& v : views)
            if (v && from && v->parent() == from) from->removeChild(v);
    };
    kit::Sprite* table =
        Program::gameCtrl && Program::gameCtrl->tableView ? Program::gameCtrl->tableView->display() : nullptr;
    if (lobby) {
        if (bChatAddedToCommonCtrl) return;
        if (bChatAddedToConsole) {
            detach(table);
            bChatAddedToConsole = false;
        }
        for (const auto& v : views)
            if (v) addChild(v);
        if (colorPicker && colorPicker->parent() == this) addChild(colorPicker);  // back on top
        bChatAddedToCommonCtrl = true;
    } else {
        if (bChatAddedToConsole || !table) return;
        if (bChatAddedToCommonCtrl) {
            detach(this);
            bChatAddedToCommonCtrl = false;
        }
        // Top of the table view: the history, then the input line, the history field topmost.
        if (messageCtrl) table->addChild(messageCtrl);
        if (sendEdit) table->addChild(sendEdit);
        if (chatEdit) table->addChild(chatEdit);
        bChatAddedToConsole = true;
    }
}

std::string CCommonCtrl::VCashFormat(long long cents) {
    const unsigned long long a =
        cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
    std::string digits = std::to_string(a / 100);
    std::string grouped;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    std::string text = (cents < 0 ? "-$" : "$") + grouped;
    if (a < 100000) {
        const unsigned long long c = a % 100;
        text += '.';
        text += static_cast<char>('0' + c / 10);
        text += static_cast<char>('0' + c % 10);
    }
    return text;
}

// -- the notice dialog -----------------------------------------------------------------------

void CCommonCtrl::CreateNoticeDlg(const std::string& text, int type, double x, double y) {
    DestroyNoticeDlg();
    noticeDlg = std::make_shared<CNoticeDlg>(*Areas::Ensure().table, text, type, x, y);
    placeNoticeDlg();
    addChild(noticeDlg);
    KIT_TRACE("CCommonCtrl", "CreateNoticeDlg", text);
}

void CCommonCtrl::placeNoticeDlg() {
    // -1 is the default place: centred across the table view, a third of the way down.
    const kit::Point table = tableViewOrigin();
    const double x = noticeDlg->posX(), y = noticeDlg->posY();
    noticeDlg->setX(x == -1 ? table.x + Program::_tableWidth * 0.5 - noticeDlg->width() * 0.5 : x);
    noticeDlg->setY(y == -1 ? table.y + Program::_tableHeight / 3 : y);
    // Placed beside a seat button at a table, it stays on the table view, off the chat.
    if (myTableIdx != -1)
        dialogbox::keepInside(*noticeDlg, {table.x, table.y, Program::_tableWidth, Program::_tableHeight});
}

void CCommonCtrl::DestroyNoticeDlg() {
    if (!noticeDlg) return;
    if (kit::DisplayObjectContainer* parent = noticeDlg->parent()) parent->removeChild(noticeDlg);
    noticeDlg.reset();
}

// -- the cloth's tint --------------------------------------------------------------------------

void CCommonCtrl::SetClothType(int clothType, bool apply) {
    // Every cloth starts from the plain blue picture, so only the last tint is ever seen.
    _clothFilter.reset();
    _clothColorTransform.redMultiplier = _clothColorTransform.greenMultiplier = _clothColorTransform.blueMultiplier = 1;
    _clothColorTransform.redOffset = _clothColorTransform.greenOffset = _clothColorTransform.blueOffset = 0;
    switch (clothType) {
    case 0:
    case 1:
        _clothColorTransform.redOffset = 50;
        _clothColorTransform.greenOffset = 50;
        break;
    case 2: _clothFilter.setHue(-50); break;
    case 3:
        _clothFilter.setHue(-90);
        _clothColorTransform.redOffset = 25;
        _clothColorTransform.greenOffset = 25;
        break;
    case 4: _clothFilter.setHue(-175); break;
    case 5:
        _clothFilter.setHue(160);
        _clothColorTransform.redMultiplier = 0.9;
        _clothColorTransform.greenMultiplier = 0.7;
        _clothColorTransform.blueMultiplier = 0.25;
        _clothFilter.setSaturation(0.4);
        break;
    case 6: _clothFilter.setHue(45); break;
    case 7:
        _clothFilter.setHue(80);
        _clothFilter.setSaturation(0.6);
        break;
    case 8:
        _clothFilter.setHue(150);
        _clothFilter.setSaturation(0.6);
        break;
    case 9:
        _clothFilter.setHue(0);
        _clothFilter.setSaturation(0.4);
        break;
    default: break;  // an unknown cloth shows plain
    }
    if (!apply) return;
    TableViewCtrl* view = Program::gameCtrl ? Program::gameCtrl->tableView.get() : nullptr;
    if (!view) return;
    if (!Program::b3D) {
        if (view->drawTable) view->drawTable->SetTableColour(clothType);
    } else if (view->render3D) {
        view->render3D->InitBackground(clothType);
    }
    if (view->drawMiniCam) view->drawMiniCam->SetTableColour(clothType, _clothFilter, _clothColorTransform);
}

// -- the sit-at-table and exit-table questions -------------------------------------------------

void CCommonCtrl::CreateJoinTableDlg(int tableIdx, int seatIdx, const std::string& text, int joinType) {
    DestroyJoinTableDlg();
    joinTableDlg = std::make_shared<CJoinTableDlg>(*Areas::Ensure().table, tableIdx, seatIdx, text, joinType);
    placeJoinTableDlg();
    addChild(joinTableDlg);
    KIT_TRACE("CCommonCtrl", "CreateJoinTableDlg", text);
}

void CCommonCtrl::placeJoinTableDlg() {
    const CTableList* list = Program::lobbyCtrl ? Program::lobbyCtrl->lobbyTableList.get() : nullptr;
    const TableViewCtrl* view = Program::gameCtrl ? Program::gameCtrl->tableView.get() : nullptr;
    const DrawTable* dt = view ? view->drawTable.get() : nullptr;
    if (myTableIdx == -1 && list) {
        joinTableDlg->setX(list->x() + list->width() * 0.5 - 110);
        joinTableDlg->setY(list->y() + 100);
        return;
    }
    const kit::Point table = tableViewOrigin();
    joinTableDlg->setX(table.x + Program::_tableWidth * 0.5 - joinTableDlg->width() * 0.5);
    joinTableDlg->setY(table.y + (dt && dt->sit1PButton ? dt->sit1PButton->y() - 94 : Program::_tableHeight / 3));
    // 94 pixels above the seat button leaves a box of the widgets' scale hanging below the
    // table view, over the chat: it rises until it ends at the view's bottom.
    dialogbox::keepInside(*joinTableDlg, {table.x, table.y, Program::_tableWidth, Program::_tableHeight});
}

void CCommonCtrl::DestroyJoinTableDlg() {
    if (!joinTableDlg) return;
    if (kit::DisplayObjectContainer* parent = joinTableDlg->parent()) parent->removeChild(joinTableDlg);
    joinTableDlg.reset();
}

void CCommonCtrl::CreateExitTableDlg() {
    DestroyExitTableDlg();
    exitTableDlg = std::make_shared<CExitTableDlg>(*Areas::Ensure().table);
    centreExitTableDlg();
    addChild(exitTableDlg);
    KIT_TRACE("CCommonCtrl", "CreateExitTableDlg", "exit-table dialog: " + exitTableDlg->_label->text());
}

void CCommonCtrl::centreExitTableDlg() {
    const kit::Point table = tableViewOrigin();
    exitTableDlg->setX(table.x + Program::_tableWidth * 0.5 - exitTableDlg->width() * 0.5);
    exitTableDlg->setY(table.y + Program::_tableHeight * 0.5 - exitTableDlg->height() * 0.5);
}

kit::Point CCommonCtrl::tableViewOrigin() const {
    // A window wider than the game's shape centres the table screen; the boxes centred on the
    // table view follow it.
    if (!Program::gameCtrl) return {0, 0};
    return {Program::gameCtrl->x() - x(), Program::gameCtrl->y() - y()};
}

void CCommonCtrl::DestroyExitTableDlg() {
    if (!exitTableDlg) return;
    if (kit::DisplayObjectContainer* parent = exitTableDlg->parent()) parent->removeChild(exitTableDlg);
    exitTableDlg.reset();
}
