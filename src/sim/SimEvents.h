#pragma once
// What the play controller is given for a step and what it hands back.
//
// FrameInput: the facts of the game around it that a step needs, read by the table screen
// before the step (a headless run passes the default: a watcher at table 0 who never reports).
// None of it reaches the physics sub-steps: the table index only decides whether the step runs
// at all, the seat facts only whether the rest is reported, the clock only the frame-rate
// text, and the aim only the prediction and the aim error.
//
// SimEvents: what happened, in the order it happened, for the game around it to act on AFTER
// the step (or right after a strike): the balls the frame draws, the sounds, the strike's
// effect on the shot clock, and the rest report. A reader goes through it in this order:
//   1. `drawn`, front to back: the view draws each ball as it lies now (see DrawnBall);
//   2. `events`, front to back: each strike, contact, cushion hit and pocket drop; an event
//      whose `sounds` is set plays its sound at its volume (the strike's effect on the shot
//      clock comes before the strike's own sound);
//   3. `rest`, when the shot came to rest: the shot ended, then, when `report` is set, the
//      table's rest-state count goes up, the rest state is sent (the balls as they were at
//      the moment of rest, which the end of that frame may still settle) and the view hears
//      that it was reported;
//   4. when `stepped`, the widgets and labels step (with `activeSim`), then the frame rate
//      shows when `frameRate` holds a new average.
#include "proto/GameMessages.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

enum class BallSfx { CueStrike, Ball2Ball, Ball2Pocket };

// The aim the player holds, as the table screen's widgets have it.
struct AimInput {
    bool myTurn = false;          // the local player's turn, in a game or at practice
    bool gameReady = false;       // the table screen is ready for aiming
    int cueBallSelect = -1;       // the ball the cue addresses, -1 none
    int cueSelect = 0;            // the aiming's phase: 0 idle, 1 aiming, 2 shot set, 3 striking
    double cueX = 0, cueY = 0, cueZ = 0;  // the cue's direction
    double powerPercent = 0;
    double sightLineAngleCueBall = 0;
    double sightLineAngleObjectBall = 0;
    bool cueBallHeld = false;     // ball in hand: the cue ball is being placed
    double pointerX = 0, pointerY = 0;  // the aiming control's pointer, stage pixels
    double originX = 0, originY = 0;    // the table screen's place on the stage
    // Which balls the rules let the shot touch first; the ghost ball's picture says so.
    std::array<bool, 16> legalTarget = [] {
        std::array<bool, 16> a{};
        a.fill(true);
        return a;
    }();
};

// Where the local player sits, for the decision to report a rest.
struct SeatInput {
    int tableIdx = -1;            // the local user's table, -1 none
    int seatIdx = -1;             // the local user's seat, -1 watching
    bool gameStarted = false;     // that table's game is in play
    bool practice = true;         // that table is a practice table
};

struct FrameInput {
    int tableIdx = 0;             // the table shown; -1 (the lobby) steps nothing
    int gameType = 0;             // that table's game
    std::int32_t nowMillis = 0;   // the clock the frame rate is measured with
    SeatInput seat;
    AimInput aim;
};

// The shot prediction's drawing, as the last prediction left it: what the view changes.
// Unchanged parts keep what an earlier prediction drew.
struct Prediction {
    enum class Show : std::uint8_t { Unchanged, Hidden, Shown };
    // The ghost ball's picture turns legal or illegal (only when the target's legality
    // changed since the last contact predicted).
    std::optional<bool> ghostLegal;
    // The ghost ball: hidden while the prediction ran without a contact, shown at alpha 0.5
    // with its centre on (ghostX, ghostY), table-view pixels, at a contact.
    Show ghost = Show::Unchanged;
    double ghostX = 0, ghostY = 0;
    // The object ball's line from (lineX, lineY) pixels at `lineAngle` degrees, with its
    // colour and error cone; hidden when nothing is touched.
    Show line = Show::Unchanged;
    double lineX = 0, lineY = 0, lineAngle = 0, lineCone = 0;
    std::int32_t lineColour = 0;
};

struct SimEvent {
    enum class Kind : std::uint8_t { Strike, Contact, Cushion, Pot };
    Kind kind = Kind::Strike;
    std::int32_t ball = -1;       // the ball struck, touching, at the cushion or dropping
    std::int32_t other = -1;      // Contact: the ball touched; Pot: the pocket
    bool relayed = false;         // Strike: replayed from the server's relay
    bool sounds = false;          // false only for a click the throttle held back
    BallSfx sfx = BallSfx::CueStrike;
    double volume = 0;
};

// A ball the frame draws. The step decides which (a ball still moving, one placed since the
// last frame or the cue ball being dragged) and does the ball's own share of the drawing; the
// view does the rest, from the ball as it lies at the end of the step.
struct DrawnBall {
    enum class Kind : std::uint8_t {
        // In play: the sphere, when the 3D view shows it, rolls from the ball's last move and
        // goes where the ball lies, its pocket fade with it; the picture follows the ball's
        // fields and, unless the ball is being dragged, its place.
        InPlay,
        // Out of play: only the picture follows the ball's fields.
        Picture,
    };
    std::int32_t ball = -1;
    Kind kind = Kind::InPlay;
    bool operator==(const DrawnBall&) const = default;
};

struct RestEvent {
    bool report = false;          // this client is seated at a game in play or at practice
    int tableIdx = -1;            // the table whose rest-state count goes up
    proto::RestState balls;       // domino and ball records at the moment of rest, when reported
};

struct SimEvents {
    // Set by a frame step that ran, in ball order; empty otherwise.
    std::vector<DrawnBall> drawn;
    std::vector<SimEvent> events;
    std::optional<RestEvent> rest;
    // Set by a frame step that ran (not in the lobby, not for a strike's events): the
    // table's widgets and labels step after it, told whether the balls still move, and a
    // new frame-rate average is shown when there is one.
    bool stepped = false;
    bool activeSim = false;       // the frame's last sub-step still moved
    std::optional<double> frameRate;

    void clear() {
        drawn.clear();
        events.clear();
        rest.reset();
        stepped = false;
        activeSim = false;
        frameRate.reset();
    }
};
