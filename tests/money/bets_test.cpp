// The bets on a whole client whose server is the test (FlowFixture): the bet panel and its
// button, the bet amount dialog and the offer dialog under pointer input, the server's
// results and refusals, the cash check before sitting with the table's real bet, the award's
// flight, and the pictures of each at two window sizes.
#include "table/TableViewCtrl.h"
#include "ProgramAreas.h"
#include "support/flow_fixture.h"

#include "app/Areas.h"
#include "app/Main.h"
#include "app/Program.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CTableCtrl.h"
#include "kit/TextField.h"
#include "ui/CLevelRequired.h"
#include "lobby/CLobbyCtrl.h"
#include "money/BetCoins.h"
#include "money/CBet.h"
#include "money/CBetAward.h"
#include "money/CBetCtrl.h"
#include "money/CBetSetDlg.h"
#include "money/CProposeBetDlg.h"
#include "money/CStarCtrl.h"
#include "money/CVCashBox.h"
#include "ui/CButton.h"
#include "lobby/CRakeItIn.h"
#include "app/CCommonCtrl.h"
#include "table/CNoticeDlg.h"
#include "view/DrawTable.h"
#include "ui/FontEngine.h"

#include "proto/RoomMessages.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>

using namespace flowtest;

namespace {

class Bets : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        me().level = 3;
        me().vcash = 100000;
    }
    // The local player at the table in `seat` (-1 watches) with Bob in the other seat.
    void seated(std::int32_t seat = 0) {
        joinAsSeat(seat, seat == -1 ? 1 : 1 - seat);
        frames(2);
    }
    CBetCtrl& tab() const { return *game().betDlg; }
    CBet& panel() const { return *game().betDlg->_betDisp; }
    CCommonCtrl& common() const { return *Program::commonCtrl; }

    static kit::Point centre(const kit::DisplayObject& d) {
        const kit::Rectangle r = d.getBounds(d.stage());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void click(const kit::DisplayObject& d) {
        ASSERT_NE(d.stage(), nullptr) << d.name() << " is not on the stage";
        pressAt(centre(d));
        release();
    }
    // A bet message from the server: kind 0 an offer, else a result (amount -1 declined).
    void betMessage(std::int32_t table, std::int32_t seat, std::int32_t amount, std::int32_t kind) {
        receive(proto::mSG_GAME_PROPOSEBET_RECEIVE, fieldsOf(proto::ProposeBet{table, seat, amount, kind}));
        frames();
    }
    // The bet messages the client sent since the last look, as (id, table, seat, amount).
    std::vector<std::array<std::int32_t, 4>> betsSent() {
        std::vector<std::array<std::int32_t, 4>> out;
        for (const Bytes& p : sent()) {
            MyByteArray m{Bytes(p)};
            m.setEndian(kit::Endian::Big);
            const std::int32_t id = m.readInt();
            m.readInt();  // the code
            if (id != proto::mSG_GAME_PROPOSEBET_SEND && id != proto::mSG_GAME_BET_SEND) continue;
            const proto::SeatNumber n = proto::SeatNumber::Read(m);
            out.push_back({id, n.table, n.seat, n.value});
        }
        return out;
    }
    std::string label(const FontEngine& e) const { return e.field(0) ? e.field(0)->text() : "<none>"; }
    // The game started, then the one-rack match won by that seat; both players stay at the
    // betting level and end with the cash given.
    void matchWonBy(std::int32_t winSeat, std::int32_t myCash, std::int32_t bobCash) {
        startGame();
        GameOver g;
        g.winSeat = winSeat;
        g.p1 = {myUid(), "Me"};
        g.p2 = {BOB, "Bob"};
        g.p1.level = g.p2.level = 3;
        g.p1.vcash = myCash;
        g.p2.vcash = bobCash;
        receive(proto::mSG_GAMEOVER_RECEIVE, g.fields());
    }
};

// -- money text --------------------------------------------------------------------------------

TEST(BetMoney, EveryBetTextWritesDollarsWithTwoDecimalsByTheOneHelper) {
    const struct {
        std::int64_t cents;
        const char* text;
    } cases[] = {{150, "$1.50"},       {5, "$0.05"},          {0, "$0.00"},
                 {123456, "$1234.56"}, {-5, "$-0.05"},        {-250, "$-2.50"},
                 {INT_MAX, "$21474836.47"}, {INT_MIN, "$-21474836.48"}, {214748365, "$2147483.65"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CBet::MoneyText(c.cents), c.text) << c.cents;
        EXPECT_EQ(CVCashBox::MoneyText(static_cast<std::int32_t>(c.cents)), c.text) << "the money box, " << c.cents;
    }
}

