#include "app/Areas.h"

#include "app/Main.h"
#include "app/MoneyWiring.h"
#include "money/MoneyContext.h"

Areas::Areas() {
    moneyNeeds = std::make_unique<MoneyWiring>();
    money = std::make_unique<MoneyContext>(
        MoneyContext{Main::geometry, Main::clientShell, Main::tableCtrl, *moneyNeeds});
}

Areas::~Areas() = default;
