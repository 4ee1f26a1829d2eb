/*
 * Shows the local player's level, vCash and invitation counts in a panel at the table. UpdateLevel
 * and UpdateVCash store targets, and each Process call at a table moves the shown numbers a step
 * towards them, so they count up rather than jump. Process also decides whether the panel shows,
 * and tells the table screen when that changes. Reset sets the panel's position outright.
 */
#include "lobby/CGamesRemaining.h"

#include "base/Geometry.h"
#include "base/NumberText.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CTableCtrl.h"
#include "kit/Assets.h"
#include "kit/Trace.h"
#include "ui/LobbyText.h"
#include "lobby/LobbyContext.h"

#include <cstdlib>

namespace {

const User* remainingLocalUser(const LobbyContext& context) {
    const Users* users = context.users();
    // Null for an empty list as well as for a first slot not filled yet, so callers need one
    // check.
    if (!users || users->users.empty() || users->users[0].idx == -1) return nullptr;
    return &users->users[0];
}

std::shared_ptr<kit::TextField> text(const std::string& initial, int size, double x, double y, double w, double h,
                                     const char* autoSize) {
    auto f = kit::TextField::create();
    f->setDefaultTextFormat(LobbyText::Format("Arial Bold", size, 0xEEEEEE));
    f->setWidth(w);
    f->setHeight(h);
    f->setX(x);
    f->setY(y);
    f->setSelectable(false);
    f->setMouseEnabled(false);
    f->setText(initial);
    f->setAutoSize(autoSize);
    return f;
}

} // namespace

CGamesRemaining::CGamesRemaining(LobbyContext& context) : context(context) {
    setName("gamesremaining");
    background_bmp = LobbyText::Picture("img/levelbox.png", "CGamesRemaining");
    sendinvites_bmp = LobbyText::Picture("img/sendinvitesbtn.png", "CGamesRemaining");
    sendinvites_mo_bmp = LobbyText::Picture("img/sendinvitesbtn_mo.png", "CGamesRemaining");

    surface = kit::Sprite::create();
    surface->addChild(background_bmp);
    sendinvites_spr = kit::Sprite::create();
    sendinvites_spr->setName("sendinvites_spr");
    sendinvites_spr->addChild(sendinvites_bmp);
    sendinvites_spr->setX(6);
    sendinvites_spr->setY(72);
    sendinvites_spr->setButtonMode(true);
    sendinvites_spr->setUseHandCursor(true);
    surface->addChild(sendinvites_spr);

    // Measured while the surface holds just the background and the button; the texts added below
    // do not change this saved width.
    const double W = surface->width();
    level_tf = text("1", 24, W - 53, 6, 32, 32, "center");
    surface->addChild(level_tf);
    friendscount_tf = text("Friends: 0", 10, 16, 38, 60, 40, "left");
    surface->addChild(friendscount_tf);
    // Starts 16 past the right edge of the friends text, so that field must exist, with its text,
    // before this one.
    vcash_tf = text("vCash $0.00", 10, friendscount_tf->x() + friendscount_tf->width() + 16, 38, W, 32, "left");
    surface->addChild(vcash_tf);
    invites_desc_tf =
        text("* -$0.10 per friend (max 25)\nDiscount: $0.10 * 0 =  $0.00", 10, 6, 120, W, 32, "left");
    surface->addChild(invites_desc_tf);

    // Puts the panel its own height above its origin. Process applies pos_y but does not change
    // it; Reset(true) brings it to 0.
    pos_y = -background_bmp->height();
    surface->setX(pos_x);
    surface->setY(pos_y);
    addChild(surface);

    const std::string click = "sfx/click" + context.soundExtension;
    // Null when the sound is not among the assets; the hover handler checks for that.
    mySFX_click = kit::Assets::exists(click) ? kit::Assets::getSound(click) : nullptr;
    sendinvites_spr->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CGamesRemaining::OnSendInvitesMouseOver);
    sendinvites_spr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CGamesRemaining::OnSendInvitesMouseOut);
    sendinvites_spr->addEventListener(kit::MouseEvent::CLICK, this, &CGamesRemaining::OnSendInvitesClick);
    bCreated = true;
}

std::string CGamesRemaining::VCashText(std::int32_t cents) {
    // Amounts are whole cents: 1250 is handed on as 12.5.
    return "vCash: $" + NumberText::realToText(static_cast<double>(cents) / 100);
}

