#pragma once
// SimHost: what the play controller asks of the game around it: where the local player is,
// the table registry, the rules and the aim the player holds. What a frame step needs of the
// seat and the clock comes in its FrameInput, and what it did (the sounds, the strike, the
// rest report) goes out in its SimEvents (SimEvents.h). Each hook is named after the operation the game's other controllers provide,
// and each has a neutral default, so a play controller runs headless (the tests, the
// benchmarks, the development server) with no game around it; HeadlessHost is that stand-in
// with a little state of its own. The table-screen controller implements the real one.
//
// What the table shows goes through SimView, not here.
//
// Nothing the physics computes may depend on a hook that only one client calls: the
// sub-steps read no hook at all.
class SimHost {
public:
    virtual ~SimHost() = default;

    // -- where the local player is -----------------------------------------------------------
    // The table the player sits or watches at (the shared controller's myTableIdx), -1 in
    // the lobby. The frame step does nothing in the lobby.
    virtual int MyTableIdx() const { return -1; }
    // Slot 0 of the users table: the local user's table and seat (-1 when not seated).
    virtual int LocalUserTableIdx() const { return -1; }
    virtual int LocalUserSeatIdx() const { return -1; }
    virtual bool MyTurn() const { return false; }
    virtual bool MyTurnPractice() const { return false; }
    // The table screen is ready for aiming (CGameCtrl.bGameReady).
    virtual bool GameReady() const { return false; }
    // The table-screen controller's display position; aim points arrive in stage pixels.
    virtual double GameCtrlX() const { return 0; }
    virtual double GameCtrlY() const { return 0; }

    // -- the table registry ------------------------------------------------------------------
    virtual int TableGameType(int /*table*/) const { return 0; }
    // The table's practice value; false when the record has none.
    virtual bool TablePractice(int /*table*/, int& /*practice*/) const { return false; }
    virtual int GetSimEndIdx(int /*table*/) const { return 0; }

    // -- the rules ---------------------------------------------------------------------------
    virtual int RulesGameType() const { return -1; }
    virtual void SetGameType(int /*gameType*/) {}
    // The rules object's m_rulesType: which rack it wants.
    virtual int RulesType() const { return -1; }
    // The rules object of that type resets for a new rack.
    virtual void RulesReRack(int /*rulesType*/, bool /*bTurn1P*/) {}
    virtual bool IsTargetLegal(int /*ballIdx*/) const { return true; }

    // -- the aim the player holds ------------------------------------------------------------
    virtual int CueBallSelect() const { return -1; }   // Cue.ball_select
    virtual int CueSelect() const { return 0; }        // Cue.select
    virtual void CueVectd(double& x, double& y, double& z) const { x = y = z = 0; }
    virtual double PowerPercent() const { return 0; }
    virtual double SightLineAngleCueBall() const { return 0; }
    virtual double SightLineAngleObjectBall() const { return 0; }
    // The cue ball is held for ball-in-hand placement (CCommonCtrl.cueBallGrab).
    virtual bool CueBallHeld() const { return false; }
    // The aiming control's pointer (_lMouseX, _lMouseY).
    virtual double PointerX() const { return 0; }
    virtual double PointerY() const { return 0; }
};
