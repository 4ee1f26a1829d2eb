// The rankings panel: the rows a rank-data message gives (ranks, own row, places, colours), the
// road from the lobby's rankings button, dragging, replacing and closing it with the pointer,
// and rank data that is malformed or cut.
#include "popups_fixture.h"

#include "app/Program.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Event.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class RankingsPanel : public PopupsFixture {
protected:
    // The lobby, the how-to-play pop-up of the login closed by its cross, so the panel is the
    // only thing over the lobby.
    void startRankings(int width = 950, int height = 700) {
        startLobby(width, height);
        ASSERT_FALSE(common().rakeitinDlg);
        pointerAway();
    }
    // The local player as a member: guests are never sent rankings.
    void member() { Program::clientShell->m_users->users[0].loginType = 1; }
    std::vector<std::string> rankRequests() {
        std::vector<std::string> uids;
        for (MyByteArray& m : sent()) {
            m.setPosition(0);
            if (proto::Header::Read(m).id == proto::mSG_RANK_DATA_SEND) uids.push_back(proto::OneText::Read(m).text);
        }
        return uids;
    }
    CRankingsBtn& rankingsButton() const { return *Program::lobbyCtrl->lobbyProfileDisp->rankings_btn; }
    // A press on the rankings button's upper part: at 950 x 700 the instant-message bar's strip
    // lies over its lower half.
    void pressRankings() {
        const kit::Rectangle r = rankingsButton().rankings_spr->getBounds(&stage());
        ASSERT_FALSE(r.isEmpty());
        backend().move(r.x + r.width / 2, r.y + r.height / 4);
        backend().press();
        backend().release();
        step();
    }
};

} // namespace

// Each row: rank first + 1 + i, the name and the rating as sent, 30 × scale apart from 80 ×
// scale down; the row whose rank is the asker's is white, the rest blue-grey; one separator
// under each rank. Rows past the tenth run on below the body.
TEST_F(RankingsPanel, RowsFromTheServersPage) {
    startRankings();
    struct Case {
        int first, mine, n, white;  // white: the row shown as the player's own, -1 none
    };
    const double G = Program::gameScale;
    for (const Case& c : {Case{0, 3, 10, 2}, Case{40, 45, 10, 4}, Case{0, 120, 10, -1}, Case{0, 1, 0, -1},
                          Case{0, 12, 12, 11}, Case{7, 7, 3, -1}}) {
        SCOPED_TRACE("first " + std::to_string(c.first) + ", mine " + std::to_string(c.mine));
        rankData(c.first, c.mine, rows(c.n));
        ASSERT_NE(panel(), nullptr);
        Rankings& p = *panel();
        ASSERT_EQ(p.count, c.n);
        ASSERT_EQ(p.ranks.size(), static_cast<std::size_t>(c.n));
        // Background, cross, title, subtitle, three heads, then three texts a row.
        EXPECT_EQ(p.numChildren(), 7 + 3 * c.n);
        for (int i = 0; i < c.n; ++i) {
            EXPECT_EQ(p.ranks[i]->text(), std::to_string(c.first + 1 + i));
            EXPECT_EQ(p.names[i]->text(), "P" + std::to_string(i + 1));
            EXPECT_EQ(p.ratings[i]->text(), std::to_string(2000 - 10 * (i + 1)));
            EXPECT_DOUBLE_EQ(p.ranks[i]->y(), 80 * G + 30 * G * i);
            EXPECT_DOUBLE_EQ(p.names[i]->y(), p.ranks[i]->y());
            EXPECT_DOUBLE_EQ(p.ranks[i]->x(), 40 * G);
            EXPECT_DOUBLE_EQ(p.names[i]->x(), 160 * G);
            EXPECT_DOUBLE_EQ(p.ratings[i]->x(), 500 * G);
            const bool own = i == c.white;
            EXPECT_EQ(p.ranks[i]->defaultTextFormat().color, own ? 0xFFFFFFu : 0xCED7EAu) << i;
            EXPECT_EQ(p.ratings[i]->defaultTextFormat().color, own ? 0xFFFFFFu : 0xCED7EAu) << i;
            EXPECT_EQ(p.names[i]->defaultTextFormat().color, own ? 0xFFFFFFu : 0x8E97AAu) << i;
        }
        if (c.n > 10) {
            EXPECT_GT(p.ranks[10]->y() + p.ranks[10]->height(), 400 * G) << "past the body";
        }
        EXPECT_EQ(p.title_main->text(), "BAIZELINE");
        EXPECT_EQ(p.title_sub->text(), "RANKINGS");
        EXPECT_EQ(p.rank_title->text(), "RANK");
        EXPECT_EQ(p.name_title->text(), "NAME");
        EXPECT_EQ(p.rating_title->text(), "RATING");
    }
}

