#include "app/Areas.h"

#include "app/Main.h"
#include "app/TableWiring.h"
#include "table/TableContext.h"

Areas::Areas()
    : tableWiring(std::make_unique<TableWiring>()),
      table(std::make_unique<TableContext>(TableContext{Main::geometry, Main::display, Main::simConfig,
                                                        Main::fbProfileData, Main::clientShell, Main::gameCtrl,
                                                        Main::tableCtrl, *tableWiring})) {}

Areas::~Areas() = default;

Areas& Areas::Ensure() {
    if (!Main::areas) Main::areas = std::make_unique<Areas>();
    return *Main::areas;
}