TEST(BetMoney, TheOfferNamesTheProposerShortAndTheAmount) {
    const struct {
        const char* name;
        std::int32_t bet;
        const char* text;
    } cases[] = {{"Abc", 250, "Abc bets $2.50"},
                 {"Abcdefghij", 1000, "Abcdefghij bets $10.00"},
                 {"PlayerNumber1", 250, "PlayerNumb.. bets $2.50"},
                 {"ÅngströmÅngström", 5, "ÅngströmÅn.. bets $0.05"},
                 {"", 0, " bets $0.00"}};
    for (const auto& c : cases) EXPECT_EQ(CProposeBetDlg::OfferText(c.name, c.bet), c.text) << c.name;
}

TEST(BetMoney, CoinPicturesFollowTheAmount) {
    const struct {
        std::int64_t cents;
        int slot;
    } cases[] = {{-1, 0}, {0, 0},     {19, 0},    {20, 1},    {49, 1},   {50, 2},    {99, 2},
                 {100, 3}, {249, 3},  {250, 4},   {999, 4},   {1000, 5}, {2499, 5}, {2500, 6}, {INT_MAX, 6}};
    for (const auto& c : cases) EXPECT_EQ(BetCoins::Slot(c.cents), c.slot) << c.cents;
}

// -- the panel and the bet amount dialog ---------------------------------------------------------

TEST_F(Bets, BetOpensTheAmountDialogAndOkProposesTheBoxsAmount) {
    seated(0);
    EXPECT_EQ(panel().bEventListeners, 1);
    table().bet = 250;
    click(*panel()._betButton);
    ASSERT_TRUE(tab()._betSetDlg);
    CBetSetDlg& dlg = *tab()._betSetDlg;
    EXPECT_EQ(dlg.parent(), &common());
    EXPECT_DOUBLE_EQ(dlg.x(), 100 * Program::gameScaleX);
    EXPECT_DOUBLE_EQ(dlg.y(), 200 * Program::gameScaleY);
    EXPECT_EQ(dlg.betNumBox->maxValue, 100000);
    EXPECT_EQ(dlg.betNumBox->value, 250) << "the table's bet to start from";
    for (int i = 0; i < 3; ++i) click(*dlg.betNumBox->arrowR);
    EXPECT_EQ(dlg.betNumBox->value, 253);
    click(*dlg.betNumBox->arrowL);
    EXPECT_EQ(dlg.betNumBox->value, 252);
    sent();
    click(*dlg.okBtn);
    EXPECT_FALSE(tab()._betSetDlg) << "gone in the same click";
    const auto bets = betsSent();
    ASSERT_EQ(bets.size(), 1u);
    EXPECT_EQ(bets[0], (std::array<std::int32_t, 4>{proto::mSG_GAME_PROPOSEBET_SEND, TABLE, 0, 252}));
}

TEST_F(Bets, TheBoxRunsFromZeroToTheCashAndNeverBelow) {
    const struct {
        const char* what;
        std::int32_t cash, tableBet, max, start;
    } cases[] = {{"cash below the table's bet", 500, 1000, 500, 500},
                 {"no cash", 0, 1000, 0, 0},
                 {"negative cash", -300, 10, 0, 0},
                 {"a negative table bet", 1000, -40, 1000, 0},
                 {"a huge table bet", INT_MAX, INT_MAX, INT_MAX, INT_MAX}};
    seated(0);
    for (const auto& c : cases) {
        me().vcash = c.cash;
        table().bet = c.tableBet;
        click(*panel()._betButton);
        ASSERT_TRUE(tab()._betSetDlg) << c.what;
        CBetSetDlg& dlg = *tab()._betSetDlg;
        EXPECT_EQ(dlg.betNumBox->maxValue, c.max) << c.what;
        EXPECT_EQ(dlg.betNumBox->value, c.start) << c.what;
        click(*dlg.betNumBox->arrowL);
        EXPECT_GE(dlg.betNumBox->value, 0) << c.what;
        sent();
        click(*dlg.okBtn);
        const auto bets = betsSent();
        ASSERT_EQ(bets.size(), 1u) << c.what;
        EXPECT_GE(bets[0][3], 0) << c.what << ": never a negative proposal";
        EXPECT_LE(bets[0][3], c.max) << c.what;
    }
}