// One step of the count, a tenth of the gap, or all of it below 10. From 0 to 250 the first step
// is 25; the gap of 225 then gives 22.5, rounded to 23, so 48 is shown next. The step is never
// larger than the gap, so the count cannot overshoot, upwards or downwards.
std::int32_t CGamesRemaining::VCashStep(std::int32_t shown, std::int32_t target) {
    // In 64 bits: the gap between two 32-bit amounts may not fit in 32.
    const std::int64_t gap = std::llabs(static_cast<std::int64_t>(target) - shown);
    const std::int64_t step =
        gap >= 10 ? static_cast<std::int64_t>(NumberText::roundHalfUp(static_cast<double>(gap) / 10)) : gap;
    // The result lies between shown and target, so it fits in 32 bits again.
    return static_cast<std::int32_t>(shown < target ? shown + step : shown - step);
}

// True while the table's game has not started, the table is not a practice one and the game screen
// is not enlarged. Without the table controller the answer is no; a table that is not found does
// not count as practice.
bool CGamesRemaining::SlideIn() const {
    const int t = context.local.tableIdx;
    const CTableCtrl* tables = context.tables.get();
    const CTable* table = tables ? tables->GetTable(t) : nullptr;
    const CGameCtrl* game = context.game.get();
    const bool upSized = game && game->bUpSized;
    return tables && !tables->GameStarted(t) && !(table && table->practice != 0) && !upSized;
}

void CGamesRemaining::Process() {
    if (!bCreated) return;
    // Visibility may be switched on and off again within one call, so the state from before is
    // compared with the final one at the end.
    const bool wasShown = visible();
    const bool inLobby = context.local.InLobby();
    if (inLobby) {
        setVisible(false);
    } else {
        setVisible(true);
        // The panel arrives and leaves at once rather than sliding: parked at its right it
        // lies past the table's edge (and the window's), so every frame of a slide showed it
        // cut off there.
        const double S = surface->width(), W = S;
        pos_vx = 0;
        if (SlideIn()) {
            // W equals S here, so a shown panel sits at 0 and a hidden one a full width to the
            // right.
            pos_x = W - S;
        } else {
            pos_x = W;
            setVisible(false);
        }
        // Goes up by one per call, so a level of 1 with a target of 4 takes three calls. In the
        // lobby neither number moves; the counting goes on at the next table.
        if (level < level_target) {
            ++level;
            level_tf->setText(std::to_string(level));
        }
        if (vCash != vCash_target) {
            vCash = VCashStep(vCash, vCash_target);
            vcash_tf->setText(VCashText(vCash));
        }
    }
    surface->setX(pos_x);
    surface->setY(pos_y);
    // The table screen keeps what makes way for the store clear of the panel, which lies in
    // its corner.
    if (visible() != wasShown)
        if (CGameCtrl* game = context.game.get()) game->CornerWidgetsMoved();
}

void CGamesRemaining::UpdateLevel() {
    // Without a local user the earlier target stays; the same holds for vCash.
    if (const User* me = remainingLocalUser(context)) level_target = me->level;
}

void CGamesRemaining::UpdateVCash() {
    if (const User* me = remainingLocalUser(context)) vCash_target = me->vcash;
}

void CGamesRemaining::UpdateFriendsStats() {
    const User* me = remainingLocalUser(context);
    const int friends = context.local.friendsInfoReceived;
    friendscount_tf->setText("Friends: " + std::to_string(friends) + "\n");
    // Shows 0 invitations while there is no local user; the friends count does not depend on that
    // record.
    friendscount_tf->appendText("Invites Sent: " + std::to_string(me ? me->invites_sent : 0) + " (max. 200)");
    invites_desc_tf->setText("");
    invites_desc_tf->appendText("$5.00 vCash per accepted invite\n");
    invites_desc_tf->appendText("$1.00 vCash per invite sent\n");
}

// True puts the panel to the right at the top, false above its origin. At a table the next Process
// call sets pos_x again, while pos_y stays as set here.
void CGamesRemaining::Reset(bool flag) {
    pos_vx = 0;
    if (flag) {
        pos_x = width();
        pos_y = 0;
    } else {
        pos_x = 0;
        pos_y = -surface->height();
    }
    surface->setX(pos_x);
    surface->setY(pos_y);
}

void CGamesRemaining::OnSendInvitesMouseOver(kit::MouseEvent&) {
    // The button's picture is swapped, not covered, so just one of the two is its child.
    sendinvites_spr->removeChildren();
    sendinvites_spr->addChild(sendinvites_mo_bmp);
    if (mySFX_click) sfxchannel = mySFX_click->play(0, 0, kit::SoundTransform(0.8));
}

void CGamesRemaining::OnSendInvitesMouseOut(kit::MouseEvent&) {
    sendinvites_spr->removeChildren();
    sendinvites_spr->addChild(sendinvites_bmp);
}

void CGamesRemaining::OnSendInvitesClick(kit::MouseEvent&) {
    // The invitation goes through a hosting web page, which a desktop program never has.
    KIT_TRACE("CGamesRemaining", "OnSendInvitesClick", "no hosting page; no invitation sent");
}
