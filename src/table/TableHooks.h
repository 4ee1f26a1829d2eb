#pragma once
// TableHooks: what the tables' and the play's handlers (and the table screen) ask of the rest
// of the program: the local player's place, the table registry and the rules, the table
// view's widgets, the shared controller's dialogs, the lobby's table list, the bets and the
// shop's cues and cloths. What the table screen's own objects answer (its registry, its
// view, its rules) is answered here, through the screen and the registry the program hands
// (GameCtrl, Tables); app implements the rest (ProgramHooks); tests script what they watch.
#include <optional>
#include <string>

class CGameCtrl;
class CRulesCtrl;
class CTable;
class CTableCtrl;
class DrawTable;
class TableViewCtrl;

class TableHooks {
public:
    virtual ~TableHooks() = default;

    // -- the local player and the program --------------------------------------------------------
    virtual std::string MyUid() = 0;
    // The local player's table, -1 in the lobby.
    virtual int MyTableIdx() = 0;
    // A valid table index that is the local player's table.
    bool AtMyTable(int table);
    // The table-screen controller and the table registry; none before start-up made them.
    virtual CGameCtrl* GameCtrl() = 0;
    virtual CTableCtrl* Tables() = 0;
    // Brings the table screen to the front (the local player joined a table).
    virtual void CreateGameShell() = 0;
    // The window's scale of the table's units.
    virtual double GameScale() = 0;
    // A line in the chat history with every other option at its default.
    virtual void PostLine(const std::string& text, const std::string& colour) = 0;

    // -- the shared controller's dialogs and the panels -----------------------------------------
    virtual void DestroyJoinTableDlg() = 0;
    virtual void DestroyNoticeDlg() = 0;
    virtual void DestroyProposeBetDlg() = 0;
    // The level badge below the table view.
    virtual void LevelInit() = 0;
    // The table screen's remaining-games panel.
    virtual void UpdateVCash() = 0;
    // The lobby's profile card.
    virtual void UpdateProfileStats() = 0;
    virtual void StopSearch() = 0;

    // -- the table screen (CGameCtrl, CTableCtrl, the lobby's table list) ----------------------
    // A user moved to a table and seat (-1 -1: left), with the table's host uid.
    virtual void JoinTableReceived(const std::string& uid, int table, int seat,
                                   const std::optional<std::string>& hostUid);
    virtual void ExitTableReceived(const std::string& uid);
    virtual void SitTableReceived(const std::string& uid, int table, int seat);
    virtual void StandTableReceived(const std::string& uid, int table, int seat);
    // The lobby's row of that table, from the table's own seat uids.
    virtual void UpdateTableList(int table) = 0;
    // The seats a table's details name: the table's record takes each one it has free, and
    // the lobby's row shows the two as named (the record may not know them yet, just after
    // a login).
    virtual void UpdateSeats(int table, const std::optional<std::string>& seat1,
                             const std::optional<std::string>& seat2) = 0;
    // The seat's uid in the table's record; nothing when the seat is free or the table unknown.
    virtual std::optional<std::string> SeatUid(int table, int seat);
    virtual void UpdatePractice(int table, int practice);
    // One table's settings and score (the table's record).
    virtual void SetTableRecord(int table, bool callShots, int raceTo, int racksP1, int racksP2, int gameType);
    virtual void UpdateStartNames(int table, const std::optional<std::string>& name1,
                                  const std::optional<std::string>& name2);
    virtual void UpdateStarted(int table, int started1, int started2);
    // bTurn1P of the table's record.
    virtual void SetTurn1P(int table, bool turn1P);
    virtual void UpdateHost(int table, const std::optional<std::string>& hostUid);
    virtual void SetSimEnd(int table, bool atRest);
    // Whether a seat of that table is still free.
    virtual bool SeatAvailable(int table);

    // -- the table view and the aiming widgets ----------------------------------------------------
    virtual void ToggleBallInHand(bool on, bool send);
    virtual void ShowBallInHandRegion(bool show);
    virtual void ShowEndPracticeButton(bool show);
    // Shows or hides the table view's sit button of that seat.
    virtual void ShowSitButton(int seat, bool show);
    // The called pocket of a relayed strike, written whatever the phase (markers follow).
    virtual void CallPocketReceived(int pocket);
    // The shooter's cue, power bar, sight lines and chalk after a relayed strike was applied:
    // P the target point, Q the cue ball, R the cue tip.
    virtual void StrikeReplayed(const double (&P)[3], const double (&Q)[3], const double (&R)[3], double power);
    // The opponent's live cue.
    virtual void ServerUpdateCue(double angle, double power, double side, int ball);
    virtual void HideCue();

    // -- the rules controller (CRulesCtrl) -------------------------------------------------------
    // The table registry's own answer where it exists.
    virtual bool MyTurn();
    virtual void SimEndShotTimeExpired();
    virtual void UpdatePushShot(bool push);
    virtual void UpdateTurn(bool answer);

    // -- bets and the shop (CBet, CShop) -----------------------------------------------------------
    virtual void ProposeBet(int table, int amount, int seat) = 0;
    virtual void UpdateBet(int table, int amount, int seat) = 0;
    virtual void UpdateStatusInfo(const std::string& text, int size) = 0;
    virtual void UpdateStatusInfoSub(const std::string& text, int size) = 0;
    // The shop changer's name and price (cents) of a cue or cloth; "" and 0 outside its list.
    virtual std::string CueName(int cue) = 0;
    virtual int CuePrice(int cue) = 0;
    virtual std::string ClothName(int cloth) = 0;
    virtual int ClothPrice(int cloth) = 0;
    // The changer's selected index (its buy button hidden).
    virtual void SelectCue(int cue) = 0;
    virtual void SelectCloth(int cloth) = 0;

private:
    // The table screen's objects, null where one does not exist (yet).
    TableViewCtrl* View();
    DrawTable* Drawing();
    CTable* Record(int table);
    CRulesCtrl* Rules();
};
