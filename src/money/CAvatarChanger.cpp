/*
 * Builds a small draggable panel for choosing an avatar and sends the choice as one number. The
 * state is a pair, avatarIsMale and avatarIdx: the arrows and the check box change it,
 * UpdateAvatarImage turns it into a picture, and OK packs it with Code for the outbox.
 * Construction happens in two stages: the constructor makes the background, cross, OK button and
 * check box, and the first ADDED_TO_STAGE adds the avatar, the arrows, the label and the listeners
 * on the controls. Show may therefore run before the second stage, but AddEventListeners may not,
 * since it uses the arrows.
 */
#include "money/CAvatarChanger.h"

#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Trace.h"
#include "money/MoneyContext.h"
#include "money/MoneyNeeds.h"
#include "base/Geometry.h"
#include "ui/CCheckBox.h"
#include "ui/WidgetArt.h"
#include "ui/DialogBox.h"

namespace {

// Fills in the class name, so callers give just the method and the text.
void trace(const char* method, const std::string& text) { KIT_TRACE("CAvatarChanger", method, text); }

} // namespace

// Sizes and positions are computed here from the geometry of the moment and are not recomputed
// later in this class. The check box has to be made here rather than on the stage, because
// Show(true) reaches it through UpdateAvatarData.
CAvatarChanger::CAvatarChanger(MoneyContext& ctx) : ctx_(ctx) {
    const double G = ctx_.geometry.gameScale, GX = ctx_.geometry.gameScaleX, GY = ctx_.geometry.gameScaleY;
    setName("avatarChanger");
    dialogbox::keepPresses(*this);
    // The lists hold views, not copies of the names: the text behind them must outlive the picker.
    // Both need at least one entry, since UpdateAvatarImage falls back to index 0 and reads it.
    lst_male.assign(ctx_.maleAvatars.begin(), ctx_.maleAvatars.end());
    lst_female.assign(ctx_.femaleAvatars.begin(), ctx_.femaleAvatars.end());

    surface = kit::Sprite::create();
    surface->graphics().beginFill(0x000000, 1);
    // The black shape becomes a border, 3 scaled pixels wide, once the grey one covers its middle:
    // at a scale of 1 the grey area is 444 by 344 inside 450 by 350.
    surface->graphics().drawRoundRect(0, 0, 450 * G, 350 * G, 8 * G, 8 * G);
    surface->graphics().endFill();
    surface->graphics().beginFill(0xDDDDDD, 1);
    surface->graphics().drawRoundRect(3 * G, 3 * G, 450 * G - 6 * G, 350 * G - 6 * G, 8 * G, 8 * G);
    surface->graphics().endFill();
    addChild(surface);

    dialogCross_bmp = widgetart::picture("img/cross_new_mo.png", true);
    dialogCrossInactive_bmp = widgetart::picture("img/cross_new.png", true);
    cross = kit::Sprite::create();
    cross->setName("cross");
    cross->addChild(dialogCrossInactive_bmp);
    // The picture and the scale go in before the position, which is worked out from the cross's
    // width; the OK button below follows the same order.
    cross->setScaleX(1.2 * G);
    cross->setScaleY(1.2 * G);
    cross->setX(surface->width() - cross->width() - 10 * G);
    cross->setY(10 * G);
    addChild(cross);

    dialogokBtn_bmp = widgetart::picture("img/button_ok_mo.png", false);
    dialogokBtnInactive_bmp = widgetart::picture("img/button_ok.png", false);
    okBtn = kit::Sprite::create();
    okBtn->setName("okBtn");
    okBtn->addChild(dialogokBtnInactive_bmp);
    okBtn->setScaleX(2 * G);
    okBtn->setScaleY(2 * G);
    okBtn->setX(surface->width() - okBtn->width() - 20 * G);
    okBtn->setY(surface->height() - okBtn->height() - 10 * G);
    addChild(okBtn);

    femaleCheckBox = std::make_shared<CCheckBox>(ctx_.geometry);
    femaleCheckBox->setName("femaleCheckBox");
    femaleCheckBox->setX(10 * GX);
    femaleCheckBox->setY(surface->height() - femaleCheckBox->height() - 10 * GY);
    addChild(femaleCheckBox);

    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CAvatarChanger::OnAddedToStage);
    // The drag listeners sit on the background and not on the whole panel, so that pressing a
    // button or an arrow does not start a drag. They are separate from AddEventListeners and stay
    // when RemoveEventListeners runs.
    surface->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CAvatarChanger::OnMouseDown);
    surface->addEventListener(kit::MouseEvent::MOUSE_UP, this, &CAvatarChanger::OnMouseUp);
}

CAvatarChanger::~CAvatarChanger() = default;

