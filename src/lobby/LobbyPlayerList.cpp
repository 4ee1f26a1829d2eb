/*
 * Answers questions about the online list and profile panel by forwarding each hook to a method of
 * this object. The methods keep no widget pointers: each looks its widget up in the context at the
 * call, so a widget made anew is found and one not made yet gives a null, default or empty answer,
 * or no action.
 */
#include "lobby/LobbyPlayerList.h"

#include "lobby/CGamesRemaining.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/LobbyContext.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "lobby/tableList/CTableList.h"
#include "table/CGameCtrl.h"

LobbyPlayerList::LobbyPlayerList(LobbyContext& context) : context_(context) {
    // Each hook captures this, so a call through the hooks needs the object still alive at the
    // same address.
    hooks.pictureUrlOf = [this](const std::string& uid) { return PlayerPictureUrl(uid); };
    hooks.showPlayerPicture = [this](const std::string& uid, const std::string& url, const std::string& squareUrl) {
        ShowPlayerPicture(uid, url, squareUrl);
    };
    hooks.showPlayerPictureAsset = [this](const std::string& uid, const std::string& assetId) {
        ShowPlayerPictureAsset(uid, assetId);
    };
    hooks.playerListPicture = [this](int userIdx) { return PlayerListPicture(userIdx); };
    hooks.listPlaces = [this] { return ListPlaces(); };
    hooks.shownProfileFilled = [this] { ShownProfileFilled(); };
    hooks.friendAdded = [this] { FriendAdded(); };
}

std::optional<std::string> LobbyPlayerList::PlayerPictureUrl(const std::string& uid) {
    const CPlayerList* list = context_.widgets.playerList.get();
    // No list gives nullopt, which the caller can tell apart from an empty address.
    return list ? list->GetPictureUrl(uid) : std::nullopt;
}

void LobbyPlayerList::ShowPlayerPicture(const std::string& uid, const std::string& url, const std::string& squareUrl) {
    if (CPlayerList* list = context_.widgets.playerList.get()) list->UpdateImage(uid, url, squareUrl);
}

void LobbyPlayerList::ShowPlayerPictureAsset(const std::string& uid, const std::string& assetId) {
    if (CPlayerList* list = context_.widgets.playerList.get()) list->UpdateImageFromAsset(uid, assetId);
}

kit::DisplayObject* LobbyPlayerList::PlayerListPicture(int userIdx) {
    const CPlayerList* list = context_.widgets.playerList.get();
    // The range is checked before the cast to size_t, which would turn -1 into a huge index. With
    // 10 entries, 9 passes while 10 and -1 give null.
    if (!list || userIdx < 0 || userIdx >= int(list->obj.size())) return nullptr;
    const auto& row = list->obj[std::size_t(userIdx)];
    if (!row || !row->m_spr || row->m_spr->numChildren() == 0) return nullptr;
    // The picture is taken to be the row sprite's first child. The raw pointer does not keep it
    // alive, so it should not be held after the row may have gone.
    return row->m_spr->getChildAt(0).get();
}

LobbyListPlaces LobbyPlayerList::ListPlaces() {
    // Whatever widget is missing leaves its fields as LobbyListPlaces initialises them.
    LobbyListPlaces places;
    if (const CPlayerList* list = context_.widgets.playerList.get()) {
        places.playerListX = list->x();
        places.playerListWidth = list->m_width;
    }
    const CLobbyCtrl* lobby = context_.lobbyCtrl.get();
    if (const CTableList* tables = lobby ? lobby->lobbyTableList.get() : nullptr)
        places.tableListBottom = tables->y() + tables->m_height;
    return places;
}

void LobbyPlayerList::ShownProfileFilled() {
    CLobbyProfileDisp* panel = context_.lobbyCtrl ? context_.lobbyCtrl->lobbyProfileDisp.get() : nullptr;
    if (!panel) return;
    panel->UpdateProfileImage();
    panel->UpdateStats();
}

void LobbyPlayerList::FriendAdded() {
    if (CGamesRemaining* panel = context_.game ? context_.game->gamesremaining.get() : nullptr)
        panel->UpdateFriendsStats();
}
