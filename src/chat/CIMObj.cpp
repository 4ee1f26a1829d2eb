/*
 * Builds the window of one conversation, lays it out and answers the mouse on it. The constructor
 * makes the parts once, without a size; Lay then sizes, places and draws them for a width, a
 * height and the current game scale, and Relayout runs Lay again when that scale has changed. To
 * be raised, hidden or have its alert stopped, the window asks the conversation controller found
 * through the context, and does without when there is none. A press on the scroll thumb sets
 * bDrag, and until the release Process makes the history follow the thumb.
 */
#include "chat/CIMObj.h"

#include "base/Geometry.h"
#include "chat/ChatContext.h"
#include "comms/PlayerListHost.h"
#include "ui/LobbyText.h"
#include "chat/CChatEdit.h"
#include "chat/CIMCtrl.h"
#include "chat/CSendEdit.h"
#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Event.h"
#include "kit/Graphics.h"
#include "kit/HtmlText.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "comms/CProfile.h"
#include "ui/DialogBox.h"

#include <algorithm>
#include <cmath>

// The uid is appended as given; titleHtml escapes the whole address when it writes it into the
// link.
std::string CIMObj::ProfileAddress(const std::string& uid) {
    return "https://social.example/profile.php?id=" + uid;
}

// The stage's size is noted at once because Relayout later moves the window in proportion to it.
CIMObj::CIMObj(ChatContext& context, int idx_, const std::string& uid, int w, int h)
    : idx(idx_), im_uid(uid), ctx_(context), placedInWidth_(context.geometry.stageWidth),
      placedInHeight_(context.geometry.stageHeight) {
    setName("imObj");
    dialogbox::keepPresses(*this);
    crossInactive_bmp = LobbyText::Picture("img/cross_new.png", "CIMObj");
    cross_bmp = LobbyText::Picture("img/cross_new_mo.png", "CIMObj");
    cross = std::make_shared<kit::Sprite>();
    cross->setName("cross");
    // The cross holds one of its two pictures at a time; the mouse handlers swap them.
    cross->addChild(crossInactive_bmp);
    addChild(cross);
    cross->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CIMObj::OnCrossMouseOver);
    cross->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CIMObj::OnCrossMouseOut);
    cross->addEventListener(kit::MouseEvent::CLICK, this, &CIMObj::OnCrossClick);

    format.font = "Arial Bold";
    format.color = 0x222222u;
    titleStr = std::make_shared<kit::TextField>();
    titleStr->setBackground(false);
    titleStr->setX(6);
    titleStr->setY(2);
    addChild(titleStr);

    addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CIMObj::OnMouseDown);
    addEventListener(kit::MouseEvent::MOUSE_UP, this, &CIMObj::OnMouseUp);

    chatEdit = std::make_shared<CChatEdit>(ctx_, 0, 0, 0, 0);
    addChild(chatEdit);
    chatEdit->addEventListener(kit::Event::SCROLL, this, &CIMObj::OnChatEditTextScroll);

    sendEdit = std::make_shared<CSendEdit>(ctx_, 0, 0, 0, 0);
    sendEdit->Init("IM", 0, idx);
    addChild(sendEdit);

    myImage = std::make_shared<kit::Sprite>();
    friendImage = std::make_shared<kit::Sprite>();
    addChild(myImage);
    addChild(friendImage);
    friendImage->setVisible(false);

    LobbyChatScrollBar_spr = std::make_shared<kit::Sprite>();
    LobbyChatScrollBar_spr->setVisible(false);
    LobbyChatScrollBar_spr->setButtonMode(true);
    addChild(LobbyChatScrollBar_spr);
    LobbyChatScrollBar_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CIMObj::onScrollBarMouseDown);
    // Lay comes last because it touches the cross, the title, both edit fields and the picture
    // holders, which must all exist by then.
    Lay(w, h);
}

