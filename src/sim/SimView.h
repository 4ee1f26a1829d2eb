#pragma once
// SimView: what the simulation shows. The play controller and its balls tell it what happened
// to a ball (placed, taken out of play, its picture fields changed) and the moments of a
// table's life that the table view draws (set-up, a rack, rebuilt spheres); the view reads
// the ball's display state itself and makes its picture and 3D sphere follow. What a frame
// step did (the balls it draws, sounds, the end of a shot, the widgets' step) is not called
// from inside the step: the table screen reads it from the step's SimEvents afterwards and
// calls the view itself (PlaySound here; the rest on the table view). The table view
// implements them; a headless run leaves them all at their defaults, which do nothing. No
// hook may feed anything back into the physics: a shot must come to the same rest whether or
// not anything is drawn.
//
// Called by Ball and Console, and by the readers of SimEvents (PlaySound; the table view's
// own drawing of a frame's balls goes through its sphere and picture hooks). One SimView
// serves all the balls of a play controller; the ball's index (Ball::m_idx) names its sphere.
#include "SimEvents.h"

#include <optional>

class Ball;

class SimView {
public:
    virtual ~SimView() = default;

    // Start one of the ball's three sounds at this volume (start 0, no loop, centre pan). The
    // reader of a step's events calls it (PlayEventSounds), never the step itself.
    virtual void PlaySound(const Ball&, BallSfx, double /*volume*/) {}

    // -- one ball ------------------------------------------------------------------------------
    // The ball's picture fields changed (sprVisible, sprAlpha, bmpName, m_bListening): its
    // picture, if it has one, follows them.
    virtual void PictureChanged(const Ball&) {}
    // The ball was placed (Init): with the 3D view its sphere is whole again, and shown when
    // the ball is in play; its picture follows its fields.
    virtual void BallPlaced(const Ball&) {}
    // The ball left play: its sphere, when ready, hides, and its picture follows its fields.
    virtual void BallRemoved(const Ball&) {}

    // -- the 3D spheres ------------------------------------------------------------------------
    // The renderer has its context and its spheres: the ball shows through its sphere, not its
    // picture. The physics never depends on it.
    virtual bool Render3DReady() const { return false; }
    // The ball's sphere is made, where the ball lies.
    virtual void CreateSphere(const Ball&) {}
    // Roll the sphere from the ball's last move and spin (m_P, m_POld, m_W, m_wSide): a ball
    // placed, and every ball the frame draws in play (the table screen's call then).
    virtual void AdjustSphereOrientation(const Ball&) {}

    // -- the table's moments -------------------------------------------------------------------
    // The first set-up, in order: the table layer (before the balls), the balls, the aiming
    // widgets (after the boundary and the pockets), the text pools.
    virtual void SetupTableLayer() {}
    // All sixteen table balls were made, at a table of this game (none: no table is
    // served); the potted-ball board shows that game's balls.
    virtual void BallsCreated(std::optional<int> /*gameType*/) {}
    virtual void SetupWidgets() {}
    virtual void SetupLabels() {}
    // One ball is about to go.
    virtual void BallDestroyed(const Ball&) {}
    // The play controller goes (after its balls): the view must not reach it any more.
    virtual void ConsoleDestroyed() {}
    // Every sphere was made again (a new 3D context); the balls out of play are potted.
    virtual void SpheresRebuilt() {}
    // A new rack has been placed.
    virtual void Reracked() {}

    // -- aiming --------------------------------------------------------------------------------
    // A pointer move on the local player's turn, also during a shot: the close-up steps.
    // Then, while the player may aim and once the aim error follows the aim, the cue, power
    // bar, mouse control and a dragged cue ball step, then the fine tuner. Stepping moves the
    // aim the player holds: each writes the aim as it now stands back into the input the rest
    // of the pointer move goes on with.
    virtual void CloseUpPointerMoved(FrameInput& /*in*/) {}
    virtual void AimPointerMoved(FrameInput& /*in*/) {}

    // -- the prediction's drawing --------------------------------------------------------------
    // A prediction ended; the view draws what it left (see Prediction).
    virtual void ShowPrediction(const Prediction& /*p*/) {}
};
