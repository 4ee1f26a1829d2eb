#pragma once
// TestTable: a play controller a test makes for the table screen, made as the table screen
// makes its own: it reads the program's configuration and draws through a table view of its
// own. That view has no display, so set-up builds no widgets: the test puts on it the ones it
// needs.
#include "TableContextFixture.h"
#include "app/Program.h"
#include "table/CGameCtrl.h"
#include "table/TableViewCtrl.h"
#include "table_view_contexts.h"
#include "sim/Console.h"

#include <memory>

struct TestTable {
    std::shared_ptr<TableViewCtrl> view = std::make_shared<TableViewCtrl>(
        programTableContext(), testViewContexts().view, testViewContexts().aim);
    std::shared_ptr<Console> console;

    explicit TestTable(SimHost* host = nullptr) : console(std::make_shared<Console>(host, view.get())) {
        console->ShareConfig(Program::simConfig);
        view->SetConsole(console.get());
    }

    // In place of the table screen's: the old play controller goes first, while the view it
    // draws through is still there.
    void install() const {
        Program::gameCtrl->console = console;
        Program::gameCtrl->tableView = view;
        Program::tablePlay.playController = console;
        Program::tablePlay.tableView = view;
    }
};
