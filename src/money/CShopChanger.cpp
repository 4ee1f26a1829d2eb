/*
 * Runs one store page: a picture that scrolls through a list of items, with the name, price,
 * button and level hint that go with it. Clicks on the arrows move only select_target; Process,
 * called once a frame, compares it with select, steps one item through SetItems when the picture
 * is at rest, and lets Slide and the fade bring the new one in. A derived page first puts a
 * picture into holder and then calls LayOut, since the layout is measured from that picture.
 * Prices, ownership and levels are asked of the derived page when needed, so the page keeps no
 * copy that could go stale.
 */
#include "money/CShopChanger.h"

#include "base/NumberText.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Assets.h"
#include "kit/BitmapFilter.h"
#include "ui/CLevelRequired.h"
#include "ui/WidgetArt.h"
#include "comms/ChatLines.h"
#include "money/MoneyContext.h"
#include "money/MoneyNeeds.h"
#include "base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// The glow's colour and strength; its blur pulses between 7 and 13 pixels.
constexpr std::uint32_t kGlowColour = 0xE8FF99;
// Radians added per frame: a full pulse takes 2 pi / 0.06, about 105 frames.
constexpr double kTickerStep = 0.06;

} // namespace

void StepLevelHint(CLevelRequired& hint, bool hovered) {
    if (hovered) {
        hint.setVisible(true);
        // Stepping from the present alpha lets a pointer that comes back during the fade carry on
        // from there, such as from 0.4 to 0.5, without a jump.
        if (hint.alpha() < 1.0) hint.setAlpha(hint.alpha() + 0.1);
    } else if (hint.alpha() > 0) {
        hint.setAlpha(hint.alpha() - 0.1);
    } else {
        hint.setVisible(false);
    }
}

CShopChanger::CShopChanger(MoneyContext& ctx, double width, double height)
    : _width(width), _height(height), ctx_(ctx) {
    // Made here and not in LayOut, so that the derived page can fill it before the layout measures
    // it.
    holder = kit::Sprite::create();
    holder->setName("holder");
}

CShopChanger::~CShopChanger() = default;

// -- building -------------------------------------------------------------------------------------

void CShopChanger::BuildArrows(double s) {
    upArrow_bmp = widgetart::picture("img/upsize.png", true);
    downArrow_bmp = widgetart::picture("img/downsize.png", true);
    upArrow_spr = kit::Sprite::create();
    downArrow_spr = kit::Sprite::create();
    for (auto& [spr, bmp, name] : {std::tuple{upArrow_spr, upArrow_bmp, "upArrow_spr"},
                                   std::tuple{downArrow_spr, downArrow_bmp, "downArrow_spr"}}) {
        spr->addChild(bmp);
        spr->setScaleX(2 * s);
        spr->setScaleY(2 * s);
        spr->setButtonMode(true);
        spr->setUseHandCursor(true);
        spr->setName(name);
    }
}

void CShopChanger::BuildButton(double s) {
    buynow_bmp = widgetart::picture("img/buynowbtn.png", true);
    buynow_mo_bmp = widgetart::picture("img/buynowbtn_mo.png", true);
    select_bmp = widgetart::picture("img/selectbtn.png", true);
    select_mo_bmp = widgetart::picture("img/selectbtn_mo.png", true);
    button_spr = kit::Sprite::create();
    button_spr->setScaleX(0.5 * s);
    button_spr->setScaleY(0.5 * s);
    button_spr->setButtonMode(true);
    button_spr->setUseHandCursor(true);
    button_spr->setName("button_spr");
}

void CShopChanger::BuildText(int fontSize) {
    info_tf = kit::TextField::create();
    kit::TextFormat format;
    const std::string font = "fonts/GarrisonBD.ttf";
    // Without the font file the format keeps its default font name.
    if (kit::Assets::exists(font)) format.font = kit::Assets::getFont(font).fontName;
    format.size = fontSize;
    format.color = 0xEEEEEE;
    format.align = "center";
    info_tf->setDefaultTextFormat(format);
    info_tf->setEmbedFonts(true);
    info_tf->setSelectable(false);
    info_tf->setMouseEnabled(false);
    info_tf->setHeight(32);
    info_tf->setAutoSize("center");
    // Gives the field a width and height, which LayOut needs to centre it and to place the down
    // arrow below it.
    info_tf->setText(ItemName(0));
}

