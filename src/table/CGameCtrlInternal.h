#pragma once
// CGameCtrl's own helpers, shared by the files that hold its parts: the table registry, the
// local player and the protocol's header as the table screen reads them. Nothing else
// includes this.
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Trace.h"
#include "proto/Message.h"
#include "proto/MyByteArray.h"
#include "table/CTableCtrl.h"
#include "comms/ChatLines.h"
#include "table/TableChatNeeds.h"
#include "table/TableContext.h"
#include "table/TableProgramNeeds.h"
#include "base/Geometry.h"
#include "ui/FontEngine.h"

#include <cstdint>
#include <memory>
#include <string>

class CRulesCtrl;
class CScreenDisplay;

namespace gamectrl {

constexpr const char* kClass = "CGameCtrl";

inline void trace(const char* method, const std::string& text) { KIT_TRACE(kClass, method, text); }

inline CTableCtrl* registry(const TableContext& c) { return c.tables.get(); }

inline CTable* record(const TableContext& c, int table) { return registry(c) ? registry(c)->GetTable(table) : nullptr; }

inline CRulesCtrl* rulesCtrl(const TableContext& c) { return registry(c) ? registry(c)->rulesCtrl.get() : nullptr; }

inline bool validTable(std::int32_t t) { return t >= 0 && t < CTableCtrl::NUM_TABLES; }

inline bool gameStarted(const TableContext& c, int table) { return registry(c) && registry(c)->GameStarted(table); }

// The table's practice flag; 0 for a table the registry does not hold.
inline std::int32_t practiceOf(const TableContext& c, int table) {
    const CTable* t = record(c, table);
    return t ? t->practice : 0;
}

inline Users* users(const TableContext& c) { return c.users(); }

// Entry 0 of the users table: the local player; null before the protocol exists.
inline User* localUser(const TableContext& c) {
    Users* u = users(c);
    return u ? &u->users[0] : nullptr;
}

// A missing record counts as seated, as the table's texts have always read it.
inline bool localSeated(const TableContext& c) {
    const User* me = localUser(c);
    return !me || me->seatIdx != -1;
}

inline std::string myUid(const TableContext& c) { return c.myUid(); }

inline int commonTable(const TableContext& c) { return c.local.tableIdx; }

inline bool myTable(const TableContext& c, std::int32_t t) { return t != -1 && t == commonTable(c); }

inline void post(const TableContext& c, const std::string& text, const std::string& colour) { c.lines.Post(text, colour); }

inline CScreenDisplay* screenDisplay(const TableContext& c) { return c.screenDisplay(); }

// The console's text pools become text engines with the table view; until then they are
// plain sprites and the status lines are not shown.
inline FontEngine* engine(const std::shared_ptr<kit::Sprite>& pool) { return dynamic_cast<FontEngine*>(pool.get()); }

inline std::int32_t expectedCode(const TableContext& c) { return c.shell ? c.shell->mSG_CODE : 0; }

// Reads the message id and the fixed code; false (with a trace line) when the code is not
// the protocol's: only that message is skipped.
inline bool readHeader(const TableContext& c, MyByteArray& m, const char* method) {
    const std::int32_t code = proto::Header::Read(m).code;
    if (code == expectedCode(c)) return true;
    trace(method, "wrong message code " + std::to_string(code) + "; message skipped");
    return false;
}

inline int truncated(double v) { return static_cast<int>(v); }

// The centre texts' lines, centred across the table view, each the given number of scaled
// pixels above its foot: the status, a passing line and a win.
enum class CentreLine { Status = 120, Passing = 90, Win = 150 };

inline FontEngineSpot centreLineSpot(const Geometry& g, CentreLine line, double sizePerScale) {
    return {double(truncated(g._tableWidth * 0.5)), double(truncated(g._tableHeight - int(line) * g.gameScaleY)),
            truncated(sizePerScale * g.gameScale)};
}

// The centre label just made in `labels` (one slot) keeps to its line, at `sizePerScale` times the
// widgets' scale, in every window it shows in (CGameCtrl::Resize).
inline void keepsToLine(FontEngine* labels, CentreLine line, double sizePerScale) {
    if (labels)
        labels->Follow(0, [line, sizePerScale](const Geometry& g) { return centreLineSpot(g, line, sizePerScale); });
}

} // namespace gamectrl
