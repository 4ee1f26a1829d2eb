#pragma once
// CommsHost: what the protocol (Shell, MySocket, Users, the connection control) asks of the
// program above it: the transport, who the local player is and where he sits, the shared
// controller's status display, overlay and lobby-selection window. The chat history and the
// conversation windows are the chat area's (ChatLines). Nothing a message carries is fetched
// back through it: the object that holds the values builds the message (Outbox::Send), and
// the questions before a join or a sit are the lobby's and the table screen's.
//
// Every hook has a neutral default (nothing shown, nobody logged in, zeros), so the protocol
// runs on its own in tests; the application installs its own implementation as the standard
// host at start-up, and a test puts a recording host in place to see or script what the
// protocol does.
#include <cstdint>
#include <memory>
#include <string>

class CConnectCtrl;
class MySocket;
class Outbox;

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

    // -- the transport ------------------------------------------------------------------------
    // The transport the connection control connects, reuses and closes.
    virtual MySocket* ClientSocket() { return nullptr; }
    virtual void SetClientSocket(std::shared_ptr<MySocket> /*socket*/) {}

    // -- the local player's table, for the users' records (Users) ---------------------------------
    // The players' cues at the local player's table are drawn again from their records
    // (Cue::UpdatePlayersCue of the play controller's cue).
    virtual void UpdatePlayersCue() {}
    // Whether that user hosts that table (CTableCtrl::CheckHost).
    virtual bool CheckHost(int /*table*/, const std::string& /*uid*/) { return false; }
    // The table shows that cloth (CCommonCtrl::SetClothType with apply).
    virtual void SetClothType(int /*cloth*/, bool /*apply*/) {}
    // The level bar under the table reads the local player's record again (CLevel::Init of
    // the table screen's myLevel).
    virtual void RefreshLevelBar() {}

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

    // -- the shared controller's overlays (CCommonCtrl) ---------------------------------------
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
