/*
 * Builds the rest-state message for the local player's table and hands it to the outbox.
 * RestReport joins the balls, from a snapshot or the console, with the table record, the turn and
 * the rules' value; SendRestReport sends the result if there is one.
 */
#include "table/RestReport.h"

#include "comms/Outbox.h"
#include "kit/Trace.h"
#include "sim/Console.h"
#include "sim/RestRecord.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "table/TableContext.h"

namespace {

void trace(const std::string& text) { KIT_TRACE("CGameCtrl", "RestReport", text); }
// The two lines the shell's sender of the balls message writes: on entry, and once the
// recipient is written.
void traceSender(const std::string& text) { KIT_TRACE("Shell", "SendServerBalls", text); }

} // namespace

std::optional<proto::RestState> RestReport(const TableContext& ctx, const std::optional<std::string>& recipient,
                                           bool rules, const proto::RestState* taken) {
    traceSender("SendServerBalls");
    const int t = ctx.local.tableIdx;
    if (t == -1) return std::nullopt;
    // The console is required even when a snapshot is passed in.
    const Console* console = ctx.game ? ctx.game->console.get() : nullptr;
    if (!console) {
        trace("no play controller; nothing sent");
        return std::nullopt;
    }
    proto::RestState m;
    // The snapshot supplies only the domino flag and the balls; everything below is read at the
    // time of the call.
    if (taken) {
        m.domino = taken->domino;
        m.balls = taken->balls;
    } else {
        restrecord::Take(*console, m);
    }
    const CTableCtrl* tables = ctx.tables.get();
    const CTable* record = tables ? tables->GetTable(t) : nullptr;
    m.simEndIdx = record ? record->SimEndIdx : 0;
    // Racks of both players together, so 3 and 2 give 5.
    m.rackIdx = record ? record->racksP1 + record->racksP2 : 0;
    m.table = t;
    m.rules = rules ? 1 : 0;
    m.target = recipient.value_or("all");
    traceSender("SendServerBalls - 2");
    m.turn1P = tables && tables->GetTurn(t) ? 1 : 0;
    const CRulesCtrl* r = tables ? tables->rulesCtrl.get() : nullptr;
    m.rulesValue = !r ? 0 : r->RulesType() == 0 ? r->GetP1Spots() : r->GetNextBall();
    return m;
}

void SendRestReport(const TableContext& ctx, const std::optional<std::string>& recipient, bool rules,
                    const proto::RestState* taken) {
    // Built before the outbox is looked up, so the trace lines appear even when nothing can be
    // sent.
    const std::optional<proto::RestState> m = RestReport(ctx, recipient, rules, taken);
    if (Outbox* out = ctx.outbox(); m && out) out->Send(*m);
}
