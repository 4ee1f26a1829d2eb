#pragma once
// CommsHost: what the protocol (Shell, MySocket, Users, the connection control) asks of the
// program above it: who the local player is and where he sits, the chat history, the shared
// controller's status display, overlay and lobby-selection window, the instant-message
// windows, and what the senders read from the table screen.
//
// Every hook has a neutral default (nothing shown, nobody logged in, zeros), so the protocol
// runs on its own in tests; the application installs its own implementation as the standard
// host at start-up, and a test puts a recording host in place to see or script what the
// protocol does.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CConnectCtrl;
class MySocket;
class Shell;

class CommsHost {
public:
    virtual ~CommsHost() = default;

    // The host Shell, MySocket, Users and the connection control use until they are given
    // another: the one installed with setStandard, else a neutral one.
    static CommsHost& standard();
    // Null puts the neutral host back.
    static void setStandard(CommsHost* host);

    // -- the local player ---------------------------------------------------------------------
    // What the login sends, from the player's profile; empty before there is one.
    struct LoginDetails {
        std::string name, password, uid, sex;
    };
    virtual LoginDetails Login() { return {}; }
    virtual std::string MyUid() { return Login().uid; }
    // The table the local player is at (the shared controller's myTableIdx), -1 in the lobby.
    virtual int MyTableIdx() { return -1; }

    // -- the program's objects the protocol hands on to ------------------------------------
    // The protocol object a received message goes to; null drops it.
    virtual Shell* ClientShell() { return nullptr; }
    // The transport the connection control connects, reuses and closes.
    virtual MySocket* ClientSocket() { return nullptr; }
    virtual void SetClientSocket(std::shared_ptr<MySocket> /*socket*/) {}

    // -- the chat history and the sharing of results ------------------------------------------
    // A line in the chat history with every other option at its default.
    virtual void PostLine(const std::string& /*text*/, const std::string& /*colour*/) {}
    // The developer's console lines are wanted (Constants.enableConsole).
    virtual bool ConsoleLines() { return false; }
    // The social-network share offer of a result, where the page can take one.
    virtual void OfferShare(const std::string& /*picture*/, const std::string& /*title*/,
                            const std::string& /*caption*/, const std::string& /*description*/) {}
    // A room chat line that is an administrator command: true when it was one (it is then
    // not sent as chat).
    virtual bool ChatCommand(const std::string& /*text*/) { return false; }

    // -- the connection control's screens (CConnectCtrl) --------------------------------------
    virtual bool LocalMode() { return false; }
    // The local uid is on the administrators' list (the gateway then offers locked lobbies).
    virtual bool MyselfIsAdmin() { return false; }
    virtual void UpdateConnectStatus(const std::string& /*text*/) {}
    // The shared controller's connection control, null when there is none.
    virtual CConnectCtrl* SharedConnectCtrl() { return nullptr; }
    // Before a new lobby: back from the local player's table to the lobby, as if the server
    // had reported his exit; the room's player list emptied; every table record reset.
    virtual void LeaveTableForNewLobby() {}
    virtual void ClearPlayerList() {}
    virtual void ResetTables() {}
    // The page around the client learns the lobby's port.
    virtual void UpdateLobbyPort(int /*port*/) {}
    // The lobby-selection window goes once a lobby is chosen.
    virtual void RemoveGatewayLayer() {}

    // -- the table registry and the rules (CTableCtrl, CRulesCtrl) ------------------------
    // Bet in cents and race-to; 0 for a table outside 0..49.
    virtual int GetBet(int /*table*/) { return 0; }
    virtual int GetRaceTo(int /*table*/) { return 0; }
    virtual int GetSimEndIdx(int /*table*/) { return 0; }
    // racksP1 + racksP2 of the table's record.
    virtual int GetRacks(int /*table*/) { return 0; }
    // bTurn1P: seat 0 is to play.
    virtual bool GetTurn1P(int /*table*/) { return false; }
    // The rules object's m_rulesType (0 8-ball, 1 9-ball, 2 6-ball, 3 15-ball) and its state.
    virtual int RulesType() { return 0; }
    virtual int RulesP1Spots() { return 0; }
    virtual int RulesNextBall() { return 0; }

    // -- the table view -------------------------------------------------------------------
    // CCallShots._pocketIdx: the pocket the shooter called, -1 for none.
    virtual int CalledPocketIdx() { return -1; }
    // The sit button of seat 0 or 1 (its x, y and width); false when there is none.
    virtual bool SitButton(int /*seat*/, double& /*x*/, double& /*y*/, double& /*width*/) { return false; }

