/*
 * Builds the news panel from pictures, buttons and text boxes, then slides its headline texts in
 * from the left and reacts to the pointer. The constructor stacks the children in the order they
 * are added, so the texts lie above the pictures and buttons. The slide's state lives in the t1
 * and t2 fields: the constructor puts the texts at their starting values, and repeated calls of
 * Process carry them to their targets. Hovering swaps a button's picture or enlarges the advert
 * and plays the click, while clicks go on to the widgets, the invitation or the browser.
 */
#include "lobby/InviteBonus.h"

#include "base/Geometry.h"
#include "lobby/LobbyContext.h"
#include "base/Settings.h"
#include "kit/Assets.h"
#include "kit/Browser.h"
#include "ui/LobbyText.h"
#include "lobby/CRakeItIn.h"
#include "ui/WidgetArt.h"
#include "ui/DialogBox.h"

InviteBonus::InviteBonus(LobbyContext& context, int invitesSent) : context(context) {
    setName("inviteBonusDlg");
    dialogbox::keepPresses(*this);
    const std::string click = "sfx/click" + context.soundExtension;
    // Without the sound asset this stays null, and the pop-up opens all the same; PlayClick then
    // returns no channel.
    mySFX_click = kit::Assets::exists(click) ? kit::Assets::getSound(click) : nullptr;

    background_bmp = LobbyText::Picture("popupbg_new.png", "InviteBonus");
    background = kit::Sprite::create();
    background->addChild(background_bmp);
    addChild(background);

    _quarnelAdBmp = LobbyText::Picture("quarnelad1.png", "InviteBonus");
    _quarnelAdSpr = CRakeItIn::Button("_quarnelAdSpr", _quarnelAdBmp);
    addChild(_quarnelAdSpr);
    // Needs both the panel's picture and the advert's in place, as their sizes give the position.
    PlaceAdvert(1);

    _fullScreenBmp = LobbyText::Picture("fullscreen.png", "InviteBonus");
    _fullScreenBmp->setX(65);
    _fullScreenBmp->setY(135);
    addChild(_fullScreenBmp);
    _cueBmp = LobbyText::Picture("cues/cue_killer.png", "InviteBonus");
    _cueBmp->setX(55);
    _cueBmp->setY(95);
    _cueBmp->setScaleX(0.6);
    _cueBmp->setScaleY(0.6);
    addChild(_cueBmp);

    cross_bmp = LobbyText::Picture("cross_new.png", "InviteBonus");
    cross_mo_bmp = LobbyText::Picture("cross_new_mo.png", "InviteBonus");
    cross = CRakeItIn::Button("cross", cross_bmp);
    // Measured from the right edge of the whole pop-up as built so far, not of the panel alone.
    cross->setX(width() - cross->width() - 18);
    cross->setY(34);
    addChild(cross);

    invite_bmp = LobbyText::Picture("share/invitebtn.png", "InviteBonus");
    invite_mo_bmp = LobbyText::Picture("share/invitebtn_mo.png", "InviteBonus");
    invite_spr = CRakeItIn::Button("invite_spr", invite_bmp);
    invite_spr->setX(width() * 0.5 - invite_spr->width() * 0.5);
    invite_spr->setY(265);
    addChild(invite_spr);

    // Each box's width is the pop-up's width before that box joins it, so a centred box that
    // reaches past the right edge widens the ones after it; the slide then moves them all.
    format.font = CRakeItIn::FontOf("fonts/BaccaratUpright Regular.ttf");
    format.color = 0xFFFFFF;
    format.size = 22;
    format.align = "center";
    // AddText reads the shared format, so size and alignment have to be set before each call.
    tf_title = AddText("Baizeline News!", width() - 40, width() * 0.5, 100);
    format.size = 14;
    tf_subTitle = AddText("Receive $1.00 vCash for every invite sent. $5.00 vCash for each accepted invite.", width() - 200,
                          width() * 0.5, 180);
    format.size = 13;
    format.align = "left";
    tf_promo = AddText("NEW - Get 'Killer Cue' for just $50 vCash", width() - 100, 65, 110);
    tf_promoFullScreen = AddText("NEW - Full Screen Mode at Table", width() - 100, 105, 145);
    format.size = 11;
    format.align = "center";
    tf_subTitleB = AddText("Virtual Cash can be used to Purchase Cues and Bet!", width() - 200, width() * 0.5, 175);

    // The slide's starting values replace the places given to AddText: the title goes to (-400,
    // 45), the subtitle to (-300, 194) and the second subtitle to (-350, 234), left of the panel's
    // origin.
    tf_title->setX(t1_x);
    tf_title->setY(t1_y);
    tf_subTitle->setX(t2_x);
    tf_subTitle->setY(t2_y);
    tf_subTitleB->setX(t2_x - 50);
    tf_subTitleB->setY(t2_y + 40);

    AddEventListeners();

    format.size = 13;
    // Takes the panel's own width, because the texts waiting at the left now count in width(). The
    // box sits at y 265 + 40 = 305, and its alignment is still the centre set for the second
    // subtitle.
    tf_message = AddText(CRakeItIn::CounterText(invitesSent), background->width() - 100, 62, invite_spr->y() + 40);
    tf_message->setTextFormat(format);
}

