#include "table/TableViewCtrl.h"
#include "app/CCommonCtrl.h"

#include "app/AppCommsHost.h"
#include "app/Areas.h"
#include "app/Main.h"
#include "money/MoneyArea.h"
#include "money/CBet.h"
#include "money/CBetCtrl.h"
#include "table/ClothTint.h"
#include "table/SharedView.h"
#include "table/TableContext.h"
#include "view/TablePlay.h"

#include "aim/CPowerBar.h"
#include "aim/Cue.h"
#include "aim/DrawAimFineTuner.h"
#include "aim/MouseCtrl.h"
#include "aim/DrawMiniCam.h"
#include "app/CLoadTest.h"
#include "table/CScreenDisplay.h"
#include "lobby/LobbyContext.h"
#include "app/Program.h"
#include "chat/CChatEdit.h"
#include "chat/ChatContext.h"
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
#include "ui/PopupScale.h"
#include "base/NumberText.h"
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
#include "lobby/CCommunityTab.h"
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

#include <algorithm>
#include <array>
#include <cmath>

// The order of construction is the order of the children, bottom to top: the player list and
// its tabs, the colour picker, the instant messages, the search box, the pointer display and
// the login object. The chat views join only when the lobby calls AddChat.
CCommonCtrl::CCommonCtrl(Areas& areas)
    : areas_(areas),
      dialogs_(std::make_shared<TableDialogs>(*areas_.table, *this,
                                              TableDialogs::HelpCover{[this] { return HowToPlayShown(); }})),
      myTableIdx(Program::local.tableIdx),
      lobbyWidgetsKept(areas_.lobbyWidgets),
      myLobbyName(Program::local.lobbyName),
      chatLayer(*this, chatEdit, sendEdit, messageCtrl, colorPicker, Program::gameCtrl),
      cueBallGrab(Program::cueBallHeld),
      joinTableDlg(dialogs_->joinTableDlg),
      proposeBetDlg(money().proposeBetDlg),
      exitTableDlg(dialogs_->exitTableDlg),
      bHelpFirstTime(dialogs_->bHelpFirstTime),
      helpDlg(dialogs_->helpDlg),
      betAward(money().betAward),
      betStars(money().betStars),
      noticeDlg(dialogs_->noticeDlg) {
    // A new shared controller starts in the lobby with the cue ball free, as the one it
    // replaces did, and with no lobby named until its login names one; its dialogs are the
    // ones the areas reach.
    myTableIdx = LocalPlayer::kLobby;
    myLobbyName.clear();
    cueBallGrab = false;
    view_ = std::make_shared<SharedView>(
        SharedView{*this, screenDisplay, _clothFilter, _clothColorTransform, profileData, fps, bShowAdded});
    Program::tableDialogs = dialogs_;
    Program::sharedView = view_;
    setName("commonCtrl");
    g_playerListLobbyWidth = static_cast<int>(250 * Program::gameScaleX);
    chatEdit = std::make_shared<CChatEdit>(areas_.chat(), 0, 381, 330, 105);
    chatEdit->setName("chatEdit");
    // The shared chat input line: room chat of room 0, in the lobby and at the table.
    sendEdit = std::make_shared<CSendEdit>(areas_.chat(), 0, 490, 469, int(50 * Program::gameScaleY));
    sendEdit->Init("Lobby", 0, -1);
    lobbyWidgets.LayLists(*this, areas_.lobby, g_playerListLobbyWidth);
    messageCtrl = std::make_shared<CMessageCtrl>(areas_.chat());
    messageCtrl->setName("messageCtrl");
    messageCtrl->AttachHistory(chatEdit);
    lobbyWidgets.LayCommunityTab();
    lobbyWidgets.LayBanners();
    colorPicker = std::make_shared<CColorPicker>(areas_.chat(), this, 2);
    colorPicker->setName("colorPicker");
    colorPicker->setX(472);
    colorPicker->setY(490);
    addChild(colorPicker);
    imCtrl = std::make_shared<CIMCtrl>(areas_.chat());
    imCtrl->setName("imCtrl");
    imCtrl->setX(0);
    imCtrl->setY(517);
    friendsList = std::make_shared<CFriendsList>(areas_.chat(), 100, 9, 760, 110);
    friendsList->setName("friendsList");
    friendsList->setX(0);
    friendsList->setY(imCtrl->y() + imCtrl->height() + 2);
    friendsList->setVisible(false);
    ChatObjects& chat = areas_.chat().objects;
    chat.historyFieldHeld = &chatEdit;
    chat.inputHeld = &sendEdit;
    chat.friendsHeld = &friendsList;
    chat.layerViews = &chatLayer;
    addChild(imCtrl);
    lobbyWidgets.LaySearch();
    mConnectCtrl = std::make_shared<CConnectCtrl>();
    mConnectCtrl->setContext(&areas_.comms->context);
    lobbyWidgets.connection = mConnectCtrl;
    screenDisplay = std::make_shared<CScreenDisplay>(*areas_.table);
    screenDisplay->setName("screenDisplay");
    publishToTableView(this);
    addChild(screenDisplay);
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CCommonCtrl::OnAddedToStage);
    sessionCtrl = std::make_shared<CSession>(areas_.session());
    sessionCtrl->Share(mConnectCtrl.get(), profileData.get());
    sessionCtrl->setName("sessionCtrl");
    addChild(sessionCtrl);
}

