// The table's dialogs under the pointer, on a whole client whose server is the test: the
// notice of every type, the sit-at-table question from the lobby and from a seat button, the
// exit question from the table's cross, and the table set-up dialog from the options button
// (the host's table options, the echo that alone changes the table, the display options and
// their packed integer). Each dialog is pictured at 950x700 and 1920x1080.
#include "support/flow_fixture.h"
#include "ProgramAreas.h"

#include "aim/CCallShots.h"
#include "aim/CPowerBar.h"
#include "app/Areas.h"
#include "lobby/LobbyContext.h"
#include "app/Program.h"
#include "base/DisplayOptions.h"
#include "base/DisplaySettings.h"
#include "base/Geometry.h"
#include "comms/Outbox.h"
#include "comms/Users.h"
#include "sim/SimConfig.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTableCtrl.h"
#include "table/TableContext.h"
#include "table/TableViewCtrl.h"
#include "kit/InputRouter.h"
#include "lobby/TableJoin.h"
#include "kit/Stage.h"
#include "kit/TextField.h"
#include "proto/MessageIds.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"
#include "ui/CButton.h"
#include "ui/CCheckBox.h"
#include "app/CCommonCtrl.h"
#include "table/CExitTableDlg.h"
#include "table/CJoinTableDlg.h"
#include "table/CNoticeDlg.h"
#include "ui/CNumBox.h"
#include "table/CTableSetup.h"
#include "view/DrawTable.h"
#include "ui/FontEngine.h"
#include "kit/WidgetPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <string>
#include <vector>

using namespace flowtest;

namespace {

class Dialogs : public FlowFixture {
protected:
    CCommonCtrl& common() { return *Program::commonCtrl; }
    // The table screen's context, which it hands its dialogs: the display options the set-up
    // dialog reads and writes are set here.
    TableContext& ctx() { return game().context(); }

    // The first object of a name path ("noticeDlg/btnYes") on the stage and shown (its parents
    // too), or null.
    kit::DisplayObject* named(const std::string& path) {
        for (kit::DisplayObject* d : widgetpath::findAll(stage(), widgetpath::split(path))) {
            bool shown = d->stage() != nullptr;
            for (kit::DisplayObject* up = d; up && shown; up = up->parent()) shown = up->visible();
            if (shown) return d;
        }
        return nullptr;
    }

    // Whether a pointer at the object's centre reaches it (nothing covers it).
    bool reachable(kit::DisplayObject& d, kit::Point& at) { return widgetpath::pointAt(d, at.x, at.y); }

    // A press where a button's picture shows (its first child), for a button whose hit area
    // reaches beyond the picture; the press must still land on the button.
    void pressPicture(kit::Sprite& button) {
        ASSERT_GT(button.numChildren(), 0);
        const kit::Rectangle r = button.getChildAt(0)->getBounds(&stage());
        const kit::Point at{r.x + r.width / 2, r.y + r.height / 2};
        kit::InteractiveObject* hit = kit::InputRouter::hitTest(stage(), at);
        ASSERT_TRUE(hit && (hit == &button || button.contains(hit))) << "covered by " << coverName(at);
        pressAt(at);
        release();
    }

    std::string coverName(kit::Point at) {
        kit::InteractiveObject* hit = kit::InputRouter::hitTest(stage(), at);
        std::string out = hit ? typeid(*hit).name() : "nothing";
        for (kit::DisplayObject* d = hit; d; d = d->parent()) out += "<" + d->name();
        return out;
    }

    // A press and release at the centre of the named object, as a player clicks it.
    void press(const std::string& path) {
        kit::DisplayObject* d = named(path);
        ASSERT_NE(d, nullptr) << path << " is not shown";
        press(*d);
    }
    void press(kit::DisplayObject& d) {
        kit::Point at;
        ASSERT_TRUE(reachable(d, at)) << d.name() << " is covered at " << at.x << "," << at.y << " by "
                                      << coverName(at);
        pressAt(at);
        release();
    }

