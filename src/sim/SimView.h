#pragma once
// SimView: what the simulation shows. The play controller and its balls call these hooks
// where a ball's picture or 3D sphere must follow its state, at the moments of a table's
// life that the table view draws (set-up, a rack) and when a shot prediction ends. What a
// frame step did (sounds, the end of a shot, the widgets' step) is not called from inside
// the step: the table screen reads it from the step's SimEvents afterwards and calls the
// view itself (PlaySound here; the rest on the table view). The table view implements them;
// a headless run leaves them all at their defaults, which do nothing. No hook may feed
// anything back into the physics: a shot must come to the same rest whether or not anything
// is drawn.
//
// Called by Ball and Console, and by the readers of SimEvents (PlaySound). One SimView serves all the balls of a play controller; the
// ball's index (Ball::m_idx) names its sphere.
#include "SimEvents.h"

#include <cstdint>

class Ball;
class CVector;

class SimView {
public:
    virtual ~SimView() = default;

    // Start one of the ball's three sounds at this volume (start 0, no loop, centre pan). The
    // reader of a step's events calls it (PlayEventSounds), never the step itself.
    virtual void PlaySound(const Ball&, BallSfx, double /*volume*/) {}

    // -- the flat pictures -------------------------------------------------------------------
    // The ball's display fields (sprVisible, sprAlpha) changed: its picture, if it has one,
    // follows them.
    virtual void SyncPicture(const Ball&) {}
    // The ball is drawn where it lies now (m_P, in table units).
    virtual void PlacePicture(const Ball&) {}
    // The ball's picture name (bmpName) changed.
    virtual void PictureChanged(const Ball&) {}
    // The ball started or stopped taking the pointer (m_bListening).
    virtual void ListeningChanged(const Ball&) {}
    // All sixteen table balls were made, and one is about to go.
    virtual void BallsCreated() {}
    virtual void BallDestroyed(const Ball&) {}
    // The play controller goes (after its balls): the view must not reach it any more.
    virtual void ConsoleDestroyed() {}

    // -- the 3D spheres ------------------------------------------------------------------------
    // The renderer has its context and its spheres; only then are the sphere hooks below
    // worth calling. The physics never depends on it.
    virtual bool Render3DReady() const { return false; }
    virtual void CreateSphere(const Ball&) {}
    virtual void ShowSphere(int /*idx*/, bool /*show*/) {}
    virtual void SetSphereAlpha(int /*idx*/, double /*alpha*/) {}
    virtual void UpdateSphereTransform(int /*idx*/, const CVector& /*position*/) {}
    // Roll the sphere from the ball's last move and spin (m_P, m_POld, m_W, m_wSide).
    virtual void AdjustSphereOrientation(const Ball&) {}
    // After a re-rack: every sphere re-aims its texture.
    virtual void InitAdjustOrientation() {}
    // After the 3D balls are rebuilt: positions, smoothing and detail.
    virtual void RefreshSpheres() {}
    virtual void RenderFirstFrames() {}

    // -- the table's moments -------------------------------------------------------------------
    // The first set-up, in order: the table layer (before the balls), the aiming widgets
    // (after the boundary and the pockets), the text pools.
    virtual void SetupTableLayer() {}
    virtual void SetupWidgets() {}
    virtual void SetupLabels() {}
    // The potted-ball board shows this game's balls.
    virtual void SetDrawBallStats(int /*gameType*/) {}
    // A new rack is on its way (the chalk marks go) and has been placed (the potted-ball
    // board brings back the balls the last rack faded out).
    virtual void RackCleared() {}
    virtual void Reracked() {}

    // -- aiming --------------------------------------------------------------------------------
    // The aiming widgets step on a pointer move while the player may aim: the close-up first
    // (also during a shot), then the cue, power bar, mouse control and a dragged cue ball,
    // then the fine tuner. Stepping moves the aim the player holds: each writes the aim as
    // it now stands back into the input the rest of the pointer move goes on with.
    virtual void MiniCamProcessTriggered(FrameInput& /*in*/) {}
    virtual void AimWidgetsProcessTriggered(FrameInput& /*in*/) {}
    virtual void FineTunerProcessTriggered(FrameInput& /*in*/) {}

    // -- the prediction's drawing --------------------------------------------------------------
    // A prediction ended; the view draws what it left (see Prediction).
    virtual void ShowPrediction(const Prediction& /*p*/) {}
};
