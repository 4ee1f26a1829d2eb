// The login result and the access token that finishes a social-network login.
#include "session/SessionHandlers.h"

#include "base/DisplaySettings.h"
#include "base/LocalPlayer.h"
#include "base/NumberText.h"
#include "comms/ConnectionEvents.h"
#include "comms/MessageContext.h"
#include "comms/Profile.h"
#include "comms/Users.h"
#include "proto/RoomMessages.h"
#include "comms/ChatLines.h"
#include "session/CFacebook.h"
#include "session/CPostPopUp.h"
#include "session/CSession.h"
#include "session/SessionContext.h"
#include "session/SessionHooks.h"
#include "table/CGameCtrl.h"
#include "table/CTableSetup.h"

using namespace messages;

namespace {

// The social-network login of the shared controller's login object; none before it is made.
CFacebook* socialLogin(const SessionContext& session) {
    return session.shared.session ? session.shared.session->facebookSession.get() : nullptr;
}

void ReceiveLoginResult(const MessageContext& c, SessionHooks& hooks, SessionContext& session,
                        MyByteArray& msg) {
    ChatLines& lines = session.lines;
    proto::LoginResult r = proto::LoginResult::ReadHead(msg);
    const std::int32_t idx = r.idx;
    if (r.Refused()) {
        c.RefuseLogin();
        lines.Post(r.reason, "994400");
        c.connection().LoginAnswered(false);
        // A member login that cannot be served here puts the title page back.
        if (CFacebook* login = socialLogin(session); login && login->LoginRefused(r.reason)) return;
        // The reason is shown over the screen, not only in a chat line that pop-ups may cover.
        // No lobby-selection window is forced on him: it would cover the reason, and it lists
        // the lobby that just refused him as if it could be joined; its tab stays at hand.
        c.connection().LoginRefused(r.reason);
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
        if (CFacebook* login = socialLogin(session)) login->LoginGetAccessToken(idx);
        return;
    }
    lines.Post("loginType: " + std::to_string(loginType), "994400");
    r.ReadTail(msg);
    const std::int32_t avatarData = r.avatarData;
    const std::int32_t newUser = r.newUser;
    const std::int32_t memberId = r.memberId;
    const std::int32_t bonus = r.bonus;
    const std::int32_t settings = r.settings;

    const DisplaySettings display = DisplaySettings::Unpack(settings);
    hooks.displaySettingsRestored(display);
    if (CTableSetup* setup = session.game ? session.game->tableSetupDlg.get() : nullptr)
        setup->ResetDisplay(display.detail, display.shadow, display.smoothing, display.textures);

    LocalPlayer& local = session.local;
    local.lobbyName = r.lobbyName;
    local.chatColour = colour;
    local.cue = cueIdx;
    local.cloth = clothIdx;

    const int slot = c.users().AddUser(name, idx, uid, -1, -1, rating, vcash, runouts, streak, wins, losses,
                                       highestStreak, invites_sent, level, level_progress, cueIdx, clothIdx, inventory,
                                       highestRating, dailyRunouts, highestDailyRunouts, 0, loginType, avatarData);
    // The room may know the player by another name than he asked for (every guest asks for
    // "Guest" and is given one of his own): his profile takes it, so the lines that tell his
    // own doings from others' (joining a table) know him, and a later login keeps the name.
    // So with the uid: two guests whose clocks gave the same id are told apart by the server,
    // and the one given a fresh uid must name it, or the server refuses what he asks and his
    // client takes the other's joins and exits for his own.
    Profile* me = session.me.get();
    // An accepted login's reason is the server's key for the way back (empty when it gives
    // none); it goes to the profile alone, never to the trace or the hooks.
    if (me) {
        me->fbName = name;
        if (!uid.empty()) me->fbUID = uid;
        me->wayBackKey = std::move(r.reason);
    }
    r.reason.clear();
    trace("ReceiveLoginResult", "Update Image URL: uid: " + uid + ", fbImageURL: " + (me ? me->fbImageURL : ""));

    lines.Post("Welcome to Baizeline Game v" + session.clientVersion, "994400");
    lines.Post("You can start an Instant Message (IM) by Double tapping a User in the Player List", "005E85");
    lines.Post("Receive $1.00 vCash for each invite sent and $5.00 vCash for each accepted invite!", "885E85");
    if (bonus >= 1)
        lines.Post("You received $" + NumberText::moneyText(bonus) + " vCash. Your next bonus will be in 12 hours.",
                   "BB5E25");
    lines.Post(hooks.arrivalLine(name), "DD2222");
    if (session.game) session.game->AddPlayer(uid);
    // Before the protocol takes the login as accepted: what the restored choices set (the chat
    // colour) is the server's own and goes back to it only when the player changes it.
    hooks.localPlayerLoggedIn(r);
    c.AcceptLogin();

    // The social-network share offer of a new member has nothing to reach on the desktop.
    if (newUser != -1) {
        lines.Post("You are user number " + std::to_string(memberId), "DD7722");
    } else if (session.postTest) {
        CPostPopUp::Show(session, "Baizeline New User",
                         "Congratulations!! You are user number " + std::to_string(memberId) + " on Baizeline", 0);
    }
    // The cloth belongs to the slot the local player was just stored in, not to the server's
    // index of him (the two only agree by chance).
    if (slot != -1) c.users().ChangeCloth(slot, clothIdx);
    c.connection().LoginAnswered(true);
}

void ReceiveAccessToken(const MessageContext&, SessionContext& session, MyByteArray& msg) {
    const proto::AccessToken m = proto::AccessToken::Read(msg);
    trace("ReceiveAccessToken", "mSG_ACCESSTOKEN_RECEIVE - uid: " + m.uid + ", accesstoken: <hidden>");
    if (CFacebook* login = socialLogin(session)) login->JoinWithFacebook(m.token);
}

} // namespace

void RegisterSessionHandlers(const MessageContext& context, SessionHooks& hooks, SessionContext& session) {
    context.On(proto::mSG_LOGIN_RESULT, [&hooks, &session](const MessageContext& c, MyByteArray& msg) {
        ReceiveLoginResult(c, hooks, session, msg);
    });
    context.On(proto::mSG_ACCESSTOKEN_RECEIVE, session, ReceiveAccessToken);
}
