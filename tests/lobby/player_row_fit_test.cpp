// The online-player list's rows whole at every window size: each row keeps to its own strip,
// left of the list's scroll track and above the next row, with its three lines of text one
// under another, its picture inside the strip whatever its shape, and its mouse-over tint
// over the row after the window is resized.
#include "lobby_fixture.h"

#include "app/Main.h"
#include "kit/BitmapData.h"
#include "kit/HeadlessBackend.h"
#include "kit/ImageCodec.h"
#include "kit/Stage.h"
#include "kit/TextField.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "support/StageBox.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const WindowSize kRowSizes[] = {{950, 700}, {1280, 720}, {1920, 1080}, {2560, 1440}};

// Where a field's lines lie on the stage, inside its 2-pixel gutters.
StageBox lines(const kit::TextField& f) {
    StageBox b = StageBox::of(f);
    b.top += 2;
    b.bottom = b.top + f.textHeight();
    return b;
}

class PlayerRowFit : public LobbyFixture, public ::testing::WithParamInterface<WindowSize> {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        startLobby(GetParam().w, GetParam().h);
        // Names with descenders, a two-digit level, a table with the host mark.
        receive(proto::mSG_USER_LOGIN, user("a", "Guestyjpq", 1200, 1000, 5, -1));
        receive(proto::mSG_USER_LOGIN, user("b", "Peggy", 2100, 123456789, 99, 3));
        table(3, 0, false, 1, 10, "b");
        settle();
    }

    // The shown rows, top to bottom.
    std::vector<CPlayerListObj*> shownRows() {
        std::vector<CPlayerListObj*> rows;
        for (int slot : players().DisplayOrder())
            if (CPlayerListObj* r = players().Row(slot); r && r->visible() && r->stage()) rows.push_back(r);
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        return rows;
    }
};

} // namespace

// Each row's whole box (picture, texts and strip) lies in its strip's height, and the strip
// ends where the scroll track begins: nothing of a row lies under the next row or the thumb.
TEST_P(PlayerRowFit, EachRowKeepsToItsStripLeftOfTheTrack) {
    const std::vector<CPlayerListObj*> rows = shownRows();
    ASSERT_EQ(rows.size(), 3u) << "me and the two arrivals";
    savePicture("player_rows_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h));
    const StageBox track = StageBox::of(*players().bar.track), thumb = StageBox::of(*players().m_ScrollImg);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(rows[k]->m_name);
        const StageBox row = StageBox::of(*rows[k]), strip = StageBox::of(*rows[k]->bg_spr);
        EXPECT_NEAR(strip.height(), players().objHeight, 1e-6);
        // (The row's box holds its hidden tint too, which starts at the row's left edge.)
        EXPECT_GE(row.top, strip.top - 1e-6) << "row " << row << ", strip " << strip;
        EXPECT_LE(row.bottom, strip.bottom + 1e-6) << "row " << row << ", strip " << strip;
        EXPECT_LE(strip.right, track.left + 1e-6) << "strip " << strip << ", track " << track;
        EXPECT_LE(row.right, thumb.left) << "row " << row << ", thumb " << thumb;
        if (k + 1 < rows.size()) {
            EXPECT_LE(row.bottom, StageBox::of(*rows[k + 1]->bg_spr).top + 1e-6);
        }
    }
}

// The name, the rating and the level stand one under another: their lines meet at most where
// a line's leading does (a pixel and a half), and the lowest ends inside the strip.
TEST_P(PlayerRowFit, TheNameRatingAndLevelStandOneUnderAnother) {
    for (CPlayerListObj* r : shownRows()) {
        SCOPED_TRACE(r->m_name);
        const StageBox name = lines(*r->nameText), rating = lines(*r->ratingText), level = lines(*r->levelText);
        const StageBox strip = StageBox::of(*r->bg_spr);
        EXPECT_GE(rating.top, name.bottom - 1.5) << "name " << name << ", rating " << rating;
        EXPECT_GE(level.top, rating.bottom - 1.5) << "rating " << rating << ", level " << level;
        EXPECT_GE(name.top, strip.top);
        EXPECT_LE(level.bottom, strip.bottom);
        EXPECT_EQ(r->levelText->x(), r->nameText->x());
        EXPECT_EQ(r->ratingText->x(), r->nameText->x());
    }
}

// A picture of any shape is fitted in proportion inside a square as high as the strip less its
// 2-pixel insets, at the strip's left; the texts begin right of it.
TEST_P(PlayerRowFit, APictureOfAnyShapeStaysInsideTheStrip) {
    struct Case {
        const char* name;
        int w, h;
    };
    for (const Case& c : {Case{"tall", 40, 90}, Case{"wide", 90, 40}, Case{"square", 64, 64}}) {
        SCOPED_TRACE(c.name);
        const std::string url = std::string("http://pictures.test/") + c.name + ".png";
        kit::BitmapData picture(c.w, c.h, false, 0xFF336699);
        backend().answerHttp(url, {200, kit::encodePng(picture), 0});
        players().UpdateImage("a", url, url);
        settle(8);
        CPlayerListObj& r = playerRow("a");
        ASSERT_EQ(r.m_spr->numChildren(), 1);
        const StageBox shown = StageBox::of(*r.m_spr), strip = StageBox::of(*r.bg_spr);
        EXPECT_NEAR(std::max(shown.width(), shown.height()), strip.height() - 4, 1e-6);
        EXPECT_NEAR(shown.width() / shown.height(), double(c.w) / c.h, 1e-6);
        EXPECT_NEAR(shown.top, strip.top + 2, 1e-6);
        EXPECT_NEAR(shown.left, strip.left + 2, 1e-6);
        EXPECT_TRUE(strip.holds(shown, 1e-6)) << shown << " in " << strip;
        EXPECT_GT(StageBox::of(*r.nameText).left, shown.right);
    }
}

// Pointing at a row after the window was resized tints the whole row at its new size.
TEST_P(PlayerRowFit, AfterAResizeTheTintCoversTheRow) {
    const WindowSize other = GetParam().w == 950 ? WindowSize{1920, 1080} : WindowSize{950, 700};
    backend().resizeWindow(other.w, other.h);
    settle();
    CPlayerListObj& r = playerRow("a");
    hoverOn(*r.bg_spr);
    ASSERT_TRUE(r.highlight->visible());
    const StageBox tint = StageBox::of(*r.highlight), strip = StageBox::of(*r.bg_spr);
    EXPECT_NEAR(tint.top, strip.top, 1e-6);
    EXPECT_NEAR(tint.bottom, strip.bottom, 1);
    EXPECT_NEAR(tint.left, StageBox::of(r).left, 1e-6);
    EXPECT_NEAR(tint.right, strip.right, 1);
    EXPECT_LE(tint.right, StageBox::of(*players().bar.track).left + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlayerRowFit, ::testing::ValuesIn(kRowSizes),
                         [](const ::testing::TestParamInfo<WindowSize>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });
