#pragma once
// BallSprite: a ball's flat picture on the table view, and the pointer input it takes:
// pressing a ball selects it for the cue, and the cue ball in hand is dragged, dropped and
// refused where it would overlap another ball.
//
// Made by the BallView the first time something shows the ball or takes its pointer, and
// kept until the ball goes. The picture follows the ball's display fields (sprVisible,
// sprAlpha, bmpName); while the cue ball is dragged, the picture leads and the ball's
// position follows it.
#include "kit/EventDispatcher.h"
#include "kit/Geom.h"

#include <cstdint>
#include <memory>

class Ball;
struct ViewContext;
class BallView;
namespace kit {
class Bitmap;
class MouseEvent;
class Sprite;
}

class BallSprite {
public:
    BallSprite(Ball& ball, BallView& view);
    ~BallSprite();
    BallSprite(const BallSprite&) = delete;
    BallSprite& operator=(const BallSprite&) = delete;

    Ball& ball;
    // The flat picture and the sprite that holds it and takes the pointer. The table view
    // adds spr to its layer.
    std::shared_ptr<kit::Sprite> spr;
    std::shared_ptr<kit::Bitmap> bmp;
    std::int32_t g_oldx = 0, g_oldy = 0;  // where a refused drop puts the cue ball back
    double dx = 0, dy = 0;                // the last hit test's offsets from the picture's centre

    // Hands the ball's sprVisible and sprAlpha on to the sprite.
    void Sync();
    // Centres the picture on the table-view point (sx, sy).
    void Place(double sx, double sy);
    // Centres the picture on the ball's table position.
    void PlaceAtBall();
    // The ball's picture name changed; a missing picture keeps the one shown.
    void PictureChanged();
    // Follows the ball's m_bListening.
    void SyncListening();
    void Resize();

    // -- pointer input and ball in hand -----------------------------------------------------
    void ProcessTriggered();
    void OnMouseDown(kit::MouseEvent& e);
    void OnMouseUp(kit::MouseEvent& e);
    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);
    // Selects this ball for the cue when the player may shoot now.
    void Click();
    // Centres the picture on the table-view point (x, y) and takes the table position from it.
    void SetPosition(int x, int y);
    void CueBallGrab();
    // Where the held cue ball's picture may go (its top-left corner, in the ball layer): the
    // break area on the break, the whole cloth inside the cushions otherwise.
    kit::Rectangle CueBallDragRegion() const;
    // A whole-pixel centre point (ball layer) moved onto the nearest whole-pixel place the
    // drag region allows, so a ball put down toward a rail never lies on it.
    void ClampToCueBallRegion(int& cx, int& cy) const;
    void CueBallRelease();
    // Strictly within radius of the picture's centre (table-view pixels).
    bool CheckHitTest(double x, double y, double radius);

    // A press ends: the cue ball is no longer held and the table screen's press is over. It
    // needs no picture, so the view runs it for every ball.
    static void MouseUp(BallView& view);

    // The text shown when a dropped cue ball would overlap another ball.
    static constexpr const char* kPlacementRefused = "Cue-Ball cannot be placed there.";

private:
    void installListeners();
    void removeListeners();
    // Where the cue ball was put down, for everyone at the local table.
    void SendCueBallPlace();

    BallView& view_;
    ViewContext& ctx;  // the view's
    kit::ListenerToken downToken_ = 0;
    kit::ListenerToken upToken_ = 0;
};
