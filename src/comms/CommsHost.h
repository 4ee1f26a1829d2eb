#pragma once
// CommsHost: what the protocol (Shell, MySocket, Users, the connection control) asks of the
// program above it: who the local player is and where he sits, the shared controller's status
// display, overlay and lobby-selection window, and what the senders read from the table screen.
// The chat history and the conversation windows are the chat area's (ChatLines).
//
// Every hook has a neutral default (nothing shown, nobody logged in, zeros), so the protocol
// runs on its own in tests; the application installs its own implementation as the standard
// host at start-up, and a test puts a recording host in place to see or script what the
// protocol does.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CConnectCtrl;
class MySocket;
class Shell;
namespace proto {
struct RestState;
}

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
    // The client's version, sent with the login.
    virtual std::string ClientVersion() { return ""; }
    virtual std::string MyUid() { return Login().uid; }
    // The table the local player is at (the shared controller's myTableIdx), -1 in the lobby.
    virtual int MyTableIdx() { return -1; }

    // -- the program's objects the protocol hands on to ------------------------------------
    // The protocol object a received message goes to; null drops it.
    virtual Shell* ClientShell() { return nullptr; }
    // The transport the connection control connects, reuses and closes.
    virtual MySocket* ClientSocket() { return nullptr; }
    virtual void SetClientSocket(std::shared_ptr<MySocket> /*socket*/) {}

    // -- the sharing of results ------------------------------------------------------------------
    // The social-network share offer of a result, where the page can take one. (The protocol's
    // lines for the chat history and the conversation windows go to ChatLines.)
    virtual void OfferShare(const std::string& /*picture*/, const std::string& /*title*/,
                            const std::string& /*caption*/, const std::string& /*description*/) {}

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
    // The news pop-up and the rankings panel belong to the lobby left behind.
    virtual void CloseLobbyPopups() {}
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

    // -- the play controller ----------------------------------------------------------------
    // The aim error of the shot being struck (Console.m_cueError); 0 without a play controller.
    virtual double CueError() { return 0; }
    // The local table's balls into a rest-state message (its ball records and the domino
    // flag); false, with nothing written, without a play controller.
    virtual bool TableBalls(proto::RestState& /*into*/) { return false; }
    // Where the cue ball lies, in table units; nothing without one.
    struct Position {
        double x = 0, y = 0;
    };
    virtual std::optional<Position> CueBallPosition() { return std::nullopt; }

    // -- the table view -------------------------------------------------------------------
    // CCallShots._pocketIdx: the pocket the shooter called, -1 for none.
    virtual int CalledPocketIdx() { return -1; }
    // The sit button of seat 0 or 1 (its x and y in the shared controller's space, and its
    // width); false when there is none.
    virtual bool SitButton(int /*seat*/, double& /*x*/, double& /*y*/, double& /*width*/) { return false; }

    // -- the shared controller's dialogs and overlays (CCommonCtrl) ------------------------
    // x and y -1: the notice's default place.
    virtual void CreateNoticeDlg(const std::string& /*text*/, int /*type*/, double /*x*/, double /*y*/) {}
    // joinType 0: its Yes sends the join; 1: the sit.
    virtual void CreateJoinTableDlg(int /*table*/, int /*seat*/, const std::string& /*text*/, int /*joinType*/) {}
    // The overlay, the status display and the lobby-selection window belong to the shared
    // controller; without one these do nothing.
    virtual void CreateDisconnectCtrl() {}
    // CDisconnectCtrl.Connect on the overlay just created: true when the connection is back.
    virtual void DisconnectCtrlConnect(bool /*connected*/) {}
    virtual void DestroyDisconnectCtrl() {}
    virtual void DestroyConnectStatus() {}
    virtual void CreateGatewayLayer(bool /*force*/) {}

    // -- the login switch ---------------------------------------------------------------------
    virtual int GetMyLoginType() { return 0; }
};
