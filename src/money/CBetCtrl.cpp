#include "money/CBetCtrl.h"

#include "app/Main.h"
#include "money/CBet.h"
#include "money/CBetSetDlg.h"
#include "ui/CCommonCtrl.h"

CBetCtrl::CBetCtrl(int level) : access_level(level) {
    setName("betDlg");
    _betDisp = std::make_shared<CBet>(access_level, _width);
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CBetCtrl::OnAddedToStage);
}

CBetCtrl::~CBetCtrl() = default;

void CBetCtrl::OnAddedToStage(kit::Event&) {
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CBetCtrl::OnAddedToStage);
    surface = kit::Sprite::create();
    addChild(surface);
    _betDisp->setX(0);
    _betDisp->setY(0);
    surface->addChild(_betDisp);
}

void CBetCtrl::Process() {
    if (visible()) _betDisp->Process();
}

void CBetCtrl::Reisze() {
    if (surface) surface->graphics().clear();
    if (_betDisp) _betDisp->Resize();
}

void CBetCtrl::CreateBetSetDlg() {
    DestroyBetSetDlg();
    _betSetDlg = std::make_shared<CBetSetDlg>();
    _betSetDlg->setX(100 * Main::gameScaleX);
    _betSetDlg->setY(200 * Main::gameScaleY);
    if (Main::commonCtrl) Main::commonCtrl->addChild(_betSetDlg);
    _betSetDlg->AddEventListeners();
}

void CBetCtrl::DestroyBetSetDlg() {
    if (!_betSetDlg) return;
    _betSetDlg->RemoveEventListeners();
    if (kit::DisplayObjectContainer* parent = _betSetDlg->parent()) parent->removeChild(_betSetDlg);
    _betSetDlg.reset();
}
