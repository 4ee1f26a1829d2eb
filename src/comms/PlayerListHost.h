#pragma once
// PlayerListHost: what the chat and the login area ask of the lobby's online-player list, the
// profile panel beside it and the remaining-games panel, which they may not include. The lobby
// registers its answers with its own widgets as they are at each call (lobby/LobbyPlayerList);
// while a widget is not made, or nobody answers, each hook does nothing or answers "none".
#include "base/Hook.h"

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

struct PlayerListHost {
    // The picture address the list holds for that uid; nothing when unlisted.
    Hook<std::optional<std::string>(const std::string& uid)> pictureUrlOf;
    // The list's row of that uid shows the picture at that address ...
    Hook<void(const std::string& uid, const std::string& url, const std::string& squareUrl)> showPlayerPicture;
    // ... or a packaged picture.
    Hook<void(const std::string& uid, const std::string& assetId)> showPlayerPictureAsset;
    // The picture the row of that user index shows, null when none.
    Hook<kit::DisplayObject*(int userIdx)> playerListPicture;
    // Where the lobby's lists lie, which the chat history lays itself out by.
    Hook<LobbyListPlaces()> listPlaces;
    // The shown profile was filled afresh: the lobby's profile panel shows it again (picture,
    // then figures).
    Hook<void()> shownProfileFilled;
    // A friend joined the friends bar: the remaining-games panel writes its friends' figures
    // again.
    Hook<void()> friendAdded;
};
