/*
 * Keeps the bet panel and at most one bet amount dialog. The panel is made in the constructor but
 * put on a surface only when the tab first reaches the stage. Opening a dialog first destroys the
 * open one, and destroying detaches its listeners and its parent before the pointer is dropped.
 */
#include "money/CBetCtrl.h"

#include "money/CBet.h"
#include "money/CBetSetDlg.h"
#include "money/CVCashBox.h"
#include "money/MoneyContext.h"
#include "money/MoneyNeeds.h"
#include "base/Geometry.h"

#include <algorithm>

CBetCtrl::CBetCtrl(MoneyContext& ctx, int level) : access_level(level), ctx_(ctx) {
    setName("betDlg");
    _betDisp = std::make_shared<CBet>(ctx_, access_level, _width);
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CBetCtrl::OnAddedToStage);
}

CBetCtrl::~CBetCtrl() = default;

void CBetCtrl::OnAddedToStage(kit::Event&) {
    // Run once only: a later return to the stage would otherwise add a second surface.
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
    if (_betSetDlg->builtScale != ctx_.geometry.gameScale) {
        // Read before CreateBetSetDlg, which destroys the old box. The new dialog reads the cash
        // afresh, so 500 chosen against a cash of 300 now comes back as 300.
        const std::int32_t amount = _betSetDlg->betNumBox->value;
        CreateBetSetDlg();
        _betSetDlg->betNumBox->Reset(std::clamp(amount, 0, _betSetDlg->m_totalvcash), true);
    }
    // The place depends on gameScaleX and gameScaleY, not on the gameScale compared above, so a
    // dialog that was kept is placed again too.
    PlaceBetSetDlg();
}

void CBetCtrl::PlaceBetSetDlg() {
    _betSetDlg->setX(100 * ctx_.geometry.gameScaleX);
    _betSetDlg->setY(200 * ctx_.geometry.gameScaleY);
}

void CBetCtrl::CreateBetSetDlg() {
    DestroyBetSetDlg();
    _betSetDlg = std::make_shared<CBetSetDlg>(ctx_);
    PlaceBetSetDlg();
    if (kit::Sprite* layer = ctx_.layer()) layer->addChild(_betSetDlg);
    _betSetDlg->AddEventListeners();
}

void CBetCtrl::DestroyBetSetDlg() {
    if (!_betSetDlg) return;
    _betSetDlg->RemoveEventListeners();
    if (kit::DisplayObjectContainer* parent = _betSetDlg->parent()) parent->removeChild(_betSetDlg);
    _betSetDlg.reset();
}
