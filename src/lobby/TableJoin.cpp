#include "lobby/TableJoin.h"

#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Trace.h"
#include "lobby/LobbyContext.h"
#include "table/CJoinTableDlg.h"
#include "table/CTableCtrl.h"
#include "table/SeatQuestion.h"

void RequestTableJoin(LobbyContext& context, int table, int seat) {
    Outbox* out = Outbox::Current();
    if (!out) return KIT_TRACE("TableJoin", "RequestTableJoin", "no connection; nothing sent");
    const Shell* shell = context.shell.get();
    if (!shell || !shell->bLoggedIn) return;
    if (seat != -1) {
        const CTableCtrl* tables = context.tables.get();
        const Users* users = context.users();
        const CTable* record = tables ? tables->GetTable(table) : nullptr;
        const SeatQuestion q = SeatQuestion::ForJoin(tables ? tables->GetBet(table) : 0, record ? record->raceTo : 0,
                                                     users ? users->users[0].vcash : 0);
        if (q.kind == SeatQuestion::Kind::Notice) return context.needs.CreateNoticeDlg(q.text, 0);
        if (q.kind == SeatQuestion::Kind::Confirm)
            return context.needs.CreateJoinTableDlg(table, seat, q.text, CJoinTableDlg::JOIN_TABLE);
    }
    out->SendServerTableJoin(table, seat);
}
