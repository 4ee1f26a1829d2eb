/*
 * Gathers the program's and main's state into the context the login area works from, and answers
 * its request to start the game with Main::start. The hook captures this object, so a copy's hook
 * would call the original.
 */
#include "app/SessionWiring.h"

#include "app/Main.h"
#include "app/Program.h"

SessionWiring::SessionWiring(ChatLines& lines, PlayerListHost& players)
    : context{Program::geometry,        Program::fbProfileData,   Program::local,      Program::titlePage,  Program::_fbSession,
              Main::_started,           Program::PLATFORM,        Program::GAME_TITLE, Program::CLIENT_VERSION,
              Program::SOUND_EXTENSION, Program::_bPostTest,      Program::gameCtrl,   lines,
              Program::clientShell,     Program::postPopup,       Program::_contentLayer,
              players,                  needs} {
    needs.gameStartWanted = [this] { Start(); };
}

void SessionWiring::Start() { Main::start(); }
