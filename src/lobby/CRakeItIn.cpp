/*
 * Shows a draggable how-to-play pop-up with an invite button, a close button and, for a non-zero
 * type, a line counting the invites sent. The constructor builds and places everything, then
 * DrawFooter paints a strip behind what hangs below the picture. Process moves the two texts one
 * step per call through SlideStep. The static helpers at the top hold no pop-up state, so another
 * pop-up can use them too.
 */
#include "lobby/CRakeItIn.h"

#include "base/Geometry.h"
#include "lobby/LobbyContext.h"
#include "ui/WidgetArt.h"
#include "kit/Assets.h"
#include "kit/ExternalInterface.h"
#include "ui/LobbyText.h"
#include "ui/DialogBox.h"

#include <algorithm>
#include <string>

// -- what the news pop-up shares ----------------------------------------------------------------

std::string CRakeItIn::CounterText(int invitesSent) {
    // In 64 bits: the count comes from the server, and 20 - INT_MIN does not fit in 32.
    const long long more = 20LL - invitesSent;
    // With 19 sent this reads "(19/20) - Send 1 more invite to stop this pop-up"; any other
    // remainder, zero and negative ones included, takes the plural.
    return "(" + std::to_string(invitesSent) + "/20) - Send " + std::to_string(more) +
           (more == 1 ? " more invite to stop this pop-up" : " more invites to stop this pop-up");
}

// Short of the target the speed grows by 1 a step; at or past it, a speed below 0.1 snaps to the
// target and stops, and a higher one bounces back at 0.9 of itself. From x = 0, v = 0 with tx = 2,
// x goes to 1, then 3, then back to 1.2 with v = -1.8.
void CRakeItIn::SlideStep(double& x, double& v, double tx) {
    if (tx > x) {
        v += 1;
        x += v;
    } else if (v < 0.1) {
        x = tx;
        v = 0;
    } else {
        x -= 0.9 * v;
        v = -0.9 * v;
    }
}

std::shared_ptr<kit::SoundChannel> CRakeItIn::PlayClick(const std::shared_ptr<kit::Sound>& click) {
    return click ? click->play(0, 0, kit::SoundTransform(0.8)) : nullptr;
}

// Does nothing unless the caller says the page can be called.
void CRakeItIn::Invite(bool externalInterface) {
    if (externalInterface) kit::ExternalInterface::call("Invite", std::string("all"));
}

// The sprite carries the name, the hand cursor and the listeners, so the picture inside can be
// swapped on hover without touching them.
std::shared_ptr<kit::Sprite> CRakeItIn::Button(const std::string& name, const std::shared_ptr<kit::Bitmap>& picture) {
    auto holder = kit::Sprite::create();
    holder->setName(name);
    holder->addChild(picture);
    holder->setButtonMode(true);
    return holder;
}

std::string CRakeItIn::FontOf(const std::string& fontAsset) {
    return kit::Assets::exists(fontAsset) ? kit::Assets::getFont(fontAsset).fontName : std::string("Arial");
}

// -- the pop-up ---------------------------------------------------------------------------------

namespace {

// A missing sound gives null, which PlayClick accepts and answers with a null channel.
std::shared_ptr<kit::Sound> clickSound(const std::string& extension) {
    const std::string id = "sfx/click" + extension;
    return kit::Assets::exists(id) ? kit::Assets::getSound(id) : nullptr;
}

std::shared_ptr<kit::TextField> popupText() {
    auto f = kit::TextField::create();
    f->setEmbedFonts(true);
    f->setSelectable(false);
    // The texts let presses through to the pop-up, which drags on them.
    f->setMouseEnabled(false);
    return f;
}

} // namespace

CRakeItIn::CRakeItIn(LobbyContext& context, int invitesSent, int type) : context(context), _type(type) {
    setName("rakeitinDlg");
    dialogbox::keepPresses(*this);
    mySFX_click = clickSound(context.soundExtension);

    background_bmp = LobbyText::Picture("img/help/3_step_help.jpg", "CRakeItIn");
    background = kit::Sprite::create();
    background->addChild(background_bmp);
    addChild(background);
    // Taken while the picture is the only child; the button row and the subtitle are placed from
    // these two sizes.
    const double P = background_bmp->width(), Q = background_bmp->height();

    cross_bmp = LobbyText::Picture("img/cross_new.png", "CRakeItIn");
    cross_mo_bmp = LobbyText::Picture("img/cross_new_mo.png", "CRakeItIn");
    cross = Button("cross", cross_bmp);
    cross->setX(width() - cross->width() - 4);
    cross->setY(4);
    addChild(cross);

    invite_bmp = LobbyText::Picture("img/share/invitebtn.png", "CRakeItIn");
    invite_mo_bmp = LobbyText::Picture("img/share/invitebtn_mo.png", "CRakeItIn");
    invite_spr = Button("invite_spr", invite_bmp);
    invite_spr->setX(width() * 0.5 - invite_spr->width() * 0.5);
    invite_spr->setY(Q);
    addChild(invite_spr);

    outline = std::make_shared<kit::GlowFilter>(0x000000, 1, 1.2, 1.2, 8, 3, false, false);
    // One format serves all the texts: its size is changed to 13 and then 12 before the later ones
    // use it.
    format.font = FontOf("fonts/GarrisonBD.ttf");
    format.color = 0xFFFFFF;
    format.size = 22;
    format.align = "center";

    tf_title = popupText();
    tf_title->setFilters({outline});
    tf_title->setWordWrap(true);
    tf_title->setDefaultTextFormat(format);
    tf_title->setWidth(width() - 40);
    tf_title->setX(width() * 0.5);
    tf_title->setY(2);
    tf_title->setText("How to Play");
    addChild(tf_title);

    format.size = 13;
    tf_subTitle = popupText();
    tf_subTitle->setFilters({outline});
    tf_subTitle->setDefaultTextFormat(format);
    tf_subTitle->setAutoSize("left");
    tf_subTitle->setX(width() * 0.5);
    // Provisional, since the field has no text yet; the lines below place it again from its real
    // height and width.
    tf_subTitle->setY(Q - tf_subTitle->height());
    tf_subTitle->setText("$1.00 vCash per invite. $5.00 vCash per accepted invite.");
    addChild(tf_subTitle);

    // The texts open at rest on their targets: sliding in from far left they would cross the
    // screen beside the pop-up (and the window's edge) in its first frames.
    t1_y = 0;
    t1_tx = 30;
    t1_x = t1_tx;
    // The subtitle ends 5 above the picture's lower edge and is centred on it. With a picture 600
    // x 400 and a text 360 x 18, that is y = 377 and x = 120.
    t2_y = Q - tf_subTitle->height() - 5;
    t2_tx = P * 0.5 - tf_subTitle->width() * 0.5;
    t2_x = t2_tx;
    t1_vx = t2_vx = 0;
    tf_title->setX(t1_x);
    tf_title->setY(t1_y);
    tf_subTitle->setX(t2_x);
    tf_subTitle->setY(t2_y);

    // Needs the cross and the invite button, which Listeners dereferences.
    AddEventListeners();

    // Type 0 has no counter line; tf_message then stays null, which DrawFooter checks.
    if (_type != 0) {
        format.size = 12;
        tf_message = popupText();
        tf_message->setX(58);
        tf_message->setY(invite_spr->y() + 36);
        tf_message->setWidth(background->width() - 100);
        tf_message->setWordWrap(true);
        // As tall as its lines: the strip under the picture ends with it.
        tf_message->setAutoSize("left");
        tf_message->setText(CounterText(invitesSent));
        tf_message->setTextFormat(format);
        addChild(tf_message);
    }
    // Last, because the strip's height depends on the button and on the wrapped counter line.
    DrawFooter();
}