// Runs the second half of the construction, the part that needs the stage or the finished
// background. The placed_ flag also keeps a later return to the stage from adding a second avatar
// sprite, label and pair of arrows.
void CAvatarChanger::OnAddedToStage(kit::Event&) {
    // Placed once: later moves are the player's drags.
    if (placed_) return;
    placed_ = true;
    const double G = ctx_.geometry.gameScale, GX = ctx_.geometry.gameScaleX;
    const double W = surface->width(), H = surface->height();
    // Centred across but not down: with a stage 1000 wide and a panel 450 wide, x is 500 - 225 =
    // 275, while the top edge stands at 30% of the stage's height.
    setX(ctx_.geometry.stageWidth * 0.5 - W * 0.5);
    setY(ctx_.geometry.stageHeight * 0.3);

    avatarSpr = kit::Sprite::create();
    avatarSpr->setName("avatarSpr");
    // The 300-pixel picture reaches over the OK button and the box's label: it lies under them,
    // just above the background, so both stay whole and take the pointer everywhere.
    addChildAt(avatarSpr, 1);
    // The picture must be in the sprite before it is centred, as an empty sprite has no width to
    // centre by. At a scale of 1 the 300-pixel picture in the 450 by 350 panel lands at 75, 25.
    UpdateAvatarImage();
    avatarSpr->setX(W * 0.5 - avatarSpr->width() * 0.5);
    avatarSpr->setY(H * 0.5 - avatarSpr->height() * 0.5);

    arrowl_bmp = widgetart::picture("img/numbox_arrowl.png", true);
    // The pointer-over picture is loaded from the same image as the resting one, so an arrow
    // changes its look when pressed, not when hovered.
    arrowl_mo_bmp = widgetart::picture("img/numbox_arrowl.png", true);
    arrowl_md_bmp = widgetart::picture("img/numbox_arrowl_md.png", true);
    arrowr_bmp = widgetart::picture("img/numbox_arrowr.png", true);
    arrowr_mo_bmp = widgetart::picture("img/numbox_arrowr.png", true);
    arrowr_md_bmp = widgetart::picture("img/numbox_arrowr_md.png", true);
    arrowL = kit::Sprite::create();
    arrowL->setName("arrowL");
    arrowL->addChild(arrowl_bmp);
    arrowL->setScaleX(G);
    arrowL->setScaleY(G);
    arrowL->setX(10 * GX);
    arrowL->setY(H * 0.5 - arrowL->height() * 0.5);
    arrowL->setButtonMode(true);
    arrowL->setUseHandCursor(true);
    addChild(arrowL);
    arrowR = kit::Sprite::create();
    arrowR->setName("arrowR");
    arrowR->addChild(arrowr_bmp);
    arrowR->setScaleX(G);
    arrowR->setScaleY(G);
    arrowR->setX(W - arrowR->width() - 10 * GX);
    arrowR->setY(H * 0.5 - arrowR->height() * 0.5);
    arrowR->setButtonMode(true);
    arrowR->setUseHandCursor(true);
    addChild(arrowR);

    // The letter size is cut to a whole number: a scale of 1.33 gives 26.6, which becomes 26.
    textFormat = kit::TextFormat("Arial Bold", static_cast<int>(20 * G), 0x222222);
    genderText = kit::TextField::create();
    genderText->setDefaultTextFormat(textFormat);
    genderText->setAutoSize("left");
    genderText->setSelectable(false);
    genderText->setText("Female");
    // Placed from the check box's right and bottom edges. The text and format are set first
    // because the label's own height enters the sum.
    genderText->setX(femaleCheckBox->x() + femaleCheckBox->width() + 5 * GX);
    genderText->setY(femaleCheckBox->y() + femaleCheckBox->height() - genderText->height() - 5 * G);
    addChild(genderText);

    // Comes last because it attaches to the arrows made just above.
    AddEventListeners();
}

// Brings avatarIdx into range, then rebuilds name and picture from the list in use. Callers may
// leave an index from the other set or from a stored code; it is corrected here before the list is
// read.
void CAvatarChanger::UpdateAvatarImage() {
    const auto& list = ListInUse();
    // An index outside the list, past its end or below its start, shows the first avatar.
    if (avatarIdx < 0 || avatarIdx >= static_cast<int>(list.size())) avatarIdx = 0;
    shownName_ = std::string(list[static_cast<std::size_t>(avatarIdx)]);
    avatarBmp = widgetart::picture(("img/avatars/" + shownName_ + ".png").c_str(), true);
    // The bitmap is forced to 300 by 300 whatever the file's size; the window's scale is put on
    // the sprite around it, so the two do not multiply twice.
    avatarBmp->setWidth(300);
    avatarBmp->setHeight(300);
    // Before the first time on the stage there is no sprite yet. The name and bitmap are still
    // set, and OnAddedToStage calls this method again once the sprite exists.
    if (!avatarSpr) return;
    avatarSpr->removeChildren();
    avatarSpr->addChild(avatarBmp);
    avatarSpr->setScaleX(ctx_.geometry.gameScale);
    avatarSpr->setScaleY(ctx_.geometry.gameScale);
}

