#pragma once
// CHelpDlg: the how-to-play dialog, one picture with a close cross in its top right corner.
// The table screen's dialogs own it (TableDialogs::helpDlg): CreateHelpDlg makes and places it,
// HelpDlgResize re-places it, and the cross closes it through DestroyHelpDlg. The picture
// carries all the help; the dialog only draws it and handles the cross.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"

#include <memory>

class TableDialogs;

class CHelpDlg : public kit::Sprite {
    TableDialogs& owner_;

public:
    explicit CHelpDlg(TableDialogs& owner);

    void AddEventListeners();
    // The cross shows exactly one of its two pictures: the hover one while the pointer is on it.
    void OnCrossMouseOver(kit::MouseEvent& e);
    void OnCrossMouseOut(kit::MouseEvent& e);
    void OnCrossClick(kit::MouseEvent& e);
    // Stepped by the shared controller's 20 ms timer while the dialog is open; nothing in
    // the help is timed.
    void Process() {}

    std::shared_ptr<kit::Sprite> background;
    std::shared_ptr<kit::Bitmap> background_bmp;
    std::shared_ptr<kit::Sprite> cross;
    std::shared_ptr<kit::Bitmap> cross_bmp;
    std::shared_ptr<kit::Bitmap> cross_mo_bmp;

private:
    void showCross(const std::shared_ptr<kit::Bitmap>& picture);
};