    // The table's details as the server sends them, the seats and host as the test says.
    void details(std::int32_t gameType, std::int32_t raceTo, bool callShots, const std::string& host,
                 std::int32_t bet = 10, std::int32_t practice = 0) {
        Details d;
        d.gameType = gameType;
        d.raceTo = raceTo;
        d.callShots = callShots ? 1 : 0;
        d.seat1 = table().seat1P_uid.value_or("empty");
        d.seat2 = table().seat2P_uid.value_or("empty");
        d.host = host;
        d.bet = bet;
        d.practice = practice;
        receive(proto::mSG_TABLE_DETAILS_RECEIVE, d.fields());
        frames(2);
    }

    void resize(int w, int h) {
        backend().resizeWindow(w, h);
        step(3);
    }
    static std::string sizeName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

    CTableSetup& setup() { return *game().tableSetupDlg; }
    bool setupShown() { return game().tableSetupDlg && setup().visible() && game().bAddedSetupDlg; }
    DrawTable& drawTable() { return *tableView().drawTable; }
};

struct Size {
    int w, h;
};
class DialogPictures : public Dialogs, public ::testing::WithParamInterface<Size> {};

} // namespace

// -- the notice ---------------------------------------------------------------------------------

// Each type's buttons at a 9-ball table where the local player (seat 0) is on turn.
TEST_F(Dialogs, EachNoticeButtonActsByItsType) {
    joinAsSeat(0, 1);
    setGameType(1);
    startGame(5);
    struct Case {
        const char* text;
        int type;
        const char* button;
        std::vector<std::int32_t> sends;
        int chatLines;
    };
    const Case cases[] = {
        {"Play Push Shot?", 1, "btnYes", {proto::mSG_GAME_PUSHSHOT_SEND}, 0},
        {"Play Push Shot?", 1, "btnNo", {}, 0},
        {"Put Opponent In Play?", 2, "btnYes", {proto::mSG_GAME_PLAYERTURN_SEND}, 2},
        {"Put Opponent In Play?", 2, "btnNo", {}, 0},
        {"Anything else?", 7, "btnYes", {}, 0},
        {"Anything else?", 7, "btnNo", {}, 0},
        {"A notice", 0, "btnNo", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.button);
        common().CreateNoticeDlg(c.text, c.type);
        step();
        sent();
        const std::size_t chatBefore = chat().size();
        EXPECT_EQ(named("noticeDlg/btnYes") != nullptr, c.type != 0);
        press(std::string("noticeDlg/") + c.button);
        EXPECT_EQ(common().noticeDlg, nullptr) << "every button closes the box";
        EXPECT_EQ(named("noticeDlg"), nullptr);
        // The pointer's moves over the table send the cue's position too; only the answers count.
        std::vector<std::int32_t> ids = sentIds();
        std::erase(ids, proto::mSG_GAME_CUE_SEND);
        EXPECT_EQ(ids, c.sends);
        EXPECT_EQ(chat().size() - chatBefore, static_cast<std::size_t>(c.chatLines));
    }
    // Type 0 says "Close" on its one button.
    common().CreateNoticeDlg("A notice", 0);
    step();
    EXPECT_EQ(common().noticeDlg->_no_btn->Label(), "Close");
    EXPECT_EQ(common().noticeDlg->_yes_btn, nullptr);
}

TEST_F(Dialogs, YesToPutTheOpponentInPlayHandsTheShotToTheOtherSeat) {
    joinAsSeat(0, 1);
    setGameType(1);
    startGame(5);
    const bool turn1P = ctx().tables->GetTurn(TABLE);
    common().CreateNoticeDlg("Put Opponent In Play?", CNoticeDlg::TYPE_PLAYER_TURN);
    step();
    sent();
    press("noticeDlg/btnYes");
    const auto turns = sentOf<proto::TableNumber>(proto::mSG_GAME_PLAYERTURN_SEND);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].table, TABLE);
    EXPECT_EQ(turns[0].value, turn1P ? 0 : 1);
    EXPECT_TRUE(chatHas(std::string("OnOptionYes - turn1P: ") + (turn1P ? "true" : "false") + "|990044"));
    EXPECT_TRUE(chatHas("SendServerPlayerTurn - tableIdx: 4, turn1P: " + std::string(turn1P ? "false" : "true") +
                        "|990044"));
}

