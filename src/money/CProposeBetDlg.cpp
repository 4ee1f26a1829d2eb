/*
 * Shows another player's bet offer with a Yes and a No button and sends the answer. The
 * constructor adds the background first, because the labels and buttons are placed by width() and
 * height(), which need something drawn to measure. The offered amount is kept in _bet until a
 * button is clicked. Both answers use the same server message, and the area in the context is
 * asked to take the dialog away.
 */
#include "money/CProposeBetDlg.h"

#include "base/NumberText.h"
#include "comms/Outbox.h"
#include "ui/LobbyText.h"
#include "ui/CButton.h"
#include "money/MoneyArea.h"
#include "money/MoneyContext.h"
#include "money/MoneyNeeds.h"
#include "base/Geometry.h"
#include "ui/DialogBox.h"

#include <cmath>

namespace {

// Cuts off the fraction: a width of 350 at scale 0.75 is 262.5 and becomes 262.
int wholeProposed(double v) { return static_cast<int>(std::trunc(v)); }

// Centres a field on the dialog's width, at a share of its height.
void centre(kit::TextField& f, double dialogWidth, double y) {
    // Needs the text and format set beforehand, since the field's width follows them: a field 150
    // wide in a dialog of 350 starts at 100.
    f.setX(dialogWidth / 2 - f.width() / 2);
    f.setY(y);
}

} // namespace

std::string CProposeBetDlg::OfferText(const std::string& name, std::int32_t bet) {
    return LobbyText::Shorten(name, 10) + " bets $" + NumberText::centsToTwoDecimals(bet);
}

CProposeBetDlg::CProposeBetDlg(MoneyContext& ctx, const std::string& name, std::int32_t bet) : ctx_(ctx) {
    setName("proposeBetDlg");
    dialogbox::keepPresses(*this);
    const double s = ctx_.geometry.gameScale;
    _width = wholeProposed(350 * s);
    _height = wholeProposed(180 * s);
    _bet = bet;

    background_spr = kit::Sprite::create();
    background_spr->graphics().beginFill(0x000000, 0.75);
    background_spr->graphics().drawRoundRect(0, 0, _width, _height, 10, 10);
    background_spr->graphics().endFill();
    addChild(background_spr);

    _format = LobbyText::Format("Arial Bold", wholeProposed(20 * s), 0xFFFFFF);
    _format.align = "center";
    _labelA = kit::TextField::create();
    _labelA->setAutoSize("center");
    _labelA->setText(OfferText(name, bet));
    _labelA->setTextFormat(_format);
    _labelA->setMouseEnabled(false);
    centre(*_labelA, width(), 0.1 * height());

    // The same format serves the second label with only its size changed, so the centre alignment
    // stays.
    _format.size = wholeProposed(24 * s);
    _labelB = kit::TextField::create();
    _labelB->setAutoSize("left");
    _labelB->setText("Do you Accept?");
    _labelB->setTextFormat(_format);
    _labelB->setMouseEnabled(false);
    centre(*_labelB, width(), 0.4 * height());
    addChild(_labelA);
    addChild(_labelB);

    _yes_btn = std::make_shared<CButton>("Yes", 100 * s, 50 * s, wholeProposed(32 * s));
    _yes_btn->setName("yes_btn");
    // The buttons are centred on the quarter lines. In a dialog 350 wide with buttons 100 wide,
    // Yes starts at 262.5 - 50 = 212.5 and No at 87.5 - 50 = 37.5.
    _yes_btn->setX(0.75 * width() - _yes_btn->width() / 2);
    _yes_btn->setY(0.6 * height());
    _no_btn = std::make_shared<CButton>("No", 100 * s, 50 * s, wholeProposed(32 * s));
    _no_btn->setName("no_btn");
    _no_btn->setX(0.25 * width() - _no_btn->width() / 2);
    _no_btn->setY(0.6 * height());
    addChild(_yes_btn);
    addChild(_no_btn);
    _no_btn->addEventListener(kit::MouseEvent::CLICK, this, &CProposeBetDlg::OnOptionNo);
    _yes_btn->addEventListener(kit::MouseEvent::CLICK, this, &CProposeBetDlg::OnOptionYes);
}

CProposeBetDlg::~CProposeBetDlg() = default;

// Accepting sends back the amount exactly as it was offered. Without an area the dialog is not
// taken away, but the answer still goes out.
void CProposeBetDlg::OnOptionYes(kit::MouseEvent&) {
    const std::int32_t answer = _bet;
    if (ctx_.area) ctx_.area->DestroyProposeBetDlg();
    ctx_.outbox.SendServerBet(answer);
}

void CProposeBetDlg::OnOptionNo(kit::MouseEvent&) {
    if (ctx_.area) ctx_.area->DestroyProposeBetDlg();
    // The refusal is -1 and not 0, so it differs from accepting an offer of 0.
    ctx_.outbox.SendServerBet(-1);
}
