#include "app/ChatWiring.h"

#include "app/AppCommsHost.h"
#include "app/CCommonCtrl.h"
#include "app/Constants.h"
#include "app/Program.h"
#include "chat/CChatLog.h"

ChatWiring::ChatWiring(Outbox& outbox, const std::shared_ptr<CProfile>& shownProfile, PlayerListHost& players,
                       AppCommsHost& comms)
    : context{Program::geometry,    Program::fbProfileData,    Program::local,
              Program::clientShell, outbox,                    Program::gameCtrl,
              Program::tableCtrl,   Program::msgType,          Program::msgImIdx,
              Program::_bOverlayChatMode, Constants::enableConsoleSwitch(), shownProfile, players, {}},
      comms_(comms) {
    CChatLog::instance().SetContext(&context);
    comms_.lines.chat = &lines;
}

ChatWiring::~ChatWiring() {
    if (comms_.lines.chat == &lines) comms_.lines.chat = nullptr;
    CChatLog::instance().SetContext(nullptr);
}

void ChatWiring::OnTable::LocalTableChanged(int table) {
    if (const auto& common = Program::commonCtrl) common->UpdateChildChatInLobby(table == -1);
}
