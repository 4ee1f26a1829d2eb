// End to end: practice from the lobby. baize-devserver on a free loopback port and two
// headless clients (baize-drive, local mode, no --guest) that each do what a lone newcomer
// does: the guest button of the title page, the Practice button of the lobby's profile panel,
// one shot with the pointer at the practice table the server chose, the table's exit cross
// and Yes on the exit question; back in the lobby (its second "lobby shown"), a press on the
// profile panel's rankings button, which only the lobby shows (a guest's rankings are asked
// for nothing).
//
// One client runs on a 950x700 stage, the other on 1920x1080; each writes a picture of its
// practice table into the build's screenshots folder. The server gives them different tables.
// Everything waits on events: the drives on widgets and messages, the test on the drives'
// ends and the lines in the logs; the time-outs are a last resort.
#include "support/DriveRunFixture.h"
#include "support/LogMatch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

using childprocess::linesWith;
using childprocess::readAll;

class LobbyPracticeEndToEnd : public DriveRunFixture {
protected:
    void SetUp() override { StartServer("5"); }

    // A drive that starts on the title page, as the program does: no guest login of its own.
    void StartTitleDrive(const std::string& name, const std::string& script, const std::vector<std::string>& extra) {
        const std::filesystem::path scriptFile = work / (name + ".script");
        std::ofstream(scriptFile) << script;
        names.push_back(name);
        std::vector<std::string> argv{BAIZE_DRIVE_PROGRAM, "--script", scriptFile.string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        drives.push_back(childprocess::spawn(argv, work / (name + ".log"),
                                             {"BAIZE_LOCAL=1", "BAIZE_LOCAL_PORT=" + std::to_string(gamePort),
                                              "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "BAIZE_TRACE=1"},
                                             BAIZE_BUILD_DIR, true));
    }

    // The road. At the practice table, once his break has come to rest (its rest state
    // relayed back, message 177), the player holds until the test lets him go: the server
    // gives two players different practice tables only while both sit at theirs, and two
    // programs' start-ups on a busy machine can leave one back in the lobby before the other
    // has asked. Let go, he takes the picture of his table and leaves.
    static std::string Road(const std::string& picture) {
        // The lobby shows before the server's answer to the login; a press before that answer
        // asks for nothing, as it would for a player that quick.
        return "1 press \"titlePage/loginguest_spr\"\n"
               "1 hear \" logged in \"\n"
               "1 press \"lobbyProfileDisp/_gamePractice_spr\"\n"
               "1 strike 180 60 0 0 0\n"
               "1 hear \"message_id: 177,\"\n"
               "1 hold\n"
               "1 snap \"" + picture + "\"\n"
               "1 wait 1\n"  // the picture's frame before the press on the cross
               "1 press \"drawTable/cross_spr\"\n"
               "1 press \"exitTableDlg/btnYes\"\n"
               "1 hear \"lobby shown\" 2\n"
               "1 press \"lobbyProfileDisp/rankings_spr\"\n";
    }

    // The uid the server's login result gave a drive's player, from its trace.
    std::string UidOf(std::size_t i) {
        const auto m = logmatch::search(readAll(drives[i].output), "Update Image URL: uid: ([^,\\s]+),");
        return m.empty() ? "" : m[1];
    }
};

} // namespace

TEST_F(LobbyPracticeEndToEnd, TheLobbysPracticeButtonLeadsToAPracticeTableAndBack) {
    const std::filesystem::path shots = std::filesystem::path(BAIZE_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    const std::string pictures[] = {(shots / "lobby_practice_950x700.png").string(),
                                    (shots / "lobby_practice_1920x1080.png").string()};
    StartTitleDrive("small", Road(pictures[0]), {});
    StartTitleDrive("large", Road(pictures[1]), {"--size", "1920x1080"});
    // Both players seated at their practice tables, each told so by his table's rest state:
    // only then does either leave.
    AwaitServer("practice join: table ", 2);
    for (std::size_t i = 0; i < drives.size(); ++i) AwaitDrive(i, "message_id: 177,");
    for (auto& d : drives) childprocess::closeInput(d);
    for (std::size_t i = 0; i < drives.size(); ++i)
        ASSERT_EQ(childprocess::waitFor(drives[i], kWaitProcessorSeconds), 0) << "drive " << names[i] << "\n"
                                                                        << Tail(drives[i].output);

    const std::string server = readAll(work / "server.log");
    std::set<std::string> tables;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const std::string uid = UidOf(i);
        ASSERT_FALSE(uid.empty()) << Tail(drives[i].output);
        const std::string own = uid + ": ";
        const std::vector<std::string> joins = linesWith(server, own + "practice join: table ");
        ASSERT_EQ(joins.size(), 1u) << server;
        const auto m = logmatch::search(joins[0], "practice join: table ([0-9]+)");
        ASSERT_FALSE(m.empty());
        const std::string t = m[1];
        tables.insert(t);
        // In the server's order: seated, the shot relayed and its rest state, the table left.
        const std::size_t joined = server.find(own + "joined table " + t + " seat 0"),
                          practice = server.find(own + "practice join: table " + t),
                          strike = server.find(own + "strike at table " + t + " relayed"),
                          rest = server.find(own + "rest state 1 at table " + t + " relayed"),
                          left = server.find(own + "left table " + t);
        ASSERT_NE(joined, std::string::npos) << server;
        ASSERT_NE(strike, std::string::npos) << server;
        ASSERT_NE(rest, std::string::npos) << server;
        ASSERT_NE(left, std::string::npos) << server;
        EXPECT_LT(joined, practice);
        EXPECT_LT(practice, strike);
        EXPECT_LT(strike, rest);
        EXPECT_LT(rest, left);

        const std::string log = readAll(drives[i].output);
        EXPECT_NE(log.find("Joined table " + std::to_string(std::stoi(t) + 1)), std::string::npos)
            << "the client shows the table the server chose, not the 99 it asked for";
        EXPECT_NE(log.find("exit-table dialog: Exit Table?"), std::string::npos);
        EXPECT_EQ(linesWith(log, "CLobbyCtrl.JoinLobby: lobby shown").size(), 2u) << "after the login and after the table";
        EXPECT_EQ(log.find("was still waiting"), std::string::npos);

        const std::size_t saved = log.find(" saved as " + pictures[i]);
        EXPECT_NE(saved, std::string::npos) << "no picture of the practice table";
        EXPECT_LT(saved, log.find("press on drawTable/cross_spr")) << "the picture is of the practice table";
    }
    EXPECT_EQ(tables.size(), 2u) << "each player has a practice table of his own\n" << server;
}
