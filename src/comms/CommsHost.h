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
#include <string>
#include <vector>

class CommsHost {
public:
    virtual ~CommsHost() = default;

    // The host Shell and MySocket use until they are given another.
    static CommsHost& standard();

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

    // -- the login switch (CSession) --------------------------------------------------------
    virtual int GetMyLoginType() { return 0; }
};