// Serves the first layout and every later one, so it sets places and sizes outright instead of
// adjusting the old ones. The caller sees to the scroll position and the thumb.
void CIMObj::Lay(int w, int h) {
    const double s = ctx_.geometry.gameScale;
    // Set before anything is measured: TitleLineHeight and SetTitle both take their font size from
    // builtScale_.
    builtScale_ = s;
    // These two are static, so all windows share them; LoadFriendPic reads them when a picture
    // arrives after the layout.
    imageWidth = imageHeight = 70 * s;
    cross->setX(w - cross_bmp->width() - 3);
    cross->setY(3);

    format.size = std::trunc(20 * s);
    titleStr->setAutoSize("none");
    titleStr->setDefaultTextFormat(format);
    titleStr->setWidth(w);
    titleStr->setAutoSize("left");
    titleStr->setHeight(18);

    // The picture is 70 wide with a margin of 10, both scaled: in a window 400 wide at scale 1 it
    // starts at 320 and ends at 390.
    const double px = w - 70 * s - 10 * s;
    // The history starts under the cross, and under the title too: the title's name grows with
    // the scale and the cross's picture does not, so in a large window a history placed by the
    // cross alone covered the name's lower half.
    const double ty = std::trunc(std::max(3 + crossInactive_bmp->height(), titleStr->y() + TitleLineHeight()) + 4 * s);
    // At scale 1 a 400 x 300 window gets a history 270 wide and 160 high, from x 10 to 280. The 40
    // left before the picture at 320 hold the thumb, which is 30 wide.
    const double hx = std::trunc(10 * s), hw = w - std::trunc(130 * s), hh = h - std::trunc(140 * s);
    // Measuring the line height above emptied the title, so it is written again here. During
    // construction there is no name yet and the title stays blank until SetTitle.
    if (!titleName_.empty()) SetTitle(titleName_);
    kit::Graphics& g = graphics();
    // Without the clear, each new layout would be drawn over the shapes of the last one.
    g.clear();
    g.beginFill(0x26292B);
    g.drawRoundRect(0, 0, w, h, 3, 3);
    g.beginFill(0xE9F3FC);
    // The lighter panel is inset by 2 units times the scale on each side, which leaves the darker
    // one showing as a border.
    g.drawRoundRect(2 * s, 2 * s, w - 4 * s, h - 4 * s, 3, 3);
    g.beginFill(0x333333);
    g.drawRoundRect(px - 1, ty - 1, 70 * s + 2, 70 * s + 2, 3, 3);
    g.beginFill(0x000000, 0.05);
    g.drawRect(hx + hw - 10, ty, 10, hh);
    g.endFill();

    // The history's lines keep their colours and weights, at the size a line written now gets.
    chatEdit->setX(int(hx));
    chatEdit->setY(int(ty));
    chatEdit->setWidth(int(hw));
    chatEdit->setHeight(int(hh));
    if (chatEdit->length() > 0) {
        kit::TextFormat size;
        size.size = std::trunc(16 * s);
        chatEdit->setTextFormat(size);
    }

    sendEdit->setX(int(hx));
    // At scale 1 the input line starts 80 above the window's bottom and is 70 high, which leaves
    // 10 below it.
    sendEdit->setY(h - int(std::trunc(80 * s)));
    sendEdit->setWidth(int(hw));
    sendEdit->setHeight(int(std::trunc(70 * s)));
    sendEdit->format.size = int(24 * s);
    sendEdit->SetTextColor(sendEdit->format.color.value_or(0));

    for (auto* holder : {&myImage, &friendImage}) {
        (*holder)->setX(px);
        (*holder)->setY(ty);
    }
    // An empty holder has nothing to stretch; LoadFriendPic sizes the picture itself when it adds
    // one.
    if (friendImage->numChildren() > 0) {
        friendImage->setWidth(imageWidth);
        friendImage->setHeight(imageHeight);
    }
}

namespace {

// The title's html: the name, underlined, at the title's size for the scale.
std::string titleHtml(const std::string& address, const std::string& name, double scale) {
    // Address and name are both escaped, so a quote or an angle bracket in either cannot end the
    // attribute or start a tag. The size is cut to a whole number: scale 0.8 gives 19.2, written
    // as 19.
    return "<a target='_new' href='" + kit::HtmlText::escape(std::string_view(address)) + "'><u><font size='" +
           std::to_string(int(std::trunc(24 * scale))) + "' face='Arial Black' color='#EE1111'>" +
           kit::HtmlText::escape(std::string_view(name)) + "</font></u></a>";
}

} // namespace

// The name is kept because Lay has to write the title again after measuring with the same field.
void CIMObj::SetTitle(const std::string& name) {
    titleName_ = name;
    titleStr->setHtmlText(titleHtml(ProfileAddress(im_uid), name, builtScale_));
}

// The sample has a tall capital and a letter that reaches below the line. The field is left empty,
// so the caller must restore the title.
double CIMObj::TitleLineHeight() {
    titleStr->setHtmlText(titleHtml(ProfileAddress(im_uid), "Xg", builtScale_));
    const double height = titleStr->height();
    titleStr->setText("");
    return height;
}

// The picture comes from the player list's entry for userIdx; imgURL only goes into the trace.
// Without a usable entry a stock picture is shown.
void CIMObj::LoadFriendPic(const std::optional<std::string>& imgURL, int userIdx) {
    KIT_TRACE("CIMObj", "LoadFriendPic", "LoadFriendPic - imgURL: " + imgURL.value_or("null"));
    friendImage->removeChildren();
    friendImage->setVisible(false);
    kit::DisplayObject* loaded = ctx_.players.playerListPicture(userIdx);
    // A side below 1 would be cut to 0 by the int conversion below and give a bitmap without
    // pixels.
    if (loaded && loaded->width() >= 1 && loaded->height() >= 1) {
        auto copy = std::make_shared<kit::BitmapData>(int(loaded->width()), int(loaded->height()), true, 0xFFFFFFFF);
        copy->draw(*loaded);
        friendImage->addChild(kit::Bitmap::create(copy, "auto", true));
    } else {
        const CProfile* shown = ctx_.shownProfile.get();
        // With no profile shown, or a sex other than "male", the second stock picture is taken.
        const bool male = shown && shown->sex == "male";
        friendImage->addChild(LobbyText::Picture(male ? "img/noimagem.png" : "img/noimagef.png", "CIMObj"));
    }
    // Done after the picture is added, since it is the content that gets stretched. Width and
    // height are set separately, so a 50 x 100 picture becomes 70 x 70 at scale 1.
    friendImage->setWidth(imageWidth);
    friendImage->setHeight(imageHeight);
    friendImage->setVisible(true);
}

