// What players do with the pointer and the keyboard, end to end: baize-devserver on free
// loopback ports and headless clients (baize-drive --guest, local mode) in its lobby.
//  - An instant message: one player double-clicks the addressee's row in the online-player
//    list, types into the window that opens and presses Enter. The addressee's client takes
//    it; a third player, in the same room, never sees it. The sender's
//    script names the addressee by the uid the server gave him, read from the
//    addressee's own trace of his login.
//  - Seven conversations at a table: a player seated at a table takes a message from each of
//    seven others; the screen's layout walk finds the instant-message bar clear of every
//    widget, each of its seven buttons in the window.
//  - Widgets pressed by their names (the drive's `press`): a sort tab, a table row's watch
//    button, the table's sit button and its close cross, each found by its name path.
//
// Nothing waits on a share of real time: the drives wait on messages, the test on lines in
// the logs; the limits are a last resort and say what was waited for.
#include "support/DriveRunFixture.h"
#include "support/LogMatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using childprocess::readAll;
using childprocess::tailOf;
using childprocess::waitFor;

class PlayerInputEndToEnd : public DriveRunFixture {
protected:
    void SetUp() override { StartServer("5"); }

    // A traced guest drive running `script`; its index among the drives.
    std::size_t startDrive(const std::string& name, const std::string& script) {
        StartDrive(name, script);
        return drives.size() - 1;
    }
    // The uid the server's login result gave a drive's player, from his client's trace.
    std::string uidOf(std::size_t i) {
        if (!childprocess::waitForText(drives[i].output, "Update Image URL: uid: ", kWaitProcessorSeconds, 1, &drives[i]))
            return "";
        const auto m = logmatch::search(readAll(drives[i].output), "Update Image URL: uid: ([^,\\s]+),");
        return m.empty() ? "" : m[1];
    }
};

} // namespace

TEST_F(PlayerInputEndToEnd, AMessageTypedInTheWindowReachesItsAddresseeOnly) {
    const std::string text = "im hello from the sender";
    // The addressee waits for the message; the bystander for a room line the sender says
    // after it, by which time anything the server sent him about the message has arrived.
    const std::size_t addressee = startDrive("addressee", "1 hear \"" + text + "\"\n");
    const std::string addresseeUid = uidOf(addressee);
    ASSERT_FALSE(addresseeUid.empty()) << tailOf(drives[addressee].output);
    const std::size_t bystander = startDrive("bystander", "1 hear \"- all done\"\n");
    const std::string bystanderUid = uidOf(bystander);
    ASSERT_FALSE(bystanderUid.empty()) << tailOf(drives[bystander].output);

    // The server's copy of his own message comes back to the sender as "-> addressee".
    const std::size_t sender =
        startDrive("sender", "1 im " + addresseeUid + " \"" + text + "\"\n1 hear \"-> " + addresseeUid + ": " + text +
                                 "\"\n1 say \"all done\"\n1 hear \"- all done\"\n");
    const std::string senderUid = uidOf(sender);
    ASSERT_FALSE(senderUid.empty());

    for (std::size_t i = 0; i < drives.size(); ++i)
        EXPECT_EQ(waitFor(drives[i], kWaitProcessorSeconds), 0) << "drive " << names[i] << "\n" << tailOf(drives[i].output);

    const std::string senderLog = readAll(drives[sender].output), addresseeLog = readAll(drives[addressee].output),
                      bystanderLog = readAll(drives[bystander].output);
    EXPECT_NE(senderLog.find("instant message typed and sent"), std::string::npos) << tailOf(drives[sender].output);
    EXPECT_NE(addresseeLog.find("IM " + senderUid + " -> " + addresseeUid + ": " + text), std::string::npos)
        << "the addressee takes the message from the sender\n"
        << tailOf(drives[addressee].output);
    EXPECT_EQ(bystanderLog.find(text), std::string::npos) << "an instant message reaches its addressee only";
    EXPECT_NE(bystanderLog.find("- all done"), std::string::npos);
}

// The lobby's sort tab, a table row's watch button, then at the table the sit button and the
// close cross, each pressed by its name path: the server sees the player watch table 5, sit
// in its first seat and leave, in that order.
TEST_F(PlayerInputEndToEnd, WidgetsArePressedByTheirNames) {
    // The last frames let the leave go out before the run ends.
    const std::size_t player = startDrive("player", "1 press \"playerListTab/sortName_spr\"\n"
                                                    "1 press \"lobbyTableList/table5/watch_spr\"\n"
                                                    "1 hear \"Joined table 6\"\n"
                                                    "1 press \"drawTable/sit1PButton\"\n"
                                                    "1 press \"drawTable/cross_spr\"\n"
                                                    "1 wait 60\n");
    AwaitServer("left table 5");
    EXPECT_EQ(waitFor(drives[player], kWaitProcessorSeconds), 0) << tailOf(drives[player].output);
    const std::string log = readAll(work / "server.log");
    const std::size_t joined = log.find("joined table 5"), sat = log.find("sat at table 5 seat 0"),
                      left = log.find("left table 5");
    ASSERT_NE(joined, std::string::npos) << log;
    ASSERT_NE(sat, std::string::npos) << log;
    EXPECT_LT(joined, sat);
    EXPECT_LT(sat, left);
}

// The most conversations a player may have, each opened by a message, while he sits at a
// table: the sweep walks that screen too.
TEST_F(PlayerInputEndToEnd, SevenConversationsAtATableLieOnTheBar) {
    const int partners = 7;
    std::string script = "1 join 5\n1 sit 0\n";
    for (int i = 1; i <= partners; ++i) script += "1 hear \"hello from partner " + std::to_string(i) + "\"\n";
    const std::size_t seated = startDrive("seated", script + "1 layout sevenConversations\n");
    const std::string seatedUid = uidOf(seated);
    ASSERT_FALSE(seatedUid.empty()) << tailOf(drives[seated].output);
    AwaitServer("sat at table 5 seat 0");
    for (int i = 1; i <= partners; ++i) {
        const std::string text = "hello from partner " + std::to_string(i);
        startDrive("partner" + std::to_string(i),
                   "1 im " + seatedUid + " \"" + text + "\"\n1 hear \"-> " + seatedUid + ": " + text + "\"\n");
    }
    for (std::size_t i = 0; i < drives.size(); ++i)
        EXPECT_EQ(waitFor(drives[i], kWaitProcessorSeconds), 0) << "drive " << names[i] << "\n" << tailOf(drives[i].output);
    const std::string log = readAll(drives[seated].output);
    EXPECT_NE(log.find("layout sevenConversations 950x700: 0 findings"), std::string::npos) << tailOf(drives[seated].output);
    // The walk's findings, allowed or not, name no part of the bar (a sweep's own notes may
    // name it as a screen that changed).
    for (const std::string& line : childprocess::linesWith(log, "Drive.layout: "))
        if (line.find("imCtrl") != std::string::npos) ADD_FAILURE() << "the walk found the bar: " << line;
    const std::string server = readAll(work / "server.log");
    EXPECT_EQ(server.find("ignored"), std::string::npos) << "an honest client meets no ignored line\n" << server;
}
