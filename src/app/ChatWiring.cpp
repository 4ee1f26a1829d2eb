#include "app/ChatWiring.h"

#include "app/AppCommsHost.h"
#include "app/CCommonCtrl.h"
#include "app/Constants.h"
#include "app/Program.h"
#include "chat/CChatLog.h"

ChatWiring::ChatWiring(Outbox& outbox, const std::shared_ptr<CProfile>& shownProfile, PlayerListHost& players)
    : context{Program::geometry,    Program::fbProfileData,    Program::local,
              Program::clientShell, outbox,                    Program::gameCtrl,
              Program::tableCtrl,   Program::msgType,          Program::msgImIdx,
              Program::_bOverlayChatMode, Constants::enableConsoleSwitch(), shownProfile, players, {}} {
    CChatLog::instance().SetContext(&context);
    AppCommsHost::instance().lines.chat = &lines;
}

ChatWiring::~ChatWiring() {
    if (AppCommsHost::instance().lines.chat == &lines) AppCommsHost::instance().lines.chat = nullptr;
    CChatLog::instance().SetContext(nullptr);
}

void ChatWiring::OnTable::LocalTableChanged(int table) {
    if (Program::commonCtrl) Program::commonCtrl->UpdateChildChatInLobby(table == -1);
}
