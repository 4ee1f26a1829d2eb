/*
 * Draws a swatch button with a pop-up palette and keeps the colour in two fields: `color` is what
 * the button shows and `color_old` what it goes back to. Moving over the palette changes the first
 * through showColor; UpdateColor sets both and passes the colour on to the input line, the
 * conversations and the server. The mouse handlers mostly set flags and counters, and Process,
 * called at a steady pace, turns them into fading and closing. The object registers itself in the
 * shared context, where LineColour finds it.
 */
#include "chat/CColorPicker.h"

#include "base/Geometry.h"
#include "chat/ChatContext.h"
#include "ui/CLevelRequired.h"
#include "base/NumberText.h"
#include "chat/CIMCtrl.h"
#include "chat/CSendEdit.h"
#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/BitmapData.h"
#include "kit/Graphics.h"
#include "kit/Trace.h"
#include "view/AssetPicture.h"

#include <cmath>
#include <string>

CColorPicker::CColorPicker(ChatContext& context, kit::Sprite* owner, int accessLevel) : ctx_(context) {
    setName("colorPicker");
    MyApp = owner;
    access_level = accessLevel;
    // Truncated to whole pixels: a gameScaleY of 0.77 gives 30, not 30.8.
    buttonSize = static_cast<int>(ctx_.geometry.gameScaleY * buttonSizeDefault);

    button_spr = kit::Sprite::create();
    button_spr->setName("button_spr");
    drawButton();
    button_spr->setButtonMode(true);
    addChild(button_spr);
    button_spr->addEventListener(kit::MouseEvent::CLICK, this, &CColorPicker::OnButtonClick);
    button_spr->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CColorPicker::OnButtonMouseOver);
    button_spr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CColorPicker::OnButtonMouseOut);

    img = AssetPicture("CColorPicker", "img/colorpicker.png");
    spr = kit::Sprite::create();
    spr->setName("spr");
    spr->addChild(img);
    spr->setButtonMode(true);
    placePalette();
    spr->setVisible(false);
    addChild(spr);
    spr->addEventListener(kit::MouseEvent::ROLL_OVER, this, &CColorPicker::onRollOver);
    spr->addEventListener(kit::MouseEvent::ROLL_OUT, this, &CColorPicker::onRollOut);
    addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CColorPicker::onMouseOut);
    addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CColorPicker::onMouseOver);
    spr->addEventListener(kit::MouseEvent::CLICK, this, &CColorPicker::OnClick);

    button_spr->setAlpha(0.5);

    levelReq = std::make_shared<CLevelRequired>(ctx_.geometry, access_level);
    // Noted before placeNotice runs, so that the call positions the notice just made instead of
    // making it a second time.
    noticeScale_ = ctx_.geometry.gameScale;
    placeNotice();
    // The notice lies over the button but never takes the pointer from it.
    levelReq->setMouseEnabled(false);
    levelReq->setMouseChildren(false);
    levelReq->setVisible(false);
    addChild(levelReq);
    ctx_.objects.picker = this;
}

CColorPicker::~CColorPicker() {
    // Clears the entry only while it still points here; a picker made later has put itself there
    // and must stay registered.
    if (ctx_.objects.picker == this) ctx_.objects.picker = nullptr;
}

// A missing shell or users table counts as no access, so the palette stays shut until both exist.
bool CColorPicker::hasAccess() const {
    const Shell* shell = ctx_.shell.get();
    return shell && shell->m_users && shell->m_users->HasAccess(0, access_level);
}

// The scale is set before the position, because both coordinates come from the palette's scaled
// size: a button 40 wide and a palette 150 wide put it at x -110.
void CColorPicker::placePalette() {
    spr->setScaleX(1.5 * ctx_.geometry.gameScale);
    spr->setScaleY(1.5 * ctx_.geometry.gameScale);
    // Right edges aligned, the palette's bottom on the button's top.
    spr->setX(button_spr->width() - spr->width());
    spr->setY(-spr->height());
}

