#pragma once
// Console: the play controller of the table screen. It owns the sixteen balls, the table
// boundary (ObstacleCourse), the pockets (PocketCtrl) and the cushion-error band; it racks
// the balls from the server's seed, steps the physics nine times a frame and reports the end
// of a shot, replays relayed strikes, computes the aim error and predicts the shot being
// aimed.
//
// Created once by the table-screen controller and kept for the run. What it reads of the
// program is its SimConfig, given by whoever made it and kept up to date by the table screen.
// What a frame step, a pointer move or a prediction needs of the game around it (the table
// shown, the local seat, the clock, the aim the player holds, the legal targets) is passed in
// as a FrameInput, and what a step or a strike did (the balls the frame draws, the sounds,
// the strike, the rest and whether to report it, the frame rate) is handed back as SimEvents
// for the table screen to act on afterwards. Set-up and racks still ask the SimHost it is
// given (the served table's game, the rules); a ball placed or taken out of play, the
// table's moments and the prediction's drawing are told to its SimView, which reads the
// balls itself. With neither, it runs
// headless on a HeadlessHost of its own. It holds no display
// object: the table view's controller (TableViewCtrl) builds and lays out the widgets.
//
// Determinism is a contract between clients: every client runs nine sub-steps per frame,
// moves the balls in index order with the pocket test right after each move, then tests
// every ordered pair for contact, and racks from the same seed with the same jitter table.
//
// Sections of Console.cpp: construction and set-up; the frame step and the end of a shot;
// relayed strikes; racks; aim error; shot prediction.
#include "Ball.h"
#include "CCushionError.h"
#include "ContactTable.h"
#include "ObstacleCourse.h"
#include "PocketCtrl.h"
#include "proto/RelayedStrike.h"
#include "SimConfig.h"
#include "SimEvents.h"
#include "base/CRandom.h"
#include "base/CVector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class HeadlessHost;
class SimHost;
class SimView;

class Console {
public:
    static constexpr int kMaxBalls = 16;

    // -- aim and strike ----------------------------------------------------------------------
    double m_cueError = 0;                  // aim error of the current aim, degrees
    double CUE_POWER_PERCENTAGE_SHIFT = 0.08;
    double CUE_POWER_MAX = 1600;
    bool bFirstTime = true;
    bool bGhostBallLegal = true;
    // Slot k holds ball number k; index 0 is the cue ball.
    std::vector<std::unique_ptr<Ball>> balls;
    double _fObjectBallLineAngle = 0;
    double _fSightLineAngle = 0;
    std::unique_ptr<ObstacleCourse> m_ObstacleCourse;
    std::unique_ptr<PocketCtrl> m_PocketCtrl;
    // Balls taking part in play; the loops run below it. Racks reuse it as a counter while
    // they place balls.
    std::int32_t ball_count = 0;
    bool bNothingPotted = false;            // per shot: no ball dropped or left the table yet
    std::int32_t m_dominoHit1st = 0;        // per shot: number of the first ball struck, -1 none
    bool bBallInHand = false;
    double frate = 60;
    double frateCurrent = 60;
    std::int32_t lastExitFrameMillis = 0;
    std::int32_t lastFrameMillis = 0;
    std::int32_t frateagg = 0;
    std::int32_t frate_count = 0;
    std::int32_t playRateSFX = 0;           // click throttle: +20 a click, -1 a frame
    bool bInitialized = false;
    std::unique_ptr<Ball> m_testBall;       // the prediction's ball, never on the table
    std::int32_t SimStage = 0;              // 0 aiming, 1 simulating, 2 rest reported
    static constexpr double DEG2RAD = 3.1415926 / 180;
    static constexpr double RAD2DEG = 180 / 3.1415926;
    static constexpr double BALL_RADIUS = 31;
    std::array<std::int32_t, 15> rack_arr{};   // 8-ball: the group each rack position holds
    std::array<std::int32_t, 15> rack{};       // the number on each rack position, -1 none
    CVector t_Vector3D;
    bool bAddBallEventListenersAdded = false;
    std::unique_ptr<CCushionError> cushionError;
    std::int32_t JustReRackedCounter = 0;   // sub-steps still to run after a re-rack
    std::unique_ptr<CRandom> nRand;
    bool bFirstTimeSetup = true;
    std::int32_t diff = 0;
    bool bReady = false;                    // after the first frame step
    bool m_bTestBallFinished = true;
    std::int32_t m_TestBallCollideObjColour = 0;
    CVector m_TestBallCollideObjPos;
    CVector m_TestBallCollideVA;
    CVector m_TestBallCollideVB;
    double m_strikeDist = 0;                // cue ball to predicted contact, 0 for none
    CVector StartPos, EndPos;
    bool bActiveTestBall = false;
    bool bActiveSim = false;                // the last sub-step of the frame still moved
    CVector p1, p2, Dist, vec, nvec, dist;
    double ErrorObjectLineAngle = 0;
    double oldmousex = 0, oldmousey = 0;
    std::int32_t m_collidedWithBallIdx = -1;
    double cushionErr = 0;
    bool _bMotionLessBalls = true;          // no active ball moved at the start of the frame
    std::array<std::int32_t, 20> rand_lut{};
    std::int32_t rIdx = 0;

    // What the program tells the simulation; see SimConfig. A console keeps its own copy
    // (given when made, or later by Configure), unless it is told to read a configuration that
    // the program keeps live for it (ShareConfig): the table screen's console reads the
    // program's, so a resize or a new 3D context is in force at once. The shared one must
    // outlive the console.
    const SimConfig& config() const { return *config_; }
    void Configure(const SimConfig& c) {
        own_ = c;
        config_ = &own_;
    }
    void ShareConfig(const SimConfig& live) { config_ = &live; }

    explicit Console(SimHost* host = nullptr, SimView* view = nullptr, const SimConfig& config = {});
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    SimHost& host() { return *host_; }
    const SimHost& host() const { return *host_; }
    // The view hooks, or null when nothing draws (headless).
    SimView* ballView() const { return view_; }
    // The view is going away before this play controller: nothing is drawn from now on.
    void ViewDestroyed() { view_ = nullptr; }

    // -- set-up ------------------------------------------------------------------------------
    // The first call builds the table: balls, boundary, pockets and cushion-error band, with
    // the view told of each step (the table layer before the balls, the widgets after the
    // pockets, the text pools last). Later calls only rebuild the 3D balls while 3D is on.
    void Setup();
    void Init();
    void InitTable();
    void CreateBalls();
    void DestroyBalls();
    void Init3DBalls();
    void Set2DActive(bool flag);
    void AddBallEventListeners();
    void RemoveBallEventListeners();

    double S2Vx(double v) const;
    double S2Vy(double v) const;
    double V2Sx(double v) const;
    double V2Sy(double v) const;

    // -- the frame step ----------------------------------------------------------------------
    // Steps the frame and returns what happened since the events were last handed out (a
    // strike made between two steps included), valid until the next call here or to
    // TakeEvents; see SimEvents.h for the order its reader keeps.
    const SimEvents& ProcessEnterFrame(const FrameInput& in = {});
    // What happened since the events were last handed out: a strike's caller reads them at
    // once, so the strike's sound and its effect on the shot clock come when it is made.
    const SimEvents& TakeEvents();
    // Ball and strike record what they do here, in the order they do it.
    void Report(const SimEvent& e) { pending_.events.push_back(e); }
    // A relayed strike is being applied (ReplayStrike), not one made directly on a ball.
    bool Replaying() const { return replaying_; }
    // One physics sub-step; true when something moved.
    bool ProcessBalls(const FrameInput& in = {});
    void SimEndReceive(const FrameInput& in);
    void HitCushionBallsInit();
    // The balls the frame draws, in ball order: each ball is asked Motionless first (it
    // settles a resting ball's leftovers, which every client's simulation does), and one
    // still moving, placed since the last frame (bForceDraw, cleared here) or being dragged
    // does its own share of the drawing (Ball::Draw); the view draws the rest afterwards.
    // Written into `drawn` (emptied first), whose room the step's events keep frame to frame.
    void BallsToDraw(std::vector<DrawnBall>& drawn);
    void DisplayText(const FrameInput& in);

