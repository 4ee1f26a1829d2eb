#pragma once
// Ball: one ball of the table: position, velocity and spin in table units, state flags,
// pocket state, and the display state its picture and 3D sphere follow.
//
// Owned by the play controller (Console), which creates the sixteen table balls and one
// prediction ball, keeps them in one list indexed by ball number and drives them: nine
// physics sub-steps a frame call Process on each ball in list order, CollideWithPocketsUK
// right after a ball that moved, then CollideWithBall for every ordered pair. The rules and
// the table-screen controller read the flags and re-place balls through Init.
//
// Every client replays each relayed strike and must reach the same rest positions to the
// bit, so the arithmetic follows one fixed order: vector operations per component (x, y,
// z), products before the sums that use them. A ball placed, taken out of play or with new
// picture fields is told to the play controller's SimView; the balls a frame draws and what
// happens (a strike, a contact, a cushion, a drop, each with its sound) are reported to the
// play controller's events, which the table screen hands to the view after the step; none of
// it feeds back into the physics.
//
// The ball holds no display object: the sub-steps write the plain display fields below, and
// the view, told what happened to the ball (placed, drawn, taken out of play), reads them
// for the ball's picture and sphere. The picture and its
// pointer input belong to the table view (BallSprite).
//
// Sections of Ball.cpp: construction and placement; the motion step; cushion contact;
// ball-to-ball contact; pocket capture; the strike; drawing.
#include "CPocketStructure.h"
#include "SimEvents.h"
#include "base/BallFlags.h"
#include "base/CVector.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Console;

// The flag masks are BallFlags' (Ball::Flg_BALL_ACTIVE, ...).
class Ball : public BallFlags {
public:
    // Pure: they take a flags value and give one back; none touches a ball.
    static std::int32_t SetFlag(std::int32_t flags, std::int32_t flag) { return flags | flag; }
    static std::int32_t ClearFlag(std::int32_t flags, std::int32_t flag) { return flags & ~flag; }
    static std::int32_t ToggleFlag(std::int32_t flags, std::int32_t flag) { return flags ^ flag; }
    static bool TestFlag(std::int32_t flags, std::int32_t flag) { return (flags & flag) > 0; }

    // -- constants ---------------------------------------------------------------------------
    // Each is produced by the expression it has always been written as, so the doubles are
    // the ones every client uses (BALL_SLIPPINGFRICT_V, for one, is not 0.036 / 11).
    static constexpr double BALL_RADIUS = 31.0;
    static constexpr double BALL_MAXSPEED = 11.0;
    static constexpr double BALL_ROLLINGFACTOR = 0.0024 / 11;
    static constexpr double BALL_ENERGYFACTOR = 0.95;
    static constexpr double BALL_ENERGYFACTOR_N = 0.93;
    static constexpr double BALL_ENERGYFACTOR_T = 0.93;
    static constexpr double BALL_CUSHIONFACTOR = 0.8;
    static constexpr double BALL_SLIPPINGFRICT_W = 0.09 / 11;
    static constexpr double BALL_SLIPPINGFRICT_V = (0.4 / 11) * 0.09;
    static constexpr double BALL_SIDESPINFRICT = 0.01 / 11;
    static constexpr double BALL_LOSTSIDEFROMIMPACT = 2.6;
    static constexpr double BALL_SIDEFROMIMPACT = 2.2;
    static constexpr double BALL_SIDETRANSFERFACTOR = 0.2;
    static constexpr double BALL_MOTIONLESSV = 0.005;
    static constexpr double BALL_MOTIONLESSW = 0.02;
    static constexpr double BALL_NATURALROLLW = 10.0;
    static constexpr double BALL_NATURALROLLFORCE = 0.4 / 11;
    static constexpr double BALL_ROLLSPINCOLLISIONFACTOR = 5.44 / 11;
    // A shortened pi, as the aiming has always used; the strike's error turn depends on it.
    static constexpr double DEG2RAD = 3.1415926 / 180;
    static constexpr double RAD2DEG = 180 / 3.1415926;

    // -- state read in the inner loops (kept together) ---------------------------------------
    std::int32_t m_flags = Flg_BALL_ACTIVE;
    std::int32_t m_ghost = 0;           // sub-steps without ball contacts; 1 after a contact
    std::int32_t m_colour = 0;          // number: 0 cue ball, 1..15, 99 the prediction ball
    std::int32_t m_idx = 0;             // index in the play controller's list
    CVector m_P;                        // centre
    CVector m_V;                        // velocity; the centre moves 16/11 of it per step
    CVector m_POld;                     // centre at the start of the step
    CVector m_VOld;
    CVector m_W;                        // spin
    double m_WDelay = 0;                // steps before the spin acts on the velocity
    double m_wnroll = 0;                // natural roll, 0..10
    double m_wSide = 0;                 // side spin, at most 11
    std::int32_t m_InsidePocketStatus = 0;  // 0 on the table, 1 just captured, 2 dropping
    std::int32_t m_InsidePocketIdx = -1;
    bool m_bInsidePocketSuction = false;
    std::int32_t m_FadeOut = 200;
    std::int32_t m_justHitAnotherBall = 0;  // 20 after a contact, down by one per step
    std::int32_t m_justHitCushion = 0;
    std::int32_t m_cyc = 0;             // steps moved since the ball last rested

    // -- per-shot facts for the rules ---------------------------------------------------------
    std::int32_t m_hitOtherBall = -1;
    std::int32_t m_hitCushion = 0;      // cushion contacts after the shot's first ball contact
    bool m_bHitCushionBeforeBall = false;