// What the table view reads of the shared controller: its screen display and the cloth's tint.
void CCommonCtrl::publishToTableView(const CCommonCtrl* c) {
    TablePlay& play = Program::tablePlay;
    play.screenDisplay = c ? c->screenDisplay : nullptr;
    play.clothFilter = c ? &c->_clothFilter : nullptr;
    play.clothColour = c ? &c->_clothColorTransform : nullptr;
}

CCommonCtrl::~CCommonCtrl() {
    // A newer shared controller may have published its own already; otherwise the program's
    // own controller's (if another) are the ones the areas reach again.
    CCommonCtrl* const program = Program::commonCtrl.get();
    CCommonCtrl* const own = program != this ? program : nullptr;
    if (Program::tableDialogs == dialogs_) {
        Program::tableDialogs = own ? own->dialogs_ : nullptr;
        Program::sharedView = own ? own->view_ : nullptr;
        publishToTableView(own);
    }
    if (sessionCtrl) sessionCtrl->Share(nullptr, nullptr);
    // This controller may outlive the areas it was made with.
    if (Main::areas.get() == &areas_) {
        if (areas_.comms->sharedCtrl == this) areas_.comms->sharedCtrl = nullptr;
        ChatObjects& chat = areas_.chat().objects;
        if (chat.historyFieldHeld == &chatEdit) chat.historyFieldHeld = nullptr;
        if (chat.inputHeld == &sendEdit) chat.inputHeld = nullptr;
        if (chat.friendsHeld == &friendsList) chat.friendsHeld = nullptr;
        if (chat.layerViews == &chatLayer) chat.layerViews = own ? &own->chatLayer : nullptr;
    }
    if (Main::areas && Main::areas->moneyArea) Main::areas->moneyArea->ReleaseLayer(*this);
    if (processTimer_) processTimer_->stop();
    if (connectStatusTimer) connectStatusTimer->stop();
    if (mDisconnectCtrl) mDisconnectCtrl->RemoveEventListeners();
    lobbyWidgets.Release(*this);
}

void CCommonCtrl::OnAddedToStage(kit::Event&) {
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CCommonCtrl::OnAddedToStage);
    fps = kit::FPS::create(2, 2, 0x00FF00);
    processTimer_ = kit::Timer::create(20);
    processTimer_->addEventListener(kit::TimerEvent::TIMER, this, &CCommonCtrl::OnProcessTimer);
    processTimer_->start();
    loadTest = std::make_shared<CLoadTest>(messageCtrl);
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

void CCommonCtrl::ShowFPS(bool show) { view_->ShowFrameRate(show); }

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

bool CCommonCtrl::PlayerListTabMouseOver() const { return lobbyWidgets.PlayerListTabMouseOver(); }

void CCommonCtrl::AddPlayerListTable() { lobbyWidgets.AddPlayerListTable(); }

void CCommonCtrl::CreateListProfileDisp(double x, double y, int id) { lobbyWidgets.CreateListProfileDisp(x, y, id); }

void CCommonCtrl::DestroyListProfileDisp() { lobbyWidgets.DestroyListProfileDisp(); }

