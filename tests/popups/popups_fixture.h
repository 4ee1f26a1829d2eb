#pragma once
// PopupsFixture: a logged-in client in the lobby (LobbyFixture, the test as its server) with
// what the rankings and pop-up tests share: rank data as the server writes it, whole or cut,
// pointer gestures on named widgets, and the shared controller's three slots.
#include "lobby_fixture.h"

#include "app/Program.h"
#include "kit/DisplayObject.h"
#include "lobby/CRakeItIn.h"
#include "lobby/InviteBonus.h"
#include "lobby/Rankings.h"
#include "proto/MessageIds.h"
#include "app/CCommonCtrl.h"

#include <string>
#include <utility>
#include <vector>

class PopupsFixture : public LobbyFixture {
protected:
    CCommonCtrl& common() const { return *Program::commonCtrl; }
    Rankings* panel() const { return common().rankingsDlg.get(); }

    // The server's rank data: the first row's zero-based position, the asker's rank, the rows.
    void rankData(int first, int mine, const std::vector<std::pair<std::string, int>>& rows) {
        proto::RankData d;
        d.first = first;
        d.mine = mine;
        for (const auto& [name, rating] : rows) d.rows.push_back({name, rating});
        receive(proto::mSG_RANK_DATA_RECEIEVE, d);
        step();
    }
    // n rows "P1".. with falling ratings.
    static std::vector<std::pair<std::string, int>> rows(int n) {
        std::vector<std::pair<std::string, int>> out;
        for (int i = 1; i <= n; ++i) out.push_back({"P" + std::to_string(i), 2000 - 10 * i});
        return out;
    }
    // A rank data payload written field by field, so a test can cut or bend it anywhere.
    MyByteArray rawRankData() const { return proto::NewMessage(proto::mSG_RANK_DATA_RECEIEVE, code()); }
    static void text(MyByteArray& m, const std::string& s) {
        m.writeUTFBytes(s);
        m.writeByte(0);
    }

    // A press at the centre of `target`, a move by (dx, dy) with the button held, a release.
    void dragBy(kit::DisplayObject& target, double dx, double dy) {
        const kit::Rectangle r = target.getBounds(&stage());
        const double x = r.x + r.width / 2, y = r.y + r.height / 2;
        backend().move(x, y);
        backend().press();
        step();
        backend().move(x + dx / 2, y + dy / 2);
        step();
        backend().move(x + dx, y + dy);
        step();
        backend().release();
        step();
    }
    // How many click sounds have played so far.
    int clicks() const {
        int n = 0;
        for (const auto& p : const_cast<PopupsFixture*>(this)->backend().soundPlays())
            if (p.id.find("sfx/click") != std::string::npos) ++n;
        return n;
    }
    // The pointer away from every widget, in the stage's lower right corner.
    void pointerAway() {
        backend().move(stage().stageWidth() - 2, stage().stageHeight() - 2);
        step();
    }
};
