#pragma once
// CArrowBox: what the number box and the money box share: a value between a left arrow that
// lowers it and a right arrow that raises it, one step a press, never wrapping; each arrow
// shows its normal, over or pressed picture (normal and over are the same picture). The
// boxes raise no events: owners read `value` and set it with Reset.
#include "base/Geometry.h"
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "ui/FontEngine.h"

#include <cstdint>
#include <memory>

class CArrowBox : public kit::Sprite {
public:
    // The arrows are drawn at half the widgets' scale as it is when the box is made.
    CArrowBox(const Geometry& geometry, int minValue, int maxValue);

    std::shared_ptr<kit::Sprite> arrowR, arrowL;
    std::shared_ptr<kit::Bitmap> arrowr_bmp, arrowr_mo_bmp, arrowr_md_bmp;
    std::shared_ptr<kit::Bitmap> arrowl_bmp, arrowl_mo_bmp, arrowl_md_bmp;
    std::int32_t value = 0;
    bool bEventListeners = false;
    std::shared_ptr<FontEngine> numboxText;
    std::int32_t maxValue = 0;
    std::int32_t minValue = 0;

    // One press changes the value by one step at most, however long it is held.
    void OnMouseDownArrowL(kit::MouseEvent& e);
    void OnMouseDownArrowR(kit::MouseEvent& e);
    void OnMouseOverArrowL(kit::MouseEvent& e);
    void OnMouseOverArrowR(kit::MouseEvent& e);
    void OnMouseOutArrowL(kit::MouseEvent& e);
    void OnMouseOutArrowR(kit::MouseEvent& e);
    void OnMouseUpArrowL(kit::MouseEvent& e);
    void OnMouseUpArrowR(kit::MouseEvent& e);

protected:
    // Makes an arrow sprite holding its normal picture, at the widgets' half scale.
    std::shared_ptr<kit::Sprite> makeArrow(const std::shared_ptr<kit::Bitmap>& normal) const;
    void addArrowListeners();
    double arrowScale = 0.5;
    void removeArrowListeners();
    // After an arrow press has moved the value (or found it at its bound): show it.
    virtual void ArrowStepped(bool left) = 0;
};
