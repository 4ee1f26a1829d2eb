// The chat-log lines: their date and time stamps and the join and leave texts.
#include "ProgramCommsFixture.h"

#include "app/Program.h"
#include "chat/CChatLog.h"
#include "comms/Users.h"
#include "kit/Backend.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <optional>

using namespace commstest;

namespace {

// Checks the text the chat log builds, from bare stamps up to whole sentences. Stamp tests pass a
// hand-made local time straight to the static formatters, while the line tests go through the log
// of the fixture's chat area, whose clock is replaced by a fixed one. Join and leave lines also
// depend on which table the local player sits at, so that state is set before each call.
kit::LocalTime at(int year, int month, int day, int hour, int minute, int second) {
    kit::LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

class CommsChatLog : public ProgramCommsFixture {
protected:
    // The chat area's log, in the areas the fixture makes.
    static CChatLog& log() { return programAreas().chatLog(); }
    // The base set-up has to run first, because log() reaches into the areas it makes. From then
    // on each stamp reads 09:05:03 on 7 March 2019, so whole lines can be compared exactly.
    void SetUp() override {
        ProgramCommsFixture::SetUp();
        log().SetLocalTimeSource([] { return at(2019, 3, 7, 9, 5, 3); });
    }
};

} // namespace

TEST(CommsStamps, TimeFirstAndDateFirst) {
    struct Case {
        kit::LocalTime t;
        const char* timeFirst;
        const char* dateFirst;
    };
    // Day, hour, minute and second are padded to two digits, but the year is not: 999 stays "999".
    const Case cases[] = {
        {at(2019, 3, 7, 9, 5, 3), "09:05:03 (07-Mar-2019)", "07-Mar-2019 09:05:03"},
        {at(2020, 12, 31, 23, 59, 59), "23:59:59 (31-Dec-2020)", "31-Dec-2020 23:59:59"},
        {at(2021, 1, 1, 0, 0, 0), "00:00:00 (01-Jan-2021)", "01-Jan-2021 00:00:00"},
        {at(999, 6, 10, 12, 30, 9), "12:30:09 (10-Jun-999)", "10-Jun-999 12:30:09"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CChatLog::TimeFirstStamp(c.t), c.timeFirst);
        EXPECT_EQ(CChatLog::DateFirstStamp(c.t), c.dateFirst);
    }
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Months count from 1 while the array counts from 0, so m = 3 expects "01-Mar-2000 00:00:00".
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(CChatLog::DateFirstStamp(at(2000, m, 1, 0, 0, 0)), std::string("01-") + months[m - 1] + "-2000 00:00:00");
}

// Login puts the time first and takes the room from myLobbyName; logout and room change put the
// date first.
TEST_F(CommsChatLog, LoginLogoutAndRoomLines) {
    Program::commonCtrl->myLobbyName = "Lobby 3";
    EXPECT_EQ(log().GetTimeStr(), "09:05:03 (07-Mar-2019)");
    EXPECT_EQ(log().GetLoginStr("Bob"), "Bob logged in Lobby 3 at 09:05:03 (07-Mar-2019)");
    EXPECT_EQ(log().GetLogoutStr("Bob"), "Bob signed out at 07-Mar-2019 09:05:03");
    EXPECT_EQ(log().GetChangedRoomStr("Bob", "Lobby 4"), "Bob has left this room, to join Lobby 4 at 07-Mar-2019 09:05:03");
}

TEST_F(CommsChatLog, JoinLinesConcernOnlyTheLocalPlayersTable) {
    struct Case {
        const char* what;
        int mine;
        const char* name;
        int table, previous;
        std::optional<std::string> line;
    };
    const std::string stamp = " at 07-Mar-2019 09:05:03";
    // Table indices start at 0 and the text at 1, so index 2 reads "table 3"; -1 means no table.
    // No value means no line is due.
    const Case cases[] = {
        {"the local player joins table index 2", 2, "Ann", 2, -1, "Joined table 3" + stamp},
        {"another joins the local player's table", 2, "Bob", 2, -1, "Bob has joined table" + stamp},
        {"another moves in from another table", 2, "Bob", 2, 5, "Bob has joined table" + stamp},
        {"another leaves the local player's table", 2, "Bob", -1, 2, "Bob has left the table" + stamp},
        {"the local player leaves", -1, "Ann", -1, 2, std::nullopt},
        {"the local player's own leave as seen at the table", 2, "Ann", -1, 2, std::nullopt},
        {"two others elsewhere", 2, "Bob", 3, 4, std::nullopt},
        {"in the lobby, someone sits down", -1, "Bob", 3, -1, std::nullopt},
        {"in the lobby, someone comes back", -1, "Bob", -1, 3, std::nullopt},
        {"names are compared exactly", 2, "ann", 2, -1, "ann has joined table" + stamp},
    };
    for (const Case& c : cases) {
        shell->m_users->users[0].tableIdx = c.mine;
        EXPECT_EQ(log().GetJoinStr(c.name, c.table, c.previous), c.line) << c.what;
    }
}
