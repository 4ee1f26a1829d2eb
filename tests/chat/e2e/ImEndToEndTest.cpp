// An instant message end to end: baize-devserver on free loopback ports and three headless
// clients (baize-drive --guest, local mode) in its lobby. One sends a message by the pointer
// and the keyboard: a double click on the addressee's row in the online-player list, then the
// text typed into the window that opens and the Enter key. The addressee's client takes it;
// the third player, in the same room, never sees it.
//
// Guests share the name "Guest", so the sender's script names the addressee by the uid the
// server gave him, read from the addressee's own trace of his login. Nothing waits on a share
// of real time: the drives wait on messages, the test on lines in the logs; the limits are a
// last resort and say what was waited for.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using childprocess::Process;
using childprocess::readAll;
using childprocess::spawn;
using childprocess::stop;
using childprocess::tailOf;
using childprocess::waitFor;
using childprocess::waitForText;

constexpr int kTimeoutSeconds = 600;

class ImEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        work = childprocess::freshTestFolder(BAIZE_E2E_WORK_DIR,
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        gamePort = childprocess::startDevServer(BAIZE_DEVSERVER_PROGRAM, work, "5", server);
        ASSERT_NE(gamePort, 0) << readAll(work / "server.log");
    }
    void TearDown() override {
        for (auto& d : drives) stop(d);
        stop(server);
    }

    // A traced guest drive running `script`; its output in NAME.log.
    std::size_t startDrive(const std::string& name, const std::string& script) {
        const fs::path scriptFile = work / (name + ".script");
        std::ofstream(scriptFile) << script;
        const std::vector<std::string> argv{BAIZE_DRIVE_PROGRAM, "--guest", "--script", scriptFile.string()};
        const std::vector<std::string> env{"BAIZE_LOCAL=1", "BAIZE_LOCAL_PORT=" + std::to_string(gamePort),
                                           "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "BAIZE_TRACE=1"};
        drives.push_back(spawn(argv, work / (name + ".log"), env, BAIZE_BUILD_DIR, true));
        names.push_back(name);
        return drives.size() - 1;
    }
    ::testing::AssertionResult awaitDrive(std::size_t i, const std::string& text) {
        if (waitForText(drives[i].output, text, kTimeoutSeconds, 1, &drives[i])) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "waited up to " << kTimeoutSeconds << " s for drive " << names[i]
                                             << " to log \"" << text << "\"\n"
                                             << tailOf(drives[i].output);
    }
    // The uid the server's login result gave a drive's player, from his client's trace.
    std::string uidOf(std::size_t i) {
        if (!awaitDrive(i, "Update Image URL: uid: ")) return "";
        std::smatch m;
        const std::string log = readAll(drives[i].output);
        return std::regex_search(log, m, std::regex("Update Image URL: uid: ([^,\\s]+),")) ? m[1].str() : "";
    }

    fs::path work;
    int gamePort = 0;
    Process server;
    std::vector<Process> drives;
    std::vector<std::string> names;
};

} // namespace

TEST_F(ImEndToEnd, AMessageTypedInTheWindowReachesItsAddresseeOnly) {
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
        EXPECT_EQ(waitFor(drives[i], kTimeoutSeconds), 0) << "drive " << names[i] << "\n" << tailOf(drives[i].output);

    const std::string senderLog = readAll(drives[sender].output), addresseeLog = readAll(drives[addressee].output),
                      bystanderLog = readAll(drives[bystander].output);
    EXPECT_NE(senderLog.find("instant message typed and sent"), std::string::npos) << tailOf(drives[sender].output);
    EXPECT_NE(addresseeLog.find("IM " + senderUid + " -> " + addresseeUid + ": " + text), std::string::npos)
        << "the addressee takes the message from the sender\n"
        << tailOf(drives[addressee].output);
    EXPECT_EQ(bystanderLog.find(text), std::string::npos) << "an instant message reaches its addressee only";
    EXPECT_NE(bystanderLog.find("- all done"), std::string::npos);
}
