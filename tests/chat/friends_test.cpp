// The friends bar: dormant as the shared controller makes it, and, for an owner that fills it,
// ordered by rating and scrolled by its thumb through the pointer.
#include "lobby_fixture.h"

#include "app/Program.h"
#include "chat/CFriendsList.h"
#include "chat/CFriendsListObj.h"
#include "kit/HeadlessBackend.h"
#include "kit/Stage.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Friends : public LobbyFixture {
protected:
    CFriendsList& bar() const { return *Program::commonCtrl->friendsList; }
    // The bar as an owner that fills it would show it: on the stage, laid out, stepped.
    void showBar(int friends) {
        bar().Init(9, 760, 110);
        for (int i = 0; i < friends; ++i)
            bar().Add("fr" + std::to_string(i), "Friend number " + std::to_string(i), 1000 + 60 * i,
                      i % 2 ? "male" : "female", i % 5 != 4, i % 3 == 0 ? i : -1);
        bar().setY(300);
        bar().setVisible(true);
        stage().addChild(Program::commonCtrl->friendsList);
        bar().Process();
        step();
    }
    // The uids of the shown entries, left to right.
    std::vector<std::string> shown() const {
        std::vector<std::pair<double, std::string>> at;
        for (const auto& e : bar().obj)
            if (e && e->visible()) at.emplace_back(e->x(), e->m_uid);
        std::sort(at.begin(), at.end());
        std::vector<std::string> out;
        for (auto& [x, uid] : at) out.push_back(uid);
        return out;
    }
};

} // namespace

TEST_F(Friends, TheBarStaysHiddenAndEmptyAndARatingMessageCannotReachPastIt) {
    startLobby();
    EXPECT_FALSE(bar().visible());
    EXPECT_EQ(bar().parent(), nullptr);
    EXPECT_EQ(bar().m_total, 0);
    // The friends' ratings name slots the server chooses: far, negative and wrapped ones are
    // ignored.
    receive(proto::mSG_FRIENDS_RATING_RECEIVE, proto::FriendsRating{5, {1500}});
    receive(proto::mSG_FRIENDS_RATING_RECEIVE, proto::FriendsRating{2147483000, {1, 2, 3}});
    bar().UpdateRatingByIdx(-1, 1400);
    bar().UpdateRatingByIdx(100, 1400);
    step();
    EXPECT_EQ(bar().m_total, 0);
    // Add answers false whatever happens, as it always has.
    EXPECT_FALSE(bar().Add("x", "X", 1300));
}

TEST_F(Friends, EntriesStandInRatingOrderAndTheThumbScrollsToTheLast) {
    startLobby();
    showBar(20);
    EXPECT_EQ(bar().m_total, 20);
    EXPECT_NEAR(bar().m_ScrollImg->width(), 760.0 * 9 / 20, 0.5);
    const std::vector<std::string> first = shown();
    ASSERT_GE(first.size(), 9u);
    EXPECT_EQ(first[0], "fr19") << "the highest rating stands first";
    EXPECT_EQ(first[1], "fr18");

    // Drag the thumb to the right end through the pointer.
    const kit::Point grab = bar().m_ScrollImg->localToGlobal(kit::Point{20, 6});
    backend().move(grab.x, grab.y);
    backend().press();
    step();
    backend().move(grab.x + 900, grab.y);
    step();
    bar().Process();
    backend().release();
    step();
    bar().Process();
    const std::vector<std::string> last = shown();
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back(), "fr0") << "the lowest rating is the last in view";
    EXPECT_DOUBLE_EQ(bar().m_x, -880);
    picture("friends_bar_950x700");
}

TEST_F(Friends, RatingsAndTablesAsTheBarWritesThem) {
    startLobby();
    showBar(6);
    bar().UpdateRatingByIdx(5, 1650);
    EXPECT_EQ(bar().obj[5]->ratingText->text(), "|R| 1650");
    EXPECT_EQ(bar().obj[5]->ratingText->getTextFormat(0, 3).color.value_or(0), 0x8A0BCBu);
    bar().UpdateRatingByIdx(6, 1650);  // no entry in slot 6
    bar().UpdateRating("fr1");         // not in the room: rating 0, and no longer shown
    bar().Process();
    EXPECT_EQ(bar().obj[1]->m_rating, 0);
    EXPECT_FALSE(bar().obj[1]->visible());
    bar().UpdateTable("fr2", 7);
    EXPECT_EQ(bar().obj[2]->tableDetailsText->text(), "tbl 8");
    bar().UpdateTable("fr2", -1);
    EXPECT_EQ(bar().obj[2]->tableDetailsText->text(), "");
    // Names of more than ten characters are cut; a non-member shows the invitation.
    EXPECT_EQ(bar().obj[0]->nameText->text(), "Friend num..");
    EXPECT_EQ(bar().obj[4]->ratingText->text(), "Invite");
    const struct {
        int rating;
        std::uint32_t colour;
    } bands[] = {{1199, 0x28BE00}, {1200, 0x00A3D9}, {1799, 0x8A0BCB}, {1800, 0xFF7300}, {2100, 0xDF0B0B}};
    for (const auto& b : bands) EXPECT_EQ(CFriendsListObj::RatingColour(b.rating), b.colour) << b.rating;
}

TEST_F(Friends, TheInviteLinkBouncesAndRests) {
    // No draw may start the bounce while the bar is being shown: it would land a frame early.
    CFriendsListObj::random = [] { return 0.9; };
    startLobby();
    showBar(5);
    CFriendsListObj& e = *bar().obj[4];  // not a member
    int draws = 0;
    CFriendsListObj::random = [&] { return draws++ == 0 ? 0.0 : 0.9; };
    std::vector<int> landings;
    for (int frame = 1; frame <= 59; ++frame) {
        const double before = e.ratingText_vy;
        e.Process();
        if (before > 0 && e.ratingText_vy <= 0) landings.push_back(frame);
    }
    EXPECT_EQ(landings, (std::vector<int>{24, 40, 51, 59}));
    EXPECT_EQ(e.delay, 1800);
    EXPECT_DOUBLE_EQ(e.ratingText->y(), 77);
    // It rests for 1800 frames, whatever the draws say.
    draws = 0;
    for (int frame = 0; frame < 1800; ++frame) e.Process();
    CFriendsListObj::random = nullptr;
    EXPECT_DOUBLE_EQ(e.ratingText->y(), 77);
    EXPECT_EQ(e.ratingText_vy, 0);
}

TEST_F(Friends, APictureFromAnAddressThatIsNotTheWebLeavesTheDefault) {
    startLobby();
    showBar(1);
    CFriendsListObj& e = *bar().obj[0];
    kit::DisplayObject* before = e.m_spr->getChildAt(0).get();
    bar().UpdateImage("fr0", std::string("file:///etc/passwd"));
    step(5);
    EXPECT_EQ(e.m_spr->getChildAt(0).get(), before);
}
