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
#include "kit/HtmlText.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "comms/CProfile.h"
#include "ui/DialogBox.h"

#include <algorithm>
#include <cmath>

std::string CIMObj::ProfileAddress(const std::string& uid) {
    return "https://social.example/profile.php?id=" + uid;
}

CIMObj::CIMObj(ChatContext& context, int idx_, const std::string& uid, int w, int h)
    : idx(idx_), im_uid(uid), ctx_(context), w_(w), h_(h), builtScale_(context.geometry.gameScale),
      placedInWidth_(context.geometry.stageWidth), placedInHeight_(context.geometry.stageHeight) {
    setName("imObj");
    dialogbox::keepPresses(*this);
    const double s = ctx_.geometry.gameScale;
    imageWidth = imageHeight = 70 * s;
    crossInactive_bmp = LobbyText::Picture("img/cross_new.png", "CIMObj");
    cross_bmp = LobbyText::Picture("img/cross_new_mo.png", "CIMObj");
    cross = std::make_shared<kit::Sprite>();
    cross->setName("cross");
    cross->addChild(crossInactive_bmp);
    cross->setX(w - cross_bmp->width() - 3);
    cross->setY(3);
    addChild(cross);
    cross->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CIMObj::OnCrossMouseOver);
    cross->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CIMObj::OnCrossMouseOut);
    cross->addEventListener(kit::MouseEvent::CLICK, this, &CIMObj::OnCrossClick);

    format.font = "Arial Bold";
    format.color = 0x222222u;
    format.size = std::trunc(20 * s);
    titleStr = std::make_shared<kit::TextField>();
    titleStr->setDefaultTextFormat(format);
    titleStr->setWidth(w);
    titleStr->setAutoSize("left");
    titleStr->setHeight(18);
    titleStr->setBackground(false);
    titleStr->setX(6);
    titleStr->setY(2);
    addChild(titleStr);

    const double px = w - 70 * s - 10 * s;
    // The history starts under the cross, and under the title too: the title's name grows with
    // the scale and the cross's picture does not, so in a large window a history placed by the
    // cross alone covered the name's lower half.
    const double ty = std::trunc(std::max(3 + crossInactive_bmp->height(), titleStr->y() + TitleLineHeight()) + 4 * s);
    const double hx = std::trunc(10 * s), hw = w - std::trunc(130 * s), hh = h - std::trunc(140 * s);
    graphics().beginFill(0x26292B);
    graphics().drawRoundRect(0, 0, w, h, 3, 3);
    graphics().beginFill(0xE9F3FC);
    graphics().drawRoundRect(2 * s, 2 * s, w - 4 * s, h - 4 * s, 3, 3);
    graphics().beginFill(0x333333);
    graphics().drawRoundRect(px - 1, ty - 1, 70 * s + 2, 70 * s + 2, 3, 3);
    graphics().beginFill(0x000000, 0.05);
    graphics().drawRect(hx + hw - 10, ty, 10, hh);
    graphics().endFill();

    addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CIMObj::OnMouseDown);
    addEventListener(kit::MouseEvent::MOUSE_UP, this, &CIMObj::OnMouseUp);

    chatEdit = std::make_shared<CChatEdit>(ctx_, int(hx), int(ty), int(hw), int(hh));
    addChild(chatEdit);
    chatEdit->addEventListener(kit::Event::SCROLL, this, &CIMObj::OnChatEditTextScroll);

    sendEdit = std::make_shared<CSendEdit>(ctx_, int(hx), h - int(std::trunc(80 * s)), int(hw), int(std::trunc(70 * s)));
    sendEdit->Init("IM", 0, idx);
    addChild(sendEdit);

    myImage = std::make_shared<kit::Sprite>();
    friendImage = std::make_shared<kit::Sprite>();
    for (auto* holder : {&myImage, &friendImage}) {
        (*holder)->setX(px);
        (*holder)->setY(ty);
        addChild(*holder);
    }
    friendImage->setVisible(false);

    LobbyChatScrollBar_spr = std::make_shared<kit::Sprite>();
    LobbyChatScrollBar_spr->setVisible(false);
    LobbyChatScrollBar_spr->setButtonMode(true);
    addChild(LobbyChatScrollBar_spr);
    LobbyChatScrollBar_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CIMObj::onScrollBarMouseDown);
}

namespace {

// The title's html: the name, underlined, at the title's size for the scale.
std::string titleHtml(const std::string& address, const std::string& name, double scale) {
    return "<a target='_new' href='" + kit::HtmlText::escape(std::string_view(address)) + "'><u><font size='" +
           std::to_string(int(std::trunc(24 * scale))) + "' face='Arial Black' color='#EE1111'>" +
           kit::HtmlText::escape(std::string_view(name)) + "</font></u></a>";
}

} // namespace

void CIMObj::SetTitle(const std::string& name) {
    titleName_ = name;
    titleStr->setHtmlText(titleHtml(ProfileAddress(im_uid), name, builtScale_));
}

double CIMObj::TitleLineHeight() {
    titleStr->setHtmlText(titleHtml(ProfileAddress(im_uid), "Xg", builtScale_));
    const double height = titleStr->height();
    titleStr->setText("");
    return height;
}

