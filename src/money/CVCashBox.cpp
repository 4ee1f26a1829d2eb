/*
 * Keeps one amount, `value`, in step with its text, the arrows and the slider knob. Arrow presses
 * arrive through ArrowStepped and knob drags through the mouse handlers; both rewrite the text
 * first and then call UpdatePositions, because the right arrow's place depends on the text's
 * width. While a drag runs the knob leads and the amount follows; at its end the knob is set back
 * from the amount. The handlers are registered once the box reaches the stage, and
 * RemoveEventListeners takes them off again.
 */
#include "money/CVCashBox.h"

#include "base/NumberText.h"
#include "kit/Application.h"
#include "kit/Geom.h"
#include "kit/Trace.h"

#include <cmath>

// The order of the steps is the layout: the text is placed from the left arrow's width, the right
// arrow from the text's width, and the bar from the size of all three.
CVCashBox::CVCashBox(const Geometry& geometry, int minValue_, int maxValue_)
    : CArrowBox(geometry, minValue_, maxValue_), geometry_(geometry) {
    arrowL = makeArrow(arrowl_bmp);
    arrowL->setName("arrowL");
    addChild(arrowL);
    numboxText = FontEngine::create(this, 1);
    numboxText->setX(arrowL->x() + arrowL->width() + geometry_.gameScaleX * 10);
    numboxText->setY(geometry_.gameScaleY * 8);
    addChild(numboxText);
    writeText(0xFFFFFF);
    arrowR = makeArrow(arrowr_bmp);
    arrowR->setName("arrowR");
    arrowR->setX(numboxText->x() + numboxText->width() + geometry_.gameScaleX * 5);
    addChild(arrowR);

    sliderBackGroundSpr = std::make_shared<kit::Sprite>();
    sliderBackGroundSpr->graphics().beginFill(0xFFFFFF, 1);
    // width() is measured before the bar and knob are children. The bar is drawn only here, so it
    // keeps this length when a longer amount later pushes the right arrow outwards.
    sliderBackGroundSpr->graphics().drawRoundRect(0, 0, static_cast<int>(width()), geometry_.gameScaleY * 5,
                                                  geometry_.gameScale * 3, geometry_.gameScale * 3);
    sliderBackGroundSpr->graphics().endFill();
    sliderBackGroundSpr->setY(height() + geometry_.gameScaleY * 50);
    addChild(sliderBackGroundSpr);

    sliderSpr = std::make_shared<kit::Sprite>();
    sliderSpr->setName("sliderSpr");
    sliderSpr->graphics().beginFill(0xFFFFFF, 1);
    // Drawn around the sprite's own origin, so the sprite's x is the knob's centre and can be read
    // directly as a place on the bar.
    sliderSpr->graphics().drawCircle(0, 0, geometry_.gameScale * 30);
    sliderSpr->graphics().endFill();
    sliderSpr->setY(sliderBackGroundSpr->y());
    addChild(sliderSpr);
    // After the slider, which keeps its distance from the box's first height.
    centreArrows();

    setButtonMode(true);
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CVCashBox::OnAddedToStage);
}

CVCashBox::~CVCashBox() {
    // The stage can outlive the box, so its two handlers come off here. The pointer is empty if
    // the box was never armed or RemoveEventListeners has already run.
    if (auto s = listenedStage_.lock()) {
        s->removeEventListener(kit::MouseEvent::MOUSE_UP, this, &CVCashBox::OnSliderMouseUp);
        s->removeEventListener(kit::MouseEvent::MOUSE_MOVE, this, &CVCashBox::OnSliderMouseMove);
    }
}

std::string CVCashBox::MoneyText(std::int32_t cents) { return "$" + NumberText::centsToTwoDecimals(cents); }

void CVCashBox::writeText(std::uint32_t colour) {
    textColour_ = colour;
    numboxText->Create(0, 0, MoneyText(value), static_cast<int>(geometry_.gameScale * 40), static_cast<std::int32_t>(colour),
                       0, 0, false, 0, false, 1.1, 10, 0x000000, false, 0);
}

void CVCashBox::OnAddedToStage(kit::Event&) {
    // Arms the box once only: after RemoveEventListeners, putting the box on a stage again does
    // not revive it, and AddEventListeners has to be called.
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CVCashBox::OnAddedToStage);
    AddEventListeners();
}

void CVCashBox::Reset(std::int32_t amount, bool moveSlider) {
    // With a maximum of 500, an amount of 700 becomes 500 and shows as "$5.00".
    value = amount > maxValue ? maxValue : amount;
    writeText(0xFFFFFF);
    UpdatePositions(moveSlider);
}

// The amount is drawn 8 scaled pixels down at twice the arrows' height: arrows left at the
// box's top would stand above it rather than beside it.
void CVCashBox::centreArrows() {
    const double middle = numboxText->y() + numboxText->height() / 2;
    arrowL->setY(middle - arrowL->height() / 2);
    arrowR->setY(middle - arrowR->height() / 2);
}

