/*
 * Draws the agreed bet, arms or dims the Bet button, and lays out the level hint and two status
 * lines. A reported bet enters through UpdateBet, goes on to the table registry and, for the
 * player's own table, to DrawTableBet. The button has two separate conditions: a seat decides
 * whether its click listener is attached, and the access level decides whether a click does
 * anything. Process has to be stepped regularly, as it moves both the hint's fade and the status
 * lines. On a resize, widgets whose scale is fixed when they are made are replaced, not stretched.
 */
#include "money/CBet.h"

#include "base/NumberText.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CTableCtrl.h"
#include "kit/Trace.h"
#include "ui/CLevelRequired.h"
#include "money/BetCoins.h"
#include "money/CBetCtrl.h"
#include "money/MoneyArea.h"
#include "money/MoneyContext.h"
#include "money/MoneyNeeds.h"
#include "base/Geometry.h"
#include "base/LocalPlayer.h"
#include "table/CGameCtrl.h"
#include "ui/CButton.h"
#include "view/AssetPicture.h"
#include "ui/FontEngine.h"

#include <algorithm>
#include <cmath>

namespace {

// Cuts toward zero: 14 * 1.25 = 17.5 becomes 17.
int whole(double v) { return static_cast<int>(std::trunc(v)); }

} // namespace

// Entry 0 of the users is the panel's own player. The result is null until the shell and its users
// exist, so callers check it; the panel does not own the record.
const User* CBet::me() const {
    if (!ctx_.shell || !ctx_.shell->m_users) return nullptr;
    return &ctx_.shell->m_users->users[0];
}

int CBet::myTable() const { return ctx_.local.tableIdx; }

std::string CBet::MoneyText(std::int64_t cents) { return "$" + NumberText::centsToTwoDecimals(cents); }

// Order matters in here: the hint is positioned from the button, so the button is made first. The
// children's order is also what RescaleBetButton later preserves.
CBet::CBet(MoneyContext& ctx, int level, double width) : access_level(level), _width(width), ctx_(ctx) {
    setName("betDisp");
    for (const std::string& id : BetCoins::Ids()) {
        // Kept in the order of BetCoins::Ids, because BetCoins::Slot is used directly as an index
        // into this list.
        coins_bmp.push_back(AssetPicture("CBet", id, true));
        ++total_coins_images;
    }
    tableBet_spr = kit::Sprite::create();
    addChild(tableBet_spr);
    betAgreedText = FontEngine::create(this, 1);
    addChild(betAgreedText);
    DrawIdleLabel();
    KIT_TRACE("CBet", "CBet", "CBet - 5");
    _betStatusInfo = FontEngine::create(this, 1);
    _betStatusInfoSub = FontEngine::create(this, 1);
    addChild(_betStatusInfo);
    addChild(_betStatusInfoSub);

    MakeBetButton();
    _betButton->addEventListener(kit::MouseEvent::CLICK, this, &CBet::OnBetButtonClick);
    addChild(_betButton);
    MakeLevelRequired();
    // The hint starts fully shown. For a player below the level, Process then fades it out unless
    // the pointer is on the button; for others it hides it at once.
    levelReq->setVisible(true);
    levelReq->setAlpha(1);
    addChild(levelReq);
}

void CBet::DrawIdleLabel() {
    const double s = ctx_.geometry.gameScale;
    // Remembered so that Resize can tell whether this label was made at an earlier scale.
    idleLabelScale = s;
    betAgreedText->Create(8, 30 * ctx_.geometry.gameScaleY, "$0", whole(14 * s), 0xFFFFFF, 0, 0, false, 0, false, 1.3, 20,
                          0x000000, false, 0);
}

// Attaches the hover listeners but not the click, since whether a click is wanted depends on the
// state the caller is in.
void CBet::MakeBetButton() {
    const double s = ctx_.geometry.gameScale;
    builtScale = s;
    _betButton = std::make_shared<CButton>("Bet", 70 * s, 30 * s, whole(20 * s));
    _betButton->setName("betButton");
    _betButton->setX(140 * ctx_.geometry.gameScaleX);
    _betButton->setY(4 * ctx_.geometry.gameScaleY);
    _betButton->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CBet::OnBetButtonMouseOver);
    _betButton->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CBet::OnBetButtonMouseOut);
}