// The box's maximum is the cash of the server's last record of the player: after the stakes
// were given back (a record from the server) the dialog offers up to the cash he has again.
TEST_F(Bets, TheBoxRunsToTheCashOfTheServersLastRecord) {
    seated(0);
    me().vcash = 97463;  // a stake held
    const proto::UserRecord r = recordWithCash(me(), 100000);
    receive(proto::mSG_USER_DETAILS, fieldsOf(r));
    frames();
    table().bet = INT_MAX;
    click(*panel()._betButton);
    ASSERT_TRUE(tab()._betSetDlg);
    EXPECT_EQ(tab()._betSetDlg->m_totalvcash, 100000);
    EXPECT_EQ(tab()._betSetDlg->betNumBox->maxValue, 100000);
    EXPECT_EQ(tab()._betSetDlg->betNumBox->value, 100000) << "the start amount held to it";
}

TEST_F(Bets, BetTwiceGivesOneFreshDialogAndTheCrossProposesNothing) {
    seated(1);
    click(*panel()._betButton);
    const CBetSetDlg* first = tab()._betSetDlg.get();
    first->betNumBox->Reset(77);
    click(*panel()._betButton);
    ASSERT_TRUE(tab()._betSetDlg);
    EXPECT_NE(tab()._betSetDlg.get(), first);
    int dialogs = 0;
    for (const auto& child : common().children()) dialogs += child->name() == "betSetDlg";
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(tab()._betSetDlg->betNumBox->value, 10) << "the start amount read again";
    sent();
    click(*tab()._betSetDlg->cross);
    EXPECT_FALSE(tab()._betSetDlg);
    EXPECT_TRUE(betsSent().empty());
}

TEST_F(Bets, BelowTheLevelTheButtonOpensNothingAndTheHintAnswersTheHover) {
    me().level = 2;
    seated(0);
    frames(12);
    EXPECT_FALSE(panel().levelReq->visible()) << "the hint fades out at the table";
    click(*panel()._betButton);
    EXPECT_FALSE(tab()._betSetDlg);
    moveTo(centre(*panel()._betButton));
    frames(11);
    EXPECT_TRUE(panel().levelReq->visible());
    EXPECT_DOUBLE_EQ(panel().levelReq->alpha(), 1);
    moveTo({5, 690});
    frames(11);
    EXPECT_FALSE(panel().levelReq->visible());
    EXPECT_EQ(CLevelRequired::Wording(3), "Level 3 required");
}

TEST_F(Bets, AWatchersButtonIsDimmedAndDead) {
    seated(-1);
    EXPECT_EQ(panel().bEventListeners, 0);
    EXPECT_DOUBLE_EQ(panel()._betButton->alpha(), 0.5);
    click(*panel()._betButton);
    EXPECT_FALSE(tab()._betSetDlg);
    panel().AddEventListeners();
    EXPECT_EQ(panel().bEventListeners, 0) << "a watcher's arming is ignored";
}

// -- the offer dialog ----------------------------------------------------------------------------

TEST_F(Bets, AnOfferAcceptedSendsTheAmountAndDeclinedSendsMinusOne) {
    seated(0);
    for (bool yes : {true, false}) {
        betMessage(TABLE, 1, 1000, 0);
        ASSERT_TRUE(common().proposeBetDlg);
        CProposeBetDlg& dlg = *common().proposeBetDlg;
        EXPECT_EQ(dlg._labelA->text(), "Bob bets $10.00");
        EXPECT_EQ(dlg._labelB->text(), "Do you Accept?");
        EXPECT_DOUBLE_EQ(dlg.x(), tab().x());
        EXPECT_DOUBLE_EQ(dlg.y(), tab().y() + tab().height() + 40 * Program::gameScaleY);
        sent();
        click(yes ? *dlg._yes_btn : *dlg._no_btn);
        EXPECT_FALSE(common().proposeBetDlg);
        const auto bets = betsSent();
        ASSERT_EQ(bets.size(), 1u);
        EXPECT_EQ(bets[0], (std::array<std::int32_t, 4>{proto::mSG_GAME_BET_SEND, TABLE, 0, yes ? 1000 : -1}));
    }
}