void CIMObj::LoadFriendPic(const std::optional<std::string>& imgURL, int userIdx) {
    KIT_TRACE("CIMObj", "LoadFriendPic", "LoadFriendPic - imgURL: " + imgURL.value_or("null"));
    friendImage->removeChildren();
    friendImage->setVisible(false);
    kit::DisplayObject* loaded = ctx_.players.playerListPicture(userIdx);
    if (loaded && loaded->width() >= 1 && loaded->height() >= 1) {
        auto copy = std::make_shared<kit::BitmapData>(int(loaded->width()), int(loaded->height()), true, 0xFFFFFFFF);
        copy->draw(*loaded);
        friendImage->addChild(kit::Bitmap::create(copy, "auto", true));
    } else {
        const CProfile* shown = ctx_.shownProfile.get();
        const bool male = shown && shown->sex == "male";
        friendImage->addChild(LobbyText::Picture(male ? "img/noimagem.png" : "img/noimagef.png", "CIMObj"));
    }
    friendImage->setWidth(imageWidth);
    friendImage->setHeight(imageHeight);
    friendImage->setVisible(true);
}

void CIMObj::UpdateScrollBar(bool scrollToEnd) {
    KIT_TRACE("CIMObj", "UpdateScrollBar",
              "visibleLines: " + std::to_string(chatEdit->GetNumberOfVisibleLines()) +
                  ", numLines: " + std::to_string(chatEdit->numLines() - 1));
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
    const double thumbWidth = LobbyChatScrollBar_spr->width();
    const double right = chatEdit->x() + chatEdit->width() + thumbWidth;
    const double top = chatEdit->y();
    if (p.x < right && p.y > top) return;
    startDrag(false);
}

void CIMObj::Relayout() {
    // The place keeps its share of the stage, so a player's drag is kept and a resize there and
    // back returns it where it was.
    if (placedInWidth_ > 0 && ctx_.geometry.stageWidth > 0) setX(x() * ctx_.geometry.stageWidth / placedInWidth_);
    if (placedInHeight_ > 0 && ctx_.geometry.stageHeight > 0) setY(y() * ctx_.geometry.stageHeight / placedInHeight_);
    placedInWidth_ = ctx_.geometry.stageWidth;
    placedInHeight_ = ctx_.geometry.stageHeight;
}

void CIMObj::HandOverTo(const std::shared_ptr<CIMObj>& window) {
    CIMObj& made = *window;
    stopDrag();
    LobbyChatScrollBar_spr->stopDrag();
    made.friendUID = friendUID;
    made.uid_from = uid_from;
    made.uid_from_old = uid_from_old;
    made.SetTitle(titleName_);

    // The history, run by run of one colour and weight, at the size the new scale writes.
    CChatEdit& from = *chatEdit;
    CChatEdit& to = *made.chatEdit;
    const bool atEnd = from.scrollV() == from.maxScrollV();
    const int scrolled = from.scrollV();
    to.setText(from.text());
    const double size = std::trunc(16 * ctx_.geometry.gameScale);
    for (int begin = 0, n = from.length(); begin < n;) {
        kit::TextFormat run = from.getTextFormat(begin, begin + 1);
        int end = begin + 1;
        for (; end < n; ++end) {
            const kit::TextFormat next = from.getTextFormat(end, end + 1);
            if (next.color != run.color || next.bold != run.bold || next.font != run.font) break;
        }
        if (run.size) run.size = size;
        to.setTextFormat(run, begin, end);
        begin = end;
    }
    to.setScrollV(atEnd ? to.maxScrollV() : std::min(scrolled, to.maxScrollV()));
    made.UpdateScrollBar(atEnd);
    if (!atEnd) to.PlaceThumb(*made.LobbyChatScrollBar_spr);

    // The input line: what the player was typing, where the caret stood, and the focus.
    CSendEdit& line = *made.sendEdit;
    line.setText(sendEdit->text());
    const int anchor = sendEdit->caretIndex() == sendEdit->selectionBeginIndex() ? sendEdit->selectionEndIndex()
                                                                                 : sendEdit->selectionBeginIndex();
    line.setSelection(anchor, sendEdit->caretIndex());

    // The partner's picture, as loaded, at the new picture size.
    if (friendImage->visible() && friendImage->numChildren() > 0) {
        made.friendImage->removeChildren();
        while (friendImage->numChildren() > 0) made.friendImage->addChild(friendImage->removeChildAt(0));
        made.friendImage->setWidth(imageWidth);
        made.friendImage->setHeight(imageHeight);
        made.friendImage->setVisible(true);
    }

    made.setVisible(visible());
    if (placedInWidth_ > 0) made.setX(x() * ctx_.geometry.stageWidth / placedInWidth_);
    if (placedInHeight_ > 0) made.setY(y() * ctx_.geometry.stageHeight / placedInHeight_);
    if (kit::DisplayObjectContainer* holder = parent()) {
        const int at = holder->getChildIndex(this);
        kit::Stage* st = stage();
        const bool focused = st && st->focus() == sendEdit.get();
        holder->removeChild(this);
        holder->addChildAt(window, at);
        if (focused && made.stage()) made.stage()->setFocus(made.sendEdit.get());
    }
}

void CIMObj::OnMouseUp(kit::MouseEvent&) {
    stopDrag();
    LobbyChatScrollBar_spr->stopDrag();
    bDrag = false;
}

void CIMObj::OnChatEditTextScroll(kit::Event&) {
    CIMCtrl* im = ctx_.objects.conversations;
    if (im && im->MostRecentText(idx)) im->SetNewMessageAlert(im_uid, false);
}

void CIMObj::onScrollBarMouseDown(kit::MouseEvent&) {
    bDrag = true;
    kit::Sprite& thumb = *LobbyChatScrollBar_spr;
    thumb.startDrag(false, kit::Rectangle{thumb.x(), chatEdit->y(), 0, chatEdit->height() - thumb.height()});
}