TEST_F(Dialogs, ANoticeOpenedTwiceIsOneAndItsTextTakesNoClicks) {
    joinAsSeat(0, 1);
    common().CreateNoticeDlg("Play Push Shot?", 1);
    common().CreateNoticeDlg("Put Opponent In Play?", 2);
    step();
    ASSERT_EQ(widgetpath::findAll(stage(), {"noticeDlg"}).size(), 1u);
    EXPECT_EQ(common().noticeDlg->text(), "Put Opponent In Play?");
    // A press on the text (above the buttons) leaves the box open and sends nothing.
    const kit::Rectangle r = common().noticeDlg->_labelA->getBounds(&stage());
    sent();
    pressAt({r.x + r.width / 2, r.y + 5});
    release();
    EXPECT_NE(common().noticeDlg, nullptr);
    EXPECT_TRUE(sent().empty());
}

// A button pressed when the box is closed under it (the game starting, the rack ending)
// does nothing on the release, and nothing breaks.
TEST_F(Dialogs, ABoxClosedWhileItsButtonIsHeldDoesNothing) {
    joinAsSeat(0, 1);
    setGameType(1);
    startGame(5);
    struct Case {
        const char* what;
        std::function<void()> open, close;
        const char* path;
    };
    const Case cases[] = {
        {"notice", [&] { common().CreateNoticeDlg("Play Push Shot?", 1); }, [&] { common().DestroyNoticeDlg(); },
         "noticeDlg/btnYes"},
        {"exit", [&] { common().CreateExitTableDlg(); }, [&] { common().DestroyExitTableDlg(); }, "exitTableDlg/btnYes"},
        {"sit", [&] { common().CreateJoinTableDlg(TABLE, 1, "This table is set to Race To: 3", 1); },
         [&] { common().DestroyJoinTableDlg(); }, "joinTableDlg/btnYes"},
        {"set-up", [&] { pressPicture(*drawTable().options_spr); }, [&] { game().ShowSetupDlg(false); },
         "tableSetupDlg/okBtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        step();
        sent();
        kit::DisplayObject* yes = named(c.path);
        ASSERT_NE(yes, nullptr);
        kit::Point at;
        ASSERT_TRUE(reachable(*yes, at));
        pressAt(at);
        c.close();
        step();
        release();
        step();
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(named(c.path), nullptr);
    }
}

TEST_F(Dialogs, AQuestionAnsweredAfterThePlayerLeftTheTableSendsNothing) {
    joinAsSeat(0, 1);
    common().CreateNoticeDlg("Play Push Shot?", 1);
    step();
    common().UpdateMyTableIdx(-1);
    sent();
    press("noticeDlg/btnYes");
    EXPECT_EQ(common().noticeDlg, nullptr);
    EXPECT_TRUE(sent().empty());
}

// -- the sit-at-table question ------------------------------------------------------------------------

TEST_F(Dialogs, TheSitQuestionRepeatsItsOwnRequestWithoutTheChecks) {
    struct Case {
        const char* what;
        bool fromLobby;
        std::int32_t bet, raceTo;
        const char* terms;
        const char* button;
        std::int32_t sends;  // 0: nothing
    };
    const Case cases[] = {
        {"lobby, high bet", true, 500, 3, "Table Bet is $5, RaceTo: 3", "btnYes", proto::mSG_TABLE_JOIN_SEND},
        {"lobby, race 3", true, 10, 3, "This table is set to Race To: 3", "btnNo", 0},
        {"seat, race 2", false, 10, 2, "This table is set to Race To: 2", "btnYes", proto::mSG_TABLE_SIT_SEND},
        {"seat, high bet", false, 300, 1, "Table Bet is $3, Race To: 1", "btnNo", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.fromLobby && common().myTableIdx == -1) joinAsSeat(-1, 0);
        details(0, c.raceTo, false, BOB, c.bet);
        sent();
        if (c.fromLobby) {
            // The lobby's table list asks through the lobby's table join, as its join buttons do.
            RequestTableJoin(programAreas().lobby, TABLE, 1);
        } else {
            press(*drawTable().sit2PButton);
        }
        step();
        ASSERT_NE(common().joinTableDlg, nullptr);
        EXPECT_TRUE(sent().empty()) << "the request waits for the answer";
        EXPECT_EQ(common().joinTableDlg->_labelA->text().rfind(c.terms, 0), 0u) << common().joinTableDlg->_labelA->text();
        EXPECT_EQ(common().joinTableDlg->_labelB->text(), "Sit at Table?");
        press(std::string("joinTableDlg/") + c.button);
        EXPECT_EQ(common().joinTableDlg, nullptr);
        const auto seats = sentOf<proto::TableSeat>(c.sends ? c.sends : proto::mSG_TABLE_SIT_SEND);
        if (!c.sends) {
            EXPECT_TRUE(seats.empty());
            continue;
        }
        ASSERT_EQ(seats.size(), 1u);
        EXPECT_EQ(seats[0].table, TABLE);
        EXPECT_EQ(seats[0].seat, 1);
        EXPECT_EQ(seats[0].uid, myUid());
    }
}

TEST_F(Dialogs, ASeatBeyondThePlayersCashGivesANoticeOverTheSeatButton) {
    joinAsSeat(-1, 0);
    details(0, 1, false, BOB, me().vcash + 100);
    sent();
    press(*drawTable().sit2PButton);
    ASSERT_NE(common().noticeDlg, nullptr);
    EXPECT_EQ(common().noticeDlg->type(), 0);
    EXPECT_EQ(common().noticeDlg->text().rfind("You need $", 0), 0u);
    EXPECT_EQ(common().joinTableDlg, nullptr);
    const CButton& seat = *drawTable().sit2PButton;
    EXPECT_DOUBLE_EQ(common().noticeDlg->x(), seat.x() + seat.width() * 0.5 - 110);
    // 64 above the seat button, raised as far as it must be to end on the table view, not
    // over the chat below it.
    EXPECT_DOUBLE_EQ(common().noticeDlg->y(),
                     std::min(seat.y() - 64, ctx().geometry._tableHeight - common().noticeDlg->height()));
    press("noticeDlg/btnNo");
    EXPECT_EQ(common().noticeDlg, nullptr);
    EXPECT_TRUE(sent().empty());
}

// -- the exit question ------------------------------------------------------------------------------

TEST_F(Dialogs, TheExitCrossAsksOnlyDuringAGameOrAtAPracticeTable) {
    struct Case {
        const char* what;
        bool started, practice;
        const char* question;  // null: leaves at once
        const char* button;
        bool exits;
    };
    const Case cases[] = {
        {"before the start", false, false, nullptr, nullptr, true},
        {"game started, yes", true, false, "Concede and Exit Table?", "btnYes", true},
        {"game started, no", true, false, "Concede and Exit Table?", "btnNo", false},
        {"practice table, yes", false, true, "Exit Table?", "btnYes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        joinAsSeat(0, 1);
        if (c.practice) details(0, 1, false, BOB, 10, 1);
        if (c.started) startGame(5);
        sent();
        pressPicture(*drawTable().cross_spr);
        if (c.question) {
            ASSERT_NE(common().exitTableDlg, nullptr);
            EXPECT_EQ(common().exitTableDlg->_label->text(), c.question);
            EXPECT_TRUE(sent().empty());
            press(std::string("exitTableDlg/") + c.button);
            EXPECT_EQ(common().exitTableDlg, nullptr);
        } else {
            EXPECT_EQ(common().exitTableDlg, nullptr);
        }
        const auto exits = sentOf<proto::UserNumber>(proto::mSG_TABLE_EXIT_SEND);
        EXPECT_EQ(exits.size(), c.exits ? 1u : 0u);
        EXPECT_TRUE(exits.empty() || exits[0].value == TABLE);
    }
}

TEST_F(Dialogs, TheExitQuestionOpenedTwiceIsOneBox) {
    joinAsSeat(0, 1);
    startGame(5);
    common().CreateExitTableDlg();
    common().CreateExitTableDlg();
    step();
    EXPECT_EQ(widgetpath::findAll(stage(), {"exitTableDlg"}).size(), 1u);
    sent();
    press("exitTableDlg/btnYes");
    EXPECT_EQ(common().exitTableDlg, nullptr);
    EXPECT_EQ(sentOf<proto::UserNumber>(proto::mSG_TABLE_EXIT_SEND).size(), 1u) << "one answer, one exit";
}

// -- the table set-up dialog ---------------------------------------------------------------------------

TEST_F(Dialogs, TheHostSetsTheTableUpAndOnlyTheEchoChangesTheTable) {
    joinAsSeat(0);  // alone at the table: its host
    ASSERT_EQ(table().host_uid, myUid());
    press(*drawTable().options_spr);
    ASSERT_TRUE(setupShown());
    EXPECT_EQ(setup().racetoNumBox->alpha(), 1) << "the host's rows are live";
    press("tableSetupDlg/gametypeNumBox/arrowR");
    EXPECT_EQ(setup().gametypeNumBox->value, 1);
    EXPECT_EQ(setup().gametypeSubText->field(0)->text(), "9-Ball");
    EXPECT_EQ(setup().callShotsCheckBox->alpha(), 0.5) << "call shots is 8-ball's";
    press("tableSetupDlg/racetoNumBox/arrowR");
    press("tableSetupDlg/racetoNumBox/arrowR");
    EXPECT_EQ(setup().racetoNumBox->value, 3);
    sent();
    press("tableSetupDlg/okBtn");
    EXPECT_FALSE(setupShown());
    const auto all = sent();
    std::vector<proto::TableSetup> sentSetups;
    std::vector<std::int32_t> sentSettings;
    for (const Bytes& p : all) {
        MyByteArray m(p);
        const std::int32_t id = proto::Header::Read(m).id;
        if (id == proto::mSG_TABLE_DETAILS_SEND) sentSetups.push_back(proto::TableSetup::Read(m));
        if (id == proto::mSG_GAME_SETUP_SEND) sentSettings.push_back(proto::OneNumber::Read(m).value);
    }
    ASSERT_EQ(sentSetups.size(), 1u);
    EXPECT_EQ(sentSetups[0].table, TABLE);
    EXPECT_EQ(sentSetups[0].gameType, 1);
    EXPECT_EQ(sentSetups[0].raceTo, 3);
    EXPECT_EQ(sentSetups[0].callShots, 0);
    ASSERT_EQ(sentSettings.size(), 1u);
    // Until the server answers, the host plays the table's old game like everyone else.
    EXPECT_EQ(table().gameType, 0);
    EXPECT_EQ(table().raceTo, 1);
    details(1, 3, false, myUid());
    EXPECT_EQ(table().gameType, 1);
    EXPECT_EQ(table().raceTo, 3);
    EXPECT_EQ(ctx().tables->GetGameType(), 1);
}

TEST_F(Dialogs, ASetUpTheServerRefusesLeavesTheHostOnTheOldGame) {
    joinAsSeat(0);
    press(*drawTable().options_spr);
    press("tableSetupDlg/gametypeNumBox/arrowR");
    press("tableSetupDlg/gametypeNumBox/arrowR");
    press("tableSetupDlg/okBtn");
    EXPECT_EQ(sentOf<proto::TableSetup>(proto::mSG_TABLE_DETAILS_SEND).size(), 1u);
    frames(30);  // no echo comes
    EXPECT_EQ(table().gameType, 0);
    // Opened again, the dialog shows the table as it is.
    press(*drawTable().options_spr);
    EXPECT_EQ(setup().gametypeNumBox->value, 0);
    EXPECT_EQ(setup().gametypeSubText->field(0)->text(), "8-Ball");
}

TEST_F(Dialogs, OnlyTheHostBeforeTheStartSendsTheTableOptions) {
    struct Case {
        const char* what;
        bool hostIsMe, started, hostLeavesWhileOpen, change;
        bool sendsDetails;
    };
    const Case cases[] = {
        {"host, changed", true, false, false, true, true},
        {"host, unchanged", true, false, false, false, false},
        {"not the host", false, false, false, true, false},
        {"host after the start", true, true, false, true, false},
        {"no longer host while open", true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        joinAsSeat(0, 1);
        details(0, 1, false, c.hostIsMe ? myUid() : BOB);
        if (c.started) startGame(5);
        press(*drawTable().options_spr);
        ASSERT_TRUE(setupShown());
        EXPECT_EQ(setup().racetoNumBox->alpha() >= 1, c.hostIsMe) << "the rows are lit for the host alone";
        if (c.hostLeavesWhileOpen) details(0, 1, false, BOB);
        if (c.change) press("tableSetupDlg/racetoNumBox/arrowR");
        EXPECT_EQ(setup().racetoNumBox->value, c.change && c.hostIsMe ? 2 : 1) << "dimmed arrows take no press";
        sent();
        press("tableSetupDlg/okBtn");
        EXPECT_FALSE(setupShown());
        std::vector<std::int32_t> ids = sentIds();
        const bool details166 = std::count(ids.begin(), ids.end(), proto::mSG_TABLE_DETAILS_SEND) == 1;
        EXPECT_EQ(details166, c.sendsDetails);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), proto::mSG_GAME_SETUP_SEND), 1) << "the display settings always";
    }
}