// Yes takes the dialog away from inside its own click; the click still bubbles on to the
// shared controller, and the answer carries the amount read before the dialog went.
TEST_F(Bets, TheAnswerOutlivesTheDialogItClosed) {
    seated(0);
    betMessage(TABLE, 1, 4321, 0);
    ASSERT_TRUE(common().proposeBetDlg);
    std::weak_ptr<CProposeBetDlg> dialog = common().proposeBetDlg;
    int bubbled = 0;
    auto token = common().addEventListener<kit::MouseEvent>(kit::MouseEvent::CLICK, [&](kit::MouseEvent&) { ++bubbled; });
    sent();
    click(*common().proposeBetDlg->_yes_btn);
    EXPECT_EQ(bubbled, 1) << "the parent heard the click the dialog closed itself on";
    EXPECT_TRUE(dialog.expired()) << "and the dialog is gone once the click is over";
    const auto bets = betsSent();
    ASSERT_EQ(bets.size(), 1u);
    EXPECT_EQ(bets[0][3], 4321);
    common().removeEventListener(token);
}

TEST_F(Bets, ASecondOfferReplacesTheFirstAndTheGamesStartTakesItAway) {
    seated(0);
    betMessage(TABLE, 1, 100, 0);
    betMessage(TABLE, 1, 2500, 0);
    int dialogs = 0;
    for (const auto& child : common().children()) dialogs += child->name() == "proposeBetDlg";
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(common().proposeBetDlg->_bet, 2500);
    sent();
    startGame();
    frames(2);
    EXPECT_FALSE(common().proposeBetDlg);
    EXPECT_TRUE(betsSent().empty());
}

// Offers the client must not act on: only the player in the other seat of the player's own
// table may propose to him.
TEST_F(Bets, OffersForAnotherTableSeatOrAWatcherOpenNothing) {
    const struct {
        const char* what;
        std::int32_t mySeat, table, seat;
    } cases[] = {{"another table", 0, TABLE + 1, 1},
                 {"from my own seat", 0, TABLE, 0},
                 {"to a watcher", -1, TABLE, 1},
                 {"seat 2", 0, TABLE, 2},
                 {"seat -1", 0, TABLE, -1},
                 {"table -1", 0, -1, 1},
                 {"table 50", 0, 50, 1},
                 {"a huge table", 0, INT_MAX, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        seated(c.mySeat);
        trace.lines.clear();
        betMessage(c.table, c.seat, 500, 0);
        EXPECT_FALSE(common().proposeBetDlg);
        EXPECT_FALSE(trace.lines.empty()) << "a trace line says why";
    }
}

// -- results and refusals --------------------------------------------------------------------------

TEST_F(Bets, AResultSetsTheBetOnThePanelAndInTheRegistry) {
    seated(0);
    EXPECT_EQ(label(*panel().betAgreedText), "$0") << "before any details";
    betMessage(TABLE, 1, 2500, 1);
    EXPECT_EQ(panel().betAgreed, 2500);
    EXPECT_EQ(Program::tableCtrl->GetBet(TABLE), 2500);
    EXPECT_EQ(label(*panel().betAgreedText), "$25.00");
    EXPECT_EQ(label(*panel()._betStatusInfo), "Bet Accepted!");
    ASSERT_EQ(panel().tableBet_spr->numChildren(), 1);
    const auto* coin = dynamic_cast<const kit::Bitmap*>(panel().tableBet_spr->getChildAt(0).get());
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->bitmapData(), panel().coins_bmp[6]->bitmapData());

    // Another table's bet: the registry only.
    betMessage(TABLE + 3, 0, 999, 1);
    EXPECT_EQ(Program::tableCtrl->GetBet(TABLE + 3), 999);
    EXPECT_EQ(label(*panel().betAgreedText), "$25.00");
    EXPECT_EQ(panel().betAgreed, 2500);

    // Table details bring the bet too.
    Details d;
    d.table = TABLE;
    d.seat1 = myUid();
    d.seat2 = BOB;
    d.host = BOB;
    d.bet = 0;
    receive(proto::mSG_TABLE_DETAILS_RECEIVE, d.fields());
    frames(2);
    EXPECT_EQ(Program::tableCtrl->GetBet(TABLE), 0);
    EXPECT_EQ(label(*panel().betAgreedText), "$0.00");
}

// Amounts the server should never send still show plainly, through the one money text.
TEST_F(Bets, ExtremeResultAmountsShowPlainly) {
    seated(0);
    const struct {
        std::int32_t amount;
        const char* label;
        int coin;
    } cases[] = {{INT_MAX, "$21474836.47", 6}, {0, "$0.00", 0}, {-5, "$-0.05", 0}, {INT_MIN, "$-21474836.48", 0}};
    for (const auto& c : cases) {
        betMessage(TABLE, 1, c.amount, 1);
        EXPECT_EQ(label(*panel().betAgreedText), c.label) << c.amount;
        EXPECT_EQ(Program::tableCtrl->GetBet(TABLE), c.amount);
        const auto* coin = dynamic_cast<const kit::Bitmap*>(panel().tableBet_spr->getChildAt(0).get());
        ASSERT_TRUE(coin);
        EXPECT_EQ(coin->bitmapData(), panel().coins_bmp[static_cast<std::size_t>(c.coin)]->bitmapData()) << c.amount;
    }
}

