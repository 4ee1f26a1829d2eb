/*
 * Forwards login steps to the session's social-network login. Without a session or its Facebook
 * login the calls do nothing, and LoginRefused answers false, so the caller handles the refusal
 * itself.
 */
#include "session/SessionHooks.h"

#include "session/CFacebook.h"
#include "session/CSession.h"

namespace {
CFacebook *socialLogin(CSession *session) {
  return session ? session->facebookSession.get() : nullptr;
}
} // namespace

void SessionHooks::LoginGetAccessToken(int userIdx) {
  if (CFacebook *login = socialLogin(Session()))
    login->LoginGetAccessToken(userIdx);
}

void SessionHooks::JoinWithFacebook(const std::string &token, bool) {
  if (CFacebook *login = socialLogin(Session()))
    login->JoinWithFacebook(token);
}

bool SessionHooks::LoginRefused(const std::string &reason) {
  CFacebook *login = socialLogin(Session());
  return login && login->LoginRefused(reason);
}
