#include "ui/CCommonCtrl.h"

#include "app/CLoadTest.h"
#include "app/CScreenDisplay.h"
#include "app/Main.h"

CCommonCtrl::CCommonCtrl() {
    screenDisplay = std::make_shared<CScreenDisplay>();
    addChild(screenDisplay);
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

void CCommonCtrl::MouseMove(kit::MouseEvent&) {}

void CCommonCtrl::MouseDown() { mouseDown_ = true; }

void CCommonCtrl::MouseUp() { mouseDown_ = false; }

void CCommonCtrl::MouseRightDown() { rightMouseDown_ = true; }

void CCommonCtrl::MouseRightUp() { rightMouseDown_ = false; }

void CCommonCtrl::MouseWheel(int delta) { (void)delta; }

void CCommonCtrl::Resize() {}