void CIMObj::UpdateScrollBar(bool scrollToEnd) {
    KIT_TRACE("CIMObj", "UpdateScrollBar",
              "visibleLines: " + std::to_string(chatEdit->GetNumberOfVisibleLines()) +
                  ", numLines: " + std::to_string(chatEdit->numLines() - 1));
    // The thumb's column begins at the history's right edge and is 30 wide at scale 1.
    chatEdit->DrawThumb(*LobbyChatScrollBar_spr, 30 * builtScale_, chatEdit->x() + chatEdit->width(), scrollToEnd);
}

void CIMObj::Process() {
    if (bDrag) chatEdit->ScrollToThumb(LobbyChatScrollBar_spr->y(), LobbyChatScrollBar_spr->height());
}

void CIMObj::OnCrossMouseOver(kit::MouseEvent&) {
    cross->removeChildren();
    cross->addChild(cross_bmp);
}

void CIMObj::OnCrossMouseOut(kit::MouseEvent&) {
    cross->removeChildren();
    cross->addChild(crossInactive_bmp);
}

void CIMObj::OnCrossClick(kit::MouseEvent&) {
    cross->removeChildren();
    if (CIMCtrl* im = ctx_.objects.conversations) im->HideIM(im_uid);
}

void CIMObj::OnMouseDown(kit::MouseEvent& e) {
    if (CIMCtrl* im = ctx_.objects.conversations) im->SetIMObjTop(idx);
    // In the window's own measure, which a resize may have scaled.
    const kit::Point p = globalToLocal({e.stageX, e.stageY});
    // Presses left of the thumb's right edge and below the history's top belong to the history,
    // the thumb and the input line, and must not move the window. With the history from 10 to 280
    // and a thumb 30 wide the limit is 310: a press at x 320 drags at any height, one at x 200
    // only from the title strip.
    const double thumbWidth = LobbyChatScrollBar_spr->width();
    const double right = chatEdit->x() + chatEdit->width() + thumbWidth;
    const double top = chatEdit->y();
    if (p.x < right && p.y > top) return;
    startDrag(false);
}

// At an unchanged scale w and h go unused and the window is only moved.
void CIMObj::Relayout(int w, int h) {
    if (builtScale_ != ctx_.geometry.gameScale) {
        // Both drags end first, because the thumb's drag limits were taken from the old layout.
        stopDrag();
        LobbyChatScrollBar_spr->stopDrag();
        bDrag = false;
        // Read before Lay, which changes the history's size and font and with them its line count.
        const bool atEnd = chatEdit->AtEnd();
        const int scrolled = chatEdit->scrollV();
        Lay(w, h);
        chatEdit->setScrollV(atEnd ? chatEdit->maxScrollV() : std::min(scrolled, chatEdit->maxScrollV()));
        if (LobbyChatScrollBar_spr->visible()) {
            UpdateScrollBar(atEnd);
            if (!atEnd) chatEdit->PlaceThumb(*LobbyChatScrollBar_spr);
        }
    }
    // The place keeps its share of the stage, so a player's drag is kept and a resize there and
    // back returns it where it was.
    if (placedInWidth_ > 0 && ctx_.geometry.stageWidth > 0) setX(x() * ctx_.geometry.stageWidth / placedInWidth_);
    // A window at y 200 on a stage 800 high moves to 150 when the stage shrinks to 600, and back
    // to 200 later. A size of zero on either side leaves the place alone, which also avoids a
    // division by zero.
    if (placedInHeight_ > 0 && ctx_.geometry.stageHeight > 0) setY(y() * ctx_.geometry.stageHeight / placedInHeight_);
    placedInWidth_ = ctx_.geometry.stageWidth;
    placedInHeight_ = ctx_.geometry.stageHeight;
}

// Ends whichever drag is running, the window's or the thumb's.
void CIMObj::OnMouseUp(kit::MouseEvent&) {
    stopDrag();
    LobbyChatScrollBar_spr->stopDrag();
    bDrag = false;
}

// Scrolling can bring the newest text into view, so the alert is stopped here if MostRecentText
// holds for this slot.
void CIMObj::OnChatEditTextScroll(kit::Event&) {
    CIMCtrl* im = ctx_.objects.conversations;
    if (im && im->MostRecentText(idx)) im->SetNewMessageAlert(im_uid, false);
}

void CIMObj::onScrollBarMouseDown(kit::MouseEvent&) {
    bDrag = true;
    kit::Sprite& thumb = *LobbyChatScrollBar_spr;
    // The rectangle has no width, so the thumb moves only up and down. Its travel is the history's
    // height less its own: 160 and 40 leave 120.
    thumb.startDrag(false, kit::Rectangle{thumb.x(), chatEdit->y(), 0, chatEdit->height() - thumb.height()});
}