TEST_F(Dialogs, TheDisplayOptionsArePackedSentAndKept) {
    joinAsSeat(0);
    ctx().sim.graphicsTextures = false;
    ctx().display.g_antiAlias = 0;
    ctx().display.g_graphicsDetail = 2;
    setup().ResetDisplay(2, 0, false, false);
    press(*drawTable().options_spr);
    press("tableSetupDlg/texturesCheckBox");
    press("tableSetupDlg/graphicsDetailNumBox/arrowR");
    press("tableSetupDlg/shadowModeNumBox/arrowR");
    press("tableSetupDlg/shadowModeNumBox/arrowR");
    press("tableSetupDlg/shadowModeNumBox/arrowR");  // at its top already
    sent();
    press("tableSetupDlg/okBtn");
    const auto settings = sentOf<proto::OneNumber>(proto::mSG_GAME_SETUP_SEND);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].value, 1037) << "textures, no smoothing, detail 3, shadow 2";
    EXPECT_TRUE(ctx().sim.graphicsTextures);
    EXPECT_EQ(ctx().display.g_graphicsDetail, 3);
    EXPECT_EQ(ctx().display.g_shadowType, 2);
}

TEST_F(Dialogs, FrameRateAndPowerBarSideActOnTheClickAndAreNeverSent) {
    joinAsSeat(0);
    press(*drawTable().options_spr);
    sent();
    ASSERT_FALSE(common().bShowAdded);
    press("tableSetupDlg/showframerateCheckBox");
    EXPECT_TRUE(common().bShowAdded) << "without OK";
    press("tableSetupDlg/showframerateCheckBox");
    EXPECT_FALSE(common().bShowAdded);
    const double right = tableView().powerBar->x();
    press("tableSetupDlg/powerbarLeft");
    EXPECT_LT(tableView().powerBar->x(), right);
    EXPECT_TRUE(sent().empty());
    // The cross applies and sends nothing more.
    press("tableSetupDlg/cross");
    EXPECT_FALSE(setupShown());
    EXPECT_TRUE(sent().empty());
}

