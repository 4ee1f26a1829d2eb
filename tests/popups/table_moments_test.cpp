// What the table screen's moments do to the pop-ups other areas keep on the shared layer: each
// moment is told once, to the program or to the lobby, and every owner closes or opens its own.
#include "popups_fixture.h"

#include "app/Areas.h"
#include "app/Program.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "lobby/CLevel.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "money/CProposeBetDlg.h"
#include "table/CGameCtrl.h"
#include "table/TableContext.h"
#include "table/TableLobbyNeeds.h"
#include "table/TableProgramNeeds.h"
#include "ProgramAreas.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

// The tests are compiled in batches: a namespace of its own keeps these names from a neighbour's.
namespace tablemomentstest {
namespace {

class TableMoments : public PopupsFixture {
protected:
    TableProgramNeeds& program() const { return programAreas().table->program; }
    TableLobbyNeeds& lobby() const { return programAreas().table->lobby; }

    // The four closable pop-ups open at once, the card on the local player's own row.
    void openAll() {
        common().CreateRankingsDlg();
        common().CreateInviteBonusDlg(3);
        common().CreateProposeBetDlg("Bob", 1000);
        const CPlayerListObj& me = playerRow(myUid());
        common().CreateListProfileDisp(10, 10, me.m_idx);
        ASSERT_TRUE(common().rankingsDlg && common().inviteBonusDlg && common().proposeBetDlg && cardShown());
    }
    bool cardShown() const { return common().bListProfileDispAdded; }
};

TEST_F(TableMoments, EachMomentClosesOnlyThePopUpsItEnds) {
    struct Case {
        const char* what;
        std::function<void(TableProgramNeeds&, TableLobbyNeeds&)> moment;
        bool rankings, inviteBonus, offer, card;  // still open after it
    };
    using P = TableProgramNeeds;
    using L = TableLobbyNeeds;
    const Case cases[] = {
        {"the own join arrives", [](P& p, L&) { p.tableScreenOpening(); }, true, true, false, true},
        {"the join is applied at a table", [](P&, L& l) { l.localPlayerMoved(0); }, true, false, true, true},
        {"play starts at the table", [](P&, L& l) { l.localPlayStarting(); }, false, true, true, true},
        {"the player list shrinks", [](P&, L& l) { l.playerListFormChosen(L::ListForm::Small); },
         true, true, true, false},
        {"the screen is laid out", [](P&, L& l) { l.lobbyScreenLaidOut(); }, true, true, true, true},
    };
    startLobby();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openAll();
        c.moment(program(), lobby());
        EXPECT_EQ(bool(common().rankingsDlg), c.rankings);
        EXPECT_EQ(bool(common().inviteBonusDlg), c.inviteBonus);
        EXPECT_EQ(bool(common().proposeBetDlg), c.offer);
        EXPECT_EQ(cardShown(), c.card);
        common().DestroyRankingsDlg();
        common().DestroyInviteBonusDlg();
        common().DestroyProposeBetDlg();
        common().DestroyListProfileDisp();
    }
}

// The own join puts the table screen on the stage under the shared layer, still hidden, the
// lobby stops taking the pointer while the table's view gets ready, and the level bar reads
// the local record again.
TEST_F(TableMoments, TheOwnJoinStagesTheTableScreenUnderTheSharedLayer) {
    startLobby();
    ASSERT_TRUE(Program::gameCtrl && Program::lobbyCtrl && Program::gameCtrl->myLevel);
    User& me = Program::clientShell->m_users->users[0];
    me.level = 7;
    me.level_progress = 321;
    program().tableScreenOpening();
    EXPECT_EQ(Program::gameCtrl->myLevel->level, 7);
    EXPECT_DOUBLE_EQ(Program::gameCtrl->myLevel->level_progress, 321);
    kit::DisplayObjectContainer& content = *Program::_contentLayer;
    ASSERT_EQ(Program::gameCtrl->parent(), &content);
    EXPECT_LT(content.getChildIndex(Program::gameCtrl), content.getChildIndex(Program::commonCtrl));
    EXPECT_FALSE(Program::gameCtrl->visible());
    EXPECT_FALSE(Program::lobbyCtrl->mouseEnabled());
}

// Back from a table the table screen steps back, and the lobby shows its own screen again and
// takes the pointer it gave up when the table screen opened over it.
TEST_F(TableMoments, BackFromATableTheLobbyShowsItsScreenAndTakesThePointerAgain) {
    startLobby();
    program().tableScreenOpening();
    program().lobbyScreenDone();
    ASSERT_TRUE(Program::gameCtrl->visible());
    ASSERT_FALSE(Program::lobbyCtrl->visible());
    ASSERT_FALSE(Program::lobbyCtrl->mouseEnabled());
    Program::gameCtrl->ExitTableReceived(myUid());
    EXPECT_FALSE(Program::gameCtrl->visible());
    EXPECT_TRUE(Program::lobbyCtrl->visible());
    EXPECT_TRUE(Program::lobbyCtrl->mouseEnabled());
}

// After a match the how-to-play pop-up asks for invites until the player has sent 20.
TEST_F(TableMoments, AMatchsEndAsksForInvitesUntilTwenty) {
    startLobby();
    for (const auto& [invites, asked] : {std::pair{0, true}, std::pair{19, true}, std::pair{20, false},
                                         std::pair{500, false}}) {
        common().DestroyRakeItInDlg();
        program().localMatchEnded(invites);
        EXPECT_EQ(bool(common().rakeitinDlg), asked) << invites;
    }
}

} // namespace
} // namespace tablemomentstest
