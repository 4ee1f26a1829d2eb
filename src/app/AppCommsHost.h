#pragma once
// AppCommsHost: the protocol's standard host in the running program. It reaches the
// controllers through the program's state (Program); where a controller does not exist yet the
// hook does nothing, as the neutral host's does. Main installs it at start-up.
#include "comms/CommsHost.h"

class AppCommsHost : public CommsHost {
public:
    static AppCommsHost& instance();

    LoginDetails Login() override;
    int GetMyLoginType() override;
    std::string ClientVersion() override;
    int MyTableIdx() override;
    Shell* ClientShell() override;
    MySocket* ClientSocket() override;
    void SetClientSocket(std::shared_ptr<MySocket> socket) override;
    void OfferShare(const std::string& picture, const std::string& title, const std::string& caption,
                    const std::string& description) override;
    bool LocalMode() override;
    bool MyselfIsAdmin() override;
    void UpdateConnectStatus(const std::string& text) override;
    CConnectCtrl* SharedConnectCtrl() override;
    void LeaveTableForNewLobby() override;
    void ClearPlayerList() override;
    void CloseLobbyPopups() override;
    void ResetTables() override;
    void UpdateLobbyPort(int port) override;
    void RemoveGatewayLayer() override;

    int GetBet(int table) override;
    int GetRaceTo(int table) override;
    int GetSimEndIdx(int table) override;
    int GetRacks(int table) override;
    bool GetTurn1P(int table) override;
    int RulesType() override;
    int RulesP1Spots() override;
    int RulesNextBall() override;
    double CueError() override;
    bool TableBalls(proto::RestState& into) override;
    std::optional<Position> CueBallPosition() override;
    int CalledPocketIdx() override;
    bool SitButton(int seat, double& x, double& y, double& width) override;
    void CreateNoticeDlg(const std::string& text, int type, double x, double y) override;
    void CreateDisconnectCtrl() override;
    void DisconnectCtrlConnect(bool connected) override;
    void DestroyDisconnectCtrl() override;
    void DestroyConnectStatus() override;
    void CreateGatewayLayer(bool force) override;
    void CreateJoinTableDlg(int table, int seat, const std::string& text, int joinType) override;
};
