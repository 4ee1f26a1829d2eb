#pragma once
// TableScreenMessages: the table screen's own answers to what the protocol's table and play
// messages do to it. Made by app with the table screen's context, before the handlers are
// registered; it reaches the table screen and the rules through the context at
// the moment of use, so it finds whatever is in force and does nothing where one is missing.
#include "table/TableScreenHooks.h"

class CRulesCtrl;
class DrawTable;
class TableViewCtrl;
struct TableContext;

class TableScreenMessages final : public TableScreenHooks {
public:
    explicit TableScreenMessages(TableContext& ctx) : ctx_(ctx) {}

    void JoinTableReceived(const std::string& uid, int table, int seat,
                           const std::optional<std::string>& hostUid) override;
    void ExitTableReceived(const std::string& uid) override;
    void SitTableReceived(const std::string& uid, int table, int seat) override;
    void StandTableReceived(const std::string& uid, int table, int seat) override;

    void ToggleBallInHand(bool on, bool send) override;
    void ShowSitButton(int seat, bool show) override;
    void StrikeReplayed(const RelayedStrike& strike) override;
    void ServerUpdateCue(double angle, double power, double side, int ball) override;
    void HideCue() override;

    void SimEndShotTimeExpired() override;
    void UpdatePushShot(bool push) override;
    void UpdateTurn(bool answer) override;

private:
    // The table screen's objects, null where one does not exist (yet).
    TableViewCtrl* View();
    DrawTable* Drawing();
    CRulesCtrl* Rules();
    void CallPocketReceived(int pocket);

    TableContext& ctx_;
};