    CVector m_PSpot;
    CVector m_PUndo;
    CVector m_obstacleData_hitpos;      // last cushion contact point
    CVector m_obstacleData_normal;
    std::vector<CPocketStructure> pockets;  // own copy of the six pockets, made once
    bool bfirst = true;
    bool g_bBallJustHitEnergy = true;
    bool PlayedBallAroundPocketSFX = false;
    bool m_bMouseOver = false;          // the pointer is over its picture
    bool mouseClick = true;
    double select_counter = 0;
    std::int32_t cc = 0;
    double m_timeDelta = 0;

    // -- display state (the view draws from it; the physics only writes it) -----------------
    bool sprVisible = true;             // the flat picture's sprite
    double sprAlpha = 1;                // kept in [0, 1] like any display alpha
    double alpha3D = 0;                 // the sphere's opacity; the pocket fade runs it down
    bool m_b3DBallVisible = false;
    bool g_CubBallGrab = false;         // this cue ball is being dragged for ball in hand
    bool bForceDraw = false;
    bool m_bListening = false;          // its picture takes the pointer
    std::string bmpName;                // the flat picture, an asset id

    Console* MyApp = nullptr;

    Ball(Console* owner, double x, double y, double z, std::int32_t colour, std::int32_t idx);
    ~Ball() = default;
    Ball(const Ball&) = delete;
    Ball& operator=(const Ball&) = delete;

    // Places the ball at (x + offset, y + offset) at rest, with these flags (every bit
    // replaced), its cushion count and pocket status; the pocket and ghost state it has
    // gathered stay.
    void Init(double x, double y, double z, std::int32_t colour, std::int32_t flags = 1,
              std::int32_t hitCushion = 0, double offset = 0.0, std::int32_t pocketIdx = -1);

    // -- the motion step ---------------------------------------------------------------------
    // One physics step. Normal mode: true when the ball moved. Test mode (the prediction
    // ball): the centre grows by the velocity alone, true while the ball is on the table.
    bool Process(bool test = false);
    bool ProcessBalls(bool test = false);
    // True at rest; a ball found at rest has its motion zeroed.
    bool Motionless();
    void RollingSpin();
    bool SlippingFriction();
    bool RollingFriction();
    bool SideSpinFriction();
    // Whether the centre lies past the table's bounds rectangle. Unless testOnly, a ball past
    // it and off the boundary too is taken off (the answer is then true); one past it in a
    // pocket's mouth stays in play (false).
    bool CheckOutOfBounds(bool testOnly);

    // -- cushions ----------------------------------------------------------------------------
    bool CushionDetect();
    // Exchanges side spin and sideways speed at a contact; normalises `normal` in place.
    double ApplySideSpin(CVector& normal, double factor);
    bool CushionProximity() const;
    bool Proximity(double x, double y, double z, double radius) const;

    // -- balls -------------------------------------------------------------------------------
    // True when the two balls touched (and, in normal mode, the contact was resolved). The
    // caller passes `other` and its index in the play controller's list.
    bool CollideWithBall(Ball& other, bool test, std::int32_t otherIdx, bool markHit = true,
                         bool unused = false);
    // The side-effect-free opening of CollideWithBall: both active, neither a ghost,
    // centres less than 62 apart. The play controller's contact table answers the same
    // question for the whole table at once and must agree with it to the bit.
    bool MayTouch(const Ball& other) const {
        if ((m_flags & Flg_BALL_ACTIVE) == 0 || (other.m_flags & Flg_BALL_ACTIVE) == 0) return false;
        if (m_ghost != 0 || other.m_ghost != 0) return false;
        const double px = m_P.x - other.m_P.x, py = m_P.y - other.m_P.y, pz = m_P.z - other.m_P.z;
        return !((px * px + py * py) + pz * pz >= 3844);
    }
    bool OverBall(const Ball& other) const;

    // -- pockets -----------------------------------------------------------------------------
    void CollideWithPocketsUK(bool skip);
    void RemoveBall();
    void PotBall() { RemoveBall(); }

    // -- the strike --------------------------------------------------------------------------
    // A shot from (ballX, ballY, ballZ) towards the aim point; tip = (side, height, raise),
    // err in degrees, power in percent.
    void Strike(double aimX, double aimY, double aimZ, double ballX, double ballY, double ballZ,
                const kit::Vector3D& tip, double err, double power, bool test = false);

    // -- drawing ------------------------------------------------------------------------------
    // The frame draws the ball: its own share (under a ready 3D view the picture gives way to
    // the sphere; a ball out of play whose sphere still shows leaves play here) and what the
    // view draws of it afterwards, nothing for a ball that left play here.
    std::optional<DrawnBall::Kind> Draw();
    void AdjustOrientation();
    void Init3D();
    void Set2DActive(bool on);
    void ResetBallsNoTex(int mode);
    // Back to the flat view: the picture visible and opaque.
    void ShowFlat();
    // The picture starts or stops taking the pointer; under the 3D view a ball that stops
    // is hidden.
    void AddEventListeners();
    void RemoveEventListeners();
    // The view's sphere is ready to follow this ball.
    bool view3DReady() const;

    // The opacity of the cue ball's flat picture under the 3D view: it takes the pointer there,
    // and nobody sees it.
    static constexpr double kPointerCatcherAlpha = 0.01;

    // The flat picture for a number, in the plain set (0) or the numbered set (1); empty
    // when that set leaves the picture as it is.
    static std::string PictureFor(int mode, std::int32_t colour);

private:
    void setSprAlpha(double a);
    // Shows the flat picture as the view allows: whole in the flat view; under the 3D view,
    // where the sphere is the ball, only the cue ball's, nearly transparent, to take the
    // pointer. Every path that shows a ball goes through here.
    void showPicture();
    // Tells the view that the picture fields changed (sprVisible, sprAlpha, bmpName,
    // m_bListening).
    void syncSprite();
};
