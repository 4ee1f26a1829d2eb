#pragma once
// TableScreenHooks: what the protocol's table and play messages do to the table screen: its
// seats, its view's sit buttons, cue and call-shot markers, and its rules. The table screen
// answers them itself (TableScreenMessages); a test stands in for it to see what a message
// did. The table registry's records the handlers write and read themselves.
#include <optional>
#include <string>

struct RelayedStrike;

class TableScreenHooks {
public:
    virtual ~TableScreenHooks() = default;

    // -- joins, leaves and seats ---------------------------------------------------------------
    // A user moved to a table and seat (-1 -1: left), with the table's host uid.
    virtual void JoinTableReceived(const std::string& uid, int table, int seat,
                                   const std::optional<std::string>& hostUid) = 0;
    virtual void ExitTableReceived(const std::string& uid) = 0;
    virtual void SitTableReceived(const std::string& uid, int table, int seat) = 0;
    virtual void StandTableReceived(const std::string& uid, int table, int seat) = 0;

    // -- the table view and the aiming widgets ---------------------------------------------------
    virtual void ToggleBallInHand(bool on, bool send) = 0;
    // Shows or hides the table view's sit button of that seat.
    virtual void ShowSitButton(int seat, bool show) = 0;
    // A relayed strike was applied to this client's balls: its called pocket (written whatever
    // the cue's phase; the markers follow), then the shooter's cue, power bar, sight lines and
    // chalk.
    virtual void StrikeReplayed(const RelayedStrike& strike) = 0;
    // The opponent's live cue.
    virtual void ServerUpdateCue(double angle, double power, double side, int ball) = 0;
    virtual void HideCue() = 0;

    // -- the rules -------------------------------------------------------------------------------
    virtual void SimEndShotTimeExpired() = 0;
    virtual void UpdatePushShot(bool push) = 0;
    virtual void UpdateTurn(bool answer) = 0;
};