TEST_F(Dialogs, CallShotsIsAnEightBallOptionAndStaysTickedWhenDimmed) {
    joinAsSeat(0);
    press(*drawTable().options_spr);
    press("tableSetupDlg/callShotsCheckBox");
    EXPECT_TRUE(setup().callShotsCheckBox->bChecked);
    press("tableSetupDlg/gametypeNumBox/arrowR");
    EXPECT_EQ(setup().callShotsCheckBox->alpha(), 0.5);
    kit::Point at;
    ASSERT_TRUE(reachable(*setup().callShotsCheckBox, at));
    press("tableSetupDlg/callShotsCheckBox");
    EXPECT_TRUE(setup().callShotsCheckBox->bChecked) << "a dimmed box does not toggle";
    sent();
    press("tableSetupDlg/okBtn");
    const auto setups = sentOf<proto::TableSetup>(proto::mSG_TABLE_DETAILS_SEND);
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0].callShots, 1);
    EXPECT_EQ(setups[0].gameType, 1);
}

// -- the display-settings integer --------------------------------------------------------------------

TEST(DisplaySettingsInteger, EveryOptionRoundTripsThroughTheOneCodec) {
    for (int detail = DisplaySettings::MIN_DETAIL; detail <= DisplaySettings::MAX_DETAIL; ++detail)
        for (int shadow = DisplaySettings::MIN_SHADOW; shadow <= DisplaySettings::MAX_SHADOW; ++shadow)
            for (bool smoothing : {false, true})
                for (bool textures : {false, true}) {
                    const DisplaySettings s{textures, smoothing, detail, shadow};
                    const std::int32_t packed = s.Pack();
                    EXPECT_EQ(packed, ((shadow * 128 + detail) * 4) + (smoothing ? 2 : 0) + (textures ? 1 : 0));
                    EXPECT_EQ(DisplaySettings::Unpack(packed), s) << packed;
                    EXPECT_TRUE(s.InRange());
                }
    struct Case {
        DisplaySettings s;
        std::int32_t packed;
    };
    for (const Case& c : {Case{{true, false, 3, 2}, 1037}, Case{{false, false, 1, 0}, 4}, Case{{true, true, 3, 2}, 1039}})
        EXPECT_EQ(c.s.Pack(), c.packed);
}

