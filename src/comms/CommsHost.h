#pragma once
// CommsHost: what the protocol (Shell and MySocket) asks of controllers that live outside
// the comms folder and reach it through Main's program-wide fields: the table registry and
// the rules, the table view's widgets, the shared controller's dialogs and overlays, the
// instant-message windows and the login switch.
//
// Each hook is named after the operation the other controller provides. The defaults are
// the game's own wiring where that controller exists, and neutral (nothing shown, zeros,
// no pocket called) where it does not yet; tests and the fuzz target put their own host in
// place to see or script what the protocol does. The chat history, the local player's
// table and lobby name, the profile and the play controller are read through Main
// directly, as everywhere else.
#include <optional>
#include <string>
#include <vector>

class CommsHost {
public:
    virtual ~CommsHost() = default;

    // The host Shell and MySocket use until they are given another.
    static CommsHost& standard();

    // -- the table registry and the rules (CTableCtrl, CRulesCtrl) ------------------------
    // Bet in cents and race-to; 0 for a table outside 0..49.
    virtual int GetBet(int table);
    virtual int GetRaceTo(int table);
    virtual int GetSimEndIdx(int table);
    // racksP1 + racksP2 of the table's record.
    virtual int GetRacks(int table);
    // bTurn1P: seat 0 is to play.
    virtual bool GetTurn1P(int table);
    // The rules object's m_rulesType (0 8-ball, 1 9-ball, 2 6-ball, 3 15-ball) and its state.
    virtual int RulesType();
    virtual int RulesP1Spots();
    virtual int RulesNextBall();

    // -- the table view -------------------------------------------------------------------
    // CCallShots._pocketIdx: the pocket the shooter called, -1 for none.
    virtual int CalledPocketIdx();
    // The sit button of seat 0 or 1 (its x, y and width); false when there is none.
    virtual bool SitButton(int seat, double& x, double& y, double& width);

    // -- the shared controller's dialogs and overlays (CCommonCtrl) ------------------------
    // x and y -1: the notice's default place.
    virtual void CreateNoticeDlg(const std::string& /*text*/, int /*type*/, double /*x*/, double /*y*/) {}
    // joinType 0: its Yes sends the join; 1: the sit.
    virtual void CreateJoinTableDlg(int /*table*/, int /*seat*/, const std::string& /*text*/, int /*joinType*/) {}
    // The overlay, the status display and the lobby-selection window belong to the shared
    // controller (Main::commonCtrl); without one these do nothing.
    virtual void CreateDisconnectCtrl();
    // CDisconnectCtrl.Connect on the overlay just created: true when the connection is back.
    virtual void DisconnectCtrlConnect(bool connected);
    virtual void DestroyDisconnectCtrl();
    virtual void DestroyConnectStatus();
    virtual void CreateGatewayLayer(bool force);

    // -- instant-message windows (CIMCtrl) ------------------------------------------------
    // The slot numbers of the open windows.
    virtual std::vector<int> OpenIMWindows() { return {}; }
    virtual void IMMessage(int /*slot*/, const std::string& /*text*/, const std::string& /*colour*/) {}

    // The slot of the open window with that user, -1 when none (CIMCtrl.GetIdx).
    virtual int IMWindowOf(const std::string& /*uid*/) { return -1; }

    // -- the login switch and the social-network login (CSession, CFacebook) ----------------
    virtual int GetMyLoginType() { return 0; }
    // The server wants the social network's access token for this user index.
    virtual void LoginGetAccessToken(int /*userIdx*/) {}
    // The token the server sent back, to finish the login with.
    virtual void JoinWithFacebook(const std::string& /*token*/, bool /*flag*/) {}

    // -- what a login restores outside the protocol ------------------------------------------
    // The table set-up dialog's four controls.
    virtual void ResetSetupDialog(int /*detail*/, int /*shadow*/, int /*antiAlias*/, bool /*textures*/) {}
    // The chat colour picker (24-bit RGB).
    virtual void UpdateChatColour(int /*colour*/) {}
    // The lobby's daily run-outs board heading.
    virtual void UpdateLobbyName(const std::string& /*name*/) {}
    virtual void CreateRakeItInDlg(int invitesSent, int type);
    // The table-screen controller's list of players (CGameCtrl.AddPlayer).
    virtual void AddPlayer(const std::string& uid);
    // The shop's cue and cloth changers take the record's choices.
    virtual void SetDefaultCue(int /*cue*/) {}
    virtual void SetDefaultCloth(int /*cloth*/) {}
    // The lobby after a login: every table's row, and the search and practice buttons.
    virtual void UpdateAllTables() {}
    virtual void ShowGameSearch(bool /*show*/) {}
    virtual void ShowPractice(bool /*show*/) {}

