// Every screen a player reaches, whole at every window size: two headless clients against
// baize-devserver go the road a new player goes, and at each screen the drive's `layout` verb
// walks the display list (tools/drive/LayoutCheck.h): text cut by its box, a widget outside
// the window, widgets or texts on top of each other where no opened dialog covers them, and,
// after a resize round trip, a widget that did not come back to its box.
//
// The host (tests/e2e/layout-road/host.txt): the title page, the lobby with the how-to-play
// pop-up and without it, the table seated before the start, the set-up dialog (race to 2,
// called shots), the store (level 5), the instant message's bar, the match over and then the
// bet dialog. The guest (guest.txt): the sit question the race asks, the conversation window
// of the message he sends, the shot set mid-aim, and the match over. The match is the seed-5
// 8-ball race to 2 with exact shots, so it ends as written.
//
// Two cases open the windows at 950x700 and grow them before the road, as a player's window is
// made larger after it opened; two open them at 2560x1440 and shrink them.
// On each table screen the pockets are walked too: no widget may lie over one but the game's
// own placements on the rails. Each pair that must stay clear has to meet both its widgets on
// some screen of the road, or it guards nothing.
// The drives write their walks into the test's work folder. Each size is a test case of its
// own; the findings the check's allow-list does not hold fail it, listed. Nothing waits on
// time: the drives wait on messages and on each screen settling, the test on the drives' ends.
#include "support/DriveRunFixture.h"
#include "support/LogMatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using childprocess::linesWith;
using childprocess::readAll;

// The screens of each drive, and the dialog each walk must show (empty: none asked for), so a
// screen reached too early or too late fails instead of passing unseen.
struct Screen {
    const char* name;
    const char* dialog;
};
constexpr Screen kHostScreens[] = {{"title", ""}, {"howto", "rakeitinDlg"}, {"lobby", ""},
                                   {"seated", ""}, {"setup", "tableSetupDlg"}, {"store", "shopDlg"},
                                   {"bet", "betSetDlg"}, {"imbar", ""}, {"gameover", ""}};
constexpr Screen kGuestScreens[] = {{"sitq", "joinTableDlg"}, {"im", "imObj"}, {"aim", ""}, {"gameover-seat1", ""}};

// The roads, shared with tools/window-pictures.
std::string Road(const std::string& file) {
    return readAll(std::filesystem::path(BAIZE_LAYOUT_ROAD) / file);
}

// After each walk, twice: to the large size for a few frames and back, and the same screen
// walked again; the drive compares each walk with the one before. Where a line that shows for
// a while ("... has just clicked Start", the lobby's clock) came or went meanwhile, those two
// walks are of two screens and the drive says so instead: the second trip then starts from
// the screen that stays.
constexpr int kTrips = 2;
std::string WithRoundTrips(const std::string& script, const std::string& large, const std::string& small) {
    std::istringstream in(script);
    std::string out, line;
    while (std::getline(in, line)) {
        out += line + "\n";
        if (line.rfind("1 layout ", 0) == 0 && line.find('#') == std::string::npos)
            for (int trip = 0; trip < kTrips; ++trip)
                out += "1 window " + large + "\n1 wait 5\n1 window " + small + "\n" + line + "\n";
    }
    return out;
}

std::vector<std::string> summaries(const std::string& log, const std::string& screen) {
    std::vector<std::string> out;
    for (const std::string& line : linesWith(log, screen))
        if (line.find(" ran at frame ") != std::string::npos) out.push_back(line);
    return out;
}

