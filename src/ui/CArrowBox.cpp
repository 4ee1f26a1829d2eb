/*
 * Steps a bounded value by presses on two arrow sprites and swaps each arrow's picture to follow
 * the pointer. The constructor only loads pictures and sets the bounds; a derived box has to fill
 * arrowL and arrowR, for which makeArrow serves, before it adds the listeners, because the
 * listener methods and the handlers use both without a null check. A press then runs through its
 * handler, which changes the value and hands over to the derived ArrowStepped for display.
 */
#include "ui/CArrowBox.h"

#include "ui/WidgetArt.h"

// The value starts at the lower bound. The scale is read once: a gameScale of 1.5 gives arrows at
// 0.75, and a later change of gameScale does not reach them.
CArrowBox::CArrowBox(const Geometry& geometry, int minValue_, int maxValue_)
    : value(minValue_), maxValue(maxValue_), minValue(minValue_), arrowScale(geometry.gameScale * 0.5) {
    arrowr_bmp = widgetart::picture("img/numbox_arrowr.png", true);
    arrowr_mo_bmp = widgetart::picture("img/numbox_arrowr.png", true);
    arrowr_md_bmp = widgetart::picture("img/numbox_arrowr_md.png", true);
    arrowl_bmp = widgetart::picture("img/numbox_arrowl.png", true);
    arrowl_mo_bmp = widgetart::picture("img/numbox_arrowl.png", true);
    arrowl_md_bmp = widgetart::picture("img/numbox_arrowl_md.png", true);
}

std::shared_ptr<kit::Sprite> CArrowBox::makeArrow(const std::shared_ptr<kit::Bitmap>& normal) const {
    auto arrow = std::make_shared<kit::Sprite>();
    arrow->addChild(normal);
    arrow->setScaleX(arrowScale);
    arrow->setScaleY(arrowScale);
    return arrow;
}

// Neither this nor removeArrowListeners reads or sets bEventListeners, so a caller that relies on
// the flag must keep it in step itself.
void CArrowBox::addArrowListeners() {
    arrowR->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CArrowBox::OnMouseOverArrowR);
    arrowR->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CArrowBox::OnMouseOutArrowR);
    arrowR->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CArrowBox::OnMouseDownArrowR);
    arrowR->addEventListener(kit::MouseEvent::MOUSE_UP, this, &CArrowBox::OnMouseUpArrowR);
    arrowL->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CArrowBox::OnMouseOverArrowL);
    arrowL->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CArrowBox::OnMouseOutArrowL);
    arrowL->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CArrowBox::OnMouseDownArrowL);
    arrowL->addEventListener(kit::MouseEvent::MOUSE_UP, this, &CArrowBox::OnMouseUpArrowL);
}

void CArrowBox::removeArrowListeners() {
    arrowR->removeEventListener(kit::MouseEvent::MOUSE_OVER, this, &CArrowBox::OnMouseOverArrowR);
    arrowR->removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &CArrowBox::OnMouseOutArrowR);
    arrowR->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CArrowBox::OnMouseDownArrowR);
    arrowR->removeEventListener(kit::MouseEvent::MOUSE_UP, this, &CArrowBox::OnMouseUpArrowR);
    arrowL->removeEventListener(kit::MouseEvent::MOUSE_OVER, this, &CArrowBox::OnMouseOverArrowL);
    arrowL->removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &CArrowBox::OnMouseOutArrowL);
    arrowL->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CArrowBox::OnMouseDownArrowL);
    arrowL->removeEventListener(kit::MouseEvent::MOUSE_UP, this, &CArrowBox::OnMouseUpArrowL);
}

// The value moves before ArrowStepped so that the new number is the one shown. With minValue 1 and
// value 2, the first press gives 1; a second leaves 1 but still calls ArrowStepped(true), where
// true means the left arrow.
void CArrowBox::OnMouseDownArrowL(kit::MouseEvent&) {
    widgetart::show(*arrowL, arrowl_md_bmp);
    if (value > minValue) --value;
    ArrowStepped(true);
}

void CArrowBox::OnMouseDownArrowR(kit::MouseEvent&) {
    widgetart::show(*arrowR, arrowr_md_bmp);
    if (value < maxValue) ++value;
    ArrowStepped(false);
}

void CArrowBox::OnMouseOverArrowL(kit::MouseEvent&) { widgetart::show(*arrowL, arrowl_mo_bmp); }
void CArrowBox::OnMouseOverArrowR(kit::MouseEvent&) { widgetart::show(*arrowR, arrowr_mo_bmp); }
void CArrowBox::OnMouseOutArrowL(kit::MouseEvent&) { widgetart::show(*arrowL, arrowl_bmp); }
void CArrowBox::OnMouseOutArrowR(kit::MouseEvent&) { widgetart::show(*arrowR, arrowr_bmp); }
// A release reaches the arrow while the pointer is on it, so the over picture returns, not the
// normal one.
void CArrowBox::OnMouseUpArrowL(kit::MouseEvent&) { widgetart::show(*arrowL, arrowl_mo_bmp); }
void CArrowBox::OnMouseUpArrowR(kit::MouseEvent&) { widgetart::show(*arrowR, arrowr_mo_bmp); }
