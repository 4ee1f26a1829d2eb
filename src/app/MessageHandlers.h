#pragma once
// The handlers of the messages the server sends. Each area registers the handlers of the
// messages that drive its controllers: the login in session (SessionHandlers), the room's users
// and boards in lobby (LobbyHandlers), chat in chat (ChatHandlers), the tables and the play in
// table (TableHandlers, PlayHandlers). RegisterMessageHandlers registers them all, from one
// list, with a protocol object; Main does it for the program's own at start-up.
//
// A handler reads its message through the protocol's types (comms/MessageContext: the users
// table, the host, the logged-in flag) and asks the rest of the program through its area's
// hooks, which ProgramHooks answers for the program; the chat's handlers take the chat's own
// context instead, and post to its own history. The table's handlers act on the table screen
// through its own answers (TableScreenMessages, made with the program's areas).
class Areas;
class ProgramHooks;
class Shell;
class TableScreenHooks;
struct TableContext;

// Every area's handlers, each with its own share of those hooks and its own context of `areas`.
void RegisterMessageHandlers(Shell& shell, ProgramHooks& hooks, Areas& areas);
// The same, with the table screen's answers and context given (a test watching what a message
// does, and asks of the areas above the table screen).
void RegisterMessageHandlers(Shell& shell, ProgramHooks& hooks, TableScreenHooks& screen, TableContext& table,
                             Areas& areas);