void CShopChanger::LayOut(double upArrowY, int fontSize, int panelLevel) {
    const double s = ctx_.geometry.gameScale, sx = ctx_.geometry.gameScaleX, W = _width;
    BuildArrows(s);
    upArrow_spr->setX(W / 2 - upArrow_spr->width() / 2);
    upArrow_spr->setY(upArrowY);
    // From here each y builds on the one before: up arrow, picture, text, down arrow. The order of
    // these steps has to stay, and the picture's height is that of the item held now.
    yPosStart = upArrow_spr->y() + upArrow_spr->height() + 10 * s;
    // Every item's picture takes the place the first one was centred at.
    holder->setX((W - holder->width()) / 2);
    holder->setY(yPosStart);

    BuildText(fontSize);
    info_tf->setX(W / 2 - info_tf->width() / 2);
    info_tf->setY(holder->y() + holder->height() + 10 * s);
    downArrow_spr->setX(W / 2 - downArrow_spr->width() / 2);
    downArrow_spr->setY(info_tf->y() + info_tf->height() + 10 * s);

    BuildButton(s);
    // The button has no picture yet; PlaceTextAndButton reckons this x again once Show has given
    // it one.
    button_spr->setX(W - button_spr->width() - 40 * sx);
    button_spr->setY(info_tf->y());

    levelPanel = std::make_shared<CLevelRequired>(ctx_.geometry, panelLevel);
    levelPanel->setVisible(false);
    levelPanel->setX(W - 40 * sx);
    levelPanel->setY(info_tf->y() + 17);
}

void CShopChanger::PlaceTextAndButton() {
    // Both widths change with the item, so this runs after the text and the button picture are
    // set. With _width 660, gameScaleX 1 and a button 100 wide, the button starts at 660 - 100 -
    // 40 = 520.
    info_tf->setX(_width / 2 - info_tf->width() / 2);
    button_spr->setX(_width - button_spr->width() - 40 * ctx_.geometry.gameScaleX);
}

// -- the local record ------------------------------------------------------------------------------

bool CShopChanger::HasAccess(int level) const {
    const Shell* shell = ctx_.shell.get();
    // Entry 0 is the local player. A missing shell or user table counts as no access, so the item
    // stays locked.
    return shell && shell->m_users && shell->m_users->HasAccess(0, level);
}

std::int64_t CShopChanger::LocalCash() const {
    const Shell* shell = ctx_.shell.get();
    return shell && shell->m_users ? shell->m_users->users[0].vcash : 0;
}

void CShopChanger::Post(const std::string& line) const {
    ctx_.lines.Post(line, "DD4400");
}

void CShopChanger::PostTooLittleCash(const char* kind) const {
    // The text opens a parenthesis and does not close it; the end of the sentence has to come in
    // `kind`.
    Post("You don't have enough Virtual Cash ($" + NumberText::moneyText(ItemPrice(index)) +
         " vCash is required to purchase " + ItemName(index) + kind);
}

// -- listeners ---------------------------------------------------------------------------------------

void CShopChanger::AddEventListeners() {
    // CShop::Show(true) can reach a page that is already listening, as after a rebuild; the flag
    // keeps a click from being registered twice and moving two items.
    if (_bAddedListeners) return;
    button_spr->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CShopChanger::OnButtonMouseOver);
    button_spr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CShopChanger::OnButtonMouseOut);
    button_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CShopChanger::OnButtonClick);
    upArrow_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CShopChanger::OnUpClick);
    downArrow_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CShopChanger::OnDownClick);
    _bAddedListeners = true;
}

void CShopChanger::RemoveEventListeners() {
    if (!_bAddedListeners) return;
    button_spr->removeEventListener(kit::MouseEvent::MOUSE_OVER, this, &CShopChanger::OnButtonMouseOver);
    button_spr->removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &CShopChanger::OnButtonMouseOut);
    button_spr->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CShopChanger::OnButtonClick);
    upArrow_spr->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CShopChanger::OnUpClick);
    downArrow_spr->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CShopChanger::OnDownClick);
    _bAddedListeners = false;
}

// The target may go below zero; SetItems wraps it only to find the item.
void CShopChanger::OnUpClick(kit::MouseEvent&) { --select_target; }

void CShopChanger::OnDownClick(kit::MouseEvent&) { ++select_target; }

void CShopChanger::ShowButtonPicture(bool hovered) {
    // Ownership is read at each call, so an item bought while shown gets the select picture at the
    // next hover or step.
    const bool owned = Owned(index);
    widgetart::show(*button_spr, owned ? (hovered ? select_mo_bmp : select_bmp) : (hovered ? buynow_mo_bmp : buynow_bmp));
}

void CShopChanger::OnButtonMouseOver(kit::MouseEvent&) {
    if (HasAccess(ItemLevel(index))) ShowButtonPicture(true);
    else bLevelPanel = true;
}

