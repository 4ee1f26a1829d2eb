#pragma once
// The rules of the four games as a judgement: from the rack's state and the balls of a shot
// at rest, what the shot means (fouls, the turn, the groups, re-spots, ball in hand, a won
// rack, the lines to show). It knows nothing of screens, chat or the network: every client
// at a table and the development server judge each shot with it on the same inputs, and each
// applies the verdict in its own way (a client shows it, the server holds the players to it).
//
// Balls are addressed by index in the console's list: 0 the cue ball, n object ball n. A game
// covers balls 0..LastBall(game); its key ball (the 8, 9, 6 or 15) decides the rack.
//
// Sources: Judgement.cpp holds the steps the games share and the entry points; EightBall.cpp,
// NineBall.cpp and Rotation.cpp (6- and 15-ball) judge one game family each.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Console;

namespace rules {

enum Game : std::int32_t { kEightBall = 0, kNineBall = 1, kSixBall = 2, kFifteenBall = 3 };

// The key ball and the highest ball of a game; 8-ball's for a number that is no game.
std::int32_t KeyBall(std::int32_t game);
std::int32_t LastBall(std::int32_t game);

// 8-ball's pot codes: what a potted ball leaves in RackState::potted.
enum Group : std::int32_t { kGroupNone = 0, kGroupSpots = 1, kGroupStripes = 2, kGroupEight = 3 };

// What the rules remember between the shots of a rack. The same on every client at the table
// and on the server.
struct RackState {
    std::int32_t game = kEightBall;
    // Per ball 0..LastBall: -1 until an earlier shot recorded it potted, then its pot code
    // (its number; 8-ball's group code). The cue ball and the key ball are never recorded.
    // Empty before the first rack: a judgement then starts the records empty.
    std::vector<std::int32_t> potted;
    bool breakShot = true;      // the next shot judged is the rack's break
    bool turn1P = true;         // seat 0 is to shoot
    // The player to shoot holds ball in hand: the last judged shot was a foul, or the
    // opponent's clock ran out.
    bool inHand = false;
    // The lowest-ball games' legal first contact; 0 in 8-ball. A rest report carries the
    // sender's value, which a client takes before judging.
    std::int32_t nextBall = 0;
    std::int32_t p1Spots = -1;  // 8-ball: -1 open, 1 seat 0 plays the spots, 0 the stripes
    std::int32_t runout1P = 0, runout2P = 0;  // 8-ball, per seat: 1 while a run-out is possible
    std::int32_t runout = 0;    // the other games: 1 while the rack can still count as a run-out
    bool pushShot = false;      // 9-ball: the next shot judged is a push

    // The rules' value a rest report carries (8-ball's groups, otherwise the next ball).
    std::int32_t ReportedValue() const;
};

// A fresh rack of `game`, the breaker seat 0 when turn1P.
RackState NewRack(std::int32_t game, bool turn1P);

// What else a shot's judgement reads besides the balls.
struct ShotFacts {
    bool practice = false;          // a practice table: no turn changes, no won rack
    bool callShots = false;         // the table plays call shots
    std::int32_t calledPocket = -1; // the pocket the striker called, -1 none
};

// A line the judgement posts, as data; LineText words it with the seat's name.
struct Line {
    enum Kind : std::int32_t {
        kScratch,        // "Foul - Scratch"
        kNoCushion,      // "Foul - Cue Ball must hit cushion after object ball"
        kWrongPocket,    // "End of Turn! - Wrong Pocket"
        kFouled,         // "<name> has fouled! - Ball In Hand" (seat: the shooter)
        kRanOutOfTime,   // "<name> has ran out of Time - Foul!" (seat: the shooter)
    };
    Kind kind;
    std::int32_t seat = -1;
    bool operator==(const Line&) const = default;
};

// The line's text; `name` stands for the line's seat where the line names one.
std::string LineText(const Line& line, const std::string& name);

struct Verdict {
    std::vector<Line> lines;       // in the order posted
    bool fouled = false;
    // The state's turn1P was flipped: the shot ended the visit (or was a push shot). Also on
    // a won rack: the winner's own client reports the rack and keeps the turn (it undoes the
    // flip), the other clients show the flip until the game-over message arrives.
    bool turnPasses = false;
    bool cueBallRespotted = false;
    std::int32_t cueBallTries = 0;  // places tried for the cue ball (its re-spot's trace)
    bool keyBallRespotted = false;
    // The rack is won on this shot: the winner's seat and whether it counts as a run-out.
    std::optional<std::int32_t> winnerSeat;
    bool runout = false;
    // 9-ball: the question the player now on turn is asked.
    enum Question : std::int32_t { kNone, kPlayPushShot, kPutOpponentInPlay } question = kNone;
    bool practiceCleared = false;  // no object ball left on a practice table
};

// The question's text, "" for none.
std::string QuestionText(Verdict::Question question);

// Judges the shot that came to rest on `balls` (a rest state already applied to it), makes
// the re-spots on it, and moves `state` on to the next shot. Deterministic: the same state,
// balls and facts give the same verdict and the same re-spotted balls everywhere. The shooter
// is state.turn1P as it stands (a client sets it from its table record first).
Verdict Judge(RackState& state, Console& balls, const ShotFacts& facts);

// The shooter's clock ran out. In a game: a foul, the turn passes with ball in hand. On a
// practice table only the line is posted.
Verdict TimeExpired(RackState& state, bool practice);

// Every ball already potted on `balls` counts as potted by an earlier shot (a newcomer's rules).
void MarkPottedBallsRecorded(RackState& state, const Console& balls);

// May the cue ball touch ball `ballIdx` first (the aiming's question)? An 8-ball practice
// table says yes to any index; elsewhere -1 (no ball met) and a ball that does not exist
// are never legal.
bool IsTargetLegal(const RackState& state, const Console& balls, std::int32_t ballIdx, bool practice = false);

} // namespace rules
