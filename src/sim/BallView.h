#pragma once
// BallView: what a ball shows and sounds like. The simulation calls these hooks where a
// ball's picture, 3D sphere or sound must follow its state; the table view implements them
// and a headless run leaves them all at their defaults, which do nothing. No hook may feed
// anything back into the physics: a shot must come to the same rest whether or not anything
// is drawn.
//
// Called by Ball and Console. One BallView serves all the balls of a play controller; the
// ball's index (Ball::m_idx) names its sphere.
class Ball;
class CVector;

enum class BallSfx { CueStrike, Ball2Ball, Ball2Pocket };

class BallView {
public:
    virtual ~BallView() = default;

    // Start one of the ball's three sounds at this volume (start 0, no loop, centre pan).
    virtual void PlaySound(const Ball&, BallSfx, double /*volume*/) {}

    // -- the 3D spheres ---------------------------------------------------------------------
    // The renderer has its context and its spheres (its bReady); only then are the sphere
    // hooks below worth calling. The physics never depends on it.
    virtual bool Render3DReady() const { return false; }
    virtual void CreateSphere(const Ball&) {}
    virtual void ShowSphere(int /*idx*/, bool /*show*/) {}
    virtual void SetSphereAlpha(int /*idx*/, double /*alpha*/) {}
    virtual void UpdateSphereTransform(int /*idx*/, const CVector& /*position*/) {}
    // Roll the sphere from the ball's last move and spin (m_P, m_POld, m_W, m_wSide, 31).
    virtual void AdjustSphereOrientation(const Ball&) {}
    // After a re-rack: every sphere re-aims its texture.
    virtual void InitAdjustOrientation() {}
    // After the 3D balls are rebuilt: positions, smoothing and detail.
    virtual void RefreshSpheres() {}

    // -- the flat picture -------------------------------------------------------------------
    // Centre the ball's picture on m_P (table units through VPToScreenTable*).
    virtual void PlacePicture(const Ball&) {}
    // Ball::bmpName changed.
    virtual void PictureChanged(const Ball&) {}
    // The centre of the dragged cue ball's picture in table-view pixels, while it is dragged
    // for ball in hand; false when the view has no picture to report.
    virtual bool DraggedPictureCentre(const Ball&, double& /*x*/, double& /*y*/) { return false; }
    // The ball's mouse listeners go on or off.
    virtual void ListenersChanged(const Ball&, bool /*on*/) {}
};