// The login result restores the four stored widgets; the next OK sends them unchanged.
TEST_F(Dialogs, TheLoginsSettingsReachTheDialogAndComeBackUnchanged) {
    joinAsSeat(0);
    for (std::int32_t packed : {4, 1037, 1039, DisplaySettings{false, true, 5, 1}.Pack()}) {
        SCOPED_TRACE(packed);
        const DisplaySettings s = DisplaySettings::Unpack(packed);
        setup().ResetDisplay(s.detail, s.shadow, s.smoothing, s.textures);
        EXPECT_EQ(setup().Displayed(), s);
        // Without a 3D view the smoothing choice stays where the view keeps it: keep the
        // widgets from being reloaded by setting the global the login would have set.
        ctx().display.g_antiAlias = s.smoothing ? 1 : 0;
        ctx().sim.graphicsTextures = s.textures;
        ctx().display.g_graphicsDetail = s.detail;
        press(*drawTable().options_spr);
        sent();
        press("tableSetupDlg/okBtn");
        const auto settings = sentOf<proto::OneNumber>(proto::mSG_GAME_SETUP_SEND);
        ASSERT_EQ(settings.size(), 1u);
        EXPECT_EQ(settings[0].value, packed);
    }
}

// -- the 3D view under the display options ------------------------------------------------------------

