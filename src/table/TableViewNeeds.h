#pragma once
// TableViewNeeds, TableAimNeeds: the table screen's answer to what its table view and its
// aiming widgets ask of the areas above them (ViewNeeds, AimNeeds). Each answer reaches the object asked about as
// it is at that moment, so the answers stay right while the table screen's controllers and
// the shared controller are made, replaced and ended.
//
// TableViewContexts: the two contexts the table screen hands down to its view and aiming
// widgets, over the table screen's geometry, display options, simulation switches, local
// player, play state and protocol, and the program's sine table.
#include "aim/AimContext.h"
#include "aim/AimNeeds.h"
#include "view/ViewContext.h"
#include "view/ViewNeeds.h"

struct TableContext;

class TableViewNeeds : public ViewNeeds {
public:
    explicit TableViewNeeds(TableContext& table) : ctx_(table) {}

    // -- ViewNeeds ------------------------------------------------------------------------------
    FrameInput simInput() override;
    void OnTablePressed() override;
    void ExitTable(bool askFirst) override;
    void OnSitPressed(int seat, int table) override;
    void OnTableSetupPressed() override;
    void SetGameReady(bool ready) override;
    void TurnArrowShown(bool firstSeat) override;
    std::optional<TableSeats> TableRecord(int tableIdx) override;
    Turns MyTurns() override;
    std::optional<RulesNow> Rules() override;
    void EnsureRulesGameType(int type) override;
    void OnChatPressed(kit::Stage* stage) override;

private:
    TableContext& ctx_;
};

class TableAimNeeds : public AimNeeds {
public:
    explicit TableAimNeeds(TableContext& table) : ctx_(table) {}
    void StrikeSent() override;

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