void CRakeItIn::DrawFooter() {
    // The invite button (and the counter line) stand under the picture; a strip in the
    // picture's own edge colour carries them, so they lie on the pop-up, not over what is
    // behind it.
    double bottom = invite_spr->y() + invite_spr->height();
    if (tf_message) bottom = std::max(bottom, tf_message->y() + tf_message->height());
    // From a row inside the picture: a scaled picture blends its last row with what lies under it.
    const double top = background_bmp->height() - 1;
    kit::Graphics& g = background->graphics();
    g.clear();
    g.beginFill(kFooterColour, 1);
    g.drawRect(0, top, background_bmp->width(), bottom + kFooterMargin - top);
    g.endFill();
}

void CRakeItIn::Process() {
    tf_title->setX(t1_x);
    tf_title->setY(t1_y);
    tf_subTitle->setX(t2_x);
    tf_subTitle->setY(t2_y);
    SlideStep(t1_x, t1_vx, t1_tx);
    SlideStep(t2_x, t2_vx, t2_tx);
    t1_vx *= 0.94;
    t2_vx *= 0.94;
}

void CRakeItIn::AddEventListeners() { Listeners(true); }

void CRakeItIn::RemoveEventListeners() { Listeners(false); }

// One list serves both adding and removing, so the two cannot drift apart; a new listener belongs
// here.
void CRakeItIn::Listeners(bool on) {
    Listen(on, *this, kit::MouseEvent::MOUSE_DOWN, this, &CRakeItIn::OnMouseDown);
    Listen(on, *this, kit::MouseEvent::MOUSE_UP, this, &CRakeItIn::OnMouseUp);
    Listen(on, *cross, kit::MouseEvent::MOUSE_OVER, this, &CRakeItIn::OnCrossMouseOver);
    Listen(on, *cross, kit::MouseEvent::MOUSE_OUT, this, &CRakeItIn::OnCrossMouseOut);
    Listen(on, *cross, kit::MouseEvent::CLICK, this, &CRakeItIn::OnCrossClick);
    Listen(on, *invite_spr, kit::MouseEvent::MOUSE_OVER, this, &CRakeItIn::OnInviteMouseOver);
    Listen(on, *invite_spr, kit::MouseEvent::MOUSE_OUT, this, &CRakeItIn::OnInviteMouseOut);
    Listen(on, *invite_spr, kit::MouseEvent::CLICK, this, &CRakeItIn::OnInviteClick);
}

void CRakeItIn::OnMouseDown(kit::MouseEvent&) {
    if (isOnStage()) startDrag(false);
}

void CRakeItIn::OnMouseUp(kit::MouseEvent&) { stopDrag(); }

void CRakeItIn::OnCrossMouseOver(kit::MouseEvent&) {
    widgetart::show(*cross, cross_mo_bmp);
    sfxchannel = PlayClick(mySFX_click);
}

void CRakeItIn::OnCrossMouseOut(kit::MouseEvent&) { widgetart::show(*cross, cross_bmp); }

// The call may release this pop-up, so nothing that uses a member should follow it.
void CRakeItIn::OnCrossClick(kit::MouseEvent&) { context.widgets.DestroyRakeItInDlg(); }

void CRakeItIn::OnInviteMouseOver(kit::MouseEvent&) {
    widgetart::show(*invite_spr, invite_mo_bmp);
    sfxchannel = PlayClick(mySFX_click);
}

void CRakeItIn::OnInviteMouseOut(kit::MouseEvent&) { widgetart::show(*invite_spr, invite_bmp); }

// Only passes the request on: the pop-up stays open and its counter line keeps the count it was
// built with.
void CRakeItIn::OnInviteClick(kit::MouseEvent&) { Invite(context.externalInterface); }
