// The play controller's first set-up on a table that nothing shows: the simulation's objects
// are built once, and the view hooks are told of each step in order.
#include "sim_fixture.h"

#include <string>
#include <vector>

using namespace simtest;

namespace {

struct SetupLog : SimView {
    std::vector<std::string> steps;
    void SetupTableLayer() override { steps.push_back("table layer"); }
    void BallsCreated(std::optional<int>) override { steps.push_back("balls"); }
    void SetupWidgets() override { steps.push_back("widgets"); }
    void SetupLabels() override { steps.push_back("labels"); }
};

class SetupTest : public SimTest {};

} // namespace

TEST_F(SetupTest, FirstSetUpBuildsTheSimulationOnceAndTellsTheViewInOrder) {
    SetupLog log;
    HeadlessTable t(&log);
    Console& c = t.console;
    ASSERT_NE(c.m_ObstacleCourse, nullptr);
    ASSERT_NE(c.m_PocketCtrl, nullptr);
    ASSERT_NE(c.cushionError, nullptr);
    ASSERT_NE(c.m_testBall, nullptr);
    // The table layer lies under the balls; the widgets need the pockets (the call-shot
    // markers); the text pools draw above everything.
    EXPECT_EQ(log.steps, (std::vector<std::string>{"table layer", "balls", "widgets", "labels"}));

    const ObstacleCourse* course = c.m_ObstacleCourse.get();
    c.Setup();
    EXPECT_EQ(c.m_ObstacleCourse.get(), course);
    EXPECT_EQ(log.steps.size(), 4u);
}
