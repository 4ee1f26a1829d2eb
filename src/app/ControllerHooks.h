#pragma once
// ControllerHooks: what the received messages do to the controllers, one hook per operation
// the other controller provides: the table registry and the rules, the table view's widgets,
// the shared controller's dialogs, the lobby, the player list, the shop and the bets, the
// instant-message windows and the social-network login.
//
// The handlers of the incoming messages (registered with the protocol object at start-up)
// call these and nothing else of the controllers. The defaults are the game's own wiring
// through Main's program-wide fields where that controller exists, and neutral (nothing
// shown, no seat taken) where it does not yet; tests put their own hooks in place to see or
// script what a message does.
#include <optional>
#include <string>
#include <vector>

class ControllerHooks {
public:
    virtual ~ControllerHooks() = default;

    // The hooks the program's handlers use.
    static ControllerHooks& standard();

    // -- instant-message windows (CIMCtrl) -------------------------------------------------
    // The slot of the open window with that user, -1 when none (CIMCtrl.GetIdx).
    virtual int IMWindowOf(const std::string& uid);

    // -- the social-network login (CSession, CFacebook) -----------------------------------
    // The server wants the social network's access token for this user index.
    virtual void LoginGetAccessToken(int userIdx);
    // The token the server sent back, to finish the login with.
    virtual void JoinWithFacebook(const std::string& token, bool flag);

    // -- what a login restores outside the protocol ------------------------------------------
    // The table set-up dialog's four controls.
    virtual void ResetSetupDialog(int detail, int shadow, int antiAlias, bool textures);
    // The chat colour picker (24-bit RGB).
    virtual void UpdateChatColour(int colour);
    // The lobby's daily run-outs board heading.
    virtual void UpdateLobbyName(const std::string& name);
    virtual void CreateRakeItInDlg(int invitesSent, int type);
    // The table-screen controller's list of players (CGameCtrl.AddPlayer).
    virtual void AddPlayer(const std::string& uid);
    // The shop's cue and cloth changers take the record's choices.
    virtual void SetDefaultCue(int cue);
    virtual void SetDefaultCloth(int cloth);
    // The lobby after a login: every table's row, and the search and practice buttons.
    virtual void UpdateAllTables();
    virtual void ShowGameSearch(bool /*show*/) {}
    virtual void ShowPractice(bool /*show*/) {}

    // -- the player list's pictures and avatars (CPlayerList) --------------------------------
    virtual void UpdateImageUrl(const std::string& uid, const std::string& url, const std::string& squareUrl);
    virtual void UpdatePlayerAvatar(const std::string& uid);

    // -- panels that show the users' figures -------------------------------------------------
    // The table screen's remaining-games panel.
    virtual void UpdateVCash();
    virtual void UpdateFriendsStats();
    // The lobby's profile card.
    virtual void UpdateProfileStats();
    // The rankings panel: a new empty one, then each row of the rank data into it.
    virtual void CreateRankingsDlg();
    virtual void RankingsAdd(int rank, const std::string& name, int value, bool highlight);
    virtual void UpdateLeaderBoard(const std::vector<std::string>& names, const std::vector<int>& runouts);
    // The friends bar.
    virtual void UpdateRatingByIdx(int friendIdx, int rating);

    // -- the table screen (CGameCtrl, CTableCtrl, the lobby's table list) ----------------------
    virtual void DestroyJoinTableDlg();
    virtual void DestroyNoticeDlg();
    virtual void DestroyProposeBetDlg();
    // The level badge below the table view.
    virtual void LevelInit();
    // A user moved to a table and seat (-1 -1: left), with the table's host uid.
    virtual void JoinTableReceived(const std::string& uid, int table, int seat,
                                   const std::optional<std::string>& hostUid);
    virtual void ExitTableReceived(const std::string& uid);
    virtual void SitTableReceived(const std::string& uid, int table, int seat);
    virtual void StandTableReceived(const std::string& uid, int table, int seat);
    // The lobby's row of that table, from the table's own seat uids.
    virtual void UpdateTableList(int table);
    // The seats a table's details name: the table's record takes each one it has free, and
    // the lobby's row shows the two as named (the record may not know them yet, just after
    // a login).
    virtual void UpdateSeats(int table, const std::optional<std::string>& seat1,
                             const std::optional<std::string>& seat2);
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
    virtual void StopSearch();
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
    virtual void ProposeBet(int table, int amount, int seat);
    virtual void UpdateBet(int table, int amount, int seat);
    virtual void UpdateStatusInfo(const std::string& text, int size);
    virtual void UpdateStatusInfoSub(const std::string& text, int size);
    // The shop changer's name and price (cents) of a cue or cloth; "" and 0 outside its list.
    virtual std::string CueName(int cue);
    virtual int CuePrice(int cue);
    virtual std::string ClothName(int cloth);
    virtual int ClothPrice(int cloth);
    // The changer's selected index (its buy button hidden).
    virtual void SelectCue(int cue);
    virtual void SelectCloth(int cloth);
    // A user's cloth changed: the local player's table takes it when that user hosts it.
    virtual void ClothChanged(const std::string& uid, int cloth);
};
