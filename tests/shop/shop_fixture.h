#pragma once
// StoreFixture: the local player at table 4 (FlowFixture: the test is the server), with the
// store tab of the table screen driven by the pointer: the tab, the arrows and the buttons
// are pressed at their centres through the headless backend.
#include "support/flow_fixture.h"
#include "support/ScreenshotDir.h"

#include "ProgramAreas.h"
#include "money/MoneyArea.h"
#include "app/Program.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "kit/DisplayObject.h"
#include "money/CClothChanger.h"
#include "money/CCueChanger.h"
#include "money/CShop.h"
#include "proto/GameMessages.h"
#include "proto/MessageIds.h"

#include <optional>
#include <string>
#include <vector>

// A cue or cloth change as the client sent it.
struct ShopChange {
    std::int32_t id, item, price;
    bool operator==(const ShopChange&) const = default;
};

class StoreFixture : public flowtest::FlowFixture {
protected:
    // The cue and cloth a login restores, as the store takes them from the local player.
    void restoreChoices(int cue, int cloth) {
        Program::local.cue = cue;
        Program::local.cloth = cloth;
        programAreas().moneyArea->ShowLoggedInPlayer();
    }
    // The store's tab lies under the help a player without wins gets on joining.
    StoreFixture() { closeHelpOnJoin = true; }
    CShop& shop() const { return *Program::gameCtrl->shopDlg; }
    CCueChanger& cues() const { return *shop()._cueChanger; }
    CClothChanger& cloths() const { return *shop()._clothChanger; }

    // The local player's record as the server gave it, then his own join of the table: as
    // its host, or beside Bob who hosts it.
    void seat(int level, int cash, int inventory = 0x10001, bool host = true) {
        me().level = level;
        me().vcash = cash;
        me().inventory = inventory;
        // The login hands the pages the stored choices.
        restoreChoices(me().cueIdx, me().clothIdx);
        if (host) joinAsSeat(0);
        else joinAsSeat(1, 0);
        frames(2);
    }

    static kit::Point centre(const kit::DisplayObject& d) {
        const kit::Rectangle r = d.getBounds(d.stage());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void click(const kit::DisplayObject& d) {
        pressAt(centre(d));
        release();
    }
    void hover(const kit::DisplayObject& d) { moveTo(centre(d)); }

    // A click on the tab, then frames until the panel rests open.
    void openStore() {
        click(*shop().tab_spr);
        for (int i = 0; i < 600 && shop().pos_y != shop().pos_indent; ++i) frames();
        ASSERT_EQ(shop().pos_y, shop().pos_indent) << "the store panel never came to rest open";
    }
    // Frames until the page's picture rests and no step is queued.
    static bool atRest(const CShopChanger& page) {
        return page.select == page.select_target && page.newY == page.yPosStart;
    }
    void settle(const CShopChanger& page) {
        for (int i = 0; i < 600 && !atRest(page); ++i) frames();
        ASSERT_TRUE(atRest(page)) << "the page's picture never came to rest";
    }
    // Down-arrow clicks (each let come to rest) until the page shows that item.
    void stepTo(CShopChanger& page, int item) {
        for (int i = 0; i < 20 && page.index != item; ++i) {
            click(*page.downArrow_spr);
            settle(page);
        }
        ASSERT_EQ(page.index, item);
    }

    using Change = ShopChange;
    // The cue and cloth changes sent since the last call.
    std::vector<Change> changes() {
        std::vector<Change> out;
        for (const flowtest::Bytes& p : sent()) {
            MyByteArray m(p);
            const std::int32_t id = proto::Header::Read(m).id;
            if (id != proto::mSG_GAME_CHANGE_CUE_SEND && id != proto::mSG_GAME_CHANGE_CLOTH_SEND) continue;
            const proto::ChangeItemSend c = proto::ChangeItemSend::Read(m);
            out.push_back({id, c.item, c.price});
        }
        return out;
    }
    // The chat lines added since the last call.
    std::vector<std::string> newLines() {
        const std::vector<std::string> all = chat();
        std::vector<std::string> out(all.begin() + static_cast<std::ptrdiff_t>(std::min(seenLines_, all.size())), all.end());
        seenLines_ = all.size();
        return out;
    }

private:
    std::size_t seenLines_ = 0;
};
