/*
 * Builds the share panel and handles its buttons. Show is the way in: it makes the panel, puts it
 * in the context's postPopup slot, fills the post fields and places it on the content layer. That
 * slot is the state that matters, since a filled one blocks the next Show. The action click
 * empties it directly, while the close click only raises a flag and leaves the removal to the
 * program's frame.
 */
#include "session/CPostPopUp.h"

#include "base/Geometry.h"
#include "base/Settings.h"
#include "session/SessionContext.h"
#include "session/SessionNeeds.h"
#include "kit/Assets.h"
#include "kit/Sound.h"
#include "kit/SoundTransform.h"
#include "kit/Trace.h"
#include "ui/DialogBox.h"

namespace {

// An empty id means that no picture is wanted and is not traced. A missing asset is traced and
// gives a bitmap without data, so the panel is still built.
std::shared_ptr<kit::Bitmap> picture(const std::string& id) {
    if (id.empty()) return kit::Bitmap::create();
    auto data = kit::Assets::exists(id) ? kit::Assets::getBitmapData(id) : nullptr;
    if (!data) KIT_TRACE("CPostPopUp", "picture", "missing picture " + id);
    return kit::Bitmap::create(data);
}

// Falls back to Arial when the font asset is missing, so the text fields still get a font name.
std::string fontName(const std::string& id) {
    return kit::Assets::exists(id) ? kit::Assets::getFont(id).fontName : std::string("Arial");
}

// Swaps the bitmap inside the sprite and leaves the sprite itself alone, so its position and mouse
// listeners survive each hover change.
void showOnly(kit::Sprite& holder, const std::shared_ptr<kit::Bitmap>& picture) {
    holder.removeChildren();
    holder.addChild(picture);
}

} // namespace

// The empty string for an unknown type is what picture() turns into an empty bitmap, so the
// constructor needs no special case.
std::string CPostPopUp::IconPicture(int iconType) {
    switch (iconType) {
    case 0: return "share/ico_baizeline.png";
    case 1: return "share/ico_level.png";
    case 2: return "share/ico_streak.png";
    case 3: return "share/ico_runout.png";
    case 4: return "share/ico_streakrunout.png";
    default: return "";
    }
}

CPostPopUp::CPostPopUp(SessionContext& context, const std::string& title, const std::string& description,
                       const std::string& unused, const std::string& postText, int iconType, int actionType)
    : ctx_(context) {
    (void)unused;
    dialogbox::keepPresses(*this);
    background_bmp = picture("share/postbgsm.png");
    addChild(background_bmp);
    // The layout below is measured from the background picture. With a background 500 wide and 250
    // high, both buttons sit at y 195, and a close button 70 wide starts at x 370.
    const double W = background_bmp->width(), H = background_bmp->height();

    m_actionType = actionType;
    // Any value other than 1 gets the Share pictures, not just 0.
    if (actionType == 1) {
        action_bmp = picture("share/invitebtn.png");
        action_mo_bmp = picture("share/invitebtn_mo.png");
    } else {
        action_bmp = picture("share/sharebtn.png");
        action_mo_bmp = picture("share/sharebtn_mo.png");
    }
    action_spr = kit::Sprite::create();
    action_spr->setButtonMode(true);
    action_spr->addChild(action_bmp);
    action_spr->setX(80);
    action_spr->setY(H - 55);
    addChild(action_spr);
    action_spr->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CPostPopUp::OnActionMouseOver);
    action_spr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CPostPopUp::OnActionMouseOut);
    action_spr->addEventListener(kit::MouseEvent::CLICK, this, &CPostPopUp::OnActionClick);

    // Loaded early because the post text is laid out from the icon's width, but added to the panel
    // last, after the text.
    icon_bmp = picture(IconPicture(iconType));

    close_bmp = picture("share/closebtn.png");
    close_mo_bmp = picture("share/closebtn_mo.png");
    close_spr = kit::Sprite::create();
    close_spr->addChild(close_bmp);
    close_spr->setX(W - close_bmp->width() - 60);
    close_spr->setY(H - 55);
    addChild(close_spr);
    close_spr->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CPostPopUp::OnCloseMouseOver);
    close_spr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CPostPopUp::OnCloseMouseOut);
    close_spr->addEventListener(kit::MouseEvent::CLICK, this, &CPostPopUp::OnCloseClick);
    close_spr->setButtonMode(true);

    format.font = fontName("fonts/BaccaratUpright Regular.ttf");
    format.color = 0xFFFFFF;
    text_spr = kit::Sprite::create();

    tf_title = kit::TextField::create();
    tf_title->setText(title + " - Share on Facebook");
    tf_title->setEmbedFonts(true);
    // The one format object is reused from field to field: size 17 for the title, then 14 for the
    // description and, unchanged, for the message box. Moving a field means checking which size is
    // in force at that point.
    format.size = 17;
    tf_title->setTextFormat(format);
    tf_title->setWidth(W);
    tf_title->setY(20);
    tf_title->setAutoSize("center");
    // The labels lie in text_spr, which is added after the buttons. With the mouse off they do not
    // take clicks meant for what is below them.
    tf_title->setMouseEnabled(false);
    text_spr->addChild(tf_title);

    tf_subTitle = kit::TextField::create();
    tf_subTitle->setText(description);
    tf_subTitle->setEmbedFonts(true);
    format.size = 14;
    tf_subTitle->setTextFormat(format);
    tf_subTitle->setWordWrap(true);
    tf_subTitle->setWidth(W - 120);
    tf_subTitle->setX(110);
    tf_subTitle->setY(135);
    tf_subTitle->setAutoSize("left");
    tf_subTitle->setMouseEnabled(false);
    text_spr->addChild(tf_subTitle);

    tf_message = kit::TextField::create();
    tf_message->setText("Type your message here...");
    tf_message->setEmbedFonts(true);
    // This is the one field the player types into, so it gets a default format besides the format
    // of the prompt already in it.
    tf_message->setDefaultTextFormat(format);
    tf_message->setTextFormat(format);
    tf_message->setWordWrap(true);
    tf_message->setMultiline(true);
    tf_message->setWidth(W - 60);
    tf_message->setHeight(65);
    tf_message->setX(30);
    tf_message->setY(53);
    tf_message->setBackground(true);
    tf_message->setBackgroundColor(0x195D78);
    tf_message->setBorder(false);
    tf_message->setBorderColor(0xFFFFFF);
    tf_message->setType("input");
    tf_message->addEventListener(kit::MouseEvent::CLICK, this, &CPostPopUp::OnMessageClick);
    text_spr->addChild(tf_message);

    format = kit::TextFormat(fontName("fonts/GarrisonBD.ttf"), 12, 0xFFFFFF);
    tf_postMessage = kit::TextField::create();
    tf_postMessage->setText(postText);
    tf_postMessage->setEmbedFonts(true);
    tf_postMessage->setTextFormat(format);
    tf_postMessage->setWordWrap(true);
    // Width and x balance each other, so the right edge is set at W - 47 whatever the icon's
    // width. With W 500 and an icon 64 wide, the text starts at 157, is 296 wide and ends at 453.
    tf_postMessage->setWidth(W - icon_bmp->width() - 140);
    tf_postMessage->setX(icon_bmp->width() + 93);
    tf_postMessage->setY(160);
    tf_postMessage->setAutoSize("center");
    tf_postMessage->setMouseEnabled(false);
    text_spr->addChild(tf_postMessage);

    addChild(text_spr);
    // Stays null when there is no click sound with the context's extension; PlayClick checks for
    // that and the buttons then work silently.
    mySFX_click = kit::Assets::exists("sfx/click" + ctx_.soundExtension)
                      ? kit::Assets::getSound("sfx/click" + ctx_.soundExtension)
                      : nullptr;
    icon_bmp->setX(30);
    icon_bmp->setY(130);
    addChild(icon_bmp);
}