TEST_F(Bets, AnUpdateWithAFreeSeatAndADeclineShowOnThePanel) {
    joinAsSeat(0);  // alone at the table
    frames(2);
    betMessage(TABLE, 0, 300, 1);
    EXPECT_EQ(label(*panel()._betStatusInfo), "Bet Updated!");
    frames(200);
    EXPECT_EQ(label(*panel()._betStatusInfo), "<none>") << "faded out and gone";

    // A decline (or the server's refusal of my own proposal) names the other seat: the
    // proposer sees it and nothing changes.
    betMessage(TABLE, 1, -1, 1);
    EXPECT_EQ(label(*panel()._betStatusInfo), "Bet Declined.");
    EXPECT_EQ(panel().betAgreed, 300);
    EXPECT_EQ(Program::tableCtrl->GetBet(TABLE), 300);
    EXPECT_EQ(label(*panel().betAgreedText), "$3.00");
    frames(200);
    betMessage(TABLE, 0, -1, 1);
    EXPECT_EQ(label(*panel()._betStatusInfo), "<none>") << "my own decline is not shown to me";
}

// A result that arrives while the last one still fades takes its place: each result's two
// status lines stand where the first result's stood, however many follow, the second line
// 20 pixels (at scale 1) under the first.
TEST_F(Bets, ANewStatusReplacesTheFadingOneInPlace) {
    joinAsSeat(0);
    frames(2);
    auto top = [this](const FontEngine& line) {
        const kit::TextField* f = line.field(0);
        return f ? f->getBounds(&panel()).y : -1.0;
    };
    betMessage(TABLE, 0, 300, 1);
    ASSERT_EQ(label(*panel()._betStatusInfo), "Bet Updated!");
    const double first = top(*panel()._betStatusInfo);
    EXPECT_DOUBLE_EQ(top(*panel()._betStatusInfoSub), first + 20 * Program::gameScaleY);
    for (const auto& [seat, amount, text] : {std::tuple{0, 400, "Bet Updated!"}, std::tuple{1, -1, "Bet Declined."},
                                             std::tuple{0, 500, "Bet Updated!"}}) {
        frames(20);
        ASSERT_NE(label(*panel()._betStatusInfo), "<none>") << "the last result still shows";
        betMessage(TABLE, seat, amount, 1);
        EXPECT_EQ(label(*panel()._betStatusInfo), text);
        EXPECT_DOUBLE_EQ(top(*panel()._betStatusInfo), first) << text;
        EXPECT_DOUBLE_EQ(top(*panel()._betStatusInfoSub), first + 20 * Program::gameScaleY) << text;
    }
}

// The cash check before sitting reads the bet the server set: a player with less cash gets
// the notice with the real amount and sends no seat request.
TEST_F(Bets, TheCashCheckBeforeSittingUsesTheTablesRealBet) {
    receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(CAT, TABLE, 0, CAT));
    seated(-1);
    betMessage(TABLE, 0, 5000, 1);
    ASSERT_EQ(Program::tableCtrl->GetBet(TABLE), 5000);
    receive(proto::mSG_TABLE_STAND_RECEIVE, fieldsOf(proto::TableSeat{BOB, TABLE, 1}));
    frames(3);
    me().vcash = 4999;
    DrawTable& dt = *tableView().drawTable;
    ASSERT_TRUE(dt.sit2PButton->visible());
    sent();
    trace.lines.clear();
    click(*dt.sit2PButton);
    ASSERT_TRUE(common().noticeDlg);
    EXPECT_EQ(common().noticeDlg->text(), "You need $50 vCash\nto sit at this table.");
    for (std::int32_t id : sentIds()) EXPECT_NE(id, proto::mSG_TABLE_SIT_SEND);

    common().DestroyNoticeDlg();
    me().vcash = 5000;
    click(*dt.sit2PButton);
    EXPECT_FALSE(common().noticeDlg);
}

// -- the award -------------------------------------------------------------------------------------

