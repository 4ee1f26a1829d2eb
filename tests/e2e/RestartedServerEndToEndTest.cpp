// The way back to a server that was stopped and started again on the same port, end to end:
// a player in the lobby talks to another in an instant-message conversation; the server
// stops, the player clicks the lost-connection cover and is let in by the new server, which
// knows neither of them. The lobby then shows what the new server says: as soon as its room
// has come, the player list holds the player under the name the new server gave him, and no
// button or window of the conversation with the player of the stopped server is left.
//
// The layout check's walks (written with --layout-dir) are what the test reads: every widget
// the player is shown, by its name path and text.
#include "support/DriveRunFixture.h"
#include "support/LogMatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using childprocess::readAll;

class RestartedServerEndToEnd : public DriveRunFixture {
protected:
    // The uid the server's login result gave a drive's player, from his client's trace.
    std::string uidOf(std::size_t i) {
        if (!childprocess::waitForText(drives[i].output, "Update Image URL: uid: ", kWaitProcessorSeconds, 1, &drives[i]))
            return "";
        const auto m = logmatch::search(readAll(drives[i].output), "Update Image URL: uid: ([^,\\s]+),");
        return m.empty() ? "" : m[1];
    }
    // The names a server's log says it gave, in login order.
    static std::vector<std::string> namesIn(const std::filesystem::path& log) {
        std::vector<std::string> out;
        const std::string text = readAll(log), said = "logged in as \"";
        for (std::size_t at = text.find(said); at != std::string::npos; at = text.find(said, at + 1)) {
            const std::size_t from = at + said.size();
            out.push_back(text.substr(from, text.find('"', from) - from));
        }
        return out;
    }
    std::string walk(const std::string& name) { return readAll(work / (name + "-950x700.txt")); }
};

TEST_F(RestartedServerEndToEnd, TheLobbyShowsTheNewServersRoomAndNoConversationOfTheOldOne) {
    StartServer("1");
    // The partner stays on the stopped server's side: under his cover until the test ends.
    StartDrive("partner", "1 hear \"lobby shown\"\n2 hold\n");
    const std::string partner = uidOf(0);
    ASSERT_FALSE(partner.empty()) << Tail(drives[0].output);
    StartDrive("player",
               "1 hear \"message_id: 9,\"\n"
               "2 im " + partner + " \"hello\"\n"
               "3 hear \"-> " + partner + ": hello\"\n"
               // The window put away: its button on the bar stays.
               "4 press \"imObj/cross\"\n"
               "5 layout before\n"
               "6 hear \"the lost-connection cover shows\"\n"
               "7 hold\n"
               "8 press disconnectCtrl\n"
               // The new server's room: the walk right after it.
               "9 hear \"message_id: 9,\" 2\n"
               "10 layout back\n",
               {"--layout-dir", work.string(), "--size", "950x700"});
    AwaitDrive(1, "layout before 950x700");
    const int port = gamePort;
    const std::vector<std::string> before = namesIn(work / "server.log");
    ASSERT_EQ(before.size(), 2u) << readAll(work / "server.log");
    const std::string partnerName = before[0], playerName = before[1];

    childprocess::stop(server);
    AwaitDrive(1, "the lost-connection cover shows");
    const std::filesystem::path again = work / "again";
    std::filesystem::create_directories(again);
    ASSERT_EQ(childprocess::startDevServer(BAIZE_DEVSERVER_PROGRAM, again, "1", server, true,
                                           {"--port", std::to_string(port)}),
              port)
        << readAll(again / "server.log");
    childprocess::closeInput(drives[1]);
    ASSERT_EQ(childprocess::waitFor(drives[1], kWaitProcessorSeconds), 0) << Tail(drives[1].output);

    const std::vector<std::string> after = namesIn(again / "server.log");
    ASSERT_EQ(after.size(), 1u) << "the player alone logs in to the new server\n" << readAll(again / "server.log");
    const std::string row = "commonCtrl/playerList/(TextField) \"";
    const std::string tab = "commonCtrl/imCtrl/(TextField) \"";
    const std::string first = walk("before"), back = walk("back");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(back.empty());
    EXPECT_NE(first.find(row + playerName + "\""), std::string::npos) << first;
    EXPECT_NE(first.find(tab + partnerName + "...\""), std::string::npos) << "no conversation's button\n" << first;

    EXPECT_NE(back.find(row + after[0] + "\""), std::string::npos) << "the player's row, by the new server's name\n"
                                                                   << back;
    EXPECT_EQ(back.find(tab), std::string::npos) << "a conversation's button outlives its server\n" << back;
    EXPECT_EQ(back.find(row + partnerName + "\""), std::string::npos) << "the stopped server's player listed\n" << back;
    const std::string log = readAll(drives[1].output);
    EXPECT_NE(log.find("the server does not list " + partner + "; the conversation with him ends"), std::string::npos)
        << Tail(drives[1].output);
}

} // namespace