void CVCashBox::UpdatePositions(bool moveSlider) {
    arrowR->setX(numboxText->x() + numboxText->width() + geometry_.gameScaleX * 5);
    centreArrows();
    if (!moveSlider) return;
    // Without a positive maximum there is no share to show: the knob rests at the left end.
    const double share = maxValue > 0 ? static_cast<double>(value) / maxValue : 0.0;
    // The inverse of knobShare: 250 of a maximum of 1000 on a bar 200 wide puts the knob at 50.
    sliderSpr->setX(sliderBackGroundSpr->width() * share);
}

double CVCashBox::knobShare() const {
    const double w = sliderBackGroundSpr->width();
    // A bar without width gives share 0 instead of a division by zero.
    if (!(w > 0)) return 0;
    return (sliderSpr->x() - sliderBackGroundSpr->x()) / w;
}

// Expects `value` to be stepped already, since the text is written from it. The left arrow's tint
// lasts until OnSliderMouseUp writes the text white again.
void CVCashBox::ArrowStepped(bool left) {
    writeText(left ? 0xEEEEFF : 0xFFFFFF);
    UpdatePositions(true);
}

void CVCashBox::OnSliderMouseDown(kit::MouseEvent&) {
    bSliderMouseDown = true;
    // The rectangle has no height, so the knob can slide only along the bar, from 0 to its width;
    // this holds knobShare between 0 and 1 during a drag.
    sliderSpr->startDrag(false, kit::Rectangle(0, sliderBackGroundSpr->y(), sliderBackGroundSpr->width(), 0));
}

void CVCashBox::OnSliderMouseMove(kit::MouseEvent&) {
    // The handler sits on the stage and hears moves that have nothing to do with the knob.
    if (!bSliderMouseDown) return;
    const double p = knobShare();
    KIT_TRACE("CVCashBox", "OnSliderMouseMove", "maxValue: " + std::to_string(maxValue) + ", offsetPercent: " +
                                                    NumberText::realToText(p));
    // Cents are cut, not rounded: the knob at 67 on a bar 200 wide with a maximum of 999 gives
    // 0.335 * 999 = 334.665, so 334. Passing false leaves the knob where the drag has it.
    Reset(static_cast<std::int32_t>(std::trunc(p * maxValue)), false);
}

void CVCashBox::OnSliderMouseUp(kit::MouseEvent&) {
    sliderSpr->stopDrag();
    // Only a knob drag sets the amount from the knob: a release after an arrow press (or over
    // another button) keeps the amount the arrows made, which would otherwise be cut back to
    // the knob's whole-pixel place.
    if (bSliderMouseDown) {
        const double p = knobShare();
        KIT_TRACE("CVCashBox", "OnSliderMouseUp",
                  "sliderSpr.x: " + NumberText::realToText(sliderSpr->x()) + ", sliderBackGroundSpr.x: " +
                      NumberText::realToText(sliderBackGroundSpr->x()) + ", sliderBackGroundSpr.width: " +
                      NumberText::realToText(sliderBackGroundSpr->width()));
        KIT_TRACE("CVCashBox", "OnSliderMouseUp",
                  "maxValue: " + std::to_string(maxValue) + ", offsetPercent: " + NumberText::realToText(p));
        // Passing true moves the knob to the place of the cut amount: 334 of 999 on a bar 200 wide
        // puts it at about 66.9.
        Reset(static_cast<std::int32_t>(std::trunc(p * maxValue)), true);
    } else if (textColour_ != 0xFFFFFF) {
        writeText(0xFFFFFF);
    }
    // Cleared last, because the branch above tells a knob drag from any other release by it.
    bSliderMouseDown = false;
}

void CVCashBox::AddEventListeners() {
    if (bEventListeners) return;
    kit::Application* app = kit::Application::current();
    // The box must be on the current application's own stage, as the release and move handlers are
    // registered there.
    if (!stage() || !app || app->stage().get() != stage()) {
        KIT_TRACE("CVCashBox", "AddEventListeners", "not on the stage; the box stays inert");
        return;
    }
    addArrowListeners();
    sliderSpr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CVCashBox::OnSliderMouseDown);
    // Remembered so that the handlers come off the same stage they were put on, without asking the
    // application again.
    listenedStage_ = app->stage();
    app->stage()->addEventListener(kit::MouseEvent::MOUSE_UP, this, &CVCashBox::OnSliderMouseUp);
    app->stage()->addEventListener(kit::MouseEvent::MOUSE_MOVE, this, &CVCashBox::OnSliderMouseMove);
    bEventListeners = true;
    setButtonMode(true);
}

void CVCashBox::RemoveEventListeners() {
    if (!bEventListeners) return;
    bEventListeners = false;
    setButtonMode(false);
    removeArrowListeners();
    sliderSpr->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CVCashBox::OnSliderMouseDown);
    if (auto s = listenedStage_.lock()) {
        s->removeEventListener(kit::MouseEvent::MOUSE_UP, this, &CVCashBox::OnSliderMouseUp);
        s->removeEventListener(kit::MouseEvent::MOUSE_MOVE, this, &CVCashBox::OnSliderMouseMove);
    }
    listenedStage_.reset();
}
