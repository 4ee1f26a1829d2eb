#pragma once
// ChatNeeds: what the chat asks of the areas it may not include: the shared controller's
// fields and chat widgets (it holds them), the lobby's online-player list, table list, level
// badge and pictures, and the program's console switch. app implements it (ChatWiring); each
// lookup answers for the objects as they are now, and for none before they are made (-1, "",
// 0, null).
#include <memory>
#include <optional>
#include <string>

class CChatEdit;
class CProfile;
class CSendEdit;
namespace kit {
class Bitmap;
class DisplayObject;
class Sprite;
}

class ChatNeeds {
public:
    virtual ~ChatNeeds() = default;

    // -- the shared controller's fields ---------------------------------------------------------
    // The table the local player sits at, -1 in the lobby.
    virtual int MyTableIdx() = 0;
    virtual std::string MyLobbyName() = 0;
    // The profile the panels show (the local player's or a friend's).
    virtual CProfile* ProfileData() = 0;
    // The shared chat widgets the controller holds (the history, the conversation windows and the
    // colour picker enter the chat's context themselves).
    virtual CChatEdit* ChatEdit() = 0;
    virtual CSendEdit* SendEdit() = 0;

    // -- the lobby -----------------------------------------------------------------------------
    // The online-player list's left edge and width (0 without a list).
    virtual double PlayerListX() = 0;
    virtual double PlayerListWidth() = 0;
    // The picture address the online-player list holds for that uid; nothing when unlisted.
    virtual std::optional<std::string> PlayerPictureUrl(const std::string& uid) = 0;
    // The picture the online-player list's row of that user index shows, null when none.
    virtual kit::DisplayObject* PlayerListPicture(int userIdx) = 0;
    // The bottom edge of the lobby's table list; nothing without one.
    virtual std::optional<double> LobbyTableListBottom() = 0;
    // A packaged picture as the lobby's lists load it (an empty one and a trace line when the
    // asset is missing).
    virtual std::shared_ptr<kit::Bitmap> Picture(const std::string& id, const char* owner) = 0;
    // The "Level N required" notice the lobby's locked controls show.
    virtual std::shared_ptr<kit::Sprite> LevelRequired(int level) = 0;

    // -- the program ------------------------------------------------------------------------------
    // The debug console is on: the chat history gets the diagnostic lines.
    virtual bool EnableConsole() = 0;
};