// The format is set before the text, so the text takes it on. The boxes ignore the mouse because
// they lie above the buttons and would otherwise catch their hovers and clicks.
std::shared_ptr<kit::TextField> InviteBonus::AddText(const std::string& text, double width, double x, double y) {
    auto f = kit::TextField::create();
    f->setEmbedFonts(true);
    f->setSelectable(false);
    f->setMouseEnabled(false);
    f->setWordWrap(true);
    f->setDefaultTextFormat(format);
    f->setWidth(width);
    f->setX(x);
    f->setY(y);
    f->setText(text);
    addChild(f);
    return f;
}

// The scale comes first, since the width and height read below include it. A 200 pixel wide advert
// grows to 210 at 1.05 and moves 5 pixels left, so it swells about its middle.
void InviteBonus::PlaceAdvert(double scale) {
    _quarnelAdSpr->setScaleX(scale);
    _quarnelAdSpr->setScaleY(scale);
    _quarnelAdSpr->setX((background->width() - _quarnelAdSpr->width()) * 0.5);
    _quarnelAdSpr->setY(background->height() + 25 - _quarnelAdSpr->height() * 0.5);
}

// Shows the current positions before advancing them, so the first call still draws the starting
// places.
void InviteBonus::Process() {
    tf_title->setX(t1_x);
    tf_title->setY(t1_y);
    tf_subTitle->setX(t2_x);
    tf_subTitle->setY(t2_y);
    tf_subTitleB->setX(t2_x - 50);
    tf_subTitleB->setY(t2_y + 46);
    CRakeItIn::SlideStep(t1_x, t1_vx, t1_tx);
    CRakeItIn::SlideStep(t2_x, t2_vx, t2_tx);
    // Extra drag on top of SlideStep: a speed of 10 enters the next step as 9.4, which makes the
    // bounces die down sooner.
    t1_vx *= 0.94;
    t2_vx *= 0.94;
}

void InviteBonus::AddEventListeners() { Listeners(true); }

void InviteBonus::RemoveEventListeners() { Listeners(false); }

// One list serves both adding and removing, so the two can't drift apart; a new handler belongs
// here.
void InviteBonus::Listeners(bool on) {
    using P = CRakeItIn;
    P::Listen(on, *cross, kit::MouseEvent::MOUSE_OVER, this, &InviteBonus::OnCrossMouseOver);
    P::Listen(on, *cross, kit::MouseEvent::MOUSE_OUT, this, &InviteBonus::OnCrossMouseOut);
    P::Listen(on, *cross, kit::MouseEvent::CLICK, this, &InviteBonus::OnCrossClick);
    P::Listen(on, *invite_spr, kit::MouseEvent::MOUSE_OVER, this, &InviteBonus::OnInviteMouseOver);
    P::Listen(on, *invite_spr, kit::MouseEvent::MOUSE_OUT, this, &InviteBonus::OnInviteMouseOut);
    P::Listen(on, *invite_spr, kit::MouseEvent::CLICK, this, &InviteBonus::OnInviteClick);
    P::Listen(on, *_quarnelAdSpr, kit::MouseEvent::MOUSE_OVER, this, &InviteBonus::OnQuarnelAdMouseOver);
    P::Listen(on, *_quarnelAdSpr, kit::MouseEvent::MOUSE_OUT, this, &InviteBonus::OnQuarnelAdMouseOut);
    P::Listen(on, *_quarnelAdSpr, kit::MouseEvent::CLICK, this, &InviteBonus::OnQuarnelAdClick);
}

void InviteBonus::OnCrossMouseOver(kit::MouseEvent&) {
    widgetart::show(*cross, cross_mo_bmp);
    sfxchannel = CRakeItIn::PlayClick(mySFX_click);
}

void InviteBonus::OnCrossMouseOut(kit::MouseEvent&) { widgetart::show(*cross, cross_bmp); }

// Closes through the same call that LobbyForTable makes when the player moves to a table.
void InviteBonus::OnCrossClick(kit::MouseEvent&) { context.widgets.DestroyInviteBonusDlg(); }

void InviteBonus::OnInviteMouseOver(kit::MouseEvent&) {
    widgetart::show(*invite_spr, invite_mo_bmp);
    sfxchannel = CRakeItIn::PlayClick(mySFX_click);
}

void InviteBonus::OnInviteMouseOut(kit::MouseEvent&) { widgetart::show(*invite_spr, invite_bmp); }

void InviteBonus::OnInviteClick(kit::MouseEvent&) { CRakeItIn::Invite(context.externalInterface); }

void InviteBonus::OnQuarnelAdMouseOver(kit::MouseEvent&) {
    PlaceAdvert(1.05);
    sfxchannel = CRakeItIn::PlayClick(mySFX_click);
}

void InviteBonus::OnQuarnelAdMouseOut(kit::MouseEvent&) { PlaceAdvert(1); }

// Through the one opener, which takes only absolute web addresses and never a shell.
void InviteBonus::OnQuarnelAdClick(kit::MouseEvent&) {
    kit::navigateToURL(Settings::instance().getString("SNOOKER_PAGE_URL"), "_new");
}
