#pragma once
// MouseCtrl: the aiming input of the table screen (TableViewCtrl::mouseCtrl). It turns table
// clicks into the cue's aiming state (Cue::select) and readies the aiming for each new shot.
//
// So far only the state machine the rules, the table layer and the shared controller rely
// on; the aim point, the power bar and the close-up's reset come with the shot-input code.
class MouseCtrl {
public:
    // Table clicks seen since the last reset; the cue's select follows it (0, 1, 2).
    int clickCount = 0;
    bool bMouseOverCueBall = false;
    bool bMouseDown = false;
    bool bCueBallSelected = false;  // the cue ball is taken for placing (ball in hand)

    // A click on the table at a stage position: 0 → 1 ("Click again to Set Shot"),
    // 1 → 2 ("Right Click to Cancel", "Adjust Shot").
    void Click(double x, double y, bool flag = false);
    // On the local player's turn (game or practice): the aiming starts over for a new shot
    // (cue, called pocket, cue-ball selection) and the trace line "Reset Click" is written.
    // Otherwise nothing. The flag is not read.
    void ResetClick(bool flag = true);
    // On the local player's turn: the cue ball is taken for placing.
    void SelectCueBall(bool flag = false);
    void MouseOverCueBall() { bMouseOverCueBall = true; }
    void MouseOutCueBall() { bMouseOverCueBall = false; }
    void MouseDown(double x, double y);
    void MouseUp(double x, double y);

private:
    static bool OnTurn();
};
