/*
 * Keeps an on/off state and shows one of four pictures, picked by that state and by whether the
 * pointer is over the box. The handlers sit on the inner sprite, while button mode is set on the
 * outer one. AddEventListeners and RemoveEventListeners are a pair kept in step by
 * bEventListeners, so calling either twice in a row changes nothing.
 */
#include "ui/CCheckBox.h"

#include "ui/WidgetArt.h"

CCheckBox::CCheckBox(const Geometry& geometry) {
    // Small pixel pictures drawn at twice the scale: unsmoothed, so they stay crisp.
    checkbox_bmp = widgetart::picture("img/checkbox.png", false);
    checkbox_mo_bmp = widgetart::picture("img/checkbox_mo.png", false);
    checkboxon_bmp = widgetart::picture("img/checkboxon.png", false);
    checkboxon_mo_bmp = widgetart::picture("img/checkboxon_mo.png", false);
    checkbox = std::make_shared<kit::Sprite>();
    checkbox->addChild(checkbox_bmp);
    // The scale is fixed here: a gameScale of 1.5 draws the pictures at 3 times their size.
    checkbox->setScaleX(geometry.gameScale * 2.0);
    checkbox->setScaleY(geometry.gameScale * 2.0);
    addChild(checkbox);
}

void CCheckBox::AddEventListeners() {
    if (bEventListeners) return;
    checkbox->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CCheckBox::OnMouseOver);
    checkbox->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CCheckBox::OnMouseOut);
    checkbox->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CCheckBox::OnClick);
    setButtonMode(true);
    bEventListeners = true;
}

void CCheckBox::RemoveEventListeners() {
    if (!bEventListeners) return;
    checkbox->removeEventListener(kit::MouseEvent::MOUSE_OVER, this, &CCheckBox::OnMouseOver);
    checkbox->removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &CCheckBox::OnMouseOut);
    checkbox->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CCheckBox::OnClick);
    setButtonMode(false);
    bEventListeners = false;
}

void CCheckBox::Reset(bool checked) {
    bChecked = checked;
    widgetart::show(*checkbox, checked ? checkboxon_bmp : checkbox_bmp);
}

void CCheckBox::OnClick(kit::MouseEvent&) {
    // The flip comes first so the picture matches the new state: an unchecked box becomes true and
    // shows checkboxon_mo_bmp, the hover form, as the pointer is still on it.
    bChecked = !bChecked;
    widgetart::show(*checkbox, bChecked ? checkboxon_mo_bmp : checkbox_mo_bmp);
}

void CCheckBox::OnMouseOver(kit::MouseEvent&) {
    widgetart::show(*checkbox, bChecked ? checkboxon_mo_bmp : checkbox_mo_bmp);
}

void CCheckBox::OnMouseOut(kit::MouseEvent&) { widgetart::show(*checkbox, bChecked ? checkboxon_bmp : checkbox_bmp); }