    // -- the shared controller's dialogs and overlays (CCommonCtrl) ------------------------
    // x and y -1: the notice's default place.
    virtual void CreateNoticeDlg(const std::string& /*text*/, int /*type*/, double /*x*/, double /*y*/) {}
    // joinType 0: its Yes sends the join; 1: the sit.
    virtual void CreateJoinTableDlg(int /*table*/, int /*seat*/, const std::string& /*text*/, int /*joinType*/) {}
    // The overlay, the status display and the lobby-selection window belong to the shared
    // controller (Main::commonCtrl); without one these do nothing.
    virtual void CreateDisconnectCtrl() {}
    // CDisconnectCtrl.Connect on the overlay just created: true when the connection is back.
    virtual void DisconnectCtrlConnect(bool /*connected*/) {}
    virtual void DestroyDisconnectCtrl() {}
    virtual void DestroyConnectStatus() {}
    virtual void CreateGatewayLayer(bool /*force*/) {}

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
    virtual void CreateRakeItInDlg(int /*invitesSent*/, int /*type*/) {}
    // The table-screen controller's list of players (CGameCtrl.AddPlayer).
    virtual void AddPlayer(const std::string& /*uid*/) {}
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
    virtual void DestroyJoinTableDlg() {}
    virtual void DestroyNoticeDlg() {}
    virtual void DestroyProposeBetDlg() {}
    // The level badge below the table view.
    virtual void LevelInit() {}
    // A user moved to a table and seat (-1 -1: left), with the table's host uid.
    virtual void JoinTableReceived(const std::string& /*uid*/, int /*table*/, int /*seat*/,
                                   const std::optional<std::string>& /*hostUid*/) {}
    virtual void ExitTableReceived(const std::string& /*uid*/) {}
    virtual void SitTableReceived(const std::string& /*uid*/, int /*table*/, int /*seat*/) {}
    virtual void StandTableReceived(const std::string& /*uid*/, int /*table*/, int /*seat*/) {}
    // The lobby's row of that table, from the table's own seat uids.
    virtual void UpdateTableList(int /*table*/) {}
    // The seat's uid in the table's record; nothing when the seat is free or the table unknown.
    virtual std::optional<std::string> SeatUid(int /*table*/, int /*seat*/) { return std::nullopt; }
    virtual void UpdatePractice(int /*table*/, int /*practice*/) {}
    // One table's settings and score (the table's record).
    virtual void SetTableRecord(int /*table*/, bool /*callShots*/, int /*raceTo*/, int /*racksP1*/, int /*racksP2*/,
                                int /*gameType*/) {}
    virtual void UpdateStartNames(int /*table*/, const std::optional<std::string>& /*name1*/,
                                  const std::optional<std::string>& /*name2*/) {}
    virtual void UpdateStarted(int /*table*/, int /*started1*/, int /*started2*/) {}
    // bTurn1P of the table's record.
    virtual void SetTurn1P(int /*table*/, bool /*turn1P*/) {}
    virtual void UpdateHost(int /*table*/, const std::optional<std::string>& /*hostUid*/) {}
    virtual void SetSimEnd(int /*table*/, bool /*atRest*/) {}
    // Whether a seat of that table is still free.
    virtual bool SeatAvailable(int /*table*/) { return true; }

    // -- the table view and the aiming widgets ----------------------------------------------------
    virtual void ToggleBallInHand(bool /*on*/, bool /*send*/) {}
    virtual void ShowBallInHandRegion(bool /*show*/) {}
    virtual void ShowEndPracticeButton(bool /*show*/) {}
    // Shows or hides the table view's sit button of that seat.
    virtual void ShowSitButton(int /*seat*/, bool /*show*/) {}
    virtual void StopSearch() {}
    // The called pocket of a relayed strike, written whatever the phase (markers follow).
    virtual void CallPocketReceived(int /*pocket*/) {}
    // The shooter's cue, power bar, sight lines and chalk after a relayed strike was applied:
    // P the target point, Q the cue ball, R the cue tip.
    virtual void StrikeReplayed(const double (&)[3], const double (&)[3], const double (&)[3], double /*power*/) {}
    // The opponent's live cue.
    virtual void ServerUpdateCue(double /*angle*/, double /*power*/, double /*side*/, int /*ball*/) {}
    virtual void HideCue() {}

    // -- the rules controller (CRulesCtrl) -------------------------------------------------------
    // The table registry's own answer where it exists.
    virtual bool MyTurn() { return false; }
    virtual void SimEndShotTimeExpired() {}
    virtual void UpdatePushShot(bool /*push*/) {}
    virtual void UpdateTurn(bool /*answer*/) {}

    // -- bets and the shop (CBet, CShop) -----------------------------------------------------------
    virtual void ProposeBet(int /*table*/, int /*amount*/, int /*seat*/) {}
    virtual void UpdateBet(int /*table*/, int /*amount*/, int /*seat*/) {}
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
