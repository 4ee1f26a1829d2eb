/*
 * Builds the help picture and its cross once, then swaps the cross's child bitmap as the pointer
 * comes and goes, and passes a click to the owner, which closes the dialog.
 */
#include "table/CHelpDlg.h"

#include "table/TableDialogs.h"
#include "view/AssetPicture.h"

CHelpDlg::CHelpDlg(TableDialogs& owner) : owner_(owner) {
    setName("helpDlg");
    TableDialogs::KeepPresses(*this);
    background = kit::Sprite::create();
    background_bmp = AssetPicture("CHelpDlg", "img/help/3_step_help.jpg");
    background->addChild(background_bmp);
    addChild(background);

    cross = kit::Sprite::create();
    cross->setName("cross");
    cross->setButtonMode(true);
    cross_bmp = AssetPicture("CHelpDlg", "img/cross_new.png");
    cross_mo_bmp = AssetPicture("CHelpDlg", "img/cross_new_mo.png");
    cross->addChild(cross_bmp);
    cross->setScaleX(0.8);
    cross->setScaleY(0.8);
    // Needs both pictures attached and the cross already scaled, as it reads their drawn widths: a
    // 600 px background and a 50 px cross picture give 600 - 40 - 2 = 558.
    cross->setX(background->width() - cross->width() - 2);
    cross->setY(3);
    addChild(cross);
    AddEventListeners();
}

void CHelpDlg::AddEventListeners() {
    cross->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CHelpDlg::OnCrossMouseOver);
    cross->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CHelpDlg::OnCrossMouseOut);
    cross->addEventListener(kit::MouseEvent::CLICK, this, &CHelpDlg::OnCrossClick);
}

// Empties the cross first so the pictures never stack; the members keep the detached one alive.
void CHelpDlg::showCross(const std::shared_ptr<kit::Bitmap>& picture) {
    cross->removeChildren();
    cross->addChild(picture);
}

void CHelpDlg::OnCrossMouseOver(kit::MouseEvent&) { showCross(cross_mo_bmp); }

void CHelpDlg::OnCrossMouseOut(kit::MouseEvent&) { showCross(cross_bmp); }

void CHelpDlg::OnCrossClick(kit::MouseEvent&) {
    owner_.DestroyHelpDlg();
}
