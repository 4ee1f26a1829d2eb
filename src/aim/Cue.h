#pragma once
// Cue: the 2D cue over the table, held by the table view's controller (TableViewCtrl::cue).
//
// It lies behind the addressed ball on the line of aim, swings gently while the player aims
// (the longer the shot, the wider the swing), follows the close-up's tip offset sideways,
// plays the stroke through the ball when a strike arrives, and fades in and out. The same
// object shows the opponent's cue: while the local player aims, the cue state goes to the
// other clients at the table at most every 90 frames (and at once when the shot is set), and
// a received cue state turns this cue a tenth of the way toward it each frame.
//
// `select` is the phase of the local player's shot, shared with the aiming (MouseCtrl):
// 0 no ball chosen, 1 aiming, 2 shot set, 3 striking. `ball_select` is the addressed ball,
// -1 none. Positions are table-view pixels unless named stage positions; angles degrees.
#include "base/CVector.h"
#include "kit/Sprite.h"
#include "kit/Timer.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kit {
class Bitmap;
}

struct AimContext;
class Cue : public kit::Sprite {
public:
    // What the program hands the aiming.
    AimContext& ctx;
    static constexpr int kSkins = 16;
    // Both built from pi cut to 3.1415926, so every client turns degrees alike.
    static constexpr double DEG2RAD = 3.1415926 / 180;
    static constexpr double RAD2DEG = 180 / 3.1415926;
    // The skin pictures, by the cue index of the user record.
    static const std::array<const char*, kSkins> kSkinPaths;

    explicit Cue(AimContext& ctx, int cueIdx = 0);
    ~Cue() override;

    std::int32_t m_cueidx = 0;      // the skin on show
    std::int32_t ball_select = -1;  // the addressed ball, -1 none
    std::int32_t select = 1;        // the shot's phase
    double cueingTimer = 0;         // swing phase, +0.1 a frame
    double cuePower = 0;            // percent, 0 to 100
    double cueTipX = 0;             // the close-up's sideways tip offset
    double cueAngle = 3.14, cueAngleTarget = 3.14;
    double _x = 0, _y = 0;          // the addressed ball, table-view pixels
    CVector spos;                   // the addressed ball on the stage (while aiming)
    CVector epos;                   // the aim point of the last update, stage pixels
    CVector epos_orig;              // the aim point of the last aiming move, stage pixels
    std::int32_t ServerUpdateTimer = 0;  // frames since the last cue message
    bool bUpdateServer = false;          // the aim changed since the last cue message
    std::int32_t cueStrikeTimer = 0;     // frames left of the stroke
    double cueStrikePower = 0, cueing_strikedist = 0, cueing_strikedist_vel = 0;
    bool bDoOnce = false;   // the shot was aimed since it was set: setting it sends at once
    bool bHideCue = false;  // fading out (true) or in
    bool bReady = false;    // the 20 ms step may draw it
    double sideOffsetX = 0, sideOffsetY = 0, cueing_dist = 0;
    double sMouseX = 0, sMouseY = 0;
    CVector vects{1, 0, 0}, vectd;
    CVector t_Vector3D;

    // -- the frame and the 20 ms step -----------------------------------------------------------
    void OnAddedToStage(kit::Event& e);
    void OnTimer(kit::TimerEvent& e);
    // Fading, the stroke, the swing's clock, the cue message while aiming, the easing.
    void Process();
    // Places the cue for the swing: behind the ball, along cueAngle, with the tip offset.
    void ProcessCue();
    // One easing step toward cueAngleTarget: a tenth of the shorter turn, snapping under 0.01.
    void ProcessCueFromServer();
    // The signed shortest turn from angle a to angle b, degrees in (-180, 180].
    static double GetShortAngle(double a, double b);

    // -- aiming ---------------------------------------------------------------------------------
    // A pointer move of the local player while aiming.
    void ProcessTriggered();
    // Aims at the stage point (x, y); with setPower the distance sets the power (4000 table
    // units are 100 %). Nothing below phase 1 unless forced.
    void UpdateCue(double x, double y, bool force = false, bool setPower = true);
    // The addressed ball's table-view position into _x, _y.
    void UpdateXY();
    // The skin of the player whose turn it is (the local player's own when that seat is empty).
    void UpdatePlayersCue();
    // The power label beside the ball.
    void UpdatePowerStr();
    // The power label's text: one decimal under 1 %, none from 1 % on.
    static std::string PowerText(double power);
    // The power of an aim vector in table units: its length over 40, at most 100.
    static double PowerOf(double dxTable, double dyTable);
    // One frame of the stroke through the ball.
    void ShowCueStrike();
    // A relayed strike: the stroke starts (P the aim point, Q the ball, table units).
    void StartStrike(const CVector& P, const CVector& Q);
    // Takes the ball only in phase 0; true when taken.
    bool SetBallSelect(int ball);
    void ShowCue();
    void HideCue();
    // Back to phase 0 without a ball; on the local player's turn with company at the table
    // the other clients are told the shot was cancelled.
    void ResetClick();
    // The next cue message leaves 60 frames from now, not 90.
    void ResetTimerCueUpdate() { ServerUpdateTimer = 30; }
    void SendServerCue();
    // A received cue state: the cue turns toward the angle a tenth of the way each frame.
    void ServerUpdateCue(double angle, double power, double tipOffset, int ball);
    // Re-fits the clip and the scale after a layout.
    void Resize();
    // A click on the cue's picture: a table click.
    void Click(kit::MouseEvent& e);

    kit::Sprite& picture() { return *spr; }

    // A received cue state's first turning step is written to the trace.
    bool traceNextTurn = false;

private:
    std::shared_ptr<kit::Sprite> spr;  // the shown skin; moved and turned
    std::array<std::shared_ptr<kit::Bitmap>, kSkins> cues_bmp{};
    std::shared_ptr<kit::Sprite> maskRect;
    std::shared_ptr<kit::Timer> timer;
};