TEST(BetAwardFlight, FramesToTheGoalAndTheFadeAsDocumented) {
    const struct {
        double distance;
        int lastFrame, firstFade;
    } cases[] = {{50, 80, 1}, {100, 98, 49}, {500, 126, 98}, {800, 131, -1}, {3000, 139, -1}};
    for (const auto& c : cases) {
        CBetAward award(*Main::areas->money);
        award.Create(100, 1000 - c.distance, 300, 1000, 300);
        int frame = 0, fade = 0;
        while (award._bActive && frame < 1000) {
            award.Process();
            ++frame;
            if (fade == 0 && award.alpha() < 1) fade = frame;
        }
        EXPECT_EQ(frame, c.lastFrame) << c.distance;
        if (c.firstFade > 0) {
            EXPECT_EQ(fade, c.firstFade) << c.distance;
        }
        EXPECT_EQ(award.numChildren(), 0) << "the surface goes with the award";
    }
    CBetAward near(*Main::areas->money);
    near.Create(100, 995, 300, 1000, 300);
    near.Process();
    EXPECT_FALSE(near._bActive) << "within 10 pixels: gone on the first frame";
}

TEST_F(Bets, TheMatchsEndFliesTheRealBetFromTheTabToTheWinner) {
    seated(0);
    betMessage(TABLE, 1, 2500, 1);
    table().raceTo = 1;
    matchWonBy(1, 97500, 102500);
    frames();
    ASSERT_TRUE(common().betAward);
    CBetAward& award = *common().betAward;
    EXPECT_TRUE(trace.contains("bet award 2500")) << "not the registry's default";
    EXPECT_EQ(award._betText->text(), "$25.00");
    EXPECT_DOUBLE_EQ(award._xEnd, static_cast<int>(tableView().drawTable->_namePlayer2Xpos - 40));
    EXPECT_TRUE(common().betStars);
    EXPECT_EQ(common().getChildIndex(common().betAward), common().numChildren() - 1) << "above the sparkles";
    EXPECT_EQ(me().vcash, 97500) << "the server's cash, to the cent";
    EXPECT_EQ(panel().bEventListeners, 1) << "betting opens again for the seated players";
    EXPECT_DOUBLE_EQ(panel()._betButton->alpha(), 1);
    for (int i = 0; i < 400 && common().betAward; ++i) frames();
    EXPECT_FALSE(common().betAward) << "the award takes itself away on its last frame";
}

// The payout's sparkle layer is the star controller: made empty below the coins, and cleared
// (every star's frame step stopped) when the next payout replaces it or the lobby takes it.
TEST_F(Bets, ThePayoutsSparklesAreAStarLayerClearedWhenItGoes) {
    seated(0);
    betMessage(TABLE, 1, 2500, 1);
    table().raceTo = 1;
    matchWonBy(1, 97500, 102500);
    frames();
    auto layer = std::dynamic_pointer_cast<CStarCtrl>(common().betStars);
    ASSERT_TRUE(layer) << "the sparkle layer is a plain sprite, not the star controller";
    EXPECT_EQ(layer->numChildren(), 0) << "nothing spawns stars";
    EXPECT_EQ(common().getChildIndex(layer), common().getChildIndex(common().betAward) - 1) << "right below the coins";

    // Stars in the layer go with it: taken off, their slots freed, their frame step stopped.
    layer->Create(100, 100, 1, -2);
    layer->Create(120, 100, -1, -2);
    const std::shared_ptr<CStar> star = layer->_stars[1];
    ASSERT_TRUE(star);
    common().CreateBetAward(50, 10, 10, 400, 300);
    EXPECT_NE(common().betStars.get(), layer.get()) << "a new payout makes a new layer";
    EXPECT_EQ(layer->parent(), nullptr);
    EXPECT_FALSE(layer->_stars[0] || layer->_stars[1]);
    EXPECT_EQ(star->parent(), nullptr);
    EXPECT_FALSE(star->hasEventListener(kit::Event::ENTER_FRAME)) << "a cleared star still steps";

    auto second = std::dynamic_pointer_cast<CStarCtrl>(common().betStars);
    ASSERT_TRUE(second);
    second->Create(100, 100, 0, 0);
    const std::shared_ptr<CStar> last = second->_stars[0];
    Program::lobbyCtrl->JoinLobby();
    EXPECT_FALSE(common().betStars);
    EXPECT_FALSE(last->hasEventListener(kit::Event::ENTER_FRAME));
}

// A match at the player's table, seated or watching: the table's bet is what the match is
// played for, the button is dead while it runs, and at its end only a seated player may bet
// again while the pot flies to the winner all the same.
struct MatchSeat {
    std::int32_t mySeat;
    int armedAtTheEnd;
    double alphaAtTheEnd;
};

