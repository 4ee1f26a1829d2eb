#pragma once
// TableScreenHooks: what the protocol's table and play messages do to the table screen: its
// registry's records, its view's seats, cue and call-shot markers, and its rules. The table
// screen answers them itself (TableScreenMessages); a test stands in for it to see what a
// message did.
#include <optional>
#include <string>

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
    // The lobby's row of that table, from the table's own seat uids.
    virtual void UpdateTableList(int table) = 0;
    // The seats a table's details name: the table's record takes each one it has free, and
    // the lobby's row shows the two as named (the record may not know them yet, just after
    // a login).
    virtual void UpdateSeats(int table, const std::optional<std::string>& seat1,
                             const std::optional<std::string>& seat2) = 0;
    // The seat's uid in the table's record; nothing when the seat is free or the table unknown.
    virtual std::optional<std::string> SeatUid(int table, int seat) = 0;
    // Whether a seat of that table is still free.
    virtual bool SeatAvailable(int table) = 0;

    // -- a table's record ----------------------------------------------------------------------
    virtual void UpdatePractice(int table, int practice) = 0;
    // One table's settings and score.
    virtual void SetTableRecord(int table, bool callShots, int raceTo, int racksP1, int racksP2, int gameType) = 0;
    virtual void UpdateStartNames(int table, const std::optional<std::string>& name1,
                                  const std::optional<std::string>& name2) = 0;
    virtual void UpdateHost(int table, const std::optional<std::string>& hostUid) = 0;
    virtual void SetSimEnd(int table, bool atRest) = 0;

    // -- the table view and the aiming widgets ---------------------------------------------------
    virtual void ToggleBallInHand(bool on, bool send) = 0;
    // Shows or hides the table view's sit button of that seat.
    virtual void ShowSitButton(int seat, bool show) = 0;
    // The called pocket of a relayed strike, written whatever the phase (markers follow).
    virtual void CallPocketReceived(int pocket) = 0;
    // The shooter's cue, power bar, sight lines and chalk after a relayed strike was applied:
    // P the target point, Q the cue ball, R the cue tip.
    virtual void StrikeReplayed(const double (&P)[3], const double (&Q)[3], const double (&R)[3], double power) = 0;
    // The opponent's live cue.
    virtual void ServerUpdateCue(double angle, double power, double side, int ball) = 0;
    virtual void HideCue() = 0;

    // -- the rules -------------------------------------------------------------------------------
    virtual bool MyTurn() = 0;
    virtual void SimEndShotTimeExpired() = 0;
    virtual void UpdatePushShot(bool push) = 0;
    virtual void UpdateTurn(bool answer) = 0;
};
