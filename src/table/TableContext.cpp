/*
 * Looks up the context's fields on each call, so a replaced shell or view is picked up.
 */
#include "table/TableContext.h"

#include "comms/Profile.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/SharedView.h"

Outbox* TableContext::outbox() const { return shell.get(); }

Users* TableContext::users() const { return shell ? shell->m_users.get() : nullptr; }

const std::string& TableContext::myUid() const {
    // Static, so the returned reference stays valid.
    static const std::string none;
    return me ? me->fbUID : none;
}

CScreenDisplay* TableContext::screenDisplay() const { return shared ? shared->screenDisplay.get() : nullptr; }