class BetsThroughAMatch : public Bets, public ::testing::WithParamInterface<MatchSeat> {};

TEST_P(BetsThroughAMatch, TheButtonFollowsTheMatchForTheSeatedPlayerOnly) {
    const MatchSeat& c = GetParam();
    const std::string first = c.mySeat == -1 ? CAT : myUid();
    if (c.mySeat == -1) receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(CAT, TABLE, 0, BOB));
    seated(c.mySeat);
    EXPECT_EQ(panel().bEventListeners, c.mySeat == -1 ? 0 : 1) << "as joined";
    Details d;
    d.seat1 = first;
    d.seat2 = BOB;
    d.host = BOB;
    d.bet = 2500;
    receive(proto::mSG_TABLE_DETAILS_RECEIVE, d.fields());
    frames(2);
    ASSERT_EQ(panel().betAgreed, 2500);

    startGame();
    EXPECT_EQ(panel().bEventListeners, 0) << "no bets while the match runs";
    EXPECT_EQ(panel()._betMatch, 2500) << "the match is played for the table's bet";

    GameOver g;
    g.winSeat = 0;
    g.p1 = {first, "First"};
    g.p2 = {BOB, "Bob"};
    g.p1.level = g.p2.level = 3;
    receive(proto::mSG_GAMEOVER_RECEIVE, g.fields());
    frames();
    EXPECT_EQ(panel().bEventListeners, c.armedAtTheEnd);
    EXPECT_DOUBLE_EQ(panel()._betButton->alpha(), c.alphaAtTheEnd);
    ASSERT_TRUE(common().betAward) << "the pot flies to the winner";
    EXPECT_EQ(common().betAward->_betText->text(), "$25.00");
    EXPECT_DOUBLE_EQ(common().betAward->_xEnd, static_cast<int>(tableView().drawTable->_namePlayer1Xpos));
}

INSTANTIATE_TEST_SUITE_P(SeatedOrWatching, BetsThroughAMatch,
                         ::testing::Values(MatchSeat{0, 1, 1.0}, MatchSeat{-1, 0, 0.5}),
                         [](const auto& info) { return info.param.mySeat == -1 ? "Watching" : "Seated"; });

TEST_F(Bets, AnAwardForASeatThatLeftStillFliesAndANewOneReplacesIt) {
    seated(0);
    betMessage(TABLE, 1, 700, 1);
    startGame();
    receive(proto::mSG_TABLE_STAND_RECEIVE, fieldsOf(proto::TableSeat{BOB, TABLE, 1}));
    frames();
    GameOver g;
    g.winSeat = 1;
    g.p1 = {myUid(), "Me"};
    receive(proto::mSG_GAMEOVER_RECEIVE, g.fields());
    frames(3);
    ASSERT_TRUE(common().betAward);
    const CBetAward* first = common().betAward.get();
    common().CreateBetAward(50, 10, 10, 400, 300);
    ASSERT_TRUE(common().betAward);
    EXPECT_NE(common().betAward.get(), first);
    int awards = 0;
    for (const auto& child : common().children()) awards += child->name() == "betAward";
    EXPECT_EQ(awards, 1);
    Program::lobbyCtrl->JoinLobby();
    EXPECT_FALSE(common().betAward) << "no award outlives the table";
    EXPECT_FALSE(common().betStars);
}

// The offer, the award and its sparkles lie on a shared controller's layer: a controller that
// goes takes what lies on it away, and leaves what lies on another be.
TEST_F(Bets, AGoneControllerTakesOnlyItsOwnBetWidgetsAway) {
    seated(0);
    betMessage(TABLE, 1, 1000, 0);
    ASSERT_TRUE(common().proposeBetDlg);
    const CProposeBetDlg* offer = common().proposeBetDlg.get();

    auto side = std::make_shared<CCommonCtrl>(programAreas());
    side->CreateBetAward(50, 10, 10, 400, 300);
    ASSERT_TRUE(side->betAward);
    std::weak_ptr<CCommonCtrl> gone = side;
    side.reset();
    ASSERT_TRUE(gone.expired()) << "the controller on the side is still held";
    EXPECT_EQ(common().proposeBetDlg.get(), offer) << "the going controller took an offer it did not hold";
    EXPECT_FALSE(common().betAward) << "an award outlived its layer";
    EXPECT_FALSE(common().betStars);

    common().CreateBetAward(50, 10, 10, 400, 300);
    ASSERT_TRUE(common().betAward);
    EXPECT_EQ(common().betAward->parent(), Program::commonCtrl.get());
}

