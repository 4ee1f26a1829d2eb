// The table screen's own answers to what the table's and the play's messages do to it, on a
// logged-in client's table layer: a relayed strike's called pocket, written whatever the cue's
// phase, and the cue taken into the strike; and the seats' sit buttons, each switched alone.
#include "dt_fixture.h"

#include "aim/CCallShots.h"
#include "aim/Cue.h"
#include "proto/RelayedStrike.h"
#include "table/TableScreenMessages.h"
#include "ui/CButton.h"

#include <gtest/gtest.h>

namespace {

class TableScreenAnswers : public DrawTableFixture {};

TEST_F(TableScreenAnswers, ARelayedCallNamesOneOfTheSixPocketsOrNone) {
    atTable(0);
    ASSERT_TRUE(dt->callShotsCtrl);
    ASSERT_TRUE(view->cue);
    TableScreenMessages screen(ctx());
    struct Case {
        int sent, written;
        bool refused;
    };
    const Case cases[] = {{2, 2, false}, {0, 0, false}, {5, 5, false}, {-1, -1, false},
                          {6, -1, true}, {-2, -1, true}, {1 << 30, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        dt->callShotsCtrl->_pocketIdx = 3;  // a call left from the shot before
        view->cue->select = 0;              // the cue not in its strike yet
        RelayedStrike strike;
        strike.tableIdx = kTable;
        strike.P[0] = 100;
        strike.power = 50;
        strike.calledPocket = c.sent;
        TraceCapture trace;
        screen.StrikeReplayed(strike);
        EXPECT_EQ(dt->callShotsCtrl->_pocketIdx, c.written);
        EXPECT_EQ(trace.contains("is no pocket; none called"), c.refused);
        EXPECT_EQ(view->cue->select, 3) << "the cue plays the strike";
    }
}

TEST_F(TableScreenAnswers, EachSeatSwitchesItsOwnSitButtonAndABadSeatNone) {
    atTable(0);
    ASSERT_TRUE(dt->sit1PButton && dt->sit2PButton);
    TableScreenMessages screen(ctx());
    struct Case {
        int seat;
        bool show, first, second;
    };
    const Case cases[] = {{0, false, false, true}, {1, false, true, false}, {0, true, true, true},
                          {2, false, true, true},  {-1, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seat) + (c.show ? " shown" : " hidden"));
        dt->sit1PButton->setVisible(true);
        dt->sit2PButton->setVisible(true);
        screen.ShowSitButton(c.seat, c.show);
        EXPECT_EQ(dt->sit1PButton->visible(), c.first);
        EXPECT_EQ(dt->sit2PButton->visible(), c.second);
    }
}

} // namespace
