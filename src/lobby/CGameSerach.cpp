#include "lobby/CGameSerach.h"

#include "app/Main.h"
#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"

void CGameSerach::StopSearch() {
    setVisible(false);
    if (!Main::clientShell) return;
    if (Main::clientShell->m_users) Main::clientShell->m_users->users[0].searchGameStatus = 0;
    Outbox::Current()->SendServerSearchStatus(0);
}
