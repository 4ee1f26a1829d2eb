#pragma once
// ChatNeeds: what the chat asks of the areas it may not include: the shared controller's
// fields and chat widgets (it holds them) and the lobby's online-player list and table list.
// app implements it (ChatWiring); each lookup answers for the objects as they are now, and for
// none before they are made ("", 0, null).
#include <optional>
#include <string>

class CChatEdit;
class CProfile;
class CSendEdit;
namespace kit {
class DisplayObject;
}

struct LobbyListPlaces {
    // The online-player list's left edge and width (0 without a list).
    double playerListX = 0;
    double playerListWidth = 0;
    // The bottom edge of the lobby's table list; nothing without one.
    std::optional<double> tableListBottom;
};

class ChatNeeds {
public:
    virtual ~ChatNeeds() = default;

    // -- the shared controller's fields ---------------------------------------------------------
    virtual std::string MyLobbyName() = 0;
    // The profile the panels show (the local player's or a friend's).
    virtual CProfile* ProfileData() = 0;
    // The shared chat widgets the controller holds (the history, the conversation windows and the
    // colour picker enter the chat's context themselves).
    virtual CChatEdit* ChatEdit() = 0;
    virtual CSendEdit* SendEdit() = 0;

    // -- the lobby -----------------------------------------------------------------------------
    // Where the lobby's lists lie, which the chat history lays itself out by.
    virtual LobbyListPlaces ListPlaces() = 0;
    // The picture address the online-player list holds for that uid; nothing when unlisted.
    virtual std::optional<std::string> PlayerPictureUrl(const std::string& uid) = 0;
    // The picture the online-player list's row of that user index shows, null when none.
    virtual kit::DisplayObject* PlayerListPicture(int userIdx) = 0;
};