// -- wide windows --------------------------------------------------------------------------------

// A window wider than the game's shape centres the table screen: the bet offer stands under
// the bet tab, the award flies from the tab to the winner's name and the cash notice opens
// beside the seat's button, all over the table where the table is.
class WideBets : public Bets {
protected:
    void SetUp() override {
        stageWidth = 1920;
        stageHeight = 1080;
        Bets::SetUp();
    }
    static kit::Point onStage(const kit::DisplayObject& d, double x = 0, double y = 0) {
        return d.localToGlobal({x, y});
    }
};

TEST_F(WideBets, TheOfferTheAwardAndTheNoticeStandOverTheTable) {
    seated(0);
    ASSERT_GT(onStage(game()).x, 100) << "the table screen is centred in the wide window";

    betMessage(TABLE, 1, 500, 0);
    ASSERT_TRUE(common().proposeBetDlg);
    EXPECT_NEAR(onStage(*common().proposeBetDlg).x, onStage(tab()).x, 1e-6) << "the offer under the bet tab";
    click(*common().proposeBetDlg->_yes_btn);
    betMessage(TABLE, 1, 500, 1);

    table().raceTo = 1;
    matchWonBy(0, 100500, 99500);
    for (int i = 0; i < 5 && !common().betAward; ++i) frames();
    ASSERT_TRUE(common().betAward);
    const CBetAward& award = *common().betAward;
    const DrawTable& dt = *tableView().drawTable;
    // On its first frames the award has moved a pixel at most from where it started.
    const kit::Point from = onStage(common(), award._x, award._y);
    const kit::Point to = onStage(common(), award._xEnd, award._yEnd);
    EXPECT_NEAR(from.x, onStage(tab(), 30).x, 3) << "from the bet tab";
    EXPECT_NEAR(to.x, onStage(dt, dt._namePlayer1Xpos).x, 1) << "to the winner's name";

    // Back to a seat with too little cash: the notice opens beside the seat's button. The
    // how-to-play pop-up the match's end opened lies over the table's middle; the player
    // closes it first.
    receive(proto::mSG_TABLE_STAND_RECEIVE, fieldsOf(proto::TableSeat{myUid(), TABLE, 0}));
    frames(3);
    common().DestroyBetAward();
    if (common().rakeitinDlg) closeByCross(*common().rakeitinDlg->cross);
    me().vcash = 10;
    ASSERT_TRUE(dt.sit1PButton->visible());
    click(*dt.sit1PButton);
    ASSERT_TRUE(common().noticeDlg);
    const kit::Rectangle button = dt.sit1PButton->getBounds(&stage());
    EXPECT_NEAR(onStage(*common().noticeDlg).x, button.x + button.width / 2 - 110, 1);
}

// -- pictures ----------------------------------------------------------------------------------------

class BetPictures : public Bets, public ::testing::WithParamInterface<std::pair<int, int>> {};

// The panel with an agreed bet and its status line, the amount dialog with the pointer on
// OK, the offer dialog, and the award part way to the winner.
TEST_P(BetPictures, PanelDialogsAndTheAwardInFlight) {
    const auto [w, h] = GetParam();
    if (w != 950 || h != 700) {
        backend().resizeWindow(w, h);
        frames(3);
    }
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    seated(0);
    betMessage(TABLE, 1, 2500, 1);
    frames(5);
    savePicture("bets_panel_" + size);

    click(*panel()._betButton);
    ASSERT_TRUE(tab()._betSetDlg);
    for (int i = 0; i < 5; ++i) click(*tab()._betSetDlg->betNumBox->arrowR);
    moveTo(centre(*tab()._betSetDlg->okBtn));
    savePicture("bets_amount_dialog_" + size);
    click(*tab()._betSetDlg->cross);

    betMessage(TABLE, 1, 123456, 0);
    ASSERT_TRUE(common().proposeBetDlg);
    moveTo(centre(*common().proposeBetDlg->_yes_btn));
    savePicture("bets_offer_dialog_" + size);
    click(*common().proposeBetDlg->_no_btn);

    matchWonBy(0, 102500, 97500);
    frames(60);
    ASSERT_TRUE(common().betAward);
    EXPECT_TRUE(common().betAward->_bActive);
    savePicture("bets_award_in_flight_" + size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BetPictures,
                         ::testing::Values(std::make_pair(950, 700), std::make_pair(1920, 1080)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace
