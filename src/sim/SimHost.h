#pragma once
// SimHost: what the play controller asks of the game around it at set-up, racks and relayed
// strikes: where the local player is, the table registry and the rules. What a frame step or
// an aim needs (the seat, the clock, the aim the player holds, which balls are legal targets)
// comes in a FrameInput, and what it did (the sounds, the strike, the rest report) goes out
// in SimEvents (SimEvents.h). Each hook has a neutral default, so a play controller runs headless
// (the tests, the benchmarks, the development server) with no game around it; HeadlessHost
// is that stand-in with a little state of its own. The table-screen controller implements
// the real one.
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
    // the lobby: set-up and racks read its game type.
    virtual int MyTableIdx() const { return -1; }

    // -- the table registry ------------------------------------------------------------------
    virtual int TableGameType(int /*table*/) const { return 0; }

    // -- the rules ---------------------------------------------------------------------------
    // The rules object is made anew for that game.
    virtual void SetGameType(int /*gameType*/) {}
    // The rules judge that game (made anew only when they judged another) and answer which
    // rack they want (their m_rulesType); -1 without rules.
    virtual int RulesFor(int /*gameType*/) { return -1; }
    // The rules reset for a new rack.
    virtual void RulesReRack(bool /*bTurn1P*/) {}
};