// Centres the hint under the button, so _betButton must already be the current one and in its
// place.
void CBet::MakeLevelRequired() {
    levelReq = std::make_shared<CLevelRequired>(ctx_.geometry, access_level);
    levelReq->setX(_betButton->x() + _betButton->width() / 2 - levelReq->width() / 2);
    levelReq->setY(_betButton->y() + _betButton->height() + 2 * ctx_.geometry.gameScale);
}

void CBet::RescaleBetButton() {
    // An exact comparison is enough, as builtScale is a plain copy of gameScale. With the scale
    // unchanged, the horizontal and vertical factors may still differ, so the position is set
    // again.
    if (builtScale == ctx_.geometry.gameScale) {
        _betButton->setX(140 * ctx_.geometry.gameScaleX);
        _betButton->setY(4 * ctx_.geometry.gameScaleY);
        return;
    }
    // Made anew at the window's scale, in the old one's place among the children and in its
    // state: the click armed or not, dimmed or not, the hint showing or not.
    const std::shared_ptr<CButton> old = _betButton;
    const std::shared_ptr<CLevelRequired> oldHint = levelReq;
    MakeBetButton();
    // Both 1 and -1 mean that the click is being listened to; -1 is the state the constructor
    // leaves.
    if (bEventListeners != 0) _betButton->addEventListener(kit::MouseEvent::CLICK, this, &CBet::OnBetButtonClick);
    _betButton->setAlpha(old->alpha());
    // The old button is cut off from this panel's handlers before it is dropped, in case something
    // else still holds it.
    old->removeEventListener(kit::MouseEvent::CLICK, this, &CBet::OnBetButtonClick);
    old->removeEventListener(kit::MouseEvent::MOUSE_OVER, this, &CBet::OnBetButtonMouseOver);
    old->removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &CBet::OnBetButtonMouseOut);
    // The index is taken before the removal, while the old button still has one; if it is not
    // found, the new button goes on top.
    const int at = getChildIndex(old);
    removeChild(old);
    addChildAt(_betButton, at < 0 ? numChildren() : at);
    MakeLevelRequired();
    levelReq->setVisible(oldHint->visible());
    levelReq->setAlpha(oldHint->alpha());
    // Process switches the hint's mouse handling off for players who have the level, and a new
    // hint would not know that.
    levelReq->setMouseEnabled(oldHint->mouseEnabled());
    const int hintAt = getChildIndex(oldHint);
    removeChild(oldHint);
    addChildAt(levelReq, hintAt < 0 ? numChildren() : hintAt);
}

CBet::~CBet() = default;

// Also false while the shell or its users are missing, so the button does nothing until the
// player's record is there.
bool CBet::levelOk() const {
    return ctx_.shell && ctx_.shell->m_users && ctx_.shell->m_users->HasAccess(0, access_level);
}

// Away from a table the button stays as it is. At one, a seat index of -1 means a watcher.
void CBet::Init(std::int32_t) {
    if (myTable() == -1) return;
    const User* u = me();
    if (u && u->seatIdx != -1)
        AddEventListeners();
    else
        RemoveEventListeners();
}

// Sets the amount and the button's state; the coin and the label are not redrawn from here.
void CBet::ResetBet(int, std::int32_t bet) {
    betAgreed = bet;
    Init(bet);
}

// A bet for another table goes to the registry and leaves betAgreed and the button alone.
void CBet::UpdateBet(int table, std::int32_t bet, int) {
    if (table != myTable()) {
        UpdateTableDetailsBets(table, bet);
        return;
    }
    KIT_TRACE("CBet", "UpdateBet", "UpdateBet Myself, Bet: " + std::to_string(bet));
    KIT_TRACE("CBet", "UpdateBet", "UpdateBet Myself, Bet (R): " + std::to_string(bet));
    // Must be set before the drawing below, because DrawTableBet writes the label from betAgreed
    // and not from its argument.
    betAgreed = bet;
    Init(bet);
    UpdateTableDetailsBets(table, bet);
}

void CBet::UpdateTableDetailsBets(int table, std::int32_t bet) {
    if (ctx_.tables) ctx_.tables->SetBet(table, bet);
    if (myTable() == -1 || table != myTable()) return;
    DrawTableBet(bet);
}

