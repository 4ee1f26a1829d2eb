#pragma once
// Console: the play controller of the table screen. It owns the sixteen balls, the table
// boundary (ObstacleCourse), the pockets (PocketCtrl) and the cushion-error band; it racks
// the balls from the server's seed, steps the physics nine times a frame and reports the end
// of a shot, replays relayed strikes, computes the aim error and predicts the shot being
// aimed.
//
// Created once by the table-screen controller and kept for the run. Everything outside the
// simulation (the table registry, the rules, the protocol, the aiming widgets, the table
// view) is reached through the SimHost it is given, and the balls' pictures, spheres and
// sounds through its BallView; with neither, it runs headless on a HeadlessHost of its own.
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
#include "base/CRandom.h"
#include "base/CVector.h"
#include "view/FontEngine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class BallView;
namespace kit {
class Sprite;
}

class CControlsHelper;
class CGameButtons;
class CPowerBar;
class CRender3D;
class Cue;
class DrawAimFineTuner;
class DrawMiniCam;
class DrawSightLine;
class DrawTable;
class HeadlessHost;
class MouseCtrl;
class SimHost;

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

    // -- the table widgets the screen display lays out and aims with ------------------------
    // Built by the table view and the shot-input code; each stays null until that code exists
    // (and without a game around the play controller), so every user checks for null.
    std::shared_ptr<DrawTable> drawTable;
    std::shared_ptr<Cue> cue;
    std::shared_ptr<MouseCtrl> mouseCtrl;  // the aiming input
    std::shared_ptr<DrawMiniCam> drawMiniCam;
    std::shared_ptr<CControlsHelper> controlsHelper;
    std::shared_ptr<DrawSightLine> drawSightLineCueBall;
    std::shared_ptr<DrawSightLine> drawSightLineObjectBall;
    std::shared_ptr<CPowerBar> powerBar;
    std::shared_ptr<DrawAimFineTuner> drawAimFineTuner;  // null while the fine tuner is not shown
    std::shared_ptr<CGameButtons> gameButtons;            // null while the dialog does not exist
    std::shared_ptr<CRender3D> render3D;                  // null without a 3D view
    bool bCreatedButtonsDlg = false;                      // the game-button dialog exists
    bool CreatedButtons() const { return bCreatedButtonsDlg; }
    // The table's game buttons (start, search, practice), made once on the first table that
    // waits for its players; later calls keep the bar there is.
    void CreateButtonsDlg();
    // Shows or hides the end-practice button.
    void ShowEndPracticeButton(bool show);
    // The text engines of the table: the 16 name labels (GameText) and the two status lines,
    // one slot each, so a new status text replaces the last. The other pools stay plain
    // containers until their widgets fill them.
    std::shared_ptr<FontEngine> GameText, TableInfoText, TableInfoTextSub;
    std::shared_ptr<kit::Sprite> CuePowerText, CueInfoText, FineTunerInfoText;
    std::shared_ptr<kit::Sprite> gameEndpractice_spr;  // the end-practice button, hidden until asked

    // Re-lays the controller's own widgets after a screen change.
    void ReSize();
    // The strike prompt: nothing creates it yet, so hiding it has nothing to remove.
    void ShowStrikeCueBallHelper(bool show) { (void)show; }
    // A release anywhere on the stage ends every ball's press.
    void MouseUp();

    // -- the display ---------------------------------------------------------------------------
    // The controller's display layer: every table object it builds becomes a child of it.
    // A headless controller has none, and then set-up builds only the simulation's objects.
    // The table screen calls CreateDisplay before it puts the controller on the stage.
    kit::Sprite& CreateDisplay();
    kit::Sprite* display() const { return display_.get(); }
    // The controller reached the stage: builds the 3D view once, before the first set-up.
    void onStage();
    // The 3D view's context exists: set-up, then the view mode that context allows.
    void OnContext3DCreated(bool hardware);
    // true: the 3D view draws the cloth, so the flat table picture hides; false: the flat
    // picture and the balls' flat pictures show again, with the potted-balls board.
    void Enable3D(bool flag);
    // The context is software only: the 3D view leaves the display for good.
    void Disable3D();
    // A false flag hides every 3D ball while the 3D view is on.
    void Show3D(bool flag);

    explicit Console(SimHost* host = nullptr, BallView* view = nullptr);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    SimHost& host() { return *host_; }
    const SimHost& host() const { return *host_; }
    // The view hooks, or null when nothing draws (headless).
    BallView* ballView() const { return view_; }

    // -- set-up ------------------------------------------------------------------------------
    // The first call builds the table: balls, boundary, pockets and cushion-error band, and,
    // when the controller has a display, the table layer, cue, close-up, tutorial, power bar,
    // sight lines, text pools and end-practice button as its children (the host adds what it
    // owns). Later calls only rebuild the 3D balls while 3D is on.
    void Setup();
    void Init();
    void InitTable();
    void InitBalls();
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
    void ProcessEnterFrame();
    // One physics sub-step; true when something moved.
    bool ProcessBalls();
    void SimEndReceive(std::int32_t unused = -1);
    void HitCushionBallsInit();
    void DrawBalls();
    void ProcessBallsTriggered();
    void DisplayText();

    // -- relayed strikes ---------------------------------------------------------------------
    // Applies a strike relayed by the server to the ball it names. A strike that arrives
    // while balls still move, names another rest state or a ball that is not in play, or
    // carries a value no client could have sent (not finite, or out of range) is ignored with
    // a trace line, and false is returned; nothing on the table changes.
    bool ReplayStrike(const RelayedStrike& strike);

    // -- racks -------------------------------------------------------------------------------
    void ReRack(bool bTurn1P, std::int32_t seed, std::int32_t gameType);
    void RandomizePack(bool layout, std::int32_t gameType);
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
    void SetCueBall(double x, double y);
    bool ColideWithObjectBall(std::int32_t idx);
    bool CueBallColideWithObjectBall();

    // -- aim error ---------------------------------------------------------------------------
    void ProcessMouseMove();
    void CalculateError();
    void CalculateErrorNew();

    // -- shot prediction ---------------------------------------------------------------------
    void TestBall(double x, double y, bool force = false, bool screenPoint = true);
    double GetObjectBallExitAngle(const CVector& aim, const CVector& ballPos, std::int32_t struck,
                                  std::int32_t target, double error);

    // The object-ball line's colour for the ball touched, by the picture set in force.
    static std::int32_t ObjectBallLineColour(std::int32_t number, bool ownColours);

    // The ball at index i when it exists, else null.
    Ball* ball(std::int32_t i) const;

private:
    // The table objects of the first set-up that only a displayed controller needs.
    void setupTableLayer();
    void setupWidgets();
    void setupLabels();
    // Adds a table object to the display layer.
    void adopt(const std::shared_ptr<kit::Sprite>& child);
    // Puts `count` rack positions on the table from rack[], one jitter read per position.
    void placeRack(const double* rowX, const int* rowSizes, int rows);
    void takeTestBallState(const Ball& from, std::int32_t idx);

    std::unique_ptr<HeadlessHost> ownHost_;
    SimHost* host_ = nullptr;
    std::unique_ptr<BallView> ownView_;  // only when shown without a view of its own
    BallView* view_ = nullptr;
    std::unique_ptr<ContactTable> contacts_;
    std::shared_ptr<kit::Sprite> display_;
};
