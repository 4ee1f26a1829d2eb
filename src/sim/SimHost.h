#pragma once
// SimHost: what the play controller asks of the game around it at set-up and racks: the game
// of the table it serves and the rules. What a frame step or an aim needs (the seat, the clock,
// the aim the player holds, which balls are legal targets) comes in a FrameInput, and what it
// did (the sounds, the strike, the rest report) goes out in SimEvents (SimEvents.h). Each hook
// has a neutral default, so a play controller runs headless (the tests, the benchmarks, the
// development server) with no game around it; HeadlessHost is that stand-in with a little
// state of its own. The table-screen controller implements the real one.
//
// What the table shows goes through SimView, not here.
//
// Nothing the physics computes may depend on a hook that only one client calls: the
// sub-steps read no hook at all.
#include <optional>

class SimHost {
public:
    virtual ~SimHost() = default;

    // The game played at the table the play controller serves (the local player's, where he
    // sits or watches); none in the lobby. Set-up and the 3D balls read it.
    virtual std::optional<int> ServedGameType() const { return std::nullopt; }

    // -- the rules ---------------------------------------------------------------------------
    // The rules object is made anew for that game.
    virtual void SetGameType(int /*gameType*/) {}
    // A rack of that game is about to be placed: the rules judge that game (made anew only
    // when they judged another), start the rack with this player to break, and answer which
    // rack they want (their m_rulesType); -1 without rules, which then start nothing.
    virtual int RulesReRack(int /*gameType*/, bool /*bTurn1P*/) { return -1; }
};
