/*
 * Builds the objects that join the program's areas, in dependency order, and hands out the
 * session's and chat's parts. The connection's host and the protocol object come first, then the
 * lobby's chain in the initializer list. The constructor body adds chat, money, the table screen
 * and the session, each step dereferencing objects made by earlier ones. Moving a step up would
 * dereference a pointer that is still null.
 */
#include "app/Areas.h"

#include "app/AppCommsHost.h"
#include "app/LobbyWiring.h"
#include "app/Program.h"
#include "app/ProgramHooks.h"
#include "app/ChatWiring.h"
#include "app/MoneyWiring.h"
#include "app/SessionWiring.h"
#include "app/TableWiring.h"
#include "comms/Shell.h"
#include "lobby/LobbyContext.h"
#include "lobby/LobbyForTable.h"
#include "lobby/LobbyPlayerList.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/playerList/AvatarNames.h"
#include "money/MoneyArea.h"
#include "money/MoneyContext.h"
#include "table/TableContext.h"
#include "table/TableScreenMessages.h"

namespace {
// The shell is given the address of the host's context, so the host must already exist. Areas
// declares comms ahead of shell for that.
std::shared_ptr<Shell> programShell(const AppCommsHost& comms) {
    auto shell = std::make_shared<Shell>();
    shell->setContext(&comms.context);
    return shell;
}
} // namespace

// Members initialize in the order the header declares them, whatever the order written here.
// LobbyWiring gets *this while the table, money, chat and session pointers are still null, so its
// constructor must not reach through them. A protocol object handed in is used as it stands:
// setContext is called only on one made here.
Areas::Areas(std::shared_ptr<Shell> protocol)
    : comms(std::make_unique<AppCommsHost>()),
      shell(protocol ? std::move(protocol) : programShell(*comms)),
      lobbyWiring(std::make_unique<LobbyWiring>(*this)),
      lobbyWidgets(std::make_shared<LobbyWidgets>()),
      lobbyContext(std::make_unique<LobbyContext>(LobbyContext{
          Program::geometry, Program::SOUND_EXTENSION, Program::EXTERNAL_INTERFACE, Program::PLATFORM, Program::local,
          Program::fbProfileData, Program::clientShell, Program::gameCtrl, Program::tableCtrl, Program::lobbyCtrl,
          *lobbyWidgets, lobbyWiring->needs, Program::tableDialogs, *shell,
          comms->context, comms->lines})),
      lobby(*lobbyContext),
      lobbyForTable(std::make_unique<LobbyForTable>(lobby)),
      lobbyPlayerList(std::make_unique<LobbyPlayerList>(lobby)) {
    // The chat and money first: the table screen asks their own objects.
    chatWiring_ = std::make_unique<ChatWiring>(*shell, lobbyWidgets->profileData, lobbyPlayerList->hooks, *comms);
    moneyNeeds = std::make_unique<MoneyWiring>();
    money = std::make_unique<MoneyContext>(MoneyContext{Program::geometry, Program::local, Program::clientShell,
                                                        *shell, Program::gameCtrl, Program::tableCtrl,
                                                        comms->lines, AvatarNames::lst_male,
                                                        AvatarNames::lst_female, moneyNeeds->needs, Program::sharedView});
    moneyArea = std::make_unique<MoneyArea>(*money);
    // Takes the lobby's, money's and chat's own objects by dereference, so all three must exist by
    // now.
    tableWiring = std::make_unique<TableWiring>(*lobbyForTable, *moneyArea, chatWiring_->area);
    table = std::make_unique<TableContext>(TableContext{Program::geometry, Program::display, Program::simConfig,
                                                        Program::fbProfileData, Program::clientShell, Program::gameCtrl,
                                                        Program::tableCtrl, tableWiring->program, tableWiring->chat,
                                                        comms->lines, tableWiring->lobby, tableWiring->money,
                                                        tableWiring->session, Program::local,
                                                        Program::tablePlay, Program::tableDialogs, Program::sharedView,
                                                        Program::cueBallHeld, Program::_bAutoSize, Program::PLATFORM,
                                                        Program::utils});
    tableMessages = std::make_unique<TableScreenMessages>(*table);
    sessionWiring_ = std::make_unique<SessionWiring>(chatWiring_->lines, lobbyPlayerList->hooks);
    // Last, so the hooks receive an Areas whose members are all made.
    hooks = std::make_unique<ProgramHooks>(*this);
}

// Defaulted here because the header only forward-declares the owned types, and unique_ptr needs
// them complete to delete them.
Areas::~Areas() = default;

// Like the chat accessors below, this is valid only once the constructor has made the wiring
// behind it.
SessionContext& Areas::session() { return sessionWiring_->context; }

ChatContext& Areas::chat() { return chatWiring_->context; }

ChatArea& Areas::chatArea() { return chatWiring_->area; }

ChatInLobby& Areas::chatInLobby() { return chatWiring_->inLobby; }

CChatLog& Areas::chatLog() { return chatWiring_->log; }