// A page far longer than any a player pages through: the panel holds at most its cap of
// rows, the first ones of the page, and says once that it dropped the rest.
TEST_F(RankingsPanel, AHugePageIsCutToWhatThePanelHolds) {
    startRankings();
    traces.lines.clear();
    rankData(0, 5, rows(20000));
    ASSERT_NE(panel(), nullptr);
    Rankings& p = *panel();
    EXPECT_EQ(p.count, Rankings::MAX_ROWS);
    EXPECT_EQ(p.ranks.size(), static_cast<std::size_t>(Rankings::MAX_ROWS));
    EXPECT_EQ(p.numChildren(), 7 + 3 * Rankings::MAX_ROWS);
    EXPECT_EQ(p.ranks.back()->text(), std::to_string(Rankings::MAX_ROWS));
    EXPECT_EQ(p.ranks[4]->defaultTextFormat().color, 0xFFFFFFu) << "the asker's row";
    EXPECT_EQ(traces.count("rows; the rest are not shown"), 1);
}

// The rankings button asks for the player's own rankings (a guest asks nothing); the answer
// opens the panel at the lobby's place, with the asker's row white.
TEST_F(RankingsPanel, TheRankingsButtonAsksAndTheAnswerOpensThePanel) {
    startRankings();
    pressRankings();
    EXPECT_TRUE(rankRequests().empty()) << "a guest's request is not sent";

    member();
    pressRankings();
    EXPECT_EQ(rankRequests(), std::vector<std::string>{myUid()});
    EXPECT_EQ(panel(), nullptr) << "nothing opens before the answer";

    rankData(0, 2, {{"Ann", 1800}, {"Me", 1250}, {"Cy", 1100}});
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->isOnStage());
    EXPECT_DOUBLE_EQ(panel()->x(), 60 * Program::gameScaleX);
    EXPECT_DOUBLE_EQ(panel()->y(), 160 * Program::gameScaleY);
    EXPECT_EQ(panel()->names[1]->defaultTextFormat().color, 0xFFFFFFu);
    picture("rankings_950x700");
}

TEST_F(RankingsPanel, PictureAt1920x1080) {
    startRankings(1920, 1080);
    rankData(40, 45, rows(10));
    ASSERT_NE(panel(), nullptr);
    EXPECT_DOUBLE_EQ(panel()->background->width(), 600 * Program::gameScaleX);
    picture("rankings_1920x1080");
}

// Any press on the panel drags it, texts included; a second answer replaces it at the
// default place; the cross swaps its picture under the pointer and its click closes the
// panel while the click is still being dispatched, with a listener above still hearing it.
TEST_F(RankingsPanel, DragReplaceAndCloseByTheCross) {
    startRankings();
    rankData(0, 1, rows(4));
    ASSERT_NE(panel(), nullptr);
    const double x0 = panel()->x(), y0 = panel()->y();
    dragBy(*panel()->names[2], 120, -40);
    EXPECT_DOUBLE_EQ(panel()->x(), x0 + 120);
    EXPECT_DOUBLE_EQ(panel()->y(), y0 - 40);
    pointerAway();
    EXPECT_DOUBLE_EQ(panel()->x(), x0 + 120) << "the release ended the drag";

    const Rankings* old = panel();
    rankData(0, 1, rows(2));
    ASSERT_NE(panel(), nullptr);
    EXPECT_NE(panel(), old);
    EXPECT_EQ(panel()->count, 2);
    EXPECT_DOUBLE_EQ(panel()->x(), x0) << "a new panel stands at the default place";
    int onLayer = 0;
    for (int i = 0; i < common().numChildren(); ++i)
        if (dynamic_cast<Rankings*>(common().getChildAt(i).get())) ++onLayer;
    EXPECT_EQ(onLayer, 1);

    Rankings& p = *panel();
    hoverOn(*p.cross);
    ASSERT_EQ(p.cross->numChildren(), 1);
    EXPECT_EQ(p.cross->getChildAt(0), p.cross_mo_bmp);
    pointerAway();
    EXPECT_EQ(p.cross->getChildAt(0), p.cross_bmp);

    // A listener on the shared controller hears the click after the panel has gone.
    std::string heard;
    const auto token = common().addEventListener(kit::MouseEvent::CLICK, [&heard](kit::Event& e) {
        const auto* d = dynamic_cast<kit::DisplayObject*>(e.target);
        heard = d ? d->name() : "?";
    });
    std::weak_ptr<kit::DisplayObject> gone = common().rankingsDlg;
    clickOn(*p.cross);
    common().removeEventListener(token);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(heard, "cross");
    step();
    EXPECT_TRUE(gone.expired()) << "nothing keeps the closed panel once the click is over";
    common().DestroyRankingsDlg();  // nothing open: nothing happens
}

