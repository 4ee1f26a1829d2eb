#pragma once
// SoakPlayer: the drive's stand-in for a player who plays on and on, rack after rack, with
// random legal shots (baize-drive --soak-racks N --soak-seed S).
//
// On the player's turn with the balls at rest the drive asks it for the next verb, which the
// drive then plays with the pointer as it plays a script's verbs:
//  - with the ball in hand, once a turn: `place` at a random free spot on the cloth;
//  - else `strike`: at a ball the rules let the cue ball hit first. Mostly at the ghost-ball
//    point that sends that ball to a random pocket whose lines are clear (called, where the
//    table calls shots and the break is over), else straight at a legal ball; a random power
//    and a little spin, the tip kept above the lowest the close-up allows. A shot whose cue
//    would lie over a near cushion (the tip then allowed only high on the ball, or nowhere)
//    is passed over for another while one is left.
// Every choice comes from one generator seeded with S, so a run is the same from the same
// seed and the same table. The racks are counted from the table's score as the client holds
// it, and go on counting across matches: when a match ends short of N racks the player
// presses Start again (the drive's `start`, pointer input on the game buttons) and plays the
// next one at the same table. After the N-th rack has ended the player is done and the drive
// lets him quit.
#include "DriveScript.h"

#include <cstdint>
#include <random>
#include <string>

class SoakPlayer {
public:
    SoakPlayer(int racks, std::uint64_t seed);

    // Reads the score at the player's table: a rack that has ended counts from then on.
    void observe();
    int racksEnded() const { return racksEnded_; }
    int racksWanted() const { return racksWanted_; }
    // The racks are played.
    bool finished() const { return racksEnded_ >= racksWanted_; }
    // A match has ended short of the racks, and Start is to be pressed for the next. Asked
    // once per match: the press is then the drive's to make.
    bool takeStart();
    // The matches begun so far.
    int matches() const { return matches_; }
    int shots() const { return shots_; }
    int places() const { return places_; }
    int misses() const { return misses_; }

    // The verb for the player's turn, the balls at rest (DriveAction line 0: no script line).
    DriveAction next();
    // A strike the client did not take (the pointer met another widget on its way): whether
    // another may be tried this turn. The third miss of one turn gives up.
    bool retryAfterMiss();

private:
    DriveAction place();
    DriveAction strike();
    double uniform(double lo, double hi);
    // The turn being played: the racks ended and the rest state it starts from.
    long long turn() const;

    int racksWanted_;
    int racksEnded_ = 0;
    int shots_ = 0, places_ = 0, misses_ = 0;
    std::mt19937_64 random_;
    long long placedTurn_ = -1;  // the turn whose ball in hand was placed
    long long missTurn_ = -1;    // the turn of the last miss, and its misses
    int missesThisTurn_ = 0;
    int matches_ = 0;
    int racksBefore_ = 0;  // the racks of the matches already over
    bool wasStarted_ = false, matchOver_ = false, startTaken_ = false;
};