void CShopChanger::OnButtonMouseOut(kit::MouseEvent&) {
    if (HasAccess(ItemLevel(index))) ShowButtonPicture(false);
    else bLevelPanel = false;
}

// -- showing an item -----------------------------------------------------------------------------------

std::string CShopChanger::InfoText(int item) const {
    std::string text = ItemName(item);
    if (!Owned(item)) text += " - $" + NumberText::moneyText(ItemPrice(item)) + " vCash";
    return text;
}

void CShopChanger::Show(int item) {
    holder->removeChildren();
    // Set before the calls below, because ShowButtonPicture reads index.
    index = item;
    holder->addChild(Picture(index));
    ShowButtonPicture(false);
    // The item in use needs no button.
    button_spr->setVisible(index != index_selected);
}

void CShopChanger::SetItems(int from, int to) {
    // ItemCount must be at least 1, or the wrapping loops below would not end. With 5 items, a
    // step from 0 to -1 shows item 4 while select becomes -1, so select and select_target stay
    // comparable across the ends of the list.
    const int n = ItemCount();
    int item = to;
    while (item < 0) item += n;
    while (item >= n) item -= n;
    Show(item);
    newY = EntryY(to > from);
    // Show put the button back for the item; the scroll position and the text follow.
    select = to;
    info_tf->setText(InfoText(index));
    PlaceTextAndButton();
}

void CShopChanger::SetDefault(int item) {
    if (item < 0 || item >= ItemCount()) {
        // No picture for it: the first item shows, and no step is queued towards the stored one.
        item = 0;
        select_target = 0;
    }
    // For a valid item select_target is left alone: a caller that wants no scrolling sets it to
    // the same position, otherwise Process steps on towards the old target.
    Show(item);
    select = item;
    info_tf->setText(InfoText(index));
    PlaceTextAndButton();
}

// -- the frame step -----------------------------------------------------------------------------------

bool CShopChanger::Process() {
    if (!visible()) return false;
    LevelLock();
    // The exact comparison works because Slide ends by assigning yPosStart itself. Three quick
    // clicks down make the target 3, and select goes 1, 2, 3, one slide each.
    const bool step = select != select_target && newY == yPosStart;
    if (step) SetItems(select, select + (select < select_target ? 1 : -1));
    Slide();
    holder->setY(newY);
    // Opacity falls with the distance from rest: with yPosStart 100, a picture at 40 has alpha
    // 0.4.
    holder->setAlpha(yPosStart > 0 ? 1 - std::abs(yPosStart - holder->y()) / yPosStart : 1);
    Glow();
    return step;
}

void CShopChanger::LevelLock() {
    // The first item is exempt from the level lock.
    if (index < 1 || HasAccess(ItemLevel(index))) {
        levelPanel->setVisible(false);
        levelPanel->setMouseEnabled(false);
        button_spr->setAlpha(1.0);
        if (DimmedForOtherReasons()) button_spr->setAlpha(0.5);
        return;
    }
    button_spr->setAlpha(0.5);
    // The level is set only during a hover, so a hint fading out keeps the number it showed.
    if (bLevelPanel) levelPanel->SetLevel(ItemLevel(index));
    StepLevelHint(*levelPanel, bLevelPanel);
}

void CShopChanger::Slide() {
    const double Y = yPosStart;
    double y = newY, v = newVy;
    const bool queued = select != select_target;
    if (y < Y && v >= 0) {
        // Unqueued, the picture eases in: with Y 100 and y 0, v is 10, then 9 after the damping
        // below, so y becomes 9. The floor of 0.1 keeps it moving near the end. With a step queued
        // it moves an even 2.7 a frame.
        v = queued ? 3.0 : std::max(0.1 * (Y - y), 0.1);
    } else if (y > Y && v <= 0) {
        // The same from below, with the signs turned. A picture that has crossed Y still carries
        // the speed of its old direction, fails both tests and snaps in the last branch.
        v = queued ? -3.0 : std::min(-0.1 * (y - Y), -0.1);
    } else {
        // At rest, or just past the resting place: it snaps there.
        newY = Y;
        newVy = 0;
        return;
    }
    v *= 0.9;
    newVy = v;
    newY = y + v;
}

void CShopChanger::Glow() {
    ticker += kTickerStep;
    if (index_selected == index) {
        // The filter is made anew each frame because its blur changes.
        const double blur = 10 + 3 * std::sin(ticker);
        holder->setFilters({std::make_shared<kit::GlowFilter>(kGlowColour, 26.0, blur, blur, 2.0, 3, false, false)});
    } else {
        // Cleared each frame, so the glow goes as soon as index_selected is changed from
        // elsewhere.
        holder->setFilters({});
    }
}
