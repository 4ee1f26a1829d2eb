/*
 * Picks the host the login classes talk to: a replacement, not owned here, wins over the context's
 * own.
 */
#include "session/SessionHost.h"

#include "session/SessionContext.h"
#include "session/SessionNeeds.h"

namespace {
SessionHost* g_host = nullptr;
}

void SessionHost::set(SessionHost* host) { g_host = host; }

SessionHost* SessionHost::replacement() { return g_host; }

SessionHost& SessionContext::Host() const { return g_host ? *g_host : needs; }