TEST_F(Dialogs, AShadowChangeShowsOnTheTable) {
    joinAsSeat(0, 1);
    startGame(5, false);  // Bob breaks: presses on the dialog do not aim
    if (!tableView().render3D || !ctx().sim.view3D) GTEST_SKIP() << "no 3D view on this backend";
    auto applyShadow = [&](int shadow) {
        press(*drawTable().options_spr);
        while (setup().shadowModeNumBox->value != shadow)
            press(setup().shadowModeNumBox->value < shadow ? "tableSetupDlg/shadowModeNumBox/arrowR"
                                                          : "tableSetupDlg/shadowModeNumBox/arrowL");
        press("tableSetupDlg/okBtn");
        moveTo({5, 690}, 6);
    };
    // The cloth around the rack and the cue ball, away from the chat and the labels.
    auto cloth = [&] {
        std::vector<std::uint32_t> px;
        for (int y = 180; y < 340; ++y)
            for (int x = 130; x < 760; ++x) px.push_back(backend().framePixel(x, y));
        return px;
    };
    applyShadow(0);
    savePicture("dialogs_3d_shadow0_950x700");
    const auto without = cloth();
    applyShadow(2);
    savePicture("dialogs_3d_shadow2_950x700");
    const auto with = cloth();
    std::size_t changed = 0;
    for (std::size_t i = 0; i < with.size(); ++i) changed += with[i] != without[i];
    EXPECT_GT(changed, 200u) << "the shadows changed nothing on the cloth";
}

