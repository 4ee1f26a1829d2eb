// A roster entry: what Load takes from the id and from the local profile.
#include "support/ShellFixture.h"

#include "support/TableContextFixture.h"
#include "table/CPlayer.h"
#include "comms/Profile.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// Checks a roster entry against a known local profile. SetUp clears the program state and puts a
// profile with id "me" into the table context, and the tests hand that same pointer to each entry
// they build, so Load has a local id to compare with. The state is cleared again afterwards, so
// the profile does not reach the next test.
class RosterEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ShellFixture::resetProgramState();
        auto profile = std::make_shared<Profile>();
        profile->fbUID = "me";
        profile->fbName = "Me Myself";
        me() = profile;
    }
    void TearDown() override { ShellFixture::resetProgramState(); }
    // The local player as the table screen holds him: its context's profile.
    static std::shared_ptr<Profile>& me() { return programTableContext().me; }
};

TEST_F(RosterEntry, ANewEntryIsFreeAndEmpty) {
    CPlayer p(nullptr, me());
    EXPECT_FALSE(p.m_bStatus);
    EXPECT_EQ(p.m_fbUID, "");
    EXPECT_EQ(p.m_name, "");
    EXPECT_EQ(p.m_rating, 1200);
    EXPECT_EQ(p.m_tableIdx, -1);
    EXPECT_TRUE(p.m_turn1P);
    EXPECT_EQ(p.m_seated, -1);
}

struct LoadCase {
    const char* name;
    // No value means the entry is loaded once only. It does not mean a first load with an absent
    // id.
    std::optional<std::string> first;  // loaded into a fresh entry before, if any
    std::optional<std::string> uid;
    std::string expectName;
};

class RosterEntryLoad : public RosterEntry, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(RosterEntryLoad, TakesTheIdAndTheLocalNameOnly) {
    const LoadCase& c = GetParam();
    CPlayer p(nullptr, me());
    if (c.first) p.Load(c.first);
    // Moved off 1200 so the check below shows that Load puts the rating back.
    p.m_rating = 1700;
    p.Load(c.uid);
    // In the last case the id changes from the "" of a new entry to no value, and the two do not
    // compare equal.
    EXPECT_EQ(p.m_fbUID, c.uid);
    EXPECT_EQ(p.m_rating, 1200);
    EXPECT_EQ(p.m_name, c.expectName);
    EXPECT_FALSE(p.m_bStatus) << "only the owner marks an entry taken";
}

// Load writes the name only on a match: "me" stores "Me Myself", and a following "ann" replaces
// the id but leaves that name standing.
INSTANTIATE_TEST_SUITE_P(
    Loads, RosterEntryLoad,
    ::testing::Values(LoadCase{"LocalPlayerGetsTheProfileName", std::nullopt, "me", "Me Myself"},
                      LoadCase{"OtherPlayerLeavesTheNameEmpty", std::nullopt, "ann", ""},
                      LoadCase{"LocalAfterOtherTakesTheName", "ann", "me", "Me Myself"},
                      LoadCase{"OtherAfterLocalKeepsThePreviousName", "me", "ann", "Me Myself"},
                      LoadCase{"AbsentIdMatchesNoProfile", std::nullopt, std::nullopt, ""}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

} // namespace
