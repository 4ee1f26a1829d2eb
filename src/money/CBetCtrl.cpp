#include "money/CBetCtrl.h"

#include "app/Main.h"
#include "money/CBet.h"
#include "money/CBetSetDlg.h"
#include "money/CVCashBox.h"
#include "app/CCommonCtrl.h"

#include <algorithm>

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
    if (!_betSetDlg) return;
    // An open dialog is built again at the window's scale, holding the amount chosen, and
    // placed by the same rule as one opened now.
    if (_betSetDlg->builtScale != Main::gameScale) {
        const std::int32_t amount = _betSetDlg->betNumBox->value;
        CreateBetSetDlg();
        _betSetDlg->betNumBox->Reset(std::clamp(amount, 0, _betSetDlg->m_totalvcash), true);
    }
    PlaceBetSetDlg();
}

void CBetCtrl::PlaceBetSetDlg() {
    _betSetDlg->setX(100 * Main::gameScaleX);
    _betSetDlg->setY(200 * Main::gameScaleY);
}

void CBetCtrl::CreateBetSetDlg() {
    DestroyBetSetDlg();
    _betSetDlg = std::make_shared<CBetSetDlg>();
    PlaceBetSetDlg();
    if (Main::commonCtrl) Main::commonCtrl->addChild(_betSetDlg);
    _betSetDlg->AddEventListeners();
}

void CBetCtrl::DestroyBetSetDlg() {
    if (!_betSetDlg) return;
    _betSetDlg->RemoveEventListeners();
    if (kit::DisplayObjectContainer* parent = _betSetDlg->parent()) parent->removeChild(_betSetDlg);
    _betSetDlg.reset();
}
