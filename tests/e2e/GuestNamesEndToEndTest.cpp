// Two guests in one room, end to end: baize-devserver on a free loopback port and two headless
// clients (baize-drive --guest). Every guest's client asks for the name "Guest"; each must
// be shown to himself and to the other by a name of his own, the one the server gave him,
// or the players could not tell who speaks, whose turn or whose foul it is. And a name the
// server gave once is not given to another guest while it runs, whatever his login asks for.
//
// Nothing waits on a share of real time: the drives wait on chat lines, the test on lines in
// the logs; the limits are a last resort and say what was waited for.
#include "devserver/LoopbackClient.h"
#include "proto/RoomMessages.h"
#include "support/DriveRunFixture.h"
#include "support/LogMatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace {

using childprocess::readAll;
using childprocess::tailOf;
using childprocess::waitFor;

constexpr std::int32_t kAddend = 4321;
constexpr std::int32_t kCode = 77;

class GuestNamesEndToEnd : public DriveRunFixture {
protected:
    void SetUp() override { StartServer("5"); }

    // The name a drive's player was given: his own login line ("NAME logged in LOBBY at ...")
    // is the first of its kind in his log, before any other player's arrival.
    std::string ownName(std::size_t i) {
        const auto m = logmatch::search(readAll(drives[i].output), "(\\S+) logged in ");
        return m.empty() ? "" : m[1];
    }
};

} // namespace

TEST_F(GuestNamesEndToEnd, TwoGuestsSeeEachOtherByNamesOfTheirOwn) {
    // The first waits for the second to speak, answers, and stays until his answer is back.
    StartDrive("first", "1 hear \"- from the second\"\n1 say \"from the first\"\n1 hear \"- from the first\"\n");
    AwaitServer("logged in as");
    StartDrive("second", "1 say \"from the second\"\n1 hear \"- from the first\"\n");
    for (std::size_t i = 0; i < drives.size(); ++i)
        ASSERT_EQ(waitFor(drives[i], kWaitProcessorSeconds), 0) << "drive " << names[i] << "\n" << tailOf(drives[i].output);

    const std::string first = ownName(0), second = ownName(1);
    ASSERT_FALSE(first.empty()) << tailOf(drives[0].output);
    ASSERT_FALSE(second.empty()) << tailOf(drives[1].output);
    EXPECT_NE(first, second) << "two guests, one name";
    EXPECT_NE(first, "Guest");
    EXPECT_NE(second, "Guest");
    for (const std::string& name : {first, second}) EXPECT_EQ(name.rfind("Guest", 0), 0u) << name;

    // The server gave those names; each client shows the other's, as the server sent it, over
    // what he says.
    const std::string serverLog = readAll(work / "server.log");
    for (const std::string& name : {first, second})
        EXPECT_NE(serverLog.find("logged in as \"" + name + "\""), std::string::npos) << name << "\n" << serverLog;
    const std::string firstLog = readAll(drives[0].output), secondLog = readAll(drives[1].output);
    EXPECT_NE(firstLog.find(second + " says:"), std::string::npos) << tailOf(drives[0].output);
    EXPECT_NE(secondLog.find(first + " says:"), std::string::npos) << tailOf(drives[1].output);
    EXPECT_NE(firstLog.find(second + " logged in "), std::string::npos) << "the second's arrival, by his name";
}

// A name the server gave a guest is not given to another while it runs, however a later login
// asks for it: the others' chat still holds the first owner's lines under it. Only the uid the
// server gave its guest with it gets it back. Bare clients on the real server, so a login can
// ask for any name under any uid a client could.
TEST_F(GuestNamesEndToEnd, ANameGivenOnceIsNotGivenAgainWhileTheServerRuns) {
    // The server takes the frame's addend and the message code from here, as the bare clients
    // do: the fixture's own server goes, and one that speaks their protocol comes.
    childprocess::stop(server);
    setenv("BAIZE_FRAME_ADDEND", std::to_string(kAddend).c_str(), 1);
    setenv("BAIZE_MESSAGE_CODE", std::to_string(kCode).c_str(), 1);
    StartServer("5");
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    // Logs in asking for `name` under `uid`; the name the server gave, and the uid.
    const auto login = [&](const std::string& name, const std::string& uid) {
        clients.push_back(std::make_unique<LoopbackClient>(gamePort, kAddend, kCode));
        LoopbackClient& c = *clients.back();
        EXPECT_TRUE(c.connected());
        c.SendLogin(name, uid);
        auto result = c.WaitFor(proto::mSG_LOGIN_RESULT);
        EXPECT_TRUE(result) << Tail(work / "server.log");
        if (!result) return std::pair<std::string, std::string>();
        const proto::LoginResult r = proto::LoginResult::Read(*result);
        return std::pair(r.name, r.uid);
    };
    EXPECT_EQ(login("Guest", "501").first, "Guest1");
    const auto [secondName, secondUid] = login("Guest", "502");
    EXPECT_EQ(secondName, "Guest2");
    // The name is held by a uid the server gave him, not by the one his client made.
    EXPECT_NE(secondUid, "502");
    clients.back().reset();  // Guest2 goes
    ASSERT_TRUE(childprocess::waitForText(work / "server.log", "logged out: " + secondUid, kWaitProcessorSeconds))
        << Tail(work / "server.log");

    const struct {
        const char* name;
        std::string uid;
        const char* given;  // nullptr: a name this run has not given
        const char* why;
    } cases[] = {
        {"Guest", "503", "Guest3", "a new guest: the next number"},
        {"Guest2", "504", nullptr, "another guest asks for the name of one who left"},
        {"Guest2", "502", nullptr, "another names the uid the one who left came with"},
        {"Guest2", secondUid, "Guest2", "the one who left, back under the uid he was given: the lines under it are his"},
        {"Guest2", "509", nullptr, "another asks for a name in the room"},
        {"Guest1", "501", nullptr, "a name in the room, asked under the uid its holder came with"},
        {"Guest40", "506", "Guest40", "a name this run never gave (a client from a server started anew)"},
        {"Guest", "507", nullptr, "the count is not moved by a name asked for"},
        {"Alice", "508", "Alice", "a name that is no guest's"},
    };
    std::set<std::string> seen{"Guest1", "Guest2"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string given = login(c.name, c.uid).first;
        if (c.given) {
            EXPECT_EQ(given, c.given);
            seen.insert(given);
        } else {
            EXPECT_EQ(given.rfind("Guest", 0), 0u) << given;
            EXPECT_LT(given.size(), std::string("Guest40").size()) << given << ": the count jumped";
            EXPECT_TRUE(seen.insert(given).second) << given << " was given before";
        }
    }
    const std::string serverLog = childprocess::readAll(work / "server.log");
    EXPECT_NE(serverLog.find("name \"Guest2\" was another guest's in this run"), std::string::npos) << serverLog;
}

