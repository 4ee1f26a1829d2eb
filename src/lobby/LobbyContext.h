#pragma once
// LobbyContext: what app hands the lobby's widgets: the window's sizes and scales, the
// program's settings the lobby reads, the program's objects the lobby reads, and what it asks
// of the areas it may not include.
//
// The shell, the local player's profile and the controllers are app's fields that a new
// session (or a test) may replace: the context refers to the field, so a holder always reaches
// the one in force and finds null before it is made.
#include "base/LocalPlayer.h"
#include "lobby/LobbyNeeds.h"
#include "lobby/LobbyWidgets.h"

#include <memory>
#include <string>

class ChatLines;
struct CommsContext;
struct Geometry;
class Outbox;
class TableDialogs;
class CGameCtrl;
class CLobbyCtrl;
class CTableCtrl;
class Shell;
class Users;
class Profile;

struct LobbyContext {
    Geometry& geometry;
    // The sounds' file extension.
    const std::string& soundExtension;
    // Whether the page around the program answers calls (the invite call).
    const bool& externalInterface;
    // The platform the program runs on (the how-to-play pop-up shows on "FLASH" only).
    const std::string& platform;
    // Where the local player is: the one answer of the program.
    LocalPlayer& local;
    std::shared_ptr<Profile>& me;          // the local player's profile
    std::shared_ptr<Shell>& shell;         // the protocol, with the users
    std::shared_ptr<CGameCtrl>& game;      // the table screen
    std::shared_ptr<CTableCtrl>& tables;   // the table registry
    std::shared_ptr<CLobbyCtrl>& lobbyCtrl;  // the lobby screen
    // The lobby's widgets on the shared layer (the player list, the search, the card, ...).
    LobbyWidgets& widgets;
    LobbyNeeds& needs;
    // The table screen's dialogs on the shared layer (the join question and the notice before a
    // join, the help); null before the shared controller is made.
    std::shared_ptr<TableDialogs>& tableDialogs;
    // Where the lobby's messages go (lost without a word while there is no connection).
    Outbox& outbox;
    // The connection's answers the gateway window and the news panel read: local mode, and
    // whether the local player is an administrator.
    const CommsContext& comms;
    // A line in the chat history: the program's one way there (the board's announcements, the
    // room's arrivals, the invitations' thanks).
    ChatLines& lines;

    // The users table; null before the protocol exists.
    Users* users() const;
};
