/*
 * Decides whether a request for a seat leaves at once, is refused with a notice or first asks in a
 * dialog. ForJoin and ForSit word the bet line and leave the choice to one shared function, so
 * both follow the same thresholds. RequestSit feeds it the table's bet and race and the local
 * user's cash, then opens the matching dialog or sends the sit.
 */
#include "table/SeatQuestion.h"

#include "base/NumberText.h"
#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Trace.h"
#include "table/CGameCtrl.h"
#include "table/CJoinTableDlg.h"
#include "table/CTableCtrl.h"
#include "table/TableContext.h"
#include "table/TableDialogs.h"
#include "table/TableViewCtrl.h"
#include "ui/CButton.h"
#include "view/DrawTable.h"

#include <optional>

namespace {

SeatQuestion Ask(int bet, int raceTo, int cash, const std::string& betLine) {
    // The order matters: short cash refuses before anything is asked. A bet of 500 against cash of
    // 300 gives the notice; a bet of 10 with no cash passes on.
    if (bet > cash && bet > 10)
        return {SeatQuestion::Kind::Notice, "You need $" + NumberText::moneyText(bet) + " vCash\nto sit at this table."};
    if (bet > 200) return {SeatQuestion::Kind::Confirm, betLine};
    // Reached only for bets up to 200, so betLine goes unused: 200 with a race of 3 asks about the
    // race alone.
    if (raceTo > 1) return {SeatQuestion::Kind::Confirm, "This table is set to Race To: " + std::to_string(raceTo)};
    return {};
}

// Where the notice of a sit opens: beside the seat's sit button, in the shared controller's
// space; nothing without the button or the shared controller.
std::optional<kit::Point> NoticePlace(TableContext& ctx, int seat) {
    const TableViewCtrl* view = ctx.game ? ctx.game->tableView.get() : nullptr;
    const DrawTable* table = view ? view->drawTable.get() : nullptr;
    if (!table) return std::nullopt;
    const auto& button = seat == 0 ? table->sit1PButton : seat == 1 ? table->sit2PButton : nullptr;
    if (!button) return std::nullopt;
    kit::Point at{button->x(), button->y()};
    // The button's position is in its parent's space, so it goes through global coordinates into
    // the layer's.
    if (ctx.dialogs && button->parent())
        at = ctx.dialogs->layer().globalToLocal(button->parent()->localToGlobal(at));
    return kit::Point{at.x + button->width() * 0.5 - 110, at.y - 64};
}

} // namespace

SeatQuestion SeatQuestion::ForJoin(int bet, int raceTo, int cash) {
    std::string betLine = "Table Bet is $" + NumberText::moneyText(bet);
    if (raceTo != 1) betLine += ", RaceTo: " + std::to_string(raceTo);
    return Ask(bet, raceTo, cash, betLine);
}

SeatQuestion SeatQuestion::ForSit(int bet, int raceTo, int cash) {
    return Ask(bet, raceTo, cash, "Table Bet is $" + NumberText::moneyText(bet) + ", Race To: " + std::to_string(raceTo));
}

void RequestSit(TableContext& ctx, int seat, int table) {
    Outbox* out = ctx.outbox();
    if (!out || !ctx.shell || !ctx.shell->bLoggedIn) return;
    if (seat != -1) {
        const CTableCtrl* tables = ctx.tables.get();
        const Users* users = ctx.users();
        const int bet = tables ? tables->GetBet(table) : 0;
        const CTable* record = tables ? tables->GetTable(table) : nullptr;
        const SeatQuestion q = SeatQuestion::ForSit(bet, record ? record->raceTo : 0, users ? users->users[0].vcash : 0);
        if (q.kind == SeatQuestion::Kind::Notice) {
            // The place is handed over as a function because TableDialogs::Resize calls it again
            // to follow the moved button.
            if (ctx.dialogs) ctx.dialogs->CreateNoticeDlgBy(q.text, 0, [&ctx, seat] { return NoticePlace(ctx, seat); });
            return;
        }
        if (q.kind == SeatQuestion::Kind::Confirm) {
            if (ctx.dialogs) ctx.dialogs->CreateJoinTableDlg(table, seat, q.text, CJoinTableDlg::SIT_SEAT);
            return;
        }
    }
    // Reached by a seat of -1, which skips the question, or by a question of kind None.
    out->SendServerTableSit(seat, table);
}
