#include "app/ChatWiring.h"

#include "app/CCommonCtrl.h"
#include "app/Constants.h"
#include "app/Main.h"
#include "chat/CChatLog.h"
#include "ui/CLevelRequired.h"
#include "lobby/CLobbyCtrl.h"
#include "ui/LobbyText.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "lobby/tableList/CTableList.h"

ChatWiring::ChatWiring()
    : context{Main::geometry,   Main::fbProfileData, Main::clientShell,     Main::gameCtrl, Main::tableCtrl,
              Main::msgType,    Main::msgImIdx,      Main::_bOverlayChatMode, *this} {
    CChatLog::instance().SetContext(&context);
}

ChatWiring::~ChatWiring() { CChatLog::instance().SetContext(nullptr); }

int ChatWiring::MyTableIdx() { return Main::commonCtrl ? Main::commonCtrl->myTableIdx : -1; }

std::string ChatWiring::MyLobbyName() { return Main::commonCtrl ? Main::commonCtrl->myLobbyName : std::string(); }

CProfile* ChatWiring::ProfileData() { return Main::commonCtrl ? Main::commonCtrl->profileData.get() : nullptr; }

CChatEdit* ChatWiring::ChatEdit() { return Main::commonCtrl ? Main::commonCtrl->chatEdit.get() : nullptr; }

CSendEdit* ChatWiring::SendEdit() { return Main::commonCtrl ? Main::commonCtrl->sendEdit.get() : nullptr; }

CMessageCtrl* ChatWiring::MessageCtrl() { return Main::commonCtrl ? Main::commonCtrl->messageCtrl.get() : nullptr; }

CIMCtrl* ChatWiring::IMCtrl() { return Main::commonCtrl ? Main::commonCtrl->imCtrl.get() : nullptr; }

CColorPicker* ChatWiring::ColorPicker() { return Main::commonCtrl ? Main::commonCtrl->colorPicker.get() : nullptr; }

double ChatWiring::PlayerListX() {
    return Main::commonCtrl && Main::commonCtrl->playerList ? Main::commonCtrl->playerList->x() : 0;
}

double ChatWiring::PlayerListWidth() {
    return Main::commonCtrl && Main::commonCtrl->playerList ? Main::commonCtrl->playerList->m_width : 0;
}

std::optional<std::string> ChatWiring::PlayerPictureUrl(const std::string& uid) {
    if (!Main::commonCtrl || !Main::commonCtrl->playerList) return std::nullopt;
    return Main::commonCtrl->playerList->GetPictureUrl(uid);
}

kit::DisplayObject* ChatWiring::PlayerListPicture(int userIdx) {
    const CPlayerList* list = Main::commonCtrl ? Main::commonCtrl->playerList.get() : nullptr;
    if (!list || userIdx < 0 || userIdx >= int(list->obj.size())) return nullptr;
    const auto& row = list->obj[std::size_t(userIdx)];
    if (!row || !row->m_spr || row->m_spr->numChildren() == 0) return nullptr;
    return row->m_spr->getChildAt(0).get();
}

std::optional<double> ChatWiring::LobbyTableListBottom() {
    const CTableList* tables = Main::lobbyCtrl ? Main::lobbyCtrl->lobbyTableList.get() : nullptr;
    if (!tables) return std::nullopt;
    return tables->y() + tables->m_height;
}

std::shared_ptr<kit::Bitmap> ChatWiring::Picture(const std::string& id, const char* owner) {
    return LobbyText::Picture(id, owner);
}

std::shared_ptr<kit::Sprite> ChatWiring::LevelRequired(int level) { return std::make_shared<CLevelRequired>(Main::geometry, level); }

bool ChatWiring::EnableConsole() { return Constants::enableConsole(); }