// -- pictures -------------------------------------------------------------------------------------------

TEST_P(DialogPictures, EveryDialogAsTheGameOpensIt) {
    const Size size = GetParam();
    const std::string at = sizeName(size.w, size.h);
    resize(size.w, size.h);
    // From the lobby: a table whose race-to asks first. (The fixture has no lobby list to
    // show; its lobby-selection window would only crowd the picture.)
    common().DestroyGatewayLayer();
    details(0, 3, false, BOB, 500);
    RequestTableJoin(programAreas().lobby, TABLE, 0);
    step();
    ASSERT_NE(common().joinTableDlg, nullptr);
    savePicture("dialogs_sit_lobby_" + at);
    press("joinTableDlg/btnNo");

    // Watching: the seat button asks, or says the cash falls short. (The how-to-play picture
    // a new player gets on joining is closed, as he would, to keep the pictures plain.)
    joinAsSeat(-1, 0);
    common().DestroyHelpDlg();
    step();
    details(0, 3, false, BOB, 10);
    press(*drawTable().sit2PButton);
    ASSERT_NE(common().joinTableDlg, nullptr);
    savePicture("dialogs_sit_table_" + at);
    press("joinTableDlg/btnNo");
    details(0, 1, false, BOB, me().vcash + 100);
    press(*drawTable().sit2PButton);
    ASSERT_NE(common().noticeDlg, nullptr);
    savePicture("dialogs_notice_type0_" + at);
    press("noticeDlg/btnNo");

    // Seated at a 9-ball table: the rules' questions and a question of no kind.
    receive(proto::mSG_TABLE_SIT_RECEIVE, fieldsOf(proto::TableSeat{myUid(), TABLE, 1}));
    frames(2);
    details(1, 1, false, myUid(), 10);
    press(*drawTable().options_spr);
    ASSERT_TRUE(setupShown());
    savePicture("dialogs_setup_host_" + at);
    press("tableSetupDlg/cross");
    const struct {
        const char* text;
        int type;
        const char* name;
    } notices[] = {{"Play Push Shot?", 1, "type1"}, {"Put Opponent In Play?", 2, "type2"}, {"Carry On?", 9, "other"}};
    for (const auto& n : notices) {
        common().CreateNoticeDlg(n.text, n.type);
        step();
        savePicture(std::string("dialogs_notice_") + n.name + "_" + at);
        press("noticeDlg/btnNo");
    }
    startGame(5);
    pressPicture(*drawTable().cross_spr);
    ASSERT_NE(common().exitTableDlg, nullptr);
    savePicture("dialogs_exit_concede_" + at);
    press("exitTableDlg/btnNo");
    press(*drawTable().options_spr);
    savePicture("dialogs_setup_started_" + at);
    press("tableSetupDlg/cross");
    common().CreateExitTableDlg();
    common().myTableIdx = -1;  // the plain question, as at a practice table before a game
    common().CreateExitTableDlg();
    common().myTableIdx = TABLE;
    step();
    savePicture("dialogs_exit_" + at);
    press("exitTableDlg/btnNo");
}

INSTANTIATE_TEST_SUITE_P(Sizes, DialogPictures, ::testing::Values(Size{950, 700}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });
