#pragma once
// DrawMiniCam: the square close-up of the cue ball below the table view (TableViewCtrl::
// drawMiniCam). The shooter points at the picture to choose where the tip meets the ball (side
// spin, follow, draw), sets the raise with the small slider at its right edge, and strikes by
// pressing and releasing the mouse on it (StrikeBall). Its result, m_cuetip, travels in the
// strike: x sideways (right positive), y vertical (up positive), both in half-widths of the
// picture times 0.78 (at most 0.5928 long), z the raise (0 to 0.8).
//
// Callers: the screen layout (Init), the table loop (Process), the aiming update
// (ProcessTriggered), the stage routing (MouseUp on every left release at a table), the
// aiming state machine (Reset, SetStrikeCueBallTextState, ShowMouseIcon), the shared
// controller (SetTableColour) and the strike hint (StrikeBall).
#include "base/CVector.h"
#include "kit/ColorTransform.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "view/HueColorMatrixFilter.h"

#include <cstdint>
#include <memory>

namespace kit {
class Bitmap;
}
class FontEngine;

struct AimContext;
class DrawMiniCam : public kit::Sprite {
public:
    // What the program hands the aiming.
    AimContext& ctx;
    explicit DrawMiniCam(AimContext& ctx);
    ~DrawMiniCam() override;

    double _width = 0, _height = 0;   // side lengths, set by Init
    double _widthDefault = 0;         // the picture's natural width
    CVector m_cuetip;                 // tip offset and raise
    double m_raiseCue = 0;            // raise from the slider, 0 to 0.8
    double noZoneY = 0;               // the lowest point the tip marker may take, from the top
    bool bMouseOver = false;          // the pointer is over the close-up
    bool bMouseDown = false;          // a press began on the close-up and was not released
    bool m_raiseCueSliderDown = false;
    bool strikeCueBallTextOn = true;  // tip and raise follow the pointer
    bool bArrowWhiteOn = false;       // the pointing arrow is wanted
    double counter = 0;               // the arrow's bobbing phase
    bool _bMouseIconShow = false;
    std::int32_t _mouseIconTimer = 0, _mouseIconState = 0;
    int _clothType = 0;

    // Places and sizes the close-up (the layout: x 0, y the table view's height, a square
    // filling the strip under it).
    void Init(double x, double y, double w, double h);
    void Process(bool simulating = false);
    // The aiming update: raise, no-go zone, and the tip while the pointer is over it.
    void ProcessTriggered();
    void ProcessTriggeredAdvance();
    void ProcessRaisedCue();
    void UpdateNoZone();
    // A left release anywhere at the table: over the close-up after a press on it, the strike;
    // elsewhere, the tip goes back to the centre.
    void MouseUp();
    void Reset();
    void SetStrikeCueBallTextState(bool on);
    void ShowMouseIcon(bool show);
    // Tints the cloth of the picture as the table's (cloth 0 keeps its own colours).
    void SetTableColour(int clothType, const HueColorMatrixFilter& filter, const kit::ColorTransform& transform);
    void UpdateText();
    // The strike: freezes the shot, stops the shot clock, sends it and clears the aiming.
    void StrikeBall();
    // Writes a trace line; the close-up shows every frame anyway.
    void Show(bool show);

    // The tip offset for a marker offset (mx, my) from the picture's centre.
    static CVector TipOf(double mx, double my, double width, double height);
    // The raise for the slider's top at y on a picture of height h with a slider of height s.
    static double RaiseOf(double sliderY, double pictureHeight, double sliderHeight);

    // Parts a test or the drive finds by name: the picture layer, the raise slider, the marker.
    kit::Sprite& layer() { return *_layer; }
    kit::Sprite& slider() { return *m_raiseCueSlider; }
    kit::Sprite& marker() { return *beetle_img; }
    kit::Sprite& picture() { return *minicam_spr; }
    kit::DisplayObject& pointingArrow();
    FontEngine& raiseLabel() { return *m_raisedCueText; }

private:
    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);
    void OnMouseDown(kit::MouseEvent& e);
    void onSliderMouseDown(kit::MouseEvent& e);
    void onSliderMouseUp(kit::MouseEvent& e);
    void drawMarker(double radius);
    void drawSlider();
    void setMouseIcon(int state);

    std::shared_ptr<kit::Sprite> _layer;
    std::shared_ptr<kit::Sprite> minicam_spr;
    std::shared_ptr<kit::Bitmap> minicambg_bmp, minicamball_bmp;
    std::shared_ptr<kit::Bitmap> minicambgOrig_bmp;  // the untinted source of the cloth
    std::shared_ptr<kit::Sprite> beetle_img;
    std::shared_ptr<kit::Sprite> m_raiseCueSlider;
    std::shared_ptr<FontEngine> m_raisedCueText;
    std::shared_ptr<FontEngine> strikeCueBallText;
    std::shared_ptr<kit::Bitmap> arrowwhite_img;
    std::shared_ptr<kit::Sprite> _mouseIconSpr;
    std::shared_ptr<kit::Bitmap> mouseIcon_bmp, mouseIconPressed_bmp;  // the icon's two states
    double anchorSide_ = 70;  // the arrow's anchor square, 70 × gameScale when made
    double sliderBottomY_ = 0;
};
