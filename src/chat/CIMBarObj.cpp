#include "chat/CIMBarObj.h"

#include "base/Geometry.h"
#include "chat/ChatContext.h"
#include "ui/LobbyText.h"
#include "chat/CIMCtrl.h"
#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Utf8.h"

#include <algorithm>
#include <cmath>

std::string CIMBarObj::Label(const std::string& name, std::size_t most) {
    // Counted in characters, not bytes, so a cut never splits one.
    std::u32string chars = kit::utf8ToCodePoints(name);
    if (chars.size() > most) chars.resize(most);
    return kit::codePointsToUtf8(chars) + "...";
}

CIMBarObj::CIMBarObj(ChatContext& context, const std::string& name, const std::string& uid)
    : im_name(name), im_uid(uid), ctx_(context) {
    newMsgImg = std::make_shared<kit::Sprite>();
    addChild(newMsgImg);
    format.font = "Arial Black";
    format.color = 0x000000u;
    labelText = std::make_shared<kit::TextField>();
    labelText->setX(2);
    labelText->setBackground(false);
    labelText->setMouseEnabled(false);
    labelText->setText(Label(name));
    addChild(labelText);
    crossInactive_bmp = LobbyText::Picture("img/cross_new.png", "CIMBarObj");
    cross_bmp = LobbyText::Picture("img/cross_new_mo.png", "CIMBarObj");
    cross = std::make_shared<kit::Sprite>();
    cross->addChild(crossInactive_bmp);
    addChild(cross);
    Layout(FullWidth(ctx_.geometry.gameScaleX));
    cross->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CIMBarObj::OnCrossMouseOver);
    cross->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CIMBarObj::OnCrossMouseOut);
    cross->addEventListener(kit::MouseEvent::CLICK, this, &CIMBarObj::OnCrossClick);
    addEventListener(kit::MouseEvent::CLICK, this, &CIMBarObj::OnClick);
    setButtonMode(true);
}

void CIMBarObj::Layout(double width) {
    const double s = ctx_.geometry.gameScale, sY = ctx_.geometry.gameScaleY;
    // The face is a pixel short of the button's width: side by side, two faces keep a gap.
    const double face = std::max(0.0, width - 1);
    graphics().clear();
    graphics().beginFill(0x777777);
    graphics().drawRect(0, 0, face, 38 * sY);
    graphics().beginFill(0xE7E7E7);
    graphics().drawRect(1, 1, face, 36 * sY);
    graphics().endFill();
    newMsgImg->graphics().clear();
    newMsgImg->graphics().beginFill(0x77EFA9);
    newMsgImg->graphics().drawRect(1, 1, face, 36 * sY);
    newMsgImg->graphics().endFill();
    // 32 at the widgets' scale, but no taller than the button's face: in a window wider than
    // 4:3 that scale outgrows the bar's height, and the cross hung below the bar.
    const double side = std::min(32 * s, 36 * sY);
    cross->setWidth(side);
    cross->setHeight(side);
    cross->setX(std::max(0.0, width - side));
    format.size = std::trunc(16 * s);
    labelText->setAutoSize("none");
    labelText->setWidth(124);
    labelText->setHeight(18);
    labelText->setDefaultTextFormat(format);
    // The label as a full button shows it, else the whole name without its dots, else the name
    // giving up characters until it ends before the cross; on a button too narrow for even the
    // dots it shows none, and the cross still ends the conversation.
    const double room = cross->x() - labelText->x();
    const auto fits = [&](const std::string& text) {
        labelText->setAutoSize("none");
        labelText->setText(text);
        labelText->setTextFormat(format);
        labelText->setAutoSize("left");
        return labelText->width() <= room;
    };
    const std::size_t whole = kit::utf8ToCodePoints(im_name).size();
    if (fits(Label(im_name)) || (whole <= 14 && fits(im_name))) return;
    for (std::size_t most = std::min<std::size_t>(whole, 14); most-- > 0;)
        if (fits(Label(im_name, most))) return;
    labelText->setText("");
}

void CIMBarObj::Process() {
    if (bNewMessageAlert) {
        if (!newMsgImg->visible()) newMsgImg->setVisible(true);
        newMsgImg->setAlpha(0.5 + 0.3 * std::sin(ticker));
        ticker += 0.1;
    } else if (newMsgImg->visible()) {
        newMsgImg->setVisible(false);
    }
}

void CIMBarObj::OnClick(kit::MouseEvent&) {
    if (CIMCtrl* im = ctx_.objects.conversations) im->ShowIM(im_uid);
    bNewMessageAlert = false;
}

void CIMBarObj::OnCrossMouseOver(kit::MouseEvent&) {
    cross->removeChildren();
    cross->addChild(cross_bmp);
}

void CIMBarObj::OnCrossMouseOut(kit::MouseEvent&) {
    cross->removeChildren();
    cross->addChild(crossInactive_bmp);
}

void CIMBarObj::OnCrossClick(kit::MouseEvent&) {
    cross->removeChildren();
    // The kit keeps this button alive to the end of the click's dispatch, so the click may
    // still reach OnClick after the button has left the bar; ShowIM then finds no window.
    if (CIMCtrl* im = ctx_.objects.conversations) im->RemoveIM(im_uid);
}
