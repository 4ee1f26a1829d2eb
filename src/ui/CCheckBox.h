#pragma once
// CCheckBox: an on/off box that flips on each press of the button over it, with a hover
// picture for each state. Owners read bChecked and set it with Reset; a new box is inert
// until its owner calls AddEventListeners.
#include "base/Geometry.h"
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"

#include <memory>

class CCheckBox : public kit::Sprite {
public:
    // Drawn at twice the widgets' scale as it is when the box is made.
    explicit CCheckBox(const Geometry& geometry);

    std::shared_ptr<kit::Sprite> checkbox;  // holds the current picture; takes the pointer
    std::shared_ptr<kit::Bitmap> checkbox_bmp, checkbox_mo_bmp, checkboxon_bmp, checkboxon_mo_bmp;
    bool bChecked = false;
    bool bEventListeners = false;

    void AddEventListeners();
    void RemoveEventListeners();
    // Sets the state with its plain picture, listening or not, wherever the pointer is.
    void Reset(bool checked);

    // The state flips on the press itself, so a release elsewhere does not undo it.
    void OnClick(kit::MouseEvent& e);
    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);
};
