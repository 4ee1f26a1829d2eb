// End to end: the server vanishes for its clients. Every packet the server sends is dropped, as
// when its machine or the link goes: no close, no reset, nothing ever comes. A client in the
// lobby (which has just sent a chat line into the silence) and one seated at a table (which
// sends nothing) each show the lost-connection cover within the time the README states: 30
// seconds after the last thing they heard from the server.
//
// The packets can only be dropped in a network of the test's own, so that nobody else's
// loopback is touched: the test's thread takes one (unshare), and the server and the drives it
// starts from there share it. Without the right to (not root) or without the packet filter's
// program (nftables) it is skipped, saying why.
#include "kit/support/net_own_network.h"
#include "support/DriveRunFixture.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The README's word: a vanished server shows the cover this long after the last thing heard.
constexpr double kStatedSeconds = 30;
// What the drive takes to show it once its connection has ended: a few frames, on a loaded
// machine too.
constexpr double kMarginSeconds = 10;

// A program on the path or in the system's folders, or "".
std::string programPath(const std::string& name) {
    std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
    dirs += ":/usr/sbin:/sbin";
    std::istringstream each(dirs);
    for (std::string dir; std::getline(each, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return "";
}

class VanishedServerEndToEnd : public DriveRunFixture {
protected:
    // The packet filter run with one script of the test's own; whether it took it.
    bool Filter(const std::string& nft, const std::string& script) {
        childprocess::Process p = childprocess::spawn({nft, script}, work / "nft.log", {}, work);
        return childprocess::waitFor(p, 30) == 0;
    }
    // Seconds from `from` until drive `i` logs `text`, or -1 once the deadline passes first.
    double SecondsUntilDriveSays(std::size_t i, const std::string& text, Clock::time_point from, double deadline) {
        for (;;) {
            const double took = std::chrono::duration<double>(Clock::now() - from).count();
            if (childprocess::readAll(drives[i].output).find(text) != std::string::npos) return took;
            if (took > deadline || !childprocess::running(drives[i])) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
};

} // namespace

TEST_F(VanishedServerEndToEnd, TheCoverShowsWithinTheStatedTimeInTheLobbyAndAtATable) {
    const std::string nft = programPath("nft");
    if (nft.empty()) GTEST_SKIP() << "no nft here (the nftables package)";
    std::string skip;
    std::thread own([&] {
        skip = nettest::ownNetwork();
        if (!skip.empty()) return;
        ASSERT_NO_FATAL_FAILURE(StartServer("1"));
        // A kernel without the packet filter cannot silence anyone.
        if (!Filter(nft, "add table inet probe; delete table inet probe")) {
            skip = "the packet filter refused: " + childprocess::readAll(work / "nft.log");
            return;
        }
        StartDrive("lobby",
                   "1 hear \"lobby shown\"\n"
                   "1 hold\n"
                   "1 say \"anyone there?\"\n"
                   "1 hear \"the lost-connection cover shows\"\n");
        StartDrive("seated",
                   "1 join 5\n"
                   "1 sit 0\n"
                   "1 hear \"the lost-connection cover shows\"\n");
        ASSERT_NO_FATAL_FAILURE(AwaitServer("sat at table 5 seat 0"));
        ASSERT_NO_FATAL_FAILURE(AwaitDrive(0, "lobby shown"));

        // On loopback each packet passes the output hook once: those from the game port are
        // the server's, to both clients.
        ASSERT_TRUE(Filter(nft, "add table inet vanish; add chain inet vanish out { type filter hook output priority 0; }; "
                                "add rule inet vanish out tcp sport " + std::to_string(gamePort) + " drop"))
            << childprocess::readAll(work / "nft.log");
        const auto cut = Clock::now();
        childprocess::closeInput(drives[0]);

        for (std::size_t i : {0u, 1u}) {
            SCOPED_TRACE(names[i]);
            const double took =
                SecondsUntilDriveSays(i, "the lost-connection cover shows", cut, kStatedSeconds + kMarginSeconds);
            EXPECT_GE(took, 0) << "no cover " << kStatedSeconds + kMarginSeconds << " s after the server's packets were "
                               << "dropped\n" << Tail(drives[i].output);
            const std::string log = childprocess::readAll(drives[i].output);
            EXPECT_NE(log.find("nothing heard from 127.0.0.1:" + std::to_string(gamePort)), std::string::npos)
                << Tail(drives[i].output);
            if (took >= 0) std::cout << names[i] << ": the cover showed " << took << " s after the server's packets were dropped\n";
        }
        EXPECT_NE(childprocess::readAll(drives[0].output).find("anyone there?"), std::string::npos)
            << "the lobby's player sent his line into the silence";
        Filter(nft, "delete table inet vanish");
    });
    own.join();
    if (!skip.empty()) GTEST_SKIP() << skip;
}
