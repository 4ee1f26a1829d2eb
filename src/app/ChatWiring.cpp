#include "app/ChatWiring.h"

#include "app/CCommonCtrl.h"
#include "app/Constants.h"
#include "app/Program.h"
#include "chat/CChatLog.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "lobby/tableList/CTableList.h"

ChatWiring::ChatWiring(Outbox& outbox)
    : context{Program::geometry,    Program::fbProfileData,    Program::local,
              Program::clientShell, outbox,                    Program::gameCtrl,
              Program::tableCtrl,   Program::msgType,          Program::msgImIdx,
              Program::_bOverlayChatMode, Constants::enableConsoleSwitch(), *this, {}} {
    CChatLog::instance().SetContext(&context);
    ChatLines::setStandard(&lines);
}

ChatWiring::~ChatWiring() {
    if (&ChatLines::standard() == &lines) ChatLines::setStandard(nullptr);
    CChatLog::instance().SetContext(nullptr);
}

std::string ChatWiring::MyLobbyName() { return Program::commonCtrl ? Program::commonCtrl->myLobbyName : std::string(); }

CProfile* ChatWiring::ProfileData() { return Program::commonCtrl ? Program::commonCtrl->profileData.get() : nullptr; }

CChatEdit* ChatWiring::ChatEdit() { return Program::commonCtrl ? Program::commonCtrl->chatEdit.get() : nullptr; }

CSendEdit* ChatWiring::SendEdit() { return Program::commonCtrl ? Program::commonCtrl->sendEdit.get() : nullptr; }

void ChatWiring::OnTable::UpdateChildChatInLobby(bool inLobby) {
    if (Program::commonCtrl) Program::commonCtrl->UpdateChildChatInLobby(inLobby);
}

LobbyListPlaces ChatWiring::ListPlaces() {
    LobbyListPlaces places;
    if (const CPlayerList* list = Program::commonCtrl ? Program::commonCtrl->playerList.get() : nullptr) {
        places.playerListX = list->x();
        places.playerListWidth = list->m_width;
    }
    if (const CTableList* tables = Program::lobbyCtrl ? Program::lobbyCtrl->lobbyTableList.get() : nullptr)
        places.tableListBottom = tables->y() + tables->m_height;
    return places;
}

std::optional<std::string> ChatWiring::PlayerPictureUrl(const std::string& uid) {
    if (!Program::commonCtrl || !Program::commonCtrl->playerList) return std::nullopt;
    return Program::commonCtrl->playerList->GetPictureUrl(uid);
}

kit::DisplayObject* ChatWiring::PlayerListPicture(int userIdx) {
    const CPlayerList* list = Program::commonCtrl ? Program::commonCtrl->playerList.get() : nullptr;
    if (!list || userIdx < 0 || userIdx >= int(list->obj.size())) return nullptr;
    const auto& row = list->obj[std::size_t(userIdx)];
    if (!row || !row->m_spr || row->m_spr->numChildren() == 0) return nullptr;
    return row->m_spr->getChildAt(0).get();
}