    // -- the player list's pictures and avatars (CPlayerList) --------------------------------
    virtual void UpdateImageUrl(const std::string& /*uid*/, const std::string& /*url*/,
                                const std::string& /*squareUrl*/) {}
    virtual void UpdatePlayerAvatar(const std::string& /*uid*/) {}

    // -- panels that show the users' figures -------------------------------------------------
    // The table screen's remaining-games panel.
    virtual void UpdateVCash() {}
    virtual void UpdateFriendsStats() {}
    // The lobby's profile card.
    virtual void UpdateProfileStats() {}
    virtual void CreateRankingsDlg() {}
    virtual void RankingsAdd(int /*rank*/, const std::string& /*name*/, int /*value*/, bool /*highlight*/) {}
    virtual void UpdateLeaderBoard(const std::vector<std::string>& /*names*/, const std::vector<int>& /*runouts*/) {}
    // The friends bar.
    virtual void UpdateRatingByIdx(int /*friendIdx*/, int /*rating*/) {}

    // -- the table screen (CGameCtrl, CTableCtrl, the lobby's table list) ----------------------
    virtual void DestroyJoinTableDlg();
    virtual void DestroyNoticeDlg();
    virtual void DestroyProposeBetDlg();
    // The level badge below the table view.
    virtual void LevelInit() {}
    // A user moved to a table and seat (-1 -1: left), with the table's host uid.
    virtual void JoinTableReceived(const std::string& uid, int table, int seat,
                                   const std::optional<std::string>& hostUid);
    virtual void ExitTableReceived(const std::string& uid);
    virtual void SitTableReceived(const std::string& uid, int table, int seat);
    virtual void StandTableReceived(const std::string& uid, int table, int seat);
    // The lobby's row of that table, from the table's own seat uids.
    virtual void UpdateTableList(int table);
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
    virtual void ShowSitButton(int /*seat*/, bool /*show*/) {}
    virtual void StopSearch();
    // The called pocket of a relayed strike, written whatever the phase (markers follow).
    virtual void CallPocketReceived(int /*pocket*/) {}
    // The shooter's cue, power bar, sight lines and chalk after a relayed strike was applied:
    // P the target point, Q the cue ball, R the cue tip.
    virtual void StrikeReplayed(const double (&P)[3], const double (&Q)[3], const double (&R)[3], double power);
    // The opponent's live cue.
    virtual void ServerUpdateCue(double /*angle*/, double /*power*/, double /*side*/, int /*ball*/) {}
    virtual void HideCue() {}

    // -- the rules controller (CRulesCtrl) -------------------------------------------------------
    // The table registry's own answer where it exists.
    virtual bool MyTurn();
    virtual void SimEndShotTimeExpired();
    virtual void UpdatePushShot(bool push);
    virtual void UpdateTurn(bool answer);

    // -- bets and the shop (CBet, CShop) -----------------------------------------------------------
    virtual void ProposeBet(int /*table*/, int /*amount*/, int /*seat*/) {}
    virtual void UpdateBet(int table, int amount, int seat);
    virtual void UpdateStatusInfo(const std::string& /*text*/, int /*size*/) {}
    virtual void UpdateStatusInfoSub(const std::string& /*text*/, int /*size*/) {}
    // The shop changer's name and price (cents) of a cue or cloth; "" and 0 outside its list.
    virtual std::string CueName(int /*cue*/) { return ""; }
    virtual int CuePrice(int /*cue*/) { return 0; }
    virtual std::string ClothName(int /*cloth*/) { return ""; }
    virtual int ClothPrice(int /*cloth*/) { return 0; }
    // The changer's selected index (its buy button hidden).
    virtual void SelectCue(int /*cue*/) {}
    virtual void SelectCloth(int /*cloth*/) {}
};