// A child in tableBet_spr is the sign that a bet has been drawn; drawnBet then supplies the coin
// to draw again.
void CBet::Resize() {
    // The button follows the scale as the coin does: kept at the size of an earlier window, a
    // grown window's coin and amount lay under it.
    RescaleBetButton();
    // Only once a bet has been drawn for the player's table; the label then follows the scale.
    if (myTable() != -1 && tableBet_spr->numChildren() > 0) DrawTableBet(drawnBet);
    // Before that the label made with the panel follows the scale too.
    else if (tableBet_spr->numChildren() == 0 && idleLabelScale != ctx_.geometry.gameScale) DrawIdleLabel();
    // After the coin and the button: the status lines stand under them.
    _betStatusInfo->FollowWindow(ctx_.geometry);
    _betStatusInfoSub->FollowWindow(ctx_.geometry);
}

// Chooses the coin from the argument: 250 cents passes the thresholds 20, 50, 100 and 250, so slot
// 4 is shown, with "$2.50" as the label when betAgreed is the same.
void CBet::DrawTableBet(std::int32_t bet) {
    drawnBet = bet;
    const double s = ctx_.geometry.gameScale;
    tableBet_spr->removeChildren();
    const auto& pic = coins_bmp[static_cast<std::size_t>(BetCoins::Slot(bet))];
    // A new bitmap is made over the stored picture's data, so the entries of coins_bmp stay out of
    // the display list and can be used again.
    tableBet_spr->addChild(kit::Bitmap::create(pic->bitmapData(), "auto", true));
    tableBet_spr->setScaleX(1.5 * s);
    tableBet_spr->setScaleY(1.5 * s);
    const std::shared_ptr<kit::BitmapData> arrow = AssetPictureData("CBet", "img/betArrowL.png");
    const double arrowWidth = arrow ? arrow->width() : 0;
    // Leaves room on the left for an arrow picture at the coin's scale: with scales of 1 and an
    // arrow 10 wide, x is 9 + 15 = 24. Without the picture the room is 0.
    tableBet_spr->setX(9 * ctx_.geometry.gameScaleX + 1.5 * s * arrowWidth);
    tableBet_spr->setY(4 * ctx_.geometry.gameScaleY);
    // The label takes its x from the coin's middle, so the coin has to be scaled and placed first.
    betAgreedText->Create(tableBet_spr->x() + tableBet_spr->width() / 2, 33 * ctx_.geometry.gameScaleY, MoneyText(betAgreed),
                          whole(14 * s), 0xFFFFFF, 0, 0, false, 0, true, 1.3, 20, 0x000000, false, 0);
}

void CBet::UpdateMatchBet() { _betMatch = betAgreed; }

// A request, not a guarantee: AddEventListeners still refuses a player without a seat.
void CBet::SetStatus(bool on) {
    if (on)
        AddEventListeners();
    else
        RemoveEventListeners();
}

void CBet::AddEventListeners() {
    if (bEventListeners == 1) return;
    const User* u = me();
    if (!u || u->seatIdx == -1) return;
    _betButton->addEventListener(kit::MouseEvent::CLICK, this, &CBet::OnBetButtonClick);
    bEventListeners = 1;
    // A seated player below the level gets the listener too, but a dimmed button stays dimmed.
    if (levelOk()) _betButton->setAlpha(1);
}

void CBet::RemoveEventListeners() {
    // The built state -1 passes this check, so the listener attached in the constructor is removed
    // as well.
    if (bEventListeners == 0) return;
    _betButton->removeEventListener(kit::MouseEvent::CLICK, this, &CBet::OnBetButtonClick);
    bEventListeners = 0;
    _betButton->setAlpha(0.5);
}

void CBet::ProposeBet(int table, std::int32_t bet, int seat) {
    const User* u = me();
    const int mySeat = u ? u->seatIdx : -1;
    // The two seats are 0 and 1, so the opponent of seat 0 is 1 - 0 = 1. An offer from the
    // player's own seat is ignored too.
    if (table == -1 || table != myTable() || mySeat == -1 || seat != 1 - mySeat) {
        KIT_TRACE("CBet", "ProposeBet",
                  "offer for table " + std::to_string(table) + " seat " + std::to_string(seat) + " ignored: at table " +
                      std::to_string(myTable()) + " seat " + std::to_string(mySeat));
        return;
    }
    // An unknown name becomes empty text and does not stop the dialog.
    const std::string name = ctx_.tables ? ctx_.tables->GetPlayer(table, seat).value_or("") : "";
    if (ctx_.area) ctx_.area->CreateProposeBetDlg(name, bet);
}

