// At a table with called pockets the call-shot markers stand inside the cloth by their pockets,
// the bottom middle one by the centre texts' home: before a start the status ("Click 'Start' to
// begin game") and the second line ("... has just clicked Start") keep clear of every marker
// over its whole bob, as they keep clear of the pockets, in a window opened at each size and in
// one resized there.
#include "support/flow_fixture.h"
#include "support/stage_boxes.h"
#include "support/window_sizes.h"

#include "aim/CCallShotPocket.h"
#include "aim/CCallShots.h"
#include "kit/TextField.h"
#include "table/CGameCtrl.h"
#include "table/TableViewCtrl.h"
#include "ui/FontEngine.h"
#include "view/DrawTable.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace callshotcleartest {

using stageboxes::Box;
using stageboxes::onStage;
using stageboxes::shown;
using windowsizes::Size;
using windowsizes::sizeName;

namespace {

struct Case {
    Size size;
    bool resized;  // opened at the other size and resized to this one
};

std::string caseName(const ::testing::TestParamInfo<Case>& i) {
    return sizeName(i.param.size) + (i.param.resized ? "_Resized" : "_Opened");
}

class CallShotMarkersClear : public flowtest::FlowFixture, public ::testing::WithParamInterface<Case> {
protected:
    // The client afresh at `s`, the local player in seat 0 and Bob in seat 1 at an 8-ball table
    // with called pockets, no one having pressed Start.
    void seatedAt(Size s) {
        reopenAt(s.w, s.h);
        joinAsSeat(0, 1);
        flowtest::Details d;
        d.seat1 = myUid();
        d.seat2 = d.host = BOB;
        d.gameType = 0;
        d.callShots = 1;
        receive(proto::mSG_TABLE_DETAILS_RECEIVE, d.fields());
        frames(30);  // the game buttons fade in
    }

    const CCallShots& calls() const { return *tableView().drawTable->callShotsCtrl; }

    // The markers a player sees now.
    std::vector<const CCallShotPocket*> markersShown() const {
        std::vector<const CCallShotPocket*> out;
        for (const auto& m : calls().pockets())
            if (m && m->parent() == &calls() && shown(*m) && m->picture().numChildren() > 0)
                out.push_back(m.get());
        return out;
    }

    // Each frame of one whole bob (a tenth of a radian a frame), every marker's picture against
    // the centre texts shown: what meets, once per pair.
    std::vector<std::string> meetingsOverABob() {
        std::vector<std::string> out;
        std::set<std::pair<int, std::string>> met;
        for (int frame = 0; frame < 64; ++frame) {
            frames();
            for (const CCallShotPocket* m : markersShown()) {
                const Box marker = onStage(m->picture());
                for (const auto& [name, labels] : {std::pair{"the status", tableView().TableInfoText.get()},
                                                   std::pair{"the second line", tableView().TableInfoTextSub.get()}}) {
                    const kit::TextField* f = labels ? labels->field(0) : nullptr;
                    if (!f || !shown(*f)) continue;
                    const Box text = onStage(*f);
                    if (!marker.overlaps(text)) continue;
                    if (!met.insert({m->index(), name}).second) continue;
                    std::ostringstream line;
                    line << "pocket " << m->index() << "'s marker " << marker << " meets " << name << " \"" << f->text() << "\" "
                         << text << " at frame " << frame;
                    out.push_back(line.str());
                }
            }
        }
        return out;
    }
};

TEST_P(CallShotMarkersClear, TheCentreTextsMeetNoMarkerOverItsBob) {
    const Size size = GetParam().size;
    seatedAt(GetParam().resized ? windowsizes::other(size) : size);
    if (GetParam().resized) {
        backend().resizeWindow(size.w, size.h);
        frames(3);
    }
    ASSERT_EQ(markersShown().size(), 6u) << "the table's called pockets show a marker by each pocket";
    const kit::TextField* status = tableView().TableInfoText->field(0);
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->text(), "Click 'Start' to begin game");
    for (const std::string& m : meetingsOverABob()) ADD_FAILURE() << m;

    // Bob's press shows the second line for a while, lower, nearer the bottom middle marker.
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 1, 1, 1, 0));
    frames();
    ASSERT_TRUE(tableView().TableInfoTextSub->exists(0)) << "Bob's press showed no second line";
    for (const std::string& m : meetingsOverABob()) ADD_FAILURE() << m;
    ASSERT_TRUE(tableView().TableInfoTextSub->exists(0)) << "the second line went before the test could look";
}

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const Size s : {Size{950, 700}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1440}})
        for (const bool resized : {false, true}) out.push_back({s, resized});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Sizes, CallShotMarkersClear, ::testing::ValuesIn(cases()), caseName);

} // namespace

} // namespace callshotcleartest
