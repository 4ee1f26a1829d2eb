#pragma once
// PlayerListHost: what the chat and the login area ask of the lobby's online-player list and
// the profile panel beside it, which they may not include. The lobby answers it with its own
// widgets as they are at each call (lobby/LobbyPlayerList), and does nothing, or answers
// "none", while a widget is not made.
#include <optional>
#include <string>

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

class PlayerListHost {
public:
    virtual ~PlayerListHost() = default;

    // The picture address the list holds for that uid; nothing when unlisted.
    virtual std::optional<std::string> PlayerPictureUrl(const std::string& uid) = 0;
    // The list's row of that uid shows the picture at that address ...
    virtual void ShowPlayerPicture(const std::string& uid, const std::string& url, const std::string& squareUrl) = 0;
    // ... or a packaged picture.
    virtual void ShowPlayerPictureAsset(const std::string& uid, const std::string& assetId) = 0;
    // The picture the row of that user index shows, null when none.
    virtual kit::DisplayObject* PlayerListPicture(int userIdx) = 0;
    // Where the lobby's lists lie, which the chat history lays itself out by.
    virtual LobbyListPlaces ListPlaces() = 0;
    // The shown profile was filled afresh: the lobby's profile panel shows it again (picture,
    // then figures).
    virtual void ShownProfileFilled() = 0;
};
