#include "app/Areas.h"

#include "app/LobbyWiring.h"
#include "app/Main.h"
#include "app/Program.h"
#include "app/ChatWiring.h"
#include "app/MoneyWiring.h"
#include "app/SessionWiring.h"
#include "app/TableWiring.h"
#include "money/MoneyContext.h"
#include "table/TableContext.h"
#include "table/TableScreenMessages.h"

Areas::Areas() : lobby(LobbyWiring::Context()) {
    tableWiring = std::make_unique<TableWiring>();
    table = std::make_unique<TableContext>(TableContext{Program::geometry, Program::display, Program::simConfig,
                                                        Program::fbProfileData, Program::clientShell, Program::gameCtrl,
                                                        Program::tableCtrl, *tableWiring, *tableWiring, *tableWiring,
                                                        *tableWiring, *tableWiring, Program::local, Program::tablePlay,
                                                        Program::tableDialogs, Program::sharedView,
                                                        Program::cueBallHeld, Program::_bAutoSize, Program::PLATFORM,
                                                        Program::utils});
    tableMessages = std::make_unique<TableScreenMessages>(*table);
    moneyNeeds = std::make_unique<MoneyWiring>();
    money = std::make_unique<MoneyContext>(MoneyContext{Program::geometry, Program::clientShell, Program::tableCtrl, *moneyNeeds});
    chatWiring_ = std::make_unique<ChatWiring>();
    sessionWiring_ = std::make_unique<SessionWiring>(chatWiring_->lines);
}

Areas::~Areas() = default;

Areas& Areas::Ensure() {
    if (!Main::areas) Main::areas = std::make_unique<Areas>();
    return *Main::areas;
}

SessionContext& Areas::session() { return sessionWiring_->context; }

ChatContext& Areas::chat() { return chatWiring_->context; }
