#pragma once
// StrikeGesture: the drive's strike, played with the pointer on the real widgets as a player
// plays it with the pointer control:
//  1. a press on the cue ball chooses it and starts the aim;
//  2. moves put the pointer on the shot line, a little way past the ball (the aim point is the
//     pointer mirrored through the ball);
//  3. a second press sets the shot;
//  4. a press on the power bar and a drag to the power's height set the power;
//  5. a press on a pocket's marker calls it (at a call-shot table, when asked), and a drag of
//     the close-up's slider sets the raise (when there is one);
//  6. the pointer goes to the tip's place on the close-up, and a press and release there
//     strikes.
// One step a frame; each step first checks that the last one took (the phase, the power, the
// raise, the tip), so a gesture that goes wrong stops at once and says where. The strike
// itself took when the client sent it or the shot started, whatever the cue's phase by then.
// A gesture that failed says whether the turn's end was the cause (turnWent): the player no
// longer holds the turn and the client has dropped the shot he was setting, as it does when
// the turn passes. A check that failed on a shot still set (a tip out of reach, a power the
// bar would not give) is the gesture's own, whatever the turn did after.
//
// Positions are computed from the widgets as they lie on the stage, in stage coordinates:
// whatever the layout, the pointer lands where a player would put it.
#include "kit/InputEvent.h"

#include <functional>
#include <string>

class CControlsHelper;

class StrikeGesture {
public:
    struct Shot {
        double angle = 0;  // degrees, the direction the cue ball is sent (table units, y down)
        double power = 0;  // percent
        double spinX = 0, spinY = 0, raise = 0;
        int pocket = -1;       // called on its marker once the shot is set; -1 none
        bool setOnly = false;  // stop once the power is set: the shot stays aimed
    };
    enum class Status { Working, Done, Failed };

    explicit StrikeGesture(const Shot& shot) : shot_(shot) {}

    // Checks the last step and queues the next one's input through `input`.
    Status step(const std::function<void(kit::InputEvent)>& input);
    // Why the gesture failed.
    const std::string& why() const { return why_; }
    // The gesture failed because the turn went: the player may wait for his turn again.
    bool turnWent() const { return turnWent_; }
    // The rest state the strike was sent from (once Done).
    int simEndIdx() const { return simEndIdx_; }
    // The close-up lifted the tip above the one asked (its no-go zone): the strike carries
    // tipY() instead.
    bool forcedTip() const { return forcedTip_; }
    double tipY() const { return tipY_; }

private:
    enum class Stage { Begin, PickBall, Aim, SetShot, Power, Call, Raise, Tip, Strike, Sent };
    Status fail(const std::string& why);

    Shot shot_;
    Stage stage_ = Stage::Begin;
    int resets_ = 0;
    int simEndIdx_ = -1;
    // The table screen's count of the player's own strikes as the strike was pressed, and
    // whose count it was.
    const CControlsHelper* helperBefore_ = nullptr;
    int shotsBefore_ = 0;
    double px_ = 0, py_ = 0;  // where the pointer was left
    bool forcedTip_ = false;
    double tipY_ = 0;
    std::string why_;
    bool turnWent_ = false;
};
