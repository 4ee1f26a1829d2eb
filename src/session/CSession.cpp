/*
 * Publishes the login session in the shared context and routes picture requests by login type.
 * Both back-ends are built with a pointer to this object. Share enters it in the context, the
 * destructor withdraws it, and GetPicture answers the player list directly or through Google Play.
 */
#include "session/CSession.h"

#include "kit/Stage.h"
#include "session/CFacebook.h"
#include "session/CGooglePlay.h"
#include "base/Geometry.h"
#include "session/SessionContext.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "comms/PlayerListHost.h"
#include "session/SocialUrls.h"

CSession::CSession(SessionContext& context)
    : facebookSession(std::make_shared<CFacebook>(this, context)),
      googleplaySession(std::make_shared<CGooglePlay>(this, context)),
      context_(context) {
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CSession::OnAddedToStage);
}

CSession::~CSession() { Share(nullptr, nullptr); }

void CSession::Share(CConnectCtrl* connect, CProfile* shown) {
    SessionContext::Shared& shared = context_.shared;
    // One null pointer is enough to withdraw, and only this session's own entry is cleared: if
    // another session has shared since, destroying this one leaves that entry standing.
    if (connect && shown)
        shared = {this, connect, shown};
    else if (shared.session == this)
        shared = {};
}

void CSession::OnAddedToStage(kit::Event&) {
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CSession::OnAddedToStage);
    setX(context_.geometry._screenWidth / 2 - width() / 2);
    setY(0);
}

void CSession::GetPicture(int idx, const std::string& uid) {
    PlayerListHost& host = context_.players;
    // Without a shell or users table the type counts as 0, so the list gets no call.
    switch (context_.shell && context_.shell->m_users ? context_.shell->m_users->LoginType(idx) : 0) {
    case 1: {
        const std::string url = SocialUrls::GraphPicture(uid);
        host.showPlayerPicture(uid, url, url);
        break;
    }
    case 2:
        if (myLoginType == 2) googleplaySession->GetPicture(uid);
        else host.showPlayerPictureAsset(uid, "img/googleplayplayer.png");
        break;
    default:
        break;
    }
}

void CSession::ReturnPicture(const std::string&, const std::string&) {}
