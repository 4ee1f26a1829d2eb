#pragma once
// ChatContext: what app hands the chat area (app/ChatWiring builds it in Areas). The chat's
// top objects take it in their constructors and hand it to the objects they make.
//
// The program-wide objects made after the contexts (the local player's record, the shell with
// its users table, the table screen's controllers) are held as the program's own pointers, so
// the chat reads whichever is current, and none before start-up. The chat's own objects the
// shared controller shows enter the context themselves (ChatObjects); the shared history field
// and input line enter when the shared controller makes them.
#include <memory>
#include <string>

struct Geometry;
class CColorPicker;
class CGameCtrl;
struct LocalPlayer;
class CIMCtrl;
class CMessageCtrl;
class CTableCtrl;
class CChatEdit;
class CChatLog;
class ChatLayerViews;
class CFriendsList;
class CProfile;
class CSendEdit;
struct PlayerListHost;
class Outbox;
class Profile;
class Shell;

// The history, the conversation windows and the colour picker enter when made and leave when
// they go, so the chat area reaches its own objects without asking the program; none before
// they are made. The newest of each is the one shown (the shared controller makes one).
//
// The shared history field, input line and friends bar are the shared controller's fields,
// which may be given a new widget at any time (a conversation window makes its own history
// field and input line besides): the controller enters the fields themselves, and they are
// read at each use. So does the place of its chat views (layerViews).
struct ChatObjects {
    CMessageCtrl* history = nullptr;
    CIMCtrl* conversations = nullptr;
    CColorPicker* picker = nullptr;
    ChatLayerViews* layerViews = nullptr;
    const std::shared_ptr<CChatEdit>* historyFieldHeld = nullptr;
    const std::shared_ptr<CSendEdit>* inputHeld = nullptr;
    const std::shared_ptr<CFriendsList>* friendsHeld = nullptr;

    CChatEdit* historyField() const { return historyFieldHeld ? historyFieldHeld->get() : nullptr; }
    CSendEdit* input() const { return inputHeld ? inputHeld->get() : nullptr; }
    CFriendsList* friends() const { return friendsHeld ? friendsHeld->get() : nullptr; }
};

struct ChatContext {
    // The window's sizes and scales.
    const Geometry& geometry;
    // The local player, the table and the lobby he is in.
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
    // The profile the lobby's panels show (the local player's or a friend's); none without
    // the shared layer.
    const std::shared_ptr<CProfile>& shownProfile;
    // The lobby's online-player list: its pictures, and where the lobby's lists lie.
    PlayerListHost& players;
    // The chat area's log: the lines of arrivals, departures and joins, and their stamps.
    CChatLog& log;
    ChatObjects objects;
};
