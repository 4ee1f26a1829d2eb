/*
 * Finds the users table through the shell in force at each call.
 */
#include "lobby/LobbyContext.h"

#include "comms/Shell.h"

Users* LobbyContext::users() const { return shell ? shell->m_users.get() : nullptr; }
