#include "app/Areas.h"

#include "app/LobbyWiring.h"
#include "app/Main.h"
#include "app/Program.h"
#include "app/ProgramOutbox.h"
#include "app/ChatWiring.h"
#include "app/MoneyWiring.h"
#include "app/SessionWiring.h"
#include "app/TableWiring.h"
#include "lobby/playerList/AvatarNames.h"
#include "money/MoneyContext.h"
#include "table/TableContext.h"

Areas::Areas() : lobby(LobbyWiring::Context()) {
    tableWiring = std::make_unique<TableWiring>();
    // The chat and money first: the table screen asks their own objects.
    chatWiring_ = std::make_unique<ChatWiring>();
    moneyNeeds = std::make_unique<MoneyWiring>();
    money = std::make_unique<MoneyContext>(MoneyContext{Program::geometry, Program::local, Program::clientShell,
                                                        ProgramOutbox::instance(), Program::gameCtrl,
                                                        Program::tableCtrl, chatWiring_->area, AvatarNames::lst_male,
                                                        AvatarNames::lst_female, *moneyNeeds});
    moneyArea = std::make_unique<MoneyOnTable>(*money);
    table = std::make_unique<TableContext>(TableContext{Program::geometry, Program::display, Program::simConfig,
                                                        Program::fbProfileData, Program::clientShell, Program::gameCtrl,
                                                        Program::tableCtrl, *tableWiring, chatWiring_->area,
                                                        *tableWiring, *moneyArea, *tableWiring});
    sessionWiring_ = std::make_unique<SessionWiring>();
}

Areas::~Areas() = default;

Areas& Areas::Ensure() {
    if (!Main::areas) Main::areas = std::make_unique<Areas>();
    return *Main::areas;
}

SessionContext& Areas::session() { return sessionWiring_->context; }

ChatContext& Areas::chat() { return chatWiring_->context; }

TableChatNeeds& Areas::chatOnTable() { return chatWiring_->area; }