void CPostPopUp::PlayClick() {
    if (mySFX_click) sfxchannel = mySFX_click->play(0, 0, kit::SoundTransform(0.8));
}

void CPostPopUp::OnActionMouseOver(kit::MouseEvent&) {
    showOnly(*action_spr, action_mo_bmp);
    PlayClick();
}

void CPostPopUp::OnActionMouseOut(kit::MouseEvent&) { showOnly(*action_spr, action_bmp); }

void CPostPopUp::OnCloseMouseOver(kit::MouseEvent&) {
    showOnly(*close_spr, close_mo_bmp);
    PlayClick();
}

void CPostPopUp::OnCloseMouseOut(kit::MouseEvent&) { showOnly(*close_spr, close_bmp); }

void CPostPopUp::Show(SessionContext& context, const std::string& title, const std::string& description,
                      int pictureType) {
    // A panel that was closed but not yet removed still fills the slot, so a notice arriving in
    // that time is dropped, not queued.
    if (context.postPopup || !context.contentLayer) return;
    // The post text is passed empty and the action type is left at its default, so panels made
    // here carry the Share button.
    auto panel = std::make_shared<CPostPopUp>(context, title, description, "", "", pictureType);
    context.postPopup = panel;
    panel->post_title = title;
    panel->post_message = "";
    panel->post_link = Settings::instance().getString("APP_PAGE_URL");
    panel->post_desc = description;
    panel->post_caption =
        "The Best Pool Game on Facebook! 8-Ball & 9-Ball, Realistic Physics, Lobby System with Chat feature, Stats and more!";
    panel->post_picture = Settings::instance().getString("LOGO_URL");
    context.contentLayer->addChild(panel);
    // Placed after construction, because the width comes from the finished children. On a screen
    // 1000 wide a panel of 500 lands at x 250; a scale factor of 1.5 puts it at y 225.
    panel->setX(context.geometry._screenWidth * 0.5 - panel->width() * 0.5);
    panel->setY(context.geometry._scaleFactor * 150);
}

void CPostPopUp::OnActionClick(kit::MouseEvent&) {
    // Nothing is posted or sent; the panel that is up only goes.
    const std::shared_ptr<CPostPopUp> shown = ctx_.postPopup;
    if (!shown) return;
    if (kit::DisplayObjectContainer* holder = shown->parent()) holder->removeChild(shown);
    // Emptying the slot is what lets Show open the next panel.
    ctx_.postPopup.reset();
}

// The panel stays on screen and in the slot after this.
void CPostPopUp::OnCloseClick(kit::MouseEvent&) { bDone = true; }

// The prompt is ordinary text in the field, so it has to be cleared before the player types. A
// later click empties the field again, including what was typed.
void CPostPopUp::OnMessageClick(kit::MouseEvent&) {
    tf_message->setText("");
    tf_message->setAlpha(1);
    m_bMessage = true;
}
