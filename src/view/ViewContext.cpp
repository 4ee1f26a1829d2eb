/*
 * Looks up the protocol's objects at each call, keeping no copy.
 */
#include "view/ViewContext.h"

#include "comms/Shell.h"
#include "comms/Users.h"

Outbox* ViewContext::outbox() const { return shell.get(); }

Users* ViewContext::users() const { return shell ? shell->m_users.get() : nullptr; }