// Unpacks the stored code, the reverse of Code: the lowest bit is the set, the rest is the index.
// Code 7 gives male and index 3, and 3 * 2 + 1 is 7 again. Code 0, also used when there is no
// record, gives the first female avatar. The index is not checked here; UpdateAvatarImage does
// that.
void CAvatarChanger::UpdateAvatarData() {
    trace("UpdateAvatarData", "UpdateAvatarData");
    const Shell* shell = ctx_.shell.get();
    const int code = shell && shell->m_users ? shell->m_users->users[0].avatarData : 0;
    trace("UpdateAvatarData", "UpdateAvatarData - data: " + std::to_string(code));
    avatarIsMale = (code & 1) == 1;
    avatarIdx = code >> 1;
    // The box stands for "female", hence the negation; OnFemaleCheckBox reads it back the same
    // way.
    femaleCheckBox->Reset(!avatarIsMale);
}

// -- listeners -----------------------------------------------------------------------------------------

void CAvatarChanger::AddEventListeners() {
    // The flag makes repeated calls harmless and must change together with the listeners. Whatever
    // is added here needs its counterpart in RemoveEventListeners.
    if (bEventListeners) return;
    cross->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CAvatarChanger::OnCrossMouseOver);
    cross->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CAvatarChanger::OnCrossMouseOut);
    cross->addEventListener(kit::MouseEvent::CLICK, this, &CAvatarChanger::OnCrossClick);
    okBtn->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CAvatarChanger::OnOkMouseOver);
    okBtn->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CAvatarChanger::OnOkMouseOut);
    okBtn->addEventListener(kit::MouseEvent::CLICK, this, &CAvatarChanger::OnOkClick);
    arrowR->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CAvatarChanger::OnMouseOverArrowR);
    arrowR->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CAvatarChanger::OnMouseOutArrowR);
    arrowR->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CAvatarChanger::OnMouseDownArrowR);
    arrowR->addEventListener(kit::MouseEvent::MOUSE_UP, this, &CAvatarChanger::OnMouseUpArrowR);
    arrowL->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CAvatarChanger::OnMouseOverArrowL);
    arrowL->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CAvatarChanger::OnMouseOutArrowL);
    arrowL->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CAvatarChanger::OnMouseDownArrowL);
    arrowL->addEventListener(kit::MouseEvent::MOUSE_UP, this, &CAvatarChanger::OnMouseUpArrowL);
    // The box's own listeners are attached before the picker's, because OnFemaleCheckBox expects
    // bChecked to hold the new value already.
    femaleCheckBox->AddEventListeners();
    femaleCheckBox->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CAvatarChanger::OnFemaleCheckBox);
    bEventListeners = true;
}

// Detaches what AddEventListeners attached, the box's own listeners included, and clears the flag
// so that they can be attached again.
void CAvatarChanger::RemoveEventListeners() {
    if (!bEventListeners) return;
    cross->removeEventListener(kit::MouseEvent::MOUSE_OVER, this, &CAvatarChanger::OnCrossMouseOver);
    cross->removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &CAvatarChanger::OnCrossMouseOut);
    cross->removeEventListener(kit::MouseEvent::CLICK, this, &CAvatarChanger::OnCrossClick);
    okBtn->removeEventListener(kit::MouseEvent::MOUSE_OVER, this, &CAvatarChanger::OnOkMouseOver);
    okBtn->removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &CAvatarChanger::OnOkMouseOut);
    okBtn->removeEventListener(kit::MouseEvent::CLICK, this, &CAvatarChanger::OnOkClick);
    arrowR->removeEventListener(kit::MouseEvent::MOUSE_OVER, this, &CAvatarChanger::OnMouseOverArrowR);
    arrowR->removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &CAvatarChanger::OnMouseOutArrowR);
    arrowR->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CAvatarChanger::OnMouseDownArrowR);
    arrowR->removeEventListener(kit::MouseEvent::MOUSE_UP, this, &CAvatarChanger::OnMouseUpArrowR);
    arrowL->removeEventListener(kit::MouseEvent::MOUSE_OVER, this, &CAvatarChanger::OnMouseOverArrowL);
    arrowL->removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &CAvatarChanger::OnMouseOutArrowL);
    arrowL->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CAvatarChanger::OnMouseDownArrowL);
    arrowL->removeEventListener(kit::MouseEvent::MOUSE_UP, this, &CAvatarChanger::OnMouseUpArrowL);
    femaleCheckBox->RemoveEventListeners();
    femaleCheckBox->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CAvatarChanger::OnFemaleCheckBox);
    bEventListeners = false;
}

