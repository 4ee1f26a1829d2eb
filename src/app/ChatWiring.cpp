/*
 * Builds the chat's log and context from Program's state and hooks the chat's line handler into
 * the connection host for as long as the object lives.
 */
#include "app/ChatWiring.h"

#include "app/AppCommsHost.h"
#include "app/Constants.h"
#include "app/Program.h"

ChatWiring::ChatWiring(Outbox& outbox, const std::shared_ptr<CProfile>& shownProfile, PlayerListHost& players,
                       AppCommsHost& comms)
    : log{Program::local, Program::clientShell, Program::fbProfileData},
      context{Program::geometry,    Program::fbProfileData,    Program::local,
              Program::clientShell, outbox,                    Program::gameCtrl,
              Program::tableCtrl,   Program::msgType,          Program::msgImIdx,
              Program::_bOverlayChatMode, Constants::enableConsoleSwitch(), shownProfile, players, log, {}},
      comms_(comms) {
    comms_.lines.chat = &lines;
}

ChatWiring::~ChatWiring() {
    // Cleared only if still ours: a newer ChatWiring may have put its own lines there, and those
    // must stay.
    if (comms_.lines.chat == &lines) comms_.lines.chat = nullptr;
}
