#pragma once
// ChatContext: what app hands the chat area (app/ChatWiring builds it in Areas). The chat's
// top objects take it in their constructors and hand it to the objects they make.
//
// The program-wide objects made after the contexts (the local player's record, the shell with
// its users table, the table screen's controllers) are held as the program's own pointers, so
// the chat reads whichever is current, and none before start-up. The chat's own objects the
// shared controller shows enter the context themselves (ChatObjects).
#include <memory>
#include <string>

struct Geometry;
class CColorPicker;
class CGameCtrl;
struct LocalPlayer;
class CIMCtrl;
class CMessageCtrl;
class CTableCtrl;
class ChatNeeds;
class Outbox;
class Profile;
class Shell;

// The history, the conversation windows and the colour picker enter when made and leave when
// they go, so the chat area reaches its own objects without asking the program; none before
// they are made. The newest of each is the one shown (the shared controller makes one).
struct ChatObjects {
    CMessageCtrl* history = nullptr;
    CIMCtrl* conversations = nullptr;
    CColorPicker* picker = nullptr;
};

struct ChatContext {
    // The window's sizes and scales.
    const Geometry& geometry;
    // The local player, and the table he is at.
    const std::shared_ptr<Profile>& me;
    const LocalPlayer& local;
    // The connection's shell: its users table, its login state and its requests.
    const std::shared_ptr<Shell>& shell;
    // Where the chat's messages to the server go.
    Outbox& outbox;
    // The table screen's controllers.
    const std::shared_ptr<CGameCtrl>& game;
    const std::shared_ptr<CTableCtrl>& tables;
    // Where the chat input line last focused sends: "Lobby" or "IM", and the window's slot.
    std::string& msgType;
    int& msgImIdx;
    // The chat lies over the table: the input line hides when it loses the focus.
    bool& overlayChatMode;
    // The debug console is on: the chat history gets the diagnostic lines.
    const bool& console;
    ChatNeeds& needs;
    ChatObjects objects;
};
