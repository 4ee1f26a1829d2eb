#pragma once
// SessionContext: what app hands the login area (app/SessionWiring builds it in Areas). The
// title page, the pop-up, the tabs and the login object take it in their constructors; the
// login object hands it to its two back-ends.
//
// The program-wide objects made after the contexts (the local player's record, the title page,
// the social session) are held as the program's own pointers, so the area reads whichever is
// current, and none before they are made.
#include <memory>
#include <string>

struct Geometry;
struct LocalPlayer;
class CConnectCtrl;
class CGameCtrl;
class CProfile;
class CSession;
class CPostPopUp;
class ChatLines;
class CTitlePage;
class Shell;
class FBSession;
class Profile;
struct PlayerListHost;
struct SessionNeeds;

namespace kit {
class Sprite;
}

struct SessionContext {
    // The window's sizes and scales.
    const Geometry& geometry;
    // The local player: the identity a login road fills, and the program's record of him;
    // where he is and the choices his login restores (the login's handler writes them).
    const std::shared_ptr<Profile>& me;
    LocalPlayer& local;
    // The title page while it shows, and the social session once the game has started.
    std::shared_ptr<CTitlePage>& titlePage;
    const std::shared_ptr<FBSession>& fbSession;
    // The game has started (the first login of the run went through).
    const bool& started;
    // The platform the program runs as ("ANDROID" offers the second login service).
    const std::string& platform;
    const std::string& gameTitle;
    const std::string& clientVersion;
    // The sound files' extension (".ogg").
    const std::string& soundExtension;
    // The program posts its pop-up notices (the new member's).
    const bool& postTest;
    // The table screen, once it is made (its set-up dialog then shows the restored options).
    const std::shared_ptr<CGameCtrl>& game;
    // The chat history's lines.
    ChatLines& lines;
    // The protocol object, whose users table names the room's users and their login roads.
    const std::shared_ptr<Shell>& shell;
    // The share panel that is up, if any: the panel lets go of it when it closes itself.
    std::shared_ptr<CPostPopUp>& postPopup;
    // The layer the pop-up panels go on; none before start-up.
    const std::shared_ptr<kit::Sprite>& contentLayer;
    // The lobby's online-player list (the pictures it shows) and its profile panel.
    PlayerListHost& players;
    SessionNeeds& needs;

    // The shared controller's login object, connection control and shown profile while it
    // lives (CSession::Share); none before it made them.
    struct Shared {
        CSession* session = nullptr;
        CConnectCtrl* connect = nullptr;
        CProfile* shownProfile = nullptr;
    };
    Shared shared{};
};
