#include "ui/CCommonCtrl.h"

#include "app/CLoadTest.h"
#include "app/CScreenDisplay.h"
#include "app/Main.h"
#include "aim/Cue.h"
#include "game/CGameCtrl.h"
#include "game/CTableCtrl.h"
#include "kit/Application.h"
#include "kit/Stage.h"
#include "sim/Console.h"
#include "chat/CMessageCtrl.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/CPlayerList.h"

CCommonCtrl::CCommonCtrl() {
    screenDisplay = std::make_shared<CScreenDisplay>();
    addChild(screenDisplay);
    messageCtrl = std::make_shared<CMessageCtrl>();
    addChild(messageCtrl);
    playerList = std::make_shared<CPlayerList>();
    addChild(playerList);
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CCommonCtrl::OnAddedToStage);
}

CCommonCtrl::~CCommonCtrl() {
    if (processTimer_) processTimer_->stop();
}

void CCommonCtrl::OnAddedToStage(kit::Event&) {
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

bool CCommonCtrl::aimingTurn() const {
    if (myTableIdx == -1 || !Main::gameCtrl || !Main::gameCtrl->console || !Main::tableCtrl) return false;
    return Main::tableCtrl->MyTurn() || Main::tableCtrl->MyTurnPractice();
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
    mouseDown_ = false;
    if (!aimingTurn()) return;
    Console& console = *Main::gameCtrl->console;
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
    if (kit::DisplayObjectContainer* parent = playerListTable->parent()) parent->removeChild(playerListTable);
    playerListTable.reset();
}