void CCommonCtrl::CreateCommunityTab() { lobbyWidgets.CreateCommunityTab(); }

void CCommonCtrl::DestroyCommunityTab() { lobbyWidgets.DestroyCommunityTab(); }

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

void CCommonCtrl::DialogPressed() {
    double x = 0, y = 0;
    pointer(x, y);
    // The dialog keeps the press from the table, not from what a press anywhere closes.
    if (myTableIdx != -1 && !pointerOverPlayerList() && Program::gameCtrl) Program::gameCtrl->PlayerListDownSize();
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

void CCommonCtrl::Resize() { dialogs_->Resize(); }

const kit::DisplayObject* CCommonCtrl::lobbyTableList() const {
    return Program::lobbyCtrl ? Program::lobbyCtrl->lobbyTableList.get() : nullptr;
}

void CCommonCtrl::RemovePlayerListTable() { lobbyWidgets.RemovePlayerListTable(); }

// -- connect status, lobby-selection window, lost-connection overlay ----------------------------

namespace {

// The connect status as drawn for the 950 x 700 window the client opens with: a shade, a darker
// band across it from 185 to 240 and the text at (260, 200) in it. Any other window shows that
// picture at the pop-ups' scale, centred, with the shade and the band across the whole window.
constexpr double kStatusTextX = 260, kStatusTextY = 200, kStatusTextSize = 20;
constexpr double kStatusBandY = 185, kStatusBandHeight = 55;
// A text too long for its place moves left, and shrinks if the window cannot hold it, keeping
// this much from the window's edges.
constexpr double kStatusMargin = 10;

} // namespace

void CCommonCtrl::UpdateConnectStatus(const std::string& text) {
    connectMessage = text;
    if (!connectStatusBackground) {
        connectStatusBackground = std::make_shared<kit::Sprite>();
        addChild(connectStatusBackground);
    }
    if (!connectStatus) {
        connectStatus = kit::TextField::create();
        connectStatus->setAutoSize("left");
        connectStatus->setMouseEnabled(false);
        connectStatus->setName("connectStatus");
        addChild(connectStatus);
    }
    // While a connection is awaited the screen under it takes no clicks.
    connectStatusBackground->setMouseEnabled(true);
    connectStatus->setText(text);
    PlaceConnectStatus();
    // Each attempt waits its own 16 ticks: a count left over from an earlier attempt would
    // time the new one out early, or (once stopped) never.
    stopConnectTimer();
    connectStatusTicks = 0;
    connectStatusTimer = kit::Timer::create(500);
    connectStatusTimer->addEventListener(kit::TimerEvent::TIMER, this, &CCommonCtrl::OnConnectStatusTimer);
    connectStatusTimer->start();
}

void CCommonCtrl::ShowRefusal(const std::string& reason) {
    // Made afresh, so it lies over whatever was opened since the attempt began.
    DestroyConnectStatus();
    UpdateConnectStatus(reason);
    stopConnectTimer();
    connectStatusBackground->setMouseEnabled(false);
    KIT_TRACE("CCommonCtrl", "ShowRefusal", "the refusal shows: " + reason);
}

void CCommonCtrl::ConnectFailed() {
    if (connectStatusTimer) connectRetryDue = true;
    else if (mConnectCtrl && mConnectCtrl->FindingWayBack()) CoverAgain();
}

void CCommonCtrl::CoverAgain() {
    KIT_NOTICE("CCommonCtrl", "CoverAgain", "no server answered the way back; the cover shows again");
    DestroyConnectStatus();
    CreateDisconnectCtrl();
    DisconnectCtrlConnect(false);
}

void CCommonCtrl::OnConnectStatusTimer(kit::TimerEvent&) {
    ++connectStatusTicks;
    if (connectStatusTicks == 16) {
        if (mConnectCtrl && mConnectCtrl->FindingWayBack()) {
            CoverAgain();
            return;
        }
        DestroyConnectStatus();
        CreateGatewayLayer(true);
        return;
    }
    if (connectRetryDue) {
        connectRetryDue = false;
        if (mConnectCtrl) mConnectCtrl->RetryConnect();
    }
    if (connectStatus) {
        connectStatus->setText(connectMessage + std::string(connectStatusTicks % 6, '.'));
        PlaceConnectStatusText();
    }
}

kit::Rectangle CCommonCtrl::ConnectStatusWindow() const {
    const kit::Stage* s = stage();
    if (!s) {
        kit::Application* app = kit::Application::current();
        s = app ? app->stage().get() : nullptr;
    }
    const double w = s ? s->stageWidth() : Program::stageWidth;
    const double h = s ? s->stageHeight() : Program::stageHeight;
    if (w <= 0 || h <= 0) return {0, 0, popupscale::kDrawnForWidth, popupscale::kDrawnForHeight};
    return {0, 0, w, h};
}

void CCommonCtrl::PlaceConnectStatus() {
    if (!connectStatusBackground) return;
    // Drawn in the stage's coordinates and taken into this layer's, which full screen moves.
    const kit::Rectangle window = ConnectStatusWindow();
    const double k = popupscale::ForWindow(window.width, window.height);
    const double top = (window.height - popupscale::kDrawnForHeight * k) * 0.5;
    const kit::Point from = globalToLocal({0, 0});
    const kit::Point to = globalToLocal({window.width, window.height});
    kit::Graphics& g = connectStatusBackground->graphics();
    g.clear();
    g.beginFill(0x000000, 0.4);
    g.drawRect(from.x, from.y, to.x - from.x, to.y - from.y);
    g.endFill();
    g.beginFill(0x000000, 0.6);
    g.drawRect(from.x, from.y + top + kStatusBandY * k, to.x - from.x, kStatusBandHeight * k);
    g.endFill();
    PlaceConnectStatusText();
}

void CCommonCtrl::PlaceConnectStatusText() {
    if (!connectStatus) return;
    const kit::Rectangle window = ConnectStatusWindow();
    const double k = popupscale::ForWindow(window.width, window.height);
    const double left = (window.width - popupscale::kDrawnForWidth * k) * 0.5;
    const double top = (window.height - popupscale::kDrawnForHeight * k) * 0.5;
    const double margin = kStatusMargin * k;
    const std::string text = connectStatus->text();
    const auto sized = [&](double size) {
        kit::TextFormat f;
        f.font = "Arial";
        f.size = size;
        f.color = 0xFFFFFF;
        connectStatus->setDefaultTextFormat(f);
        connectStatus->setText(text);
    };
    double size = kStatusTextSize * k;
    sized(size);
    // A reason longer than the window is wide is written smaller rather than cut.
    const double room = window.width - 2 * margin;
    if (connectStatus->width() > room && connectStatus->width() > 0) {
        size *= room / connectStatus->width();
        sized(size);
    }
    double x = left + kStatusTextX * k;
    if (x + connectStatus->width() > window.width - margin) x = std::max(margin, window.width - margin - connectStatus->width());
    const kit::Point at = globalToLocal({x, top + kStatusTextY * k});
    connectStatus->setX(at.x);
    connectStatus->setY(at.y);
}

std::vector<std::shared_ptr<kit::DisplayObject>> CCommonCtrl::OverConnectStatus() const {
    std::vector<std::shared_ptr<kit::DisplayObject>> over;
    if (!connectStatusBackground || connectStatusBackground->parent() != this) return over;
    const int from = getChildIndex(connectStatusBackground);
    for (int i = from + 1; i < numChildren(); ++i)
        if (const auto child = getChildAt(i); child && child != connectStatus) over.push_back(child);
    return over;
}

void CCommonCtrl::ConnectStatusLaidOut(const std::vector<std::shared_ptr<kit::DisplayObject>>& over) {
    if (!connectStatusBackground || !connectStatus) return;
    PlaceConnectStatus();
    // A layout makes some widgets anew, on top of this layer (the lobby's tabs): they go back
    // under the status, whose text nothing may cover; what the player opened over it since it
    // showed (the lobby-selection window he went to) stays over it, in its order.
    if (connectStatusBackground->parent() == this) setChildIndex(connectStatusBackground, numChildren() - 1);
    if (connectStatus->parent() == this) setChildIndex(connectStatus, numChildren() - 1);
    for (const auto& child : over)
        if (child && child->parent() == this) setChildIndex(child, numChildren() - 1);
}

void CCommonCtrl::stopConnectTimer() {
    connectRetryDue = false;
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

void CCommonCtrl::CreateGatewayLayer(bool force) { lobbyWidgets.CreateGatewayLayer(force); }

void CCommonCtrl::DestroyGatewayLayer() { lobbyWidgets.DestroyGatewayLayer(); }

void CCommonCtrl::CreateGatewayListTab() { lobbyWidgets.CreateGatewayListTab(); }

void CCommonCtrl::DestroyGatewayListTab() { lobbyWidgets.DestroyGatewayListTab(); }

void CCommonCtrl::CreateDisconnectCtrl() {
    if (mDisconnectCtrl) {
        mDisconnectCtrl->RemoveEventListeners();
        if (contains(mDisconnectCtrl)) removeChild(mDisconnectCtrl);
    }
    mDisconnectCtrl = std::make_shared<CDisconnectCtrl>(areas_.session());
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

void CCommonCtrl::DisconnectCtrlLaidOut() {
    if (mDisconnectCtrl && mDisconnectCtrl->parent() == this) setChildIndex(mDisconnectCtrl, numChildren() - 1);
}

// -- what the connection tells these widgets --------------------------------------------------------

void CCommonCtrl::Connecting(const std::string& status) { UpdateConnectStatus(status); }

void CCommonCtrl::Connected() {
    CreateDisconnectCtrl();
    DisconnectCtrlConnect(true);
    DestroyDisconnectCtrl();
}

void CCommonCtrl::Lost(bool hadSession) {
    const bool inLobby = Program::local.InLobby();
    if (!inLobby) CloseTableDialogs();
    if (inLobby && !hadSession) {
        DestroyConnectStatus();
        CreateGatewayLayer(true);
        return;
    }
    if (inLobby) DestroyConnectStatus();
    CreateDisconnectCtrl();
    DisconnectCtrlConnect(false);
}

void CCommonCtrl::CloseTableDialogs() {
    dialogs_->DestroyNoticeDlg();
    dialogs_->DestroyJoinTableDlg();
    dialogs_->DestroyExitTableDlg();
    dialogs_->DestroyHelpDlg();
    money().CloseTableDialogs();
    if (CGameCtrl* game = Program::gameCtrl.get()) game->ShowSetupDlg(false);
}

void CCommonCtrl::LoginAnswered(bool) {
    // A cover brought back while the answer was on its way would lie over a live session.
    DestroyDisconnectCtrl();
    DestroyConnectStatus();
}

void CCommonCtrl::NoLobby() {
    DestroyConnectStatus();
    CreateGatewayLayer(true);
}

void CCommonCtrl::TableClothChanged(int cloth) { SetClothType(cloth, true); }

// -- the table flow's dialogs and panels ----------------------------------------------------------

std::string CCommonCtrl::VCashFormat(long long cents) { return NumberText::cashText(cents); }

// -- the table screen's dialogs -------------------------------------------------------------

void CCommonCtrl::CreateNoticeDlg(const std::string& text, int type, double x, double y) {
    dialogs_->CreateNoticeDlg(text, type, x, y);
}

void CCommonCtrl::DestroyNoticeDlg() { dialogs_->DestroyNoticeDlg(); }

void CCommonCtrl::CreateJoinTableDlg(int tableIdx, int seatIdx, const std::string& text, int joinType) {
    dialogs_->CreateJoinTableDlg(tableIdx, seatIdx, text, joinType, lobbyTableList());
}

void CCommonCtrl::DestroyJoinTableDlg() { dialogs_->DestroyJoinTableDlg(); }

void CCommonCtrl::CreateExitTableDlg() { dialogs_->CreateExitTableDlg(); }

void CCommonCtrl::DestroyExitTableDlg() { dialogs_->DestroyExitTableDlg(); }

// -- the cloth's tint --------------------------------------------------------------------------

void CCommonCtrl::SetClothType(int clothType, bool apply) {
    SetClothTint(*areas_.table, _clothFilter, _clothColorTransform, clothType, apply);
}

kit::Point CCommonCtrl::tableViewOrigin() const {
    // A window wider than the game's shape centres the table screen; the boxes centred on the
    // table view follow it.
    if (!Program::gameCtrl) return {0, 0};
    return {Program::gameCtrl->x() - x(), Program::gameCtrl->y() - y()};
}
