#pragma once
// Areas: what app hands each area of the program. Made once in Main::Init, before the areas
// themselves, and ended after them (Main::ReleaseProgram), so every reference an area holds
// outlives the area. Each area's context names only what that area really uses; where an
// area must ask something of an area it may not include (a sibling feature, or app), its
// context holds that area's own narrow interface, implemented here in app.
#include <memory>

struct Geometry;
struct DisplayOptions;
struct SimConfig;
struct MoneyContext;
class MoneyArea;
class MoneyWiring;

// The table screen's.
struct TableContext;
class TableScreenMessages;
class TableWiring;
// Session and chat.
class ChatArea;
class CChatLog;
class ChatInLobby;
class ChatWiring;
class SessionWiring;
struct ChatContext;
struct SessionContext;
struct LobbyContext;
class LobbyForTable;
class LobbyPlayerList;
class LobbyWidgets;
class LobbyWiring;
// The program's answers to the areas' message handlers and to the connection.
class ProgramHooks;
class AppCommsHost;
class Shell;

class Areas {
public:
    // A test that drives the protocol through an object of its own hands it in; otherwise the
    // areas make the program's.
    explicit Areas(std::shared_ptr<Shell> protocol = {});
    ~Areas();
    Areas(const Areas&) = delete;
    Areas& operator=(const Areas&) = delete;

    // -- the program's answer to what the connection tells it, and the context the protocol
    // objects are handed: made before them and ended after them.
    const std::unique_ptr<AppCommsHost> comms;

    // -- the protocol object: the one outbox every area sends through, made before the
    // contexts that hold it and ended after them. Start-up registers its handlers and hands it
    // to the connection control.
    const std::shared_ptr<Shell> shell;

    // -- the table screen ------------------------------------------------------------------------
    // Its needs answered by the program's objects (registered once the lobby's, money's and
    // the chat's own objects are made), and its context (the geometry, the display options, the
    // simulation's switches, the local player, the shell, the table screen, the table registry
    // and those needs).
    std::unique_ptr<TableWiring> tableWiring;
    std::unique_ptr<TableContext> table;
    // The table screen's own answers to the table's messages, made with its context.
    std::unique_ptr<TableScreenMessages> tableMessages;

    // -- money: the bet tab and its dialogs, the shop ----------------------------------------
    std::unique_ptr<MoneyWiring> moneyNeeds;
    std::unique_ptr<MoneyContext> money;
    // Money's own object: its widgets on the shared layer, and what it does on the table screen.
    std::unique_ptr<MoneyArea> moneyArea;

    // -- the lobby: the program's geometry, settings and objects, and app's answers to what the
    // lobby asks of the other areas (LobbyWiring) ----------------------------------------------
    std::unique_ptr<LobbyWiring> lobbyWiring;
    // The lobby's widgets on the shared layer, for the whole run (each shared controller lays
    // a fresh set on itself, and keeps them as long as it lives).
    std::shared_ptr<LobbyWidgets> lobbyWidgets;
    std::unique_ptr<LobbyContext> lobbyContext;
    LobbyContext& lobby;
    // The lobby's answers to the table screen, which the table's context hands on.
    std::unique_ptr<LobbyForTable> lobbyForTable;
    // The lobby's answers to the chat and the login area about its player list.
    std::unique_ptr<LobbyPlayerList> lobbyPlayerList;

    // -- session and chat ----------------------------------------------------------------------
    SessionContext& session();
    ChatContext& chat();
    // The chat's own object as the table screen meets it.
    ChatArea& chatArea();
    // ... and as the lobby lays it out.
    ChatInLobby& chatInLobby();
    // The chat area's log, which app's answers to the other areas read.
    CChatLog& chatLog();

    // -- what the protocol's message handlers ask of the program -----------------------------
    std::unique_ptr<ProgramHooks> hooks;

private:
    std::unique_ptr<SessionWiring> sessionWiring_;
    std::unique_ptr<ChatWiring> chatWiring_;
};
