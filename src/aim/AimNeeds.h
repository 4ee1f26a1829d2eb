#pragma once
// AimNeeds: what the aiming widgets ask of the areas above them (the table screen's
// controllers, the screen display that keeps the aim point, the shared controller and the
// chat), one operation each. Each object asked about may be absent (in the lobby, before the
// first table, in a test that builds a widget alone): a missing one answers null, -1 or false
// and an operation on it does nothing.
#include "kit/Geom.h"
#include "sim/SimEvents.h"

#include <string>

class AimWidgets;
class Console;
class Users;

class AimNeeds {
public:
    virtual ~AimNeeds() = default;

    // -- the table screen ------------------------------------------------------------------------
    // The table view's controller's aiming widgets, or null before it exists.
    virtual AimWidgets* tableView() = 0;
    // Its play controller, or null.
    virtual Console* console() = 0;
    // What the play controller's pointer moves and shot prediction are given now: the table
    // shown and the aim the player holds (the default input when there is no table screen).
    virtual FrameInput simInput() = 0;
    // The table screen's offset on the stage.
    virtual double gameX() = 0;
    virtual double gameY() = 0;
    // The shop panel is open over the table.
    virtual bool ShopShown() = 0;
    virtual void StopShotTimer() = 0;

    // -- the table registry and the rules ------------------------------------------------------------
    // The local player may shoot now (a game's turn or a practice turn).
    virtual bool onTurn() = 0;
    // The turn that counts at table t: the practice turn at a practising table, else the game's.
    virtual bool MyTurnAt(int tableIdx) = 0;
    virtual bool GetSimEnd(int tableIdx) = 0;
    virtual int GetSimEndIdx(int tableIdx) = 0;
    // The player slot of a seat at a table, -1 for none.
    virtual int GetPlayerIdx(int tableIdx, int seat) = 0;
    // The rules' turn (true without rules) and break (true without rules).
    virtual bool RulesTurn1P() = 0;
    virtual bool RulesIsBreak() = 0;

    // -- the screen display: the aim point ----------------------------------------------------------
    // false without the screen display; the point is then left as it is.
    virtual bool HasScreenDisplay() = 0;
    virtual kit::Point AimPoint() = 0;
    virtual void SetAimPoint(double x, double y) = 0;
    virtual void SetPowerDistance(double d) = 0;
    virtual void InitMouseMove() = 0;
    // Hides the screen display's touch zone.
    virtual void HideZone() = 0;
    // The shot's aim is being set on a touch screen.
    virtual bool ShotAim() = 0;
    // The screen display's width, absent without it.
    virtual double ScreenWidthOr(double fallback) = 0;

    // -- the shared controller and the chat --------------------------------------------------------
    // The table the local player sits or watches at, -1 in the lobby.
    virtual int myTableIdx() = 0;
    virtual bool CueBallGrab() = 0;
    virtual void ChatMessage(const std::string& text, const std::string& colour) = 0;
    // The program's whole-degree sine and cosine table, so every client draws alike.
    virtual double TableSin(double angle) = 0;
    virtual double TableCos(double angle) = 0;

    // -- the users ---------------------------------------------------------------------------------------
    virtual Users* users() = 0;
};
