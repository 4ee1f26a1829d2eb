#pragma once
// TableContext: what app hands the table screen. Made once by app before the table screen's
// objects and ended after them, so every reference here outlives whoever holds it.
//
// The shell (the outbox's owner, with the users), the table screen, the table registry, the
// shared controller's dialogs and view, and the program's sine table are app's fields that a
// new session (or a test) may replace: the context refers to the field, so a holder always
// reaches the one in force and finds null before it is made.
#include "base/LocalPlayer.h"

#include <memory>
#include <string>

struct DisplayOptions;
struct Geometry;
struct LocalPlayer;
struct SimConfig;
struct TablePlay;
class CGameCtrl;
class CTableCtrl;
class CScreenDisplay;
class CUtils;
class ChatLines;
class TableDialogs;
struct SharedView;
class Outbox;
class Profile;
class Shell;
struct TableChatNeeds;
struct TableLobbyNeeds;
struct TableMoneyNeeds;
struct TableProgramNeeds;
struct TableSessionNeeds;
class Users;

struct TableContext {
    Geometry& geometry;                   // the table's units and the window's scales
    DisplayOptions& display;              // detail, shadows, anti-aliasing, control type
    SimConfig& sim;                       // shared with the play controller (3D view, textures)
    std::shared_ptr<Profile>& me;         // the local player's profile
    std::shared_ptr<Shell>& shell;        // the protocol: outbox and users
    std::shared_ptr<CGameCtrl>& game;     // the table screen
    std::shared_ptr<CTableCtrl>& tables;  // the table registry
    // What the table screen asks of the areas above it, one set of hooks per area asked.
    TableProgramNeeds& program;           // the program's screens, and the table screen's moments
    TableChatNeeds& chat;                 // the chat's join lines and its widgets' places
    ChatLines& lines;                     // a line in the chat history, the program's one way there
    TableLobbyNeeds& lobby;               // the player list, the game search, the lobby's panels
    TableMoneyNeeds& money;               // the bet panel, the bet controls and the store
    TableSessionNeeds& session;           // the session's mode
    // Where the local player is: his table's index, the one answer for the whole program.
    LocalPlayer& local;
    // What the table screen hands its view and aiming.
    TablePlay& play;
    // The table screen's dialogs on the shared layer, and what it reads of the shared
    // controller; null before the shared controller is made.
    std::shared_ptr<TableDialogs>& dialogs;
    std::shared_ptr<SharedView>& shared;
    // The player holds the cue ball for placing (the shared controller's cueBallGrab).
    bool& cueBallGrab;
    // The window sizes the game to itself.
    const bool& autoSize;
    // The platform the program runs on ("FLASH": the full-screen switch is its own, and the
    // help shows).
    const std::string& platform;
    // The program's whole-degree sine table; null before start-up makes it.
    std::shared_ptr<CUtils>& utils;

    // The protocol's outbox and users table; null before the protocol exists.
    Outbox* outbox() const;
    Users* users() const;
    // The local player's id; empty before the login.
    const std::string& myUid() const;
    // The shared controller's screen display; null before it is made.
    CScreenDisplay* screenDisplay() const;
};