// At a table the panel opens at the table's place.
TEST_F(RankingsPanel, AtATableItStandsElsewhere) {
    startRankings();
    common().myTableIdx = 3;
    rankData(0, 1, rows(1));
    ASSERT_NE(panel(), nullptr);
    EXPECT_DOUBLE_EQ(panel()->x(), 100 * Program::gameScaleX);
    EXPECT_DOUBLE_EQ(panel()->y(), 60 * Program::gameScaleY);
    common().myTableIdx = -1;
}

// Cut or bent rank data: the panel is made before the rows are read, each whole row goes in,
// and a row cut short ends the message with a trace line; nothing crashes or lingers.
TEST_F(RankingsPanel, MalformedOrShortRankData) {
    startRankings();
    {  // three rows promised, two and a half sent
        MyByteArray m = rawRankData();
        m.writeInt(0);
        m.writeInt(2);
        m.writeInt(3);
        text(m, "Ann");
        m.writeInt(1500);
        text(m, "Bo");
        m.writeInt(1400);
        text(m, "Cy");
        m.writeShort(7);
        deliver(m);
        step();
        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(panel()->count, 2);
        EXPECT_EQ(panel()->names[1]->text(), "Bo");
        EXPECT_EQ(panel()->names[1]->defaultTextFormat().color, 0xFFFFFFu);
        EXPECT_TRUE(traces.contains("ends before its fields do")) << "the cut is traced";
    }
    {  // a name without its closing zero
        MyByteArray m = rawRankData();
        m.writeInt(0);
        m.writeInt(0);
        m.writeInt(1);
        m.writeUTFBytes("Dangling");
        deliver(m);
        step();
        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(panel()->count, 0) << "a fresh, empty panel";
    }
    {  // the header itself cut: nothing is made, the open panel stays
        const Rankings* before = panel();
        MyByteArray m = rawRankData();
        m.writeInt(0);
        deliver(m);
        step();
        EXPECT_EQ(panel(), before);
    }
    {  // a count far past what follows, a negative count, a first rank at the top of the range
        MyByteArray m = rawRankData();
        m.writeInt(INT_MAX);
        m.writeInt(INT_MIN);
        m.writeInt(INT_MAX);
        text(m, "Zed");
        m.writeInt(-5);
        deliver(m);
        step();
        ASSERT_NE(panel(), nullptr);
        ASSERT_EQ(panel()->count, 1);
        EXPECT_EQ(panel()->ranks[0]->text(), std::to_string(INT_MIN));
        EXPECT_EQ(panel()->ratings[0]->text(), "-5");
        EXPECT_EQ(panel()->names[0]->defaultTextFormat().color, 0xFFFFFFu) << "the wrapped rank is the asker's";

        MyByteArray n = rawRankData();
        n.writeInt(0);
        n.writeInt(1);
        n.writeInt(-4);
        text(n, "ignored");
        n.writeInt(1);
        deliver(n);
        step();
        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(panel()->count, 0);
    }
    {  // a name that is not UTF-8 shows with the replacement character
        rankData(0, 0, {{std::string("A\xff" "B"), 10}});
        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(panel()->names[0]->text(), "A\xEF\xBF\xBD" "B");
    }
    step(3);
    EXPECT_TRUE(panel()->isOnStage());
}
