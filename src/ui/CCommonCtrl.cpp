/*
 * Builds the display layer that holds the screen display, messages, player list and chat input
 * line, and routes pointer input and connection notices through it. Mouse events go on to the
 * screen display and the console only while aimingTurn holds, though the button flags are kept at
 * all times. The connect status text is animated by a timer that in the end replaces it with the
 * gateway window. The lost-connection overlay is made, replaced and ended separately, with its
 * listeners removed each time before it is let go.
 */
#include "ui/CCommonCtrl.h"

#include "aim/Cue.h"
#include "app/CLoadTest.h"
#include "app/CScreenDisplay.h"
#include "app/Main.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "comms/CConnectCtrl.h"
#include "comms/CDisconnectCtrl.h"
#include "game/CGameCtrl.h"
#include "game/CTableCtrl.h"
#include "kit/Application.h"
#include "kit/Stage.h"
#include "kit/TextField.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/CPlayerList.h"
#include "sim/Console.h"
#include "ui/CColorPicker.h"

// Children added later are drawn above earlier ones, so the input line ends up on top. The connect
// controller and colour picker are made here but not added to this layer.
CCommonCtrl::CCommonCtrl() {
    screenDisplay = std::make_shared<CScreenDisplay>();
    addChild(screenDisplay);
    messageCtrl = std::make_shared<CMessageCtrl>();
    addChild(messageCtrl);
    playerList = std::make_shared<CPlayerList>();
    addChild(playerList);
    mConnectCtrl = std::make_shared<CConnectCtrl>();
    colorPicker = std::make_shared<CColorPicker>();
    // The shared chat input line: room chat of room 0, in the lobby and at the table.
    sendEdit = std::make_shared<CSendEdit>(0, 490, 469, int(50 * Main::gameScaleY));
    sendEdit->Init("Lobby", 0, -1);
    addChild(sendEdit);
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CCommonCtrl::OnAddedToStage);
}

// The timers call back into this object, so they are stopped before it goes.
CCommonCtrl::~CCommonCtrl() {
    if (processTimer_) processTimer_->stop();
    if (connectStatusTimer) connectStatusTimer->stop();
    if (mDisconnectCtrl) mDisconnectCtrl->RemoveEventListeners();
}

void CCommonCtrl::OnAddedToStage(kit::Event&) {
    // Removed on first use, so putting the layer on a stage again does not start a second timer
    // and load test.
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CCommonCtrl::OnAddedToStage);
    processTimer_ = kit::Timer::create(20);
    processTimer_->addEventListener(kit::TimerEvent::TIMER, this, &CCommonCtrl::OnProcessTimer);
    processTimer_->start();
    loadTest = std::make_shared<CLoadTest>();
    loadTest->Start();
}

void CCommonCtrl::OnProcessTimer(kit::TimerEvent&) {}

void CCommonCtrl::Process() {
    if (screenDisplay) screenDisplay->Process();
}

// True only when at a table (index not -1), with the game controller, its console and the table
// controller present, and on a normal or practice turn. MouseMove and MouseUp use the console
// without a further check, so the null tests here must stay.
bool CCommonCtrl::aimingTurn() const {
    if (myTableIdx == -1 || !Main::gameCtrl || !Main::gameCtrl->console || !Main::tableCtrl) return false;
    return Main::tableCtrl->MyTurn() || Main::tableCtrl->MyTurnPractice();
}

// Falls back from this layer's own stage to the application's, and to 0, 0 when neither exists, so
// both outputs are set on every path.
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
    Main::gameCtrl->console->ProcessMouseMove();
}

void CCommonCtrl::MouseDown() {
    mouseDown_ = true;
    if (!aimingTurn() || !screenDisplay) return;
    double x = 0, y = 0;
    pointer(x, y);
    screenDisplay->OnMouseDown(x, y);
}

void CCommonCtrl::MouseUp() {
    double x = 0, y = 0;
    pointer(x, y);
    // Cleared before the turn check, so a release outside the player's turn does not leave the
    // button marked as held.
    mouseDown_ = false;
    if (!aimingTurn()) return;
    Console& console = *Main::gameCtrl->console;
    // A release goes on only while the cue's select is 1; with no cue or another value it stops
    // here, before the display or the console hears of it.
    if (!console.cue || console.cue->select != 1) return;
    if (screenDisplay) screenDisplay->MouseUp(x, y);
    console.MouseUp();
}

void CCommonCtrl::MouseRightDown() { rightMouseDown_ = true; }

void CCommonCtrl::MouseRightUp() { rightMouseDown_ = false; }

void CCommonCtrl::MouseWheel(int delta) { (void)delta; }

void CCommonCtrl::Resize() {}

void CCommonCtrl::RemovePlayerListTable() {
    if (!playerListTable) return;
    // Detached through its actual parent, which need not be this layer.
    if (kit::DisplayObjectContainer* parent = playerListTable->parent()) parent->removeChild(playerListTable);
    playerListTable.reset();
}

// -- connect status, lobby-selection window, lost-connection overlay ----------------------------

void CCommonCtrl::UpdateConnectStatus(const std::string& text) {
    connectMessage = text;
    if (!connectStatus) {
        connectStatus = kit::TextField::create();
        kit::TextFormat f;
        f.font = "Arial";
        f.size = 16;
        f.color = 0xFFFFFF;
        f.bold = true;
        connectStatus->setDefaultTextFormat(f);
        connectStatus->setAutoSize("left");
        connectStatus->setMouseEnabled(false);
        connectStatus->setX(10);
        connectStatus->setY(10);
    }
    connectStatus->setText(text);
    if (!contains(connectStatus)) addChild(connectStatus);
    if (!connectStatusTimer) {
        connectStatusTimer = kit::Timer::create(500);
        connectStatusTimer->addEventListener(kit::TimerEvent::TIMER, this, &CCommonCtrl::OnConnectStatusTimer);
        connectStatusTimer->start();
    }
}

// The text is rebuilt from connectMessage each time, so dots do not pile up: tick 5 shows five,
// tick 6 none, tick 7 one. At tick 16 the status is taken down and the gateway window opens in its
// place.
void CCommonCtrl::OnConnectStatusTimer(kit::TimerEvent&) {
    ++connectStatusTicks;
    if (connectStatus) connectStatus->setText(connectMessage + std::string(connectStatusTicks % 6, '.'));
    if (connectStatusTicks == 16) {
        DestroyConnectStatus();
        CreateGatewayLayer(true);
    }
}

void CCommonCtrl::DestroyConnectStatus() {
    if (connectStatusTimer) {
        connectStatusTimer->stop();
        connectStatusTimer->removeEventListener(kit::TimerEvent::TIMER, this, &CCommonCtrl::OnConnectStatusTimer);
    }
    if (connectStatus && contains(connectStatus)) removeChild(connectStatus);
    connectStatus.reset();
}

void CCommonCtrl::CreateGatewayLayer(bool force) {
    (void)force;  // every caller forces it; the window opens whatever the state
    // The old window is detached before the pointer is replaced, since its parent would otherwise
    // go on showing it beside the new one.
    if (gatewaylayer && gatewaylayer->parent()) gatewaylayer->parent()->removeChild(gatewaylayer);
    gatewaylayer = std::make_shared<CGatewayLayer>();
    addChild(gatewaylayer);
}

void CCommonCtrl::CreateDisconnectCtrl() {
    if (mDisconnectCtrl) {
        mDisconnectCtrl->RemoveEventListeners();
        if (contains(mDisconnectCtrl)) removeChild(mDisconnectCtrl);
    }
    mDisconnectCtrl = std::make_shared<CDisconnectCtrl>();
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
