#include "ui/CNumBox.h"

#include <string>

CNumBox::CNumBox(const Geometry& geometry, int minValue_, int maxValue_) : CArrowBox(geometry, minValue_, maxValue_) {
    arrowL = makeArrow(arrowl_bmp);
    numboxText = FontEngine::create(this, 1);
    numboxText->setX(geometry.gameScaleX * 20);
    // The value at the size of the labels beside it, with the arrows as tall as its box: at
    // twice that size under half-size arrows the digits hung below the arrows, into the next
    // row of the set-up panel and, on its last row, below the panel.
    numboxText->Create(0, 0, std::to_string(value), static_cast<int>(geometry.gameScale * 24), 0xFFFFFF, 0, 0, false, 0,
                       true, 1.1, 10, 0x000000, false, 0);
    const double valueHeight = numboxText->height();
    fitArrow(*arrowL, valueHeight);
    arrowL->setX(-(geometry.gameScaleX * 5) - arrowL->width());
    addChild(arrowL);
    addChild(numboxText);
    // Placed once: the arrows do not follow a later change of the text's width.
    arrowR = makeArrow(arrowr_bmp);
    fitArrow(*arrowR, valueHeight);
    arrowR->setX(numboxText->x() + numboxText->width() + geometry.gameScaleX * 5);
    addChild(arrowR);
    setButtonMode(true);
    AddEventListeners();
}

void CNumBox::fitArrow(kit::Sprite& arrow, double height) {
    const double h = arrow.height() / arrow.scaleY();
    if (h <= 0 || height <= 0) return;
    arrow.setScaleX(height / h);
    arrow.setScaleY(height / h);
}

void CNumBox::updateText() {
    numboxText->Update(std::to_string(value), 0);
    numboxText->SetPosition(0, 0, 0);  // centres the new text on x = 0 again
}

void CNumBox::Reset(int v) {
    value = v;
    updateText();
}

void CNumBox::UpdatePositions() {
    arrowL->setX(arrowL->x() - 50);
    arrowR->setX(arrowR->x() + 50);
}

void CNumBox::AddEventListeners() {
    if (bEventListeners) return;
    addArrowListeners();
    setButtonMode(true);
    bEventListeners = true;
}

void CNumBox::RemoveEventListeners() {
    if (!bEventListeners) return;
    bEventListeners = false;
    setButtonMode(false);
    removeArrowListeners();
}

void CNumBox::ArrowStepped(bool) { updateText(); }
