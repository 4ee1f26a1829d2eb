// The player profile card at a table: a click on a player in the list opens the card beside
// the list with his name, level, figures and picture; its Message button opens an instant
// message and closes it; it follows the game result of its player; and the figures as the
// card writes them.
#include "table_widgets_fixture.h"

#include "app/Program.h"
#include "chat/CIMCtrl.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/BitmapData.h"
#include "lobby/CListProfileDisp.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "proto/MessageIds.h"
#include "proto/RoomMessages.h"
#include "comms/CProfile.h"
#include "ui/CButton.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace flowtest;

namespace {

constexpr const char* ZED = "5005";

class ProfileCard : public TableWidgetsFixture {
protected:
    CListProfileDisp& card() const { return *Program::commonCtrl->listProfileDisp; }
    bool cardShown() const { return Program::commonCtrl->bListProfileDispAdded && card().stage(); }
    // Zed comes into the room at the local player's table, seated opposite him.
    void zedArrives(const std::string& name = "Zed the Magnificent Breaker") {
        proto::UserRecord r;
        r.idx = 77;
        r.uid = ZED;
        r.name = name;
        r.sex = "male";
        r.tableIdx = TABLE;
        r.seatIdx = 1;
        r.rating = 1500;
        r.vcash = 12345;
        r.runouts = 4;
        r.streak = 2;
        r.wins = 10;
        r.losses = 7;
        r.level = 12;
        r.highestRating = 1600;
        r.dailyRunouts = 3;
        r.highestDailyRunouts = 9;
        r.avatarData = 5;
        receive(proto::mSG_USER_LOGIN, fieldsOf(r));
        Program::commonCtrl->playerList->SetUpdate(true);
        frames(3);
    }
    CPlayerListObj& zedRow() const {
        const CPlayerList& list = *Program::commonCtrl->playerList;
        const int slot = list.GetIdxFromUID(ZED);
        EXPECT_GE(slot, 0);
        return *list.Row(slot);
    }
};

// The card opens beside the list with the record's fields, and a click on the same row while
// it shows refills it in place.
TEST_F(ProfileCard, AClickOnAPlayerOpensHisCard) {
    joinAsSeat(0);
    zedArrives();
    ASSERT_FALSE(cardShown());
    clickOn(zedRow());
    ASSERT_TRUE(cardShown());
    const CPlayerList& list = *Program::commonCtrl->playerList;
    EXPECT_DOUBLE_EQ(card().x(), list.x() - CListProfileDisp::pWidth);
    EXPECT_EQ(Program::commonCtrl->profileData->mouseoverUID, ZED);
    EXPECT_EQ(card().statsName->text(), "Zed the Magnificent Brea...");
    EXPECT_EQ(card().statsLevel->text(), "lvl 12");
    EXPECT_EQ(card().statsTitles->text(), CListProfileDisp::kStatsTitles);
    EXPECT_EQ(card().statsValues->text(), "1500\n2\n4\n10\n7\n17\n$123.45\n1600\n\n    3\n    9\n");
    EXPECT_EQ(card().im_UID, ZED);
    EXPECT_TRUE(card().rankings_btn->visible());
    // The row's picture, copied: the shorter side fills the 128-unit square.
    ASSERT_EQ(card().profileImage->numChildren(), 1);
    EXPECT_NEAR(std::min(card().profileImage->width(), card().profileImage->height()), card()._imageSize, 1.0);
    picture("table_profile_card_950x700");

    frames(40);  // past a double click, which opens an instant message instead
    clickOn(zedRow());
    EXPECT_TRUE(cardShown());
    EXPECT_EQ(card().numChildren(), 8) << "shown once: its eight parts";
}

// Message on another player's card opens the instant message with him and closes the card;
// on the local player's own card it only closes. The press on the card's button is not taken
// for a press outside the list, so the button acts.
TEST_F(ProfileCard, MessageOpensAnInstantMessageAndCloses) {
    joinAsSeat(0);
    zedArrives();
    clickOn(zedRow());
    ASSERT_TRUE(cardShown());
    hoverOn(*card().im_btn);
    EXPECT_TRUE(card().bOnMouseOver);
    clickOn(*card().im_btn);
    EXPECT_FALSE(cardShown());
    EXPECT_NE(Program::commonCtrl->imCtrl->GetIdx(ZED), -1);

    frames(40);
    clickOn(zedRow());
    ASSERT_TRUE(cardShown());
    card().im_UID = myUid();
    const int open = Program::commonCtrl->imCtrl->GetIdx(myUid());
    clickOn(*card().im_btn);
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(Program::commonCtrl->imCtrl->GetIdx(myUid()), open);
}

// A player who left between the click and the refill leaves the card as it was; a game of
// his that ends refills it from his record, shown or not.
TEST_F(ProfileCard, TheCardFollowsItsPlayer) {
    joinAsSeat(0, 1);
    zedArrives("Zed");
    clickOn(zedRow());
    const std::string before = card().statsValues->text();
    Program::commonCtrl->profileData->mouseoverUID = "nobody";
    card().UpdateStats();
    EXPECT_EQ(card().statsValues->text(), before);
    EXPECT_EQ(card().statsName->text(), "Zed");

    Program::commonCtrl->profileData->mouseoverUID = ZED;
    startGame();
    GameOver g;
    g.p1.uid = myUid();
    g.p1.name = "Me";
    g.p2.uid = ZED;
    g.p2.name = "Zed";
    g.p2.rating = 1512;
    g.p2.wins = 11;
    g.p2.vcash = 5;
    g.winSeat = 1;
    receive(proto::mSG_GAMEOVER_RECEIVE, g.fields());
    frames(3);
    EXPECT_EQ(card().statsValues->text().substr(0, 5), "1512\n");
    EXPECT_NE(card().statsValues->text().find("$0.05\n"), std::string::npos) << card().statsValues->text();
}

// A record the server sends after a change of his cash (a stake, a purchase) shows on the
// card and on his row of the list at once, and on the local player's row for his own.
TEST_F(ProfileCard, TheCardAndTheListShowTheCashOfTheServersRecord) {
    joinAsSeat(0);
    zedArrives("Zed");
    clickOn(zedRow());
    ASSERT_TRUE(cardShown());
    for (const auto& [uid, cash, text] : {std::tuple{std::string(ZED), 4321, std::string("$43.21")},
                                          std::tuple{myUid(), 98765, std::string("$987.65")}}) {
        SCOPED_TRACE(uid);
        Users& users = *Program::clientShell->m_users;
        const User& u = users.users[static_cast<std::size_t>(users.GetUserIdxFromUID(uid))];
        const proto::UserRecord r = recordWithCash(u, cash);
        receive(proto::mSG_USER_DETAILS, fieldsOf(r));
        Program::commonCtrl->playerList->SetUpdate(true);
        frames(3);
        const CPlayerList& list = *Program::commonCtrl->playerList;
        EXPECT_EQ(list.Row(list.GetIdxFromUID(uid))->vCashText->text(), text);
        if (uid == ZED) {
            EXPECT_NE(card().statsValues->text().find("\n" + text + "\n"), std::string::npos) << card().statsValues->text();
        }
    }
}

// The card at the large size.
TEST_F(ProfileCard, PictureAtTheLargeSize) {
    atSize(1920, 1080);
    joinAsSeat(0);
    zedArrives("Zed");
    clickOn(zedRow());
    ASSERT_TRUE(cardShown());
    picture("table_profile_card_1920x1080");
}

// Names: the first 24 characters and "..." beyond 24, counted in characters.
TEST(ProfileCardText, NamesAreCutAfter24Characters) {
    struct Case {
        const char* name;
        const char* shown;
    };
    for (const Case& c : {Case{"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx"},
                          Case{"abcdefghijklmnopqrstuvwxyz1234", "abcdefghijklmnopqrstuvwx..."},
                          Case{"ÄÖÜäöüßéèêëïîôûùçñåøæœÿÀÁÂ", "ÄÖÜäöüßéèêëïîôûùçñåøæœÿÀ..."}, Case{"", ""}})
        EXPECT_EQ(CListProfileDisp::ShownName(c.name), c.shown) << c.name;
}

// The cash line: "$", the dollars and two digits of cents, the sign before the dollars and
// whole 32-bit amounts without overflow.
TEST(ProfileCardText, CashHasTwoDecimals) {
    struct Case {
        int cents;
        const char* line;
    };
    for (const Case& c : {Case{12345, "$123.45"}, Case{5, "$0.05"}, Case{0, "$0.00"}, Case{-5, "$-0.05"},
                          Case{-250, "$-2.50"}, Case{2147483647, "$21474836.47"},
                          Case{-2147483647 - 1, "$-21474836.48"}}) {
        const std::string v = CListProfileDisp::StatsValues(1, 2, 3, 4, 5, c.cents, 6, 7, 8);
        EXPECT_EQ(v, std::string("1\n2\n3\n4\n5\n9\n") + c.line + "\n6\n\n    7\n    8\n") << c.cents;
    }
}

} // namespace
