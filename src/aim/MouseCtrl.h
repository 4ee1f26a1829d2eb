#pragma once
// MouseCtrl: the aiming state machine of the table screen (TableViewCtrl::mouseCtrl). It turns
// the local player's clicks on the table into the phases of a shot, which live in the cue
// (Cue::select: 0 idle, 1 aiming, 2 shot set, 3 striking; Cue::ball_select: the addressed
// ball): choosing the ball, aiming, setting the shot, and the bookkeeping after the strike.
//
// Callers: the shared controller's mouse routing (a press at the table, a right press, the
// wheel), a press on a ball, the widgets that pass a press on as a table click (the cue, the
// power bar, the fine tuner, the boards, the chalk lines), the flat table picture, the
// close-up's strike, and everything that ends a shot (ResetClick).
//
// Coordinates are stage pixels. Every operation does nothing when its conditions fail.
struct AimContext;
class MouseCtrl {
public:
    // What the program hands the aiming.
    AimContext& ctx;
    explicit MouseCtrl(AimContext& context) : ctx(context) {}
    // Help texts and the blinking mouse icon accompany the first strikes of a run: one less
    // for every strike begun on the close-up while a ball is addressed, never below 0.
    // Program-wide, since the play controller is made once per run.
    static inline int gHelpCount = 2;

    // Advances the shot one phase: 0 → 1 aims, 1 → 2 sets the shot (or cancels when an object
    // ball is addressed), and from 2 on only a strike counts the help texts down.
    void Click(double x, double y, bool strike = false);
    // The flat table picture's press with the pointer control: sets the shot (1 → 2) alone.
    void MouseDown(double x, double y);
    // The second press with the pointer control: sets the shot unless the power is below 1 %.
    void MouseUp(double x, double y);
    // In phase 2, one percent of power up or down (fractions of a step count as a step).
    void MouseWheel(double delta);
    // Cancels the aim or the set shot and readies aiming again, on the local player's turn.
    void ResetClick(bool unused = true);
    // Chooses the cue ball again, on the local player's turn.
    void SelectCueBall(bool unused = false);
    // Clears the shot once the strike was sent.
    void StrikeDone();
    // Called on every aiming update; nothing to do.
    void Process() {}

    // The pointer is over the cue ball's picture (kept for the table layer's hints).
    bool bMouseOverCueBall = false;
    void MouseOverCueBall() { bMouseOverCueBall = true; }
    void MouseOutCueBall() { bMouseOverCueBall = false; }

    // The wheel's power step for a delta: the delta, but at least one whole step either way.
    static double WheelStep(double delta);
    // The power after one wheel step: up only from 99 or below, down only from 1 or above.
    static double WheelPower(double power, double delta);

private:
    bool OnTurn() const;
};