    // -- relayed strikes ---------------------------------------------------------------------
    // Applies a strike relayed by the server to the ball it names. A strike that arrives
    // while balls still move, names another rest state or a ball that is not in play, or
    // carries a value no client could have sent (not finite, or out of range) is ignored with
    // a trace line, and false is returned; nothing on the table changes. The caller, who keeps
    // the tables, says which rest state the strike's table stands at.
    bool ReplayStrike(const RelayedStrike& strike, std::int32_t tableRestState);

    // -- racks -------------------------------------------------------------------------------
    void ReRack(bool bTurn1P, std::int32_t seed, std::int32_t gameType);
    void RandomizePack8Ball(bool layout);
    void RandomizePack9Ball();
    void RandomizePack6Ball();
    void RandomizePack15Ball();
    double GetRandFromLut();
    void RackUp8Ball();
    void RackUp9Ball();
    void RackUp6Ball();
    void RackUpTestBalls();
    void RemoveBalls();
    bool ColideWithObjectBall(std::int32_t idx);
    bool CueBallColideWithObjectBall();

    // -- aim error ---------------------------------------------------------------------------
    // A pointer move while the local player may aim: the aiming widgets step, the aim error
    // follows the aim held and the shot is predicted from the pointer.
    void ProcessMouseMove(const FrameInput& in);
    void CalculateError(const AimInput& aim);

    // -- shot prediction ---------------------------------------------------------------------
    // Predicts the shot aimed from the ball the cue addresses; what the prediction draws is
    // left in `prediction` and shown through the view when it ends.
    void TestBall(const FrameInput& in, double x, double y, bool force = false, bool screenPoint = true);
    Prediction prediction;

    // The line angle (degrees) the target ball `target` would leave along when the test ball,
    // taking ball `struck`'s state, is struck from `ball` towards `aim` and meets it within
    // the prediction's reach; the test ball passes through every other ball. Without a
    // contact the angle is made from 999 radians, a value no real direction has. As in the
    // prediction, the test strike takes no error and no spin: `error` is passed on and has no
    // effect. Nothing in the client asks for it.
    double GetObjectBallExitAngle(const CVector& aim, const CVector& ball, std::int32_t struck, std::int32_t target,
                                  double error);

    // The object-ball line's colour for the ball touched, by the picture set in force.
    static std::int32_t ObjectBallLineColour(std::int32_t number, bool ownColours);

    // The ball at index i when it exists, else null.
    Ball* ball(std::int32_t i) const;

private:
    // Puts `count` rack positions on the table from rack[], one jitter read per position.
    void placeRack(const double* rowX, const int* rowSizes, int rows);
    void takeTestBallState(const Ball& from, std::int32_t idx);

    SimConfig own_;
    const SimConfig* config_ = &own_;
    // Filled as things happen; handed out by swapping with the other, so neither gives up
    // its storage from one frame to the next.
    SimEvents pending_;
    SimEvents handed_;
    bool replaying_ = false;            // a relayed strike is being applied
    std::unique_ptr<HeadlessHost> ownHost_;
    SimHost* host_ = nullptr;
    SimView* view_ = nullptr;
    std::unique_ptr<ContactTable> contacts_;
};

// Plays the sounds among these events through the view, in the order they happened; the
// ball each names must still be on the console (the events of its last step or strike).
void PlayEventSounds(const Console& console, const SimEvents& events, SimView& view);