void CAvatarChanger::OnMouseOverArrowR(kit::MouseEvent&) { widgetart::show(*arrowR, arrowr_mo_bmp); }
// After a release the pointer is still over the arrow, so the pointer-over picture returns, not
// the resting one.
void CAvatarChanger::OnMouseUpArrowR(kit::MouseEvent&) { widgetart::show(*arrowR, arrowr_mo_bmp); }
void CAvatarChanger::OnMouseOutArrowR(kit::MouseEvent&) { widgetart::show(*arrowR, arrowr_bmp); }

// Steps on the press itself, not on a completed click, and wraps at the end: with 5 avatars, index
// 4 goes to 0.
void CAvatarChanger::OnMouseDownArrowR(kit::MouseEvent&) {
    widgetart::show(*arrowR, arrowr_md_bmp);
    const int n = static_cast<int>(ListInUse().size());
    avatarIdx = avatarIdx < n - 1 ? avatarIdx + 1 : 0;
    UpdateAvatarImage();
}

void CAvatarChanger::OnMouseOverArrowL(kit::MouseEvent&) { widgetart::show(*arrowL, arrowl_mo_bmp); }
void CAvatarChanger::OnMouseUpArrowL(kit::MouseEvent&) { widgetart::show(*arrowL, arrowl_mo_bmp); }
void CAvatarChanger::OnMouseOutArrowL(kit::MouseEvent&) { widgetart::show(*arrowL, arrowl_bmp); }

void CAvatarChanger::OnMouseDownArrowL(kit::MouseEvent&) {
    widgetart::show(*arrowL, arrowl_md_bmp);
    const int n = static_cast<int>(ListInUse().size());
    // Wraps at the start: with 5 avatars, index 0 goes to 4.
    avatarIdx = avatarIdx <= 0 ? n - 1 : avatarIdx - 1;
    UpdateAvatarImage();
}

// Keeps the index when the other set is long enough, otherwise starts over: index 5 becomes 0 in a
// set of 4, while index 2 stays 2.
void CAvatarChanger::OnFemaleCheckBox(kit::MouseEvent&) {
    // The box's own press handler has flipped it already.
    avatarIsMale = !femaleCheckBox->bChecked;
    const int n = static_cast<int>(ListInUse().size());
    if (avatarIdx > n - 1) avatarIdx = 0;
    UpdateAvatarImage();
}

void CAvatarChanger::OnOkMouseOver(kit::MouseEvent&) { widgetart::show(*okBtn, dialogokBtn_bmp); }
void CAvatarChanger::OnOkMouseOut(kit::MouseEvent&) { widgetart::show(*okBtn, dialogokBtnInactive_bmp); }

// Acts on a change of bAddedToStage alone, so opening an open picker does not throw away a choice
// in progress, and hiding one that was never shown does not touch its visibility. Hiding keeps the
// sprite where it is, with its listeners and its dragged position.
void CAvatarChanger::Show(bool show) {
    if (show && !bAddedToStage) {
        // Data before image: the picture is chosen from the set and index read here.
        UpdateAvatarData();
        UpdateAvatarImage();
        bAddedToStage = true;
        setVisible(true);
    } else if (!show && bAddedToStage) {
        bAddedToStage = false;
        setVisible(false);
    }
}

// Sends the code even when the choice equals the stored one. Nothing is written to the local
// record, so a picker reopened before that record changes shows the earlier avatar again.
void CAvatarChanger::OnOkClick(kit::MouseEvent&) {
    okBtn->removeChildren();
    const int code = Code();
    Show(false);
    ctx_.outbox.SendServerAvatarData(code);
}

void CAvatarChanger::OnCrossMouseOver(kit::MouseEvent&) { widgetart::show(*cross, dialogCross_bmp); }
void CAvatarChanger::OnCrossMouseOut(kit::MouseEvent&) { widgetart::show(*cross, dialogCrossInactive_bmp); }

// Drops the choice simply by hiding: the next Show(true) reads the stored code over avatarIdx and
// avatarIsMale.
void CAvatarChanger::OnCrossClick(kit::MouseEvent&) {
    cross->removeChildren();
    Show(false);
}

// The press arrives from the background, but the drag moves the whole picker with its children.
void CAvatarChanger::OnMouseDown(kit::MouseEvent&) {
    if (isOnStage()) startDrag(false);
}

void CAvatarChanger::OnMouseUp(kit::MouseEvent&) {
    if (isOnStage()) stopDrag();
}
