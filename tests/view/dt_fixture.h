#pragma once
// Shared fixture of the table-layer tests: a logged-in headless client whose play controller
// has built its table layer in the flat view, a table the local player is at, and helpers
// that seat players, read what the protocol sent and step the layer's 20 ms timer.
#include "ShellFixture.h"
#include "TraceCapture.h"
#include "table/TableViewCtrl.h"
#include "comms/support/MemoryLink.h"

#include "app/Program.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "table/RulesCommon.h"
#include "table/TableContext.h"
#include "kit/ByteArray.h"
#include "sim/Console.h"
#include "sim/SimConfig.h"
#include "app/CCommonCtrl.h"
#include "view/DrawTable.h"
#include "ui/FontEngine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DrawTableFixture : public ShellFixture {
public:
    static constexpr int kTable = 7;

    void SetUp() override {
        ShellFixture::SetUp();
        startClient(950, 700);
        ASSERT_TRUE(loginAsGuest());
        ASSERT_NE(Program::gameCtrl, nullptr);
        ASSERT_NE(Program::tableCtrl, nullptr);
        ASSERT_NE(Program::clientShell, nullptr);
        console = Program::gameCtrl->console.get();
        ASSERT_NE(console, nullptr);
        view = Program::gameCtrl->tableView.get();
        // The flat view: the layer is built without a 3D context.
        ctx().sim.view3D = false;
        console->Setup();
        ASSERT_NE(view->drawTable, nullptr);
        dt = view->drawTable.get();
    }

    // What the table screen hands its view and widgets: the program's geometry, display
    // options and simulation switches, which a test sets here for the widget under test.
    TableContext& ctx() const { return view->context(); }
    void useControls(int type) { ctx().display.g_bContrlType = type; }
    void usePcControls() { useControls(DisplayOptions::CONTROL_TYPE_PC); }

    // A connected protocol whose sent frames the test reads back.
    void connectProtocol() {
        link = std::make_shared<MemoryLink>();
        Program::clientSocket = MySocket::create(link, "127.0.0.1", 1);
        link->accept();
        ctx().shell->bLoggedIn = true;
        link->written.clear();
    }

    // Message ids of every frame the protocol flushed, in order.
    std::vector<std::int32_t> sentIds() const {
        std::vector<std::int32_t> ids;
        if (!link) return ids;
        const auto& w = link->written;
        std::size_t at = 0;
        auto be = [&](std::size_t i) {
            return std::int32_t(std::uint32_t(w[i]) << 24 | std::uint32_t(w[i + 1]) << 16 |
                                std::uint32_t(w[i + 2]) << 8 | std::uint32_t(w[i + 3]));
        };
        while (at + 12 <= w.size()) {
            const std::int32_t len = be(at);
            if (len < 12) break;
            ids.push_back(be(at + 8));
            at += std::size_t(len);
        }
        return ids;
    }

    // The local player at kTable: seat 0 or 1, or -1 to watch.
    void atTable(int seat, int table = kTable) {
        Program::commonCtrl->myTableIdx = table;
        User& me = ctx().shell->m_users->users[0];
        me.idx = 0;
        me.tableIdx = table;
        me.seatIdx = seat;
    }

    // A user in the room's table, in slot `slot`.
    void roomUser(int slot, const std::string& uid, const std::string& name) {
        User& u = ctx().shell->m_users->users[std::size_t(slot)];
        u.idx = slot;
        u.uid = uid;
        u.name = name;
    }

    CTable& table(int t = kTable) { return ctx().tables->m_tables[std::size_t(t)]; }

    void startGame(int t = kTable) { table(t).bPressedStart = {true, true}; table(t).bGameStarted = true; }

    RulesCommon& rules() {
        CRulesCtrl& r = *ctx().tables->rulesCtrl;
        if (!r.rules) r.SetGameType(0);
        return *r.rules;
    }

    // The text of a name label, "" when the slot holds none.
    std::string label(int slot) const {
        kit::TextField* f = view->GameText ? view->GameText->field(slot) : nullptr;
        return f ? f->text() : "";
    }

    std::string racksText(const std::shared_ptr<FontEngine>& e) const {
        kit::TextField* f = e ? e->field(0) : nullptr;
        return f ? f->text() : "";
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) dt->Process();
    }

    Console* console = nullptr;
    TableViewCtrl* view = nullptr;
    DrawTable* dt = nullptr;
    std::shared_ptr<MemoryLink> link;
};