void CColorPicker::placeNotice() {
    // An exact comparison is enough, since noticeScale_ is a plain copy of the scale used last
    // time.
    if (noticeScale_ != ctx_.geometry.gameScale) {
        // Made at the window's scale: made again, in its place and state, at the new one.
        auto notice = std::make_shared<CLevelRequired>(ctx_.geometry, access_level);
        if (levelReq) {
            notice->setVisible(levelReq->visible());
            notice->setAlpha(levelReq->alpha());
            // The child index is kept so that the new notice takes the old one's layer over the
            // button; -1 means the old one is not a child here, and then the new one is not added
            // either.
            const int at = levelReq->parent() == this ? getChildIndex(levelReq.get()) : -1;
            if (at >= 0) {
                removeChild(levelReq.get());
                addChildAt(notice, at);
            }
        }
        notice->setMouseEnabled(false);
        notice->setMouseChildren(false);
        levelReq = notice;
        noticeScale_ = ctx_.geometry.gameScale;
    }
    levelReq->setX(button_spr->x() + 4 * ctx_.geometry.gameScale);
    levelReq->setY(button_spr->y() + 4 * ctx_.geometry.gameScale);
}

// Paints three squares over one another. With buttonSize 40 the white runs from 1 to 40 and the
// colour from 2 to 39, which leaves a white rim one pixel wide around the colour.
void CColorPicker::drawButton() {
    kit::Graphics& g = button_spr->graphics();
    g.clear();
    g.beginFill(0x000000);
    g.drawRect(0, 0, buttonSize, buttonSize);
    g.endFill();
    g.beginFill(0xFFFFFF);
    g.drawRect(1, 1, buttonSize - 1, buttonSize - 1);
    g.endFill();
    // No swatch until a colour is first applied: white inside the black edge.
    if (!hexColor.empty()) {
        g.beginFill(static_cast<std::uint32_t>(color) & 0xFFFFFF);
        g.drawRect(2, 2, buttonSize - 3, buttonSize - 3);
        g.endFill();
    }
}

// Keeps the number and its text in step: drawButton takes an empty hexColor as "no colour yet" and
// LineColour hands the text out. color_old is left alone, which is what lets a preview be undone.
void CColorPicker::showColor(int colour) {
    color = colour;
    hexColor = Dec2Hex(colour);
    drawButton();
}

// Takes the three bytes from the top down and splits each into two digits: 0xFF8000 gives 255, 128
// and 0, and so "FF8000". The unsigned copy keeps the shifts well defined for a negative number.
std::string CColorPicker::Dec2Hex(int colour) {
    static const char digits[] = "0123456789ABCDEF";
    const auto c = static_cast<std::uint32_t>(colour);
    std::string out;
    for (int shift : {16, 8, 0}) {
        const std::uint32_t byte = (c >> shift) & 0xFF;
        out += digits[byte / 16];
        out += digits[byte % 16];
    }
    return out;
}

double CColorPicker::GetButtonWidth() const { return button_spr->width(); }

std::string CColorPicker::LineColour(ChatContext& context) {
    const CColorPicker* picker = context.objects.picker;
    return picker && !picker->hexColor.empty() ? picker->hexColor : "000000";
}

void CColorPicker::UpdateColor(int colour) {
    // A colour is 24 bits wherever it comes from; the server's value is not trusted to be.
    colour = static_cast<int>(static_cast<std::uint32_t>(colour) & 0xFFFFFF);
    // The adopted colour is also the one to go back to; without this the next onMouseOut would
    // bring back the previous colour.
    color_old = colour;
    showColor(colour);
    if (CSendEdit* line = ctx_.objects.input()) line->SetTextColor(static_cast<std::uint32_t>(colour));
    if (CIMCtrl* im = ctx_.objects.conversations) im->UpdateTextColor();
    // Before the login is accepted there is nobody to tell: the login result restores the
    // colour and every layout resizes the picker, and neither may reach an absent server.
    const Shell* shell = ctx_.shell.get();
    if (!shell || !shell->bLoggedIn) return;
    ctx_.outbox.SendServerTextColorChange(colour);
}

void CColorPicker::Resize() {
    KIT_TRACE("CColorPicker", "Resize",
              "****************************** CColorPicker gameScaleY: " + NumberText::realToText(ctx_.geometry.gameScaleY));
    buttonSize = static_cast<int>(ctx_.geometry.gameScaleY * buttonSizeDefault);
    // Redraws the button through showColor, so buttonSize has to be set before it, and
    // placePalette, which reads the button's width, has to come after.
    UpdateColor(color);
    // Made at the scale the program opened with, the palette follows the window too.
    placePalette();
    placeNotice();
}