class LayoutCheck : public DriveRunFixture {
protected:
    // The drives take the server's web pages (the lobby's news and its banners) as a player's
    // client takes them, so the lobby's walks see the banners.
    void SetUp() override {
        StartServer("5", {"--starting-level", "5"});
        std::istringstream log(readAll(work / "server.log"));
        int http = 0;
        for (std::string word; log >> word;)
            if (word == "http" && log >> http) break;
        ASSERT_NE(http, 0) << readAll(work / "server.log");
        setenv("BAIZE_WEB_BASE", ("http://127.0.0.1:" + std::to_string(http) + "/").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("BAIZE_WEB_BASE");
        DriveRunFixture::TearDown();
    }

    // Both drives along the road at `size`, each walk's findings in their logs. Opened at
    // `openedAt` (the road's size when empty), the window is made `size` before the road
    // starts, as a player's window opened at its first size and then made larger or smaller.
    void Travel(const std::string& size, bool roundTrip, const std::string& openedAt = "") {
        const std::string w = size.substr(0, size.find('x')), h = size.substr(size.find('x') + 1);
        const auto script = [&](const std::string& s) {
            const std::string resized = openedAt.empty() ? "" : "1 window " + w + " " + h + "\n1 wait 5\n";
            return resized + (roundTrip ? WithRoundTrips(s, "1920 1080", w + " " + h) : s);
        };
        const std::string start = openedAt.empty() ? size : openedAt;
        // The lobby is walked once its banners have come, however slowly the server's pages
        // answer.
        std::string road = Road("host.txt");
        road.insert(road.find("1 layout lobby"), "1 hear \"banner arrived\" 3\n");
        StartDrive("host", script(road), {"--size", start, "--http", "--layout-dir", work.string()}, false);
        AwaitServer("table 5 set up");
        std::string host;
        for (const std::string& line : linesWith(readAll(work / "server.log"), "sat at table 5 seat 0"))
            if (const auto m = logmatch::search(line, "#[0-9]+ ([^ :]+): sat at table 5 seat 0"); !m.empty()) host = m[1];
        ASSERT_FALSE(host.empty());
        std::string guest = Road("guest.txt");
        for (std::size_t at; (at = guest.find("HOST_UID")) != std::string::npos;) guest.replace(at, 8, host);
        StartDrive("guest", script(guest), {"--size", start, "--http", "--layout-dir", work.string()});
        for (std::size_t i = 0; i < drives.size(); ++i)
            ASSERT_EQ(childprocess::waitFor(drives[i], kWaitProcessorSeconds), 0) << "drive " << names[i] << "\n"
                                                                            << Tail(drives[i].output);
        ExpectScreens(0, kHostScreens, size, roundTrip);
        ExpectScreens(1, kGuestScreens, size, roundTrip);
        ExpectNoFindings(size);
        // Under the layout sweep (tests/e2e/layout-sweep) the sweep's own walks and trips take
        // frames, and a passing line the road times its walk by may be gone: the plain runs hold
        // the road to its pairs.
        if (!std::getenv("BAIZE_DRIVE_LAYOUT_SWEEP")) ExpectEveryPairMet(size);
    }

    template <std::size_t N>
    void ExpectScreens(std::size_t drive, const Screen (&screens)[N], const std::string& size, bool roundTrip) {
        const std::string log = readAll(drives[drive].output);
        for (const Screen& s : screens) {
            const std::string screen = std::string("layout ") + s.name + " " + size;
            // The summary line of each walk: "... ran at frame F: layout NAME WxH: N findings, ..."
            const auto walked = summaries(log, ": " + screen + ": ");
            const auto again = summaries(log, ": " + screen + " (against its first walk): ");
            EXPECT_EQ(walked.size(), 1u) << names[drive] << " walked " << s.name << " once";
            EXPECT_EQ(again.size(), roundTrip ? std::size_t(kTrips) : 0u) << names[drive] << " walked " << s.name << " after the round trips";
            // At least one trip of each screen is compared: a passing line comes or goes once.
            const auto aside = linesWith(log, "Drive.layoutTrip: " + screen + ": not compared");
            EXPECT_LT(aside.size(), std::size_t(kTrips)) << names[drive] << "'s " << s.name << " was never compared:\n" << aside.front();
            if (*s.dialog && !walked.empty()) {
                EXPECT_NE(walked[0].find(s.dialog), std::string::npos) << "the walk shows " << s.dialog << ": " << walked[0];
            }
        }
    }

    // Each walk tells every pair it met whole and every one it did not; a pair that no walk of
    // either drive met names widgets the road never shows together.
    void ExpectEveryPairMet(const std::string& size) {
        std::set<std::string> met, unmet;
        for (std::size_t i = 0; i < drives.size(); ++i)
            for (const std::string& line : linesWith(readAll(drives[i].output), "Drive.layoutPairs: layout ")) {
                for (const auto& [word, into] : {std::pair{": met ", &met}, std::pair{": did not meet ", &unmet}})
                    if (const std::size_t at = line.find(word); at != std::string::npos) into->insert(line.substr(at + std::strlen(word)));
            }
        EXPECT_FALSE(met.empty() && unmet.empty()) << "no walk told its pairs at " << size;
        std::string never;
        for (const std::string& pair : unmet)
            if (!met.count(pair)) never += pair + "\n";
        EXPECT_TRUE(never.empty()) << "pairs that must stay clear met on no screen walked at " << size << ":\n" << never;
    }

    // Every finding of both drives, less the allowed ones.
    void ExpectNoFindings(const std::string& size) {
        std::string faults;
        for (std::size_t i = 0; i < drives.size(); ++i)
            for (const std::string& line : linesWith(readAll(drives[i].output), "Drive.layout: layout "))
                if (line.find("(allowed: ") == std::string::npos)
                    faults += names[i] + ": " + line.substr(line.find("layout ")) + "\n";
        EXPECT_TRUE(faults.empty()) << "the layout check's findings at " << size << ":\n" << faults;
    }
};

TEST_F(LayoutCheck, At950x700) { Travel("950x700", false); }
TEST_F(LayoutCheck, At1280x720) { Travel("1280x720", false); }
TEST_F(LayoutCheck, At1920x1080) { Travel("1920x1080", false); }
TEST_F(LayoutCheck, At2560x1440) { Travel("2560x1440", false); }
TEST_F(LayoutCheck, RoundTrip950x700To1920x1080) { Travel("950x700", true); }
// The widgets made at the first size (the Bet button among them) follow the window's growth.
TEST_F(LayoutCheck, At1920x1080GrownFrom950x700) { Travel("1920x1080", false, "950x700"); }
TEST_F(LayoutCheck, At2560x1440GrownFrom950x700) { Travel("2560x1440", false, "950x700"); }
// Made smaller, every widget follows the window down: laid out as in a window opened there.
TEST_F(LayoutCheck, At1920x1080ShrunkFrom2560x1440) { Travel("1920x1080", false, "2560x1440"); }
TEST_F(LayoutCheck, At950x700ShrunkFrom2560x1440) { Travel("950x700", false, "2560x1440"); }

} // namespace
