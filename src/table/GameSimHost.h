#pragma once
// GameSimHost: the play controller's surroundings inside the table screen. The table-screen
// controller (CGameCtrl) makes one and gives it to its Console, so that set-up and racks ask
// the real game (the table registry, the rules); it builds the input of each frame step and
// pointer move from the table screen's widgets, and reads what each step or strike did: the
// shot clock, the sounds, the rest report through the outbox and the table view's widgets.
// The balls' pictures go through the table view's controller (TableViewCtrl): the frame's
// drawing is handed to it here, the rest goes there directly.
//
// Every program-wide object it reads may be absent (before the login there is no registry
// nor protocol, a test may build the table screen alone): each hook then answers what the
// headless stand-in would, so the play controller never stops on a missing neighbour.
#include "sim/SimEvents.h"
#include "sim/SimHost.h"

class CGameCtrl;
class CRulesCtrl;
class CTable;
class Shell;
struct TableContext;
struct User;

class GameSimHost : public SimHost {
public:
    GameSimHost(TableContext& ctx, CGameCtrl& owner) : ctx_(ctx), owner_(owner) {}

    // -- where the local player is ---------------------------------------------------------
    // The local player's table (LocalPlayer), -1 in the lobby; and its game, none there.
    int MyTableIdx() const;
    std::optional<int> ServedGameType() const override;
    // The view asks when a ball is clicked: may the local player choose a ball to aim at? The
    // turn that counts at his table (the practice turn unless the table's record says it is
    // not a practice table); false when he is not seated. `table` is his table, -1 none.
    bool MayChooseBall(int& table) const;

    // -- the table registry --------------------------------------------------------------------
    // The table's game type; 0 when the registry has no such record.
    int TableGameType(int table) const;
    // The rest state a table stands at, which a relayed strike must name.
    int GetSimEndIdx(int table) const;

    // -- the rules -------------------------------------------------------------------------------
    void SetGameType(int gameType) override;
    int RulesReRack(int gameType, bool bTurn1P) override;

    // -- the frame step and the aim ---------------------------------------------------------
    // What the play controller's step, pointer moves and prediction are given: the table
    // shown, the seat facts for the rest report, the clock, and the aim the player holds (the
    // table view's cue, power bar and sight lines, the screen display's pointer, the shared
    // controller's ball in hand, the rules' legal targets).
    FrameInput Input() const;
    // Acts on what a step or a strike did, in the order SimEvents.h gives: the table view
    // draws the balls the frame draws, each strike stops the shot clock and hides the
    // call-shot markers, the sounds play through the view, and a rest this client reports
    // counts the table's rest states up and goes to the server.
    void Read(const SimEvents& events);

private:
    void RealStrikeStarted();
    int LocalUserSeatIdx() const;
    int LocalUserTableIdx() const;
    bool MyTurn() const;
    bool MyTurnPractice() const;
    // The table's practice value; false when the record has none.
    bool TablePractice(int table, int& practice) const;
    AimInput Aim() const;
    CRulesCtrl* rules() const;
    CTable* table(int idx) const;
    const User* localUser() const;

    TableContext& ctx_;
    CGameCtrl& owner_;
};