// Same order as in Resize: size, drawing, then the two placements that depend on the drawn button.
void CColorPicker::FollowScale() {
    buttonSize = static_cast<int>(ctx_.geometry.gameScaleY * buttonSizeDefault);
    drawButton();
    placePalette();
    placeNotice();
}

// One step of the animation, in one of four states: access granted (notice off, button opaque,
// palette countdown), notice fading in, notice fading out, notice gone. The access check is
// repeated on each call, so a level gained during play opens the picker without further notice.
void CColorPicker::Process() {
    if (hasAccess()) {
        levelReq->setVisible(false);
        levelReq->setMouseEnabled(false);
        button_spr->setAlpha(1);
        if (bCloseTimer) {
            if (closeDelay > 0) --closeDelay;
            // closeDelay starts at 60, so the first 30 steps leave the palette as it is; from
            // there the opacity follows the counter, for example 15 / 30 = 0.5, until 0 hides it
            // and ends the countdown.
            if (closeDelay < 30) spr->setAlpha(closeDelay / 30.0);
            if (closeDelay == 0) {
                if (spr->visible()) spr->setVisible(false);
                bCloseTimer = false;
            }
        }
    } else if (bLevelReq) {
        // About ten steps of 0.1 lead from clear to opaque; the branch below takes the same steps
        // back once the pointer has left.
        if (levelReq->alpha() < 1) {
            levelReq->setVisible(true);
            levelReq->setAlpha(levelReq->alpha() + 0.1);
        }
    } else if (levelReq->alpha() > 0) {
        levelReq->setAlpha(levelReq->alpha() - 0.1);
    } else {
        levelReq->setVisible(false);
    }
}

void CColorPicker::OnButtonClick(kit::MouseEvent&) {
    if (!hasAccess()) return;
    spr->setVisible(!spr->visible());
    // Remembers the colour shown on opening, so that leaving without a choice can restore it.
    color_old = color;
}

void CColorPicker::OnButtonMouseOver(kit::MouseEvent&) {
    // Sets a flag and nothing more; the fading itself is done in Process.
    if (!hasAccess()) bLevelReq = true;
}

void CColorPicker::OnButtonMouseOut(kit::MouseEvent&) {
    if (!hasAccess()) bLevelReq = false;
}

void CColorPicker::onRollOver(kit::MouseEvent&) {
    // Moves are listened for only between entering and leaving the palette, so the preview does
    // not run elsewhere.
    spr->addEventListener(kit::MouseEvent::MOUSE_MOVE, this, &CColorPicker::onMouseMove);
}

void CColorPicker::onRollOut(kit::MouseEvent&) {
    spr->removeEventListener(kit::MouseEvent::MOUSE_MOVE, this, &CColorPicker::onMouseMove);
}

void CColorPicker::onMouseMove(kit::MouseEvent&) {
    // In the picture's own pixels, whatever the palette's scale.
    const int x = static_cast<int>(img->mouseX());
    const int y = static_cast<int>(img->mouseY());
    const auto data = img->bitmapData();
    // Goes through showColor, not UpdateColor, so sweeping over the palette sends nothing to the
    // server; a picture without pixel data previews black.
    showColor(data ? static_cast<int>(data->getPixel(x, y)) : 0);
}

void CColorPicker::OnClick(kit::MouseEvent&) {
    spr->setVisible(false);
    // `color` holds the last previewed pixel, so the click needs no coordinates of its own.
    UpdateColor(color);
}

// Stops a countdown under way and undoes a fade it may have begun.
void CColorPicker::onMouseOver(kit::MouseEvent&) {
    bCloseTimer = false;
    spr->setAlpha(1);
}

// Drops an unadopted preview and starts the countdown; after a click color_old already equals the
// new colour, so nothing changes on the button.
void CColorPicker::onMouseOut(kit::MouseEvent&) {
    showColor(color_old);
    bCloseTimer = true;
    closeDelay = 60;
}
