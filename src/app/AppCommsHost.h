#pragma once
// AppCommsHost: the protocol's standard host in the running program. It reaches the
// controllers through Main's program-wide fields; where a controller does not exist yet the
// hook does nothing, as the neutral host's does. Main installs it at start-up.
#include "comms/CommsHost.h"

class AppCommsHost : public CommsHost {
public:
    static AppCommsHost& instance();

    LoginDetails Login() override;
    int MyTableIdx() override;
    Shell* ClientShell() override;
    MySocket* ClientSocket() override;
    void SetClientSocket(std::shared_ptr<MySocket> socket) override;
    void PostLine(const std::string& text, const std::string& colour) override;
    bool ConsoleLines() override;
    void OfferShare(const std::string& picture, const std::string& title, const std::string& caption,
                    const std::string& description) override;
    bool LocalMode() override;
    bool MyselfIsAdmin() override;
    void UpdateConnectStatus(const std::string& text) override;
    CConnectCtrl* SharedConnectCtrl() override;
    void LeaveTableForNewLobby() override;
    void ClearPlayerList() override;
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
    int CalledPocketIdx() override;
    bool SitButton(int seat, double& x, double& y, double& width) override;
    void CreateDisconnectCtrl() override;
    void DisconnectCtrlConnect(bool connected) override;
    void DestroyDisconnectCtrl() override;
    void DestroyConnectStatus() override;
    void CreateGatewayLayer(bool force) override;
    void CreateRakeItInDlg(int invitesSent, int type) override;
    void AddPlayer(const std::string& uid) override;
    void DestroyJoinTableDlg() override;
    void DestroyNoticeDlg() override;
    void DestroyProposeBetDlg() override;
    void JoinTableReceived(const std::string& uid, int table, int seat,
                           const std::optional<std::string>& hostUid) override;
    void ExitTableReceived(const std::string& uid) override;
    void SitTableReceived(const std::string& uid, int table, int seat) override;
    void StandTableReceived(const std::string& uid, int table, int seat) override;
    void UpdateTableList(int table) override;
    std::optional<std::string> SeatUid(int table, int seat) override;
    void UpdatePractice(int table, int practice) override;
    void SetTableRecord(int table, bool callShots, int raceTo, int racksP1, int racksP2, int gameType) override;
    void UpdateStartNames(int table, const std::optional<std::string>& name1,
                          const std::optional<std::string>& name2) override;
    void UpdateStarted(int table, int started1, int started2) override;
    void SetTurn1P(int table, bool turn1P) override;
    void UpdateHost(int table, const std::optional<std::string>& hostUid) override;
    void SetSimEnd(int table, bool atRest) override;
    bool SeatAvailable(int table) override;
    void ToggleBallInHand(bool on, bool send) override;
    void ShowBallInHandRegion(bool show) override;
    void ShowEndPracticeButton(bool show) override;
    void StopSearch() override;
    void StrikeReplayed(const double (&P)[3], const double (&Q)[3], const double (&R)[3], double power) override;
    bool MyTurn() override;
    void SimEndShotTimeExpired() override;
    void UpdatePushShot(bool push) override;
    void UpdateTurn(bool answer) override;
    void UpdateBet(int table, int amount, int seat) override;
};
