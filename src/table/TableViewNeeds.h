#pragma once
// TableViewNeeds, TableAimNeeds: the table screen's answer to what its table view and its
// aiming widgets ask of the areas above them (ViewNeeds, AimNeeds). Each answer reaches the object asked about as
// it is at that moment, so the answers stay right while the table screen's controllers and
// the shared controller are made, replaced and ended.
//
// TableViewContexts: the two contexts the table screen hands down to its view and aiming
// widgets, over the table screen's geometry, display options and simulation switches.
#include "aim/AimContext.h"
#include "aim/AimNeeds.h"
#include "view/ViewContext.h"
#include "view/ViewNeeds.h"

struct TableContext;

class TableViewNeeds : public ViewNeeds {
public:
    explicit TableViewNeeds(TableContext& table) : ctx_(table) {}
    // The aiming's context, for the called-pocket overlay made on the table layer.
    void SetAimContext(AimContext* aim) { aim_ = aim; }

    // -- ViewNeeds ------------------------------------------------------------------------------
    BallView* tableView() override;
    Console* console() override;
    FrameInput simInput() override;
    double gameX() override;
    double gameY() override;
    CButton* standButton() override;
    void PlayerListDownSize() override;
    void OnTableExitPressed() override;
    void OnSitPressed(int seat, int table) override;
    void OnTableSetupPressed() override;
    void SetGameReady(bool ready) override;
    void PlaceShotTimer(double x) override;
    std::optional<TableSeats> TableRecord(int tableIdx) override;
    bool GameStarted(int tableIdx) override;
    bool Seated(int tableIdx, int seat) override;
    bool MyTurnOrPractice() override;
    std::optional<bool> RulesTurn1P() override;
    bool RulesIsBreak() override;
    void EnsureRulesGameType(int type) override;
    std::optional<EightBallGroups> EightBall() override;
    int myTableIdx() override;
    bool AutoSize() override;
    std::optional<double> TableViewWidth() override;
    std::optional<double> TableViewHeight() override;
    void SetCueBallGrab(bool held) override;
    const HueColorMatrixFilter* clothFilter() override;
    const kit::ColorTransform* clothColorTransform() override;
    void CreateExitTableDlg() override;
    void OpenChat(kit::Stage* stage) override;
    void AddCallShots(DrawTable& table) override;
    User* localUser() override;
    std::string UserName(const std::string& uid) override;

private:
    TableContext& ctx_;
    AimContext* aim_ = nullptr;
};

class TableAimNeeds : public AimNeeds {
public:
    explicit TableAimNeeds(TableContext& table) : ctx_(table) {}
    AimWidgets* tableView() override;
    Console* console() override;
    FrameInput simInput() override;
    double gameX() override;
    double gameY() override;
    bool RulesTurn1P() override;
    bool RulesIsBreak() override;
    int myTableIdx() override;
    bool ShopShown() override;
    void StopShotTimer() override;
    bool onTurn() override;
    bool MyTurnAt(int tableIdx) override;
    bool GetSimEnd(int tableIdx) override;
    int GetSimEndIdx(int tableIdx) override;
    int GetPlayerIdx(int tableIdx, int seat) override;
    bool HasScreenDisplay() override;
    kit::Point AimPoint() override;
    void SetAimPoint(double x, double y) override;
    void SetPowerDistance(double d) override;
    void InitMouseMove() override;
    void HideZone() override;
    bool ShotAim() override;
    double ScreenWidthOr(double fallback) override;
    bool CueBallGrab() override;
    void ChatMessage(const std::string& text, const std::string& colour) override;
    double TableSin(double angle) override;
    double TableCos(double angle) override;
    Users* users() override;

private:
    TableContext& ctx_;
};

struct TableViewContexts {
    explicit TableViewContexts(TableContext& table);
    TableViewContexts(const TableViewContexts&) = delete;
    TableViewContexts& operator=(const TableViewContexts&) = delete;

    TableViewNeeds viewNeeds;
    TableAimNeeds aimNeeds;
    ViewContext view;
    AimContext aim;
};
