// The login result and the access token that finishes a social-network login.
#include "session/SessionHandlers.h"

#include "app/ControllerHooks.h"
#include "app/Main.h"
#include "app/MessageHandlers.h"
#include "base/DisplaySettings.h"
#include "base/NumberText.h"
#include "chat/CChatLog.h"
#include "comms/CommsHost.h"
#include "comms/Users.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/playerList/CPlayerList.h"
#include "proto/RoomMessages.h"
#include "session/CFacebook.h"
#include "session/CSession.h"
#include "session/FBSession.h"
#include "comms/Profile.h"
#include "app/CCommonCtrl.h"

using namespace messages;

namespace {

void ReceiveLoginResult(const MessageContext& c, MyByteArray& msg) {
    proto::LoginResult r = proto::LoginResult::ReadHead(msg);
    const std::int32_t idx = r.idx;
    if (r.Refused()) {
        c.PostLine(r.reason, "994400");
        c.comms().DestroyDisconnectCtrl();
        c.comms().DestroyConnectStatus();
        // A member login that cannot be served here puts the title page back.
        if (CSession* s = Main::commonCtrl ? Main::commonCtrl->sessionCtrl.get() : nullptr)
            if (s->facebookSession && s->facebookSession->LoginRefused(r.reason)) return;
        // A locked or full lobby would otherwise leave the player with nothing to do: the
        // lobby-selection window offers the others.
        c.comms().CreateGatewayLayer(true);
        return;
    }
    const std::string& name = r.name;
    const std::string& uid = r.uid;
    const std::int32_t colour = r.colour;
    const std::int32_t rating = r.rating, vcash = r.vcash, runouts = r.runouts, streak = r.streak, wins = r.wins,
                       losses = r.losses, highestStreak = r.highestStreak, invites_sent = r.invites_sent,
                       level = r.level, level_progress = r.level_progress, cueIdx = r.cueIdx, clothIdx = r.clothIdx;
    // The first cue and the first cloth are always owned, whatever the server says.
    const std::int32_t inventory = r.inventory | 0x10001;
    const std::int32_t highestRating = r.highestRating;
    const std::int32_t dailyRunouts = r.dailyRunouts;
    const std::int32_t highestDailyRunouts = r.highestDailyRunouts;
    const std::int32_t loginType = r.loginType;
    trace("ReceiveLoginResult", "loginType: " + std::to_string(loginType));
    if (loginType == 3) {
        // The login finishes only when the access token comes back (id 211).
        c.hooks.LoginGetAccessToken(idx);
        return;
    }
    c.PostLine("loginType: " + std::to_string(loginType), "994400");
    r.ReadTail(msg);
    const std::int32_t avatarData = r.avatarData;
    const std::int32_t newUser = r.newUser;
    const std::int32_t memberId = r.memberId;
    const std::int32_t bonus = r.bonus;
    const std::int32_t settings = r.settings;

    const DisplaySettings display = DisplaySettings::Unpack(settings);
    Main::g_shadowType = display.shadow;
    Main::g_antiAlias = display.smoothing ? 1 : 0;
    Main::g_bContrlType = Main::CONTROL_TYPE_PC;
    Main::g_graphicsDetail = display.detail;
    Main::g_graphicsTextures = display.textures;
    if (Main::gameCtrl)
        c.hooks.ResetSetupDialog(Main::g_graphicsDetail, Main::g_shadowType, Main::g_antiAlias,
                                 Main::g_graphicsTextures);

    const std::string& lobbyName = r.lobbyName;
    if (Main::commonCtrl) Main::commonCtrl->myLobbyName = lobbyName;
    c.hooks.UpdateLobbyName(lobbyName);
    c.hooks.UpdateChatColour(colour);

    const int slot = c.users().AddUser(name, idx, uid, -1, -1, rating, vcash, runouts, streak, wins, losses,
                                       highestStreak, invites_sent, level, level_progress, cueIdx, clothIdx, inventory,
                                       highestRating, dailyRunouts, highestDailyRunouts, 0, loginType, avatarData);
    // The room may know the player by another name than he asked for (every guest asks for
    // "Guest" and is given one of his own): his profile takes it, so the lines that tell his
    // own doings from others' (joining a table) know him, and a later login keeps the name.
    if (Main::fbProfileData) Main::fbProfileData->fbName = name;
    const std::string& imageUrl = Main::fbProfileData ? Main::fbProfileData->fbImageURL : std::string();
    trace("ReceiveLoginResult", "Update Image URL: uid: " + uid + ", fbImageURL: " + imageUrl);
    if (CPlayerList* list = c.PlayerList())
        list->Add(uid, idx, name, rating, vcash, level, Main::fbProfileData ? Main::fbProfileData->fbSex : "", -1);
    c.hooks.UpdateImageUrl(uid, imageUrl, imageUrl);
    if (CLobbyProfileDisp* panel = Main::lobbyCtrl ? Main::lobbyCtrl->lobbyProfileDisp.get() : nullptr) {
        panel->ShowGameSearch(true);
        panel->ShowPractice(true);
        // The lobby was laid out before the login: only now is there a record to show.
        if (Main::_fbSession) Main::_fbSession->UpdateProfile(uid);
    }

    c.PostLine("Welcome to Baizeline Game v" + Main::CLIENT_VERSION, "994400");
    c.PostLine("You can start an Instant Message (IM) by Double tapping a User in the Player List", "005E85");
    c.PostLine("Receive $1.00 vCash for each invite sent and $5.00 vCash for each accepted invite!", "885E85");
    if (bonus >= 1)
        c.PostLine("You received $" + NumberText::moneyText(bonus) + " vCash. Your next bonus will be in 12 hours.",
                   "BB5E25");
    if (Main::PLATFORM == "FLASH") c.hooks.CreateRakeItInDlg(invites_sent, 0);
    c.PostLine(CChatLog::instance().GetLoginStr(name), "DD2222");
    c.hooks.AddPlayer(uid);
    c.AcceptLogin();

    // The social-network share offer of a new member has nothing to reach on the desktop.
    if (newUser != -1) {
        c.PostLine("You are user number " + std::to_string(memberId), "DD7722");
    } else if (Main::_bPostTest) {
        Main::PostPopUpNew("Baizeline New User",
                           "Congratulations!! You are user number " + std::to_string(memberId) + " on Baizeline", 0);
    }
    c.hooks.UpdateVCash();
    c.hooks.UpdateFriendsStats();
    c.hooks.SetDefaultCue(cueIdx);
    c.hooks.SetDefaultCloth(clothIdx);
    // The cloth belongs to the slot the local player was just stored in, not to the server's
    // index of him (the two only agree by chance).
    if (slot != -1) c.users().ChangeCloth(slot, clothIdx);
    c.hooks.UpdateAllTables();
    c.hooks.ShowGameSearch(true);
    c.hooks.ShowPractice(true);
    c.comms().DestroyConnectStatus();
}

void ReceiveAccessToken(const MessageContext& c, MyByteArray& msg) {
    const proto::AccessToken m = proto::AccessToken::Read(msg);
    trace("ReceiveAccessToken", "mSG_ACCESSTOKEN_RECEIVE - uid: " + m.uid + ", accesstoken: <hidden>");
    c.hooks.JoinWithFacebook(m.token, true);
}

} // namespace

void RegisterSessionHandlers(const MessageContext& context) {
    context.On(proto::mSG_LOGIN_RESULT, ReceiveLoginResult);
    context.On(proto::mSG_ACCESSTOKEN_RECEIVE, ReceiveAccessToken);
}
