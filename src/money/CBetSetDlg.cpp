/*
 * Builds the dialog in which a bet amount is chosen, and sends that amount when OK is clicked. The
 * constructor does all the layout from the scale and the cash of that moment, so a change in
 * either needs a new dialog. OK and the cross listen from construction on, while the money box
 * listens only between AddEventListeners and RemoveEventListeners. Closing goes through the bet
 * tab, which holds the pointer to the dialog.
 */
#include "money/CBetSetDlg.h"

#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CTableCtrl.h"
#include "money/CBetCtrl.h"
#include "money/CVCashBox.h"
#include "money/MoneyContext.h"
#include "money/MoneyNeeds.h"
#include "base/Geometry.h"
#include "base/LocalPlayer.h"
#include "table/CGameCtrl.h"
#include "ui/WidgetArt.h"
#include "ui/FontEngine.h"
#include "ui/DialogBox.h"

#include <algorithm>
#include <cmath>

namespace {

// Drops the fraction rather than rounding: 30 at scale 0.75 is 22.5 and gives 22.
int wholeBet(double v) { return static_cast<int>(std::trunc(v)); }

} // namespace

CBetCtrl* CBetSetDlg::betTab() const { return ctx_.game ? ctx_.game->betDlg.get() : nullptr; }

CBetSetDlg::CBetSetDlg(MoneyContext& ctx) : ctx_(ctx) {
    setName("betSetDlg");
    dialogbox::keepPresses(*this);
    const double s = ctx_.geometry.gameScale;
    // CBetCtrl::Reisze compares this with the current scale to decide whether the dialog must be
    // rebuilt.
    builtScale = s;
    const bool haveUsers = ctx_.shell && ctx_.shell->m_users;
    // Without a shell or a user list the cash counts as 0, which leaves the box a range of 0 to 0.
    m_totalvcash = std::max<std::int32_t>(0, haveUsers ? ctx_.shell->m_users->users[0].vcash : 0);
    m_fontSize = wholeBet(30 * s);
    m_textToBoxWidth = wholeBet(300 * s);

    surface = kit::Sprite::create();
    surface->graphics().beginFill(0x000000, 0.85);
    surface->graphics().drawRoundRect(0, 0, 650 * s, 180 * s, 20 * s, 20 * s);
    surface->graphics().endFill();
    addChild(surface);

    // A picture holder showing its rest picture, scaled, with the hand cursor.
    auto holder = [s](const char* name, const std::shared_ptr<kit::Bitmap>& rest, double scale) {
        auto h = kit::Sprite::create();
        h->setName(name);
        widgetart::show(*h, rest);
        h->setScaleX(scale * s);
        h->setScaleY(scale * s);
        h->setButtonMode(true);
        return h;
    };
    dialogCross_bmp = widgetart::picture("img/cross_new_mo.png", true);
    dialogCrossInactive_bmp = widgetart::picture("img/cross_new.png", true);
    cross = holder("cross", dialogCrossInactive_bmp, 1.2);
    // Measured before the cross is added, so width() is that of the background: 650 at scale 1,
    // which puts the right edge of the cross at 640. The OK button is placed the same way, with
    // its right edge at 630.
    cross->setX(width() - cross->width() - 10 * s);
    cross->setY(10 * s);
    addChild(cross);
    cross->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CBetSetDlg::OnCrossMouseOver);
    cross->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CBetSetDlg::OnCrossMouseOut);
    cross->addEventListener(kit::MouseEvent::CLICK, this, &CBetSetDlg::OnCrossClick);

    dialogokBtn_bmp = widgetart::picture("img/button_ok_mo.png", true);
    dialogokBtnInactive_bmp = widgetart::picture("img/button_ok.png", true);
    okBtn = holder("okBtn", dialogokBtnInactive_bmp, 2);
    okBtn->setX(width() - okBtn->width() - 20 * s);
    okBtn->setY(height() - okBtn->height() - 10 * s);
    addChild(okBtn);
    okBtn->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CBetSetDlg::OnOkMouseOver);
    okBtn->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CBetSetDlg::OnOkMouseOut);
    okBtn->addEventListener(kit::MouseEvent::CLICK, this, &CBetSetDlg::OnOkClick);

    betNumBox = std::make_shared<CVCashBox>(ctx_.geometry, 0, m_totalvcash);
    betNumBox->setName("betNumBox");
    // CBetCtrl places the dialog after building it, so x() does not yet hold that offset.
    betNumBox->setX(x() + m_textToBoxWidth);
    betNumBox->setY(50 * ctx_.geometry.gameScaleY);
    addChild(betNumBox);

    betText = FontEngine::create(this, 1);
    betText->Create(x() + 20 * ctx_.geometry.gameScaleX, 55 * ctx_.geometry.gameScaleY, "Bet Amount", m_fontSize, 0xFFFFFF, 480, 30);
    addChild(betText);

    // At a table the box starts from the table's bet, elsewhere from 10 cents; never beyond
    // the box's range either way.
    std::int32_t start = 10;
    // A table index of -1 means the player sits at no table.
    const int myTable = ctx_.local.tableIdx;
    if (myTable != -1 && ctx_.tables) start = ctx_.tables->GetBet(myTable);
    // With 300 in cash, a table bet of 500 starts the box at 300; with 4 in cash and no table, the
    // 10 becomes 4.
    betNumBox->Reset(std::clamp<std::int32_t>(start, 0, m_totalvcash), true);
}

CBetSetDlg::~CBetSetDlg() = default;

// The owner calls this after construction and calls RemoveEventListeners before letting the dialog
// go; CBetCtrl does both.
void CBetSetDlg::AddEventListeners() { betNumBox->AddEventListeners(); }

void CBetSetDlg::RemoveEventListeners() { betNumBox->RemoveEventListeners(); }

void CBetSetDlg::OnOkClick(kit::MouseEvent&) {
    okBtn->removeChildren();
    ctx_.outbox.SendServerProposeBet(betNumBox->value);
    // This comes last because the tab drops its pointer here, which may be the last one to this
    // dialog. The amount has to be read from the box before that.
    if (CBetCtrl* tab = betTab()) tab->DestroyBetSetDlg();
}

void CBetSetDlg::OnCrossClick(kit::MouseEvent&) {
    cross->removeChildren();
    setVisible(false);
    // In the lobby the tab keeps its pointer to the hidden dialog, so a resize still lays it out
    // again.
    if (ctx_.local.InLobby()) return;
    if (CBetCtrl* tab = betTab()) tab->DestroyBetSetDlg();
}

void CBetSetDlg::OnCrossMouseOver(kit::MouseEvent&) { widgetart::show(*cross, dialogCross_bmp); }
void CBetSetDlg::OnCrossMouseOut(kit::MouseEvent&) { widgetart::show(*cross, dialogCrossInactive_bmp); }
void CBetSetDlg::OnOkMouseOver(kit::MouseEvent&) { widgetart::show(*okBtn, dialogokBtn_bmp); }
void CBetSetDlg::OnOkMouseOut(kit::MouseEvent&) { widgetart::show(*okBtn, dialogokBtnInactive_bmp); }