// Measures from the highest top to the lowest bottom of the other children: spans of 4 to 34 and
// 30 to 60 give 56. The bounds are in the panel's own units, so the result is multiplied by its
// vertical scale.
double CBet::HeightAboveStatus() const {
    double top = 0, bottom = 0;
    bool any = false;
    for (const auto& child : children()) {
        if (child.get() == _betStatusInfo.get() || child.get() == _betStatusInfoSub.get()) continue;
        const kit::Rectangle r = child->getBounds(this);
        // An empty child would otherwise pull the span toward its own origin.
        if (r.width == 0 && r.height == 0) continue;
        // The first child sets both edges; starting from 0 would count the gap above it.
        top = any ? std::min(top, r.y) : r.y;
        bottom = any ? std::max(bottom, r.y + r.height) : r.y + r.height;
        any = true;
    }
    return any ? (bottom - top) * scaleY() : 0;
}

// The height is measured whenever the rule is run, not when it is made, so a resize sees the new
// coin and button. For a width of 180, x is 90; 10 below at a vertical scale of 1.5 adds 15.
FontEngineObj::Rule CBet::StatusSpot(double below, int sizePerScale) const {
    // Only this panel lays its own status lines out again (Resize), so it outlives each call.
    return [this, below, sizePerScale](const Geometry& g) {
        return FontEngineSpot{double(whole(_width / 2)), HeightAboveStatus() + below * g.gameScaleY, whole(sizePerScale * g.gameScale)};
    };
}

void CBet::UpdateStatusInfo(const std::string& text, int sizePerScale, double glowBlur, double glowStrength) {
    // One rule gives both the first position and the later ones, so a line does not jump to a
    // different layout on a resize.
    const FontEngineObj::Rule rule = StatusSpot(10, sizePerScale);
    const FontEngineSpot at = rule(ctx_.geometry);
    _betStatusInfo->Create(at.x, at.y, text, at.size, 0xFFFFFF, 0, 0, true, 120, true, glowBlur, glowStrength, 0x000000, false, 0);
    _betStatusInfo->Follow(0, rule);
}

void CBet::UpdateStatusInfoSub(const std::string& text, int sizePerScale, double glowBlur, double glowStrength) {
    // Stands 20 scaled pixels lower than the main line, 30 against 10.
    const FontEngineObj::Rule rule = StatusSpot(30, sizePerScale);
    const FontEngineSpot at = rule(ctx_.geometry);
    _betStatusInfoSub->Create(at.x, at.y, text, at.size, 0xFFFFFF, 0, 0, true, 120, true, glowBlur, glowStrength, 0x000000, false, 0);
    _betStatusInfoSub->Follow(0, rule);
}

// Advances the status lines, then the hint by one step of 0.1, so a full fade takes about ten
// calls. The level is tested first: once it is reached, the hint disappears without a fade, even
// if bLevelReq is still set.
void CBet::Process() {
    _betStatusInfo->Process();
    _betStatusInfoSub->Process();
    if (levelOk()) {
        levelReq->setVisible(false);
        levelReq->setMouseEnabled(false);
    } else if (bLevelReq) {
        if (levelReq->alpha() < 1) {
            levelReq->setVisible(true);
            levelReq->setAlpha(levelReq->alpha() + 0.1);
        }
    } else if (levelReq->alpha() > 0) {
        levelReq->setAlpha(levelReq->alpha() - 0.1);
        // Tests for "not above 0" because repeated steps of 0.1 need not land on 0 exactly.
        if (!(levelReq->alpha() > 0)) levelReq->setVisible(false);
    } else {
        levelReq->setVisible(false);
    }
}

void CBet::OnBetButtonClick(kit::MouseEvent&) {
    // Checked at the click because the listener is attached by seat, not by level.
    if (!levelOk()) return;
    if (CBetCtrl* tab = ctx_.game ? ctx_.game->betDlg.get() : nullptr) tab->CreateBetSetDlg();
}

// Just sets the flag; Process does the fading on its following calls.
void CBet::OnBetButtonMouseOver(kit::MouseEvent&) {
    if (!levelOk()) bLevelReq = true;
}

void CBet::OnBetButtonMouseOut(kit::MouseEvent&) {
    if (!levelOk()) bLevelReq = false;
}