// A real client whose connection dropped comes back under the name he was given, though a
// stranger asked for it meanwhile under the uid the client had made from its clock (a uid
// anyone can guess within a few thousand tries): the client keeps the uid the server gave it
// with the name, and only that one gets the name back. The drop is an administrator's kick; the
// client comes back by a click on its lost-connection cover.
TEST_F(GuestNamesEndToEnd, ADroppedGuestComesBackUnderHisNameAndNoStrangerTakesIt) {
    childprocess::stop(server);
    setenv("BAIZE_FRAME_ADDEND", std::to_string(kAddend).c_str(), 1);
    setenv("BAIZE_MESSAGE_CODE", std::to_string(kCode).c_str(), 1);
    setenv("BAIZE_ADMIN_IDS", "900", 1);
    StartServer("5", {"--admin-password", "letmein-42"});
    StartDrive("guest", "1 hear \"the lost-connection cover shows\"\n"
                        "2 hold\n"
                        "3 press disconnectCtrl\n"
                        "4 hear \"Welcome to Baizeline Game\" 2\n"
                        "5 say \"back\"\n"
                        "6 hear \"- back\"\n");
    AwaitServer("logged in as \"Guest1\"");
    const std::string serverLog = readAll(work / "server.log");
    const auto given = logmatch::search(serverLog, "#\\d+ (\\S+): logged in as \"Guest1\"");
    ASSERT_EQ(given.size(), 2u) << serverLog;
    const auto sent = logmatch::search(readAll(drives[0].output), "SendServerLoginDetails\\(Guest, <hidden>, (\\S+)");
    ASSERT_EQ(sent.size(), 2u) << tailOf(drives[0].output);
    const std::string givenUid = given[1], clockUid = sent[1];
    EXPECT_NE(givenUid, clockUid) << "the name is held by a uid the server gave";

    LoopbackClient admin(gamePort, kAddend, kCode);
    ASSERT_GE(admin.Login("Root", "900", "letmein-42").value_or(-1), 0) << Tail(work / "server.log");
    admin.Send(admin.Msg(proto::mSG_KICK, proto::OneText{givenUid}));
    AwaitServer("logged out: " + givenUid);

    LoopbackClient stranger(gamePort, kAddend, kCode);
    stranger.SendLogin("Guest1", clockUid);
    auto took = stranger.WaitFor(proto::mSG_LOGIN_RESULT);
    ASSERT_TRUE(took) << Tail(work / "server.log");
    EXPECT_NE(proto::LoginResult::Read(*took).name, "Guest1") << "a stranger under the uid the client made";

    AwaitDrive(0, "the lost-connection cover shows");
    childprocess::closeInput(drives[0]);
    ASSERT_EQ(waitFor(drives[0], kWaitProcessorSeconds), 0) << tailOf(drives[0].output);
    // The client asked for what it was given, and got it.
    const auto again = logmatch::all(readAll(drives[0].output), "SendServerLoginDetails\\((\\S+), <hidden>, (\\S+)");
    ASSERT_EQ(again.size(), 2u) << tailOf(drives[0].output);
    EXPECT_EQ(again[1][1], "Guest1");
    EXPECT_EQ(again[1][2], givenUid);
    const std::string after = readAll(work / "server.log");
    EXPECT_EQ(childprocess::countOf(after, givenUid + ": logged in as \"Guest1\""), 2u) << "back under his name\n"
                                                                                     << Tail(work / "server.log");
}
