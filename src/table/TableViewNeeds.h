#pragma once
// TableViewNeeds, TableAimNeeds: the table screen's answer to what its table view and its
// aiming widgets ask of the areas above them (ViewNeeds, AimNeeds). Each answer reaches the
// object asked about as it is at that moment, so the answers stay right while the table
// screen's controllers and the shared controller are made, replaced and ended.
//
// TableViewContexts: the two contexts the table screen hands down to its view and aiming
// widgets, over the table screen's geometry, display options, simulation switches, local
// player, play state and protocol, and the program's sine table; it registers the answers
// above on the hooks of the needs it hands down.
#include "aim/AimContext.h"
#include "aim/AimNeeds.h"
#include "view/ViewContext.h"
#include "view/ViewNeeds.h"

struct TableContext;

class TableViewNeeds {
public:
    explicit TableViewNeeds(TableContext& table) : ctx_(table) {}

    // -- ViewNeeds' answers ---------------------------------------------------------------------
    FrameInput simInput();
    void OnTablePressed();
    void ExitTable(bool askFirst);
    void OnSitPressed(int seat, int table);
    void OnTableSetupPressed();
    void SetGameReady(bool ready);
    void TurnArrowShown(bool firstSeat);
    std::optional<TableSeats> TableRecord(int tableIdx);
    ViewNeeds::Turns MyTurns();
    std::optional<ViewNeeds::RulesNow> Rules();
    void EnsureRulesGameType(int type);
    void OnChatPressed(kit::Stage* stage);

private:
    TableContext& ctx_;
};

class TableAimNeeds {
public:
    explicit TableAimNeeds(TableContext& table) : ctx_(table) {}
    void StrikeSent();
    bool ShotClockRanOut() const;

private:
    TableContext& ctx_;
};

struct TableViewContexts {
    explicit TableViewContexts(TableContext& table);
    TableViewContexts(const TableViewContexts&) = delete;
    TableViewContexts& operator=(const TableViewContexts&) = delete;

    TableViewNeeds viewAnswers;
    TableAimNeeds aimAnswers;
    ViewNeeds viewNeeds;
    AimNeeds aimNeeds;
    ViewContext view;
    AimContext aim;
};
