/*
 * Decides whether a join request goes to the server at once, is refused with a notice, or waits
 * for the player's confirmation. Watching skips the question; for a seat, the table's bet and race
 * and the first user's cash decide it.
 */
#include "lobby/TableJoin.h"

#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Trace.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/tableList/CTableList.h"
#include "lobby/LobbyContext.h"
#include "table/CJoinTableDlg.h"
#include "table/CTableCtrl.h"
#include "table/SeatQuestion.h"
#include "table/TableDialogs.h"

void RequestTableJoin(LobbyContext& context, int table, int seat) {
    const Shell* shell = context.shell.get();
    if (!shell) return KIT_TRACE("TableJoin", "RequestTableJoin", "no connection; nothing sent");
    if (!shell->bLoggedIn) return;
    if (seat != -1) {
        const CTableCtrl* tables = context.tables.get();
        const Users* users = context.users();
        const CTable* record = tables ? tables->GetTable(table) : nullptr;
        // Whatever is not there counts as 0, so the question can be asked without table or user
        // data. A notice or confirm ends the request here even when there are no dialogs to show
        // it; only the remaining kind falls through to the send.
        const SeatQuestion q = SeatQuestion::ForJoin(tables ? tables->GetBet(table) : 0, record ? record->raceTo : 0,
                                                     users ? users->users[0].vcash : 0);
        TableDialogs* dialogs = context.tableDialogs.get();
        if (q.kind == SeatQuestion::Kind::Notice) {
            if (dialogs) dialogs->CreateNoticeDlg(q.text, 0);
            return;
        }
        if (q.kind == SeatQuestion::Kind::Confirm) {
            // In the lobby the question stands over the lobby's table list.
            const CLobbyCtrl* lobby = context.lobbyCtrl.get();
            if (dialogs)
                dialogs->CreateJoinTableDlg(table, seat, q.text, CJoinTableDlg::JOIN_TABLE,
                                            lobby ? lobby->lobbyTableList.get() : nullptr);
            return;
        }
    }
    context.outbox.SendServerTableJoin(table, seat);
}
