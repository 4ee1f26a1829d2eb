#pragma once
// TableContext: what app hands the table screen. Made once by app before the table screen's
// objects and ended after them, so every reference here outlives whoever holds it.
//
// The local player, the shell (the outbox's owner, with the users), the table screen and the
// table registry are app's fields that a new session (or a test) may replace: the context
// refers to the field, so a holder always reaches the one in force and finds null before it
// is made.
#include <memory>
#include <string>

struct DisplayOptions;
struct Geometry;
struct LocalPlayer;
struct SimConfig;
struct TablePlay;
class CGameCtrl;
class CTableCtrl;
class Profile;
class Shell;
class TableChatNeeds;
class TableLobbyNeeds;
class TableMoneyNeeds;
class TableProgramNeeds;
class TableSessionNeeds;
class Users;

struct TableContext {
    Geometry& geometry;                   // the table's units and the window's scales
    DisplayOptions& display;              // detail, shadows, anti-aliasing, control type
    SimConfig& sim;                       // shared with the play controller (3D view, textures)
    std::shared_ptr<Profile>& me;         // the local player's profile
    std::shared_ptr<Shell>& shell;        // the protocol: outbox and users
    std::shared_ptr<CGameCtrl>& game;     // the table screen
    std::shared_ptr<CTableCtrl>& tables;  // the table registry
    // What the table screen asks of the areas above it, one interface per area asked.
    TableProgramNeeds& program;           // the shared controller and the program's screens
    TableChatNeeds& chat;                 // the chat's history and its widgets' places
    TableLobbyNeeds& lobby;               // the player list, the game search, the lobby's panels
    TableMoneyNeeds& money;               // the bet panel, the bet controls and the store
    TableSessionNeeds& session;           // the session's mode
    LocalPlayer& local;                   // which table the local player is at
    TablePlay& play;                      // what the table screen hands its view and aiming

    // The users table; null before the protocol exists.
    Users* users() const;
    // The local player's id; empty before the login.
    const std::string& myUid() const;
};
