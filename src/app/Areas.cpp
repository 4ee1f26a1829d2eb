#include "app/Areas.h"

#include "app/Main.h"
#include "app/MoneyWiring.h"
#include "app/TableWiring.h"
#include "money/MoneyContext.h"
#include "table/TableContext.h"

Areas::Areas() {
    tableWiring = std::make_unique<TableWiring>();
    table = std::make_unique<TableContext>(TableContext{Main::geometry, Main::display, Main::simConfig,
                                                        Main::fbProfileData, Main::clientShell, Main::gameCtrl,
                                                        Main::tableCtrl, *tableWiring});
    moneyNeeds = std::make_unique<MoneyWiring>();
    money = std::make_unique<MoneyContext>(MoneyContext{Main::geometry, Main::clientShell, Main::tableCtrl, *moneyNeeds});
}

Areas::~Areas() = default;

Areas& Areas::Ensure() {
    if (!Main::areas) Main::areas = std::make_unique<Areas>();
    return *Main::areas;
}
