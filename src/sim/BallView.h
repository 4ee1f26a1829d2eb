#pragma once
// BallView: what a ball shows and sounds like. The simulation calls these hooks where a
// ball's picture, 3D sphere or sound must follow its state; the table view implements them
// and a headless run leaves them all at their defaults, which do nothing. No hook may feed
// anything back into the physics: a shot must come to the same rest whether or not anything
// is drawn.
//
// Called by Ball and Console. One BallView serves all the balls of a play controller; the
// ball's index (Ball::m_idx) names its sphere. The ball's flat picture is its own sprite
// (Ball::spr); the hooks below reach what surrounds it on the table screen: the aiming's
// mouse control and cue, the table texts, the shop and the table registry's shot state.
#include <cstdint>
#include <memory>
#include <string>

class Ball;
class CRender3D;
class CVector;

// One text of the table's text pools, as the table view creates it.
struct TableText {
    std::string text;
    double x = 0, y = 0;
    int size = 0;
    std::uint32_t colour = 0;
    bool fade = false;
    int fadeDelay = 0;
    bool centred = false;
};

enum class BallSfx { CueStrike, Ball2Ball, Ball2Pocket };

class BallView {
public:
    virtual ~BallView() = default;

    // Start one of the ball's three sounds at this volume (start 0, no loop, centre pan).
    virtual void PlaySound(const Ball&, BallSfx, double /*volume*/) {}

    // -- the 3D spheres ---------------------------------------------------------------------
    // The play controller's 3D renderer, set when the controller builds it. The hooks below
    // drive its spheres (slot = ball number) and do nothing without it or without a sphere
    // in the slot named; a view that draws elsewhere overrides them.
    std::weak_ptr<CRender3D> renderer;
    // The renderer has its context and its spheres (its bReady); only then are the sphere
    // hooks below worth calling. The physics never depends on it.
    virtual bool Render3DReady() const;
    virtual void CreateSphere(const Ball&);
    virtual void ShowSphere(int idx, bool show);
    virtual void SetSphereAlpha(int idx, double alpha);
    virtual void UpdateSphereTransform(int idx, const CVector& position);
    // Roll the sphere from the ball's last move and spin (m_P, m_POld, m_W, m_wSide, 31).
    virtual void AdjustSphereOrientation(const Ball&);
    // After a re-rack: every sphere re-aims its texture.
    virtual void InitAdjustOrientation();
    // After the 3D balls are rebuilt: positions, smoothing and detail.
    virtual void RefreshSpheres();

    // -- pointer input and ball in hand ------------------------------------------------------
    // The shop panel opens or closes (a press on a ball closes it).
    virtual void ShopShow(bool /*show*/) {}
    // The table-screen controller's bBallMouseDown.
    virtual void SetBallMouseDown(bool /*down*/) {}
    // The aiming's mouse control: the pointer went over or off the cue ball, a click at a
    // stage point, and the reset of its click state.
    virtual void MouseOverCueBall() {}
    virtual void MouseOutCueBall() {}
    virtual void MouseCtrlClick(double /*x*/, double /*y*/, bool /*ball*/) {}
    virtual void MouseCtrlResetClick(bool /*force*/) {}
    // The cue aims at this ball from now on (Cue.SetBallSelect).
    virtual void CueSetBallSelect(int /*idx*/) {}
    // The table's last shot has ended (the table registry's GetSimEnd).
    virtual bool GetSimEnd(int /*table*/) const { return true; }
    // The next shot is the break, so ball in hand is kept behind the head string.
    virtual bool IsBreak() const { return false; }
    // The play controller's secondary table text (TableInfoTextSub) shows this.
    virtual void ShowTableInfoTextSub(const TableText&) {}
    // A dropped cue ball was accepted, and its position reported to the server.
    virtual void CueBallPlaced(const Ball&) {}
};
