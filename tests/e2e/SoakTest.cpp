// The soak program: its verdict on made-up logs and samples, and two short matches of it
// played for real (a server and two drives playing random legal shots), so the long run it
// is made for keeps working.
#include "SoakReport.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Two racks' reports, the index starting again at 1 in the second rack, the seats' reports
// of a shot not always next to each other.
const char* const kTwoRacks = "devserver #1 11: rest state 1 at table 5 reported by seat 0: aaaa\n"
                              "devserver #2 22: rest state 1 at table 5 reported by seat 1: aaaa\n"
                              "devserver #2 22: rest state 2 at table 5 reported by seat 1: bbbb\n"
                              "devserver #1 11: rest state 2 at table 5 reported by seat 0: bbbb\n"
                              "devserver #1 11: wins a rack at table 5: 1-0 (race to 50), next rack 3\n"
                              "devserver #1 11: rest state 1 at table 5 reported by seat 0: cccc\n"
                              "devserver #2 22: rest state 1 at table 5 reported by seat 1: cccc\n"
                              "devserver #3 33: rest state 1 at table 6 reported by seat 0: ffff\n";

TEST(SoakVerdict, RestStatesArePairedInOrderAcrossRacks) {
    const soak::RestStates r = soak::restStates(kTwoRacks, 5);
    EXPECT_EQ(r.agreed, 3);
    EXPECT_TRUE(r.desyncs.empty());
    EXPECT_TRUE(r.unpaired.empty()) << r.unpaired.front();
}

TEST(SoakVerdict, ADifferentPrintOrAOneSidedReportIsFound) {
    const std::string log = std::string(kTwoRacks) +
                            "devserver #1 11: rest state 2 at table 5 reported by seat 0: dddd\n"
                            "devserver #2 22: rest state 2 at table 5 reported by seat 1: eeee\n"
                            "devserver #1 11: rest state 3 at table 5 reported by seat 0: 1234\n";
    const soak::RestStates r = soak::restStates(log, 5);
    EXPECT_EQ(r.agreed, 3);
    ASSERT_EQ(r.desyncs.size(), 1u);
    EXPECT_NE(r.desyncs[0].find("seat 0 dddd, seat 1 eeee"), std::string::npos) << r.desyncs[0];
    ASSERT_EQ(r.unpaired.size(), 1u);
    EXPECT_NE(r.unpaired[0].find("rest state 3"), std::string::npos) << r.unpaired[0];
}

// A shot one client never reported (it dropped a strike while still replaying the shot
// before) must not pair that index's reports in the racks after it.
TEST(SoakVerdict, AOneSidedReportDoesNotShiftTheLaterRacksPairs) {
    const std::string log = "devserver #2 22: rest state 1 at table 5 reported by seat 1: 1111\n"
                            "devserver #1 11: wins a rack at table 5: 1-0 (race to 50), next rack 3\n"
                            "devserver #2 22: rest state 1 at table 5 reported by seat 1: 2222\n"
                            "devserver #1 11: rest state 1 at table 5 reported by seat 0: 2222\n"
                            "devserver #1 11: wins a rack at table 5: 2-0 (race to 50), next rack 7\n"
                            "devserver #1 11: rest state 1 at table 5 reported by seat 0: 3333\n"
                            "devserver #2 22: rest state 1 at table 5 reported by seat 1: 3333\n";
    const soak::RestStates r = soak::restStates(log, 5);
    EXPECT_EQ(r.agreed, 2);
    EXPECT_TRUE(r.desyncs.empty()) << r.desyncs.front();
    ASSERT_EQ(r.unpaired.size(), 1u);
    EXPECT_NE(r.unpaired[0].find("reported by seat 1 only"), std::string::npos) << r.unpaired[0];
}

// As the logs have it: the lone report a rack back, its index's pair this rack with the
// other seat first.
TEST(SoakVerdict, ALoneReportARackBackIsNotJoined) {
    std::string log = "devserver #1 11: rest state 2 at table 5 reported by seat 0: 5e5d\n";
    for (int i = 3; i <= 7; ++i)
        for (int seat : {0, 1})
            log += "devserver #9 99: rest state " + std::to_string(i) + " at table 5 reported by seat " +
                   std::to_string(seat) + ": 77" + std::to_string(i) + "\n";
    log += "devserver #2 22: rest state 2 at table 5 reported by seat 1: 6a6b\n"
           "devserver #1 11: rest state 2 at table 5 reported by seat 0: 6a6b\n";
    const soak::RestStates r = soak::restStates(log, 5);
    EXPECT_EQ(r.agreed, 6);
    EXPECT_TRUE(r.desyncs.empty()) << r.desyncs.front();
    EXPECT_EQ(r.unpaired.size(), 1u);
}

// A client that lags reports each shot late, five shots behind the other here and past the
// rack's end: each of its reports still pairs with the other seat's of that index and rack.
TEST(SoakVerdict, ASeatFiveShotsBehindPairsEveryShot) {
    auto report = [](int index, int seat, const std::string& print) {
        return "devserver #" + std::to_string(seat + 1) + " 11: rest state " + std::to_string(index) +
               " at table 5 reported by seat " + std::to_string(seat) + ": " + print + "\n";
    };
    std::string log;
    for (int i = 1; i <= 8; ++i) {
        log += report(i, 0, "a" + std::to_string(i));
        if (i > 5) log += report(i - 5, 1, "a" + std::to_string(i - 5));
    }
    log += "devserver #1 11: wins a rack at table 5: 1-0 (race to 50), next rack 3\n";
    log += report(1, 0, "b1") + report(2, 0, "b2");
    for (int i = 4; i <= 8; ++i) log += report(i, 1, "a" + std::to_string(i));
    log += report(1, 1, "b1") + report(2, 1, "b2");
    const soak::RestStates r = soak::restStates(log, 5);
    EXPECT_EQ(r.agreed, 10);
    EXPECT_TRUE(r.desyncs.empty()) << r.desyncs.front();
    EXPECT_TRUE(r.unpaired.empty()) << r.unpaired.size() << " unpaired, the first: " << r.unpaired.front();
}

soak::Sample sample(int rack, std::int64_t server, std::int64_t seat0, std::int64_t seat1) {
    soak::Sample s;
    s.rack = rack;
    s.kib[0] = server;
    s.kib[1] = seat0;
    s.kib[2] = seat1;
    return s;
}

TEST(SoakVerdict, GrowthIsJudgedOnThePeakAfterTheBaseline) {
    // The first racks may grow as much as they like; after the baseline a peak counts even
    // when the end is lower again.
    const std::vector<soak::Sample> samples{sample(1, 100, 100, 100), sample(2, 1000, 1000, 1000),
                                            sample(3, 1050, 1111, 1000), sample(4, 1000, 1000, 1100)};
    const auto g = soak::growth(samples, 2, 10);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_TRUE(g[0].ok) << "5 % is within the limit";
    EXPECT_FALSE(g[1].ok) << "a peak of 11.1 % is past it, though the end is back at the baseline";
    EXPECT_EQ(g[1].peakKib, 1111);
    EXPECT_EQ(g[1].endKib, 1000);
    EXPECT_TRUE(g[2].ok) << "10 % is the limit itself";
    EXPECT_TRUE(soak::growth(samples, 4, 10).empty()) << "nothing after the last rack to judge";
    // The baseline is the most a process held in the first racks, not a low point among them.
    const auto swung = soak::growth({sample(1, 100, 1000, 100), sample(2, 100, 900, 100), sample(3, 100, 1080, 100)}, 2, 10);
    ASSERT_EQ(swung.size(), 3u);
    EXPECT_EQ(swung[1].baseKib, 1000);
    EXPECT_TRUE(swung[1].ok) << "8 % above the first racks' most, though 20 % above the baseline rack's";
    EXPECT_TRUE(soak::growth(samples, 7, 10).empty()) << "no such rack";
}

TEST(SoakVerdict, ErrorLinesAreThoseThatSaySomethingWentWrong) {
    const std::string log = "Drive.soak: rack 1 of 50 ended at frame 900\n"
                            "CMessageCtrl.Message: Foul! - Scratch\n"
                            "MySocket.ioErrorHandler: ioErrorHandler: connection refused\n"
                            "baize-drive: script line 0 (strike): the aim was lost\n"
                            "Drive.strike: line 0: the strike failed: the aim was lost\n"
                            "devserver #1 11: cancel shot ignored: the turn is not settled yet\n"
                            "terminate called after throwing an instance of 'std::bad_alloc'\n"
                            "==123==ERROR: AddressSanitizer: heap-use-after-free\n";
    EXPECT_EQ(soak::errorLines(log),
              (std::vector<std::string>{"MySocket.ioErrorHandler: ioErrorHandler: connection refused",
                                        "baize-drive: script line 0 (strike): the aim was lost",
                                        "Drive.strike: line 0: the strike failed: the aim was lost",
                                        "terminate called after throwing an instance of 'std::bad_alloc'",
                                        "==123==ERROR: AddressSanitizer: heap-use-after-free"}));
}

TEST(SoakVerdict, ResidentMemoryIsReadFromTheProcessStatus) {
    EXPECT_EQ(soak::residentKib("Name:\tbaize-drive\nVmPeak:\t  900 kB\nVmRSS:\t  123456 kB\nThreads:\t4\n"), 123456);
    EXPECT_EQ(soak::residentKib("Name:\tgone\n"), -1);
}

// Two matches of one rack each, for real: the server, two drives and the verdict, as the
// long run has them. The second rack is only played when both players press Start again
// after the first match's end, and the server and the clients take a second match at the
// same table.
TEST(SoakProgram, PlaysMatchAfterMatchOfRandomLegalShotsAndPasses) {
    const fs::path work = childprocess::freshTestFolder(BAIZE_E2E_WORK_DIR, "TwoMatches");
    childprocess::Process soak = childprocess::spawn(
        {BAIZE_SOAK_PROGRAM, "--racks", "2", "--race", "1", "--seed", "9", "--work", (work / "run").string()},
        work / "soak.out", {}, work);
    const int code = childprocess::waitFor(soak, 900);
    const std::string out = childprocess::readAll(work / "soak.out");
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("racks 2 of 2 in 2 whole matches (race to 1)"), std::string::npos) << out;
    EXPECT_NE(out.find("desync: none"), std::string::npos) << out;
    EXPECT_NE(out.find("error lines: none"), std::string::npos) << out;
    EXPECT_NE(out.find("balls left off the cloth, outside every pocket's mouth: none"), std::string::npos) << out;
    EXPECT_NE(out.find("shots not at rest after the server's frame limit: none"), std::string::npos) << out;
    EXPECT_NE(out.find("verdict: PASS"), std::string::npos) << out;
    // The second match began from the button, pressed by each player.
    for (const char* seat : {"seat0.log", "seat1.log"})
        EXPECT_EQ(childprocess::countOf(childprocess::readAll(work / "run" / seat), "Start pressed"), 2u) << seat;
}

// What the run cannot do without is looked for before anything starts: with no assets where the
// drives look for them, or a program missing, the soak names what is missing in one line and
// ends with 1, before it has started a server or a drive (which would wait the whole --stall
// for a seat that a drive with no widgets never takes).
TEST(SoakProgram, SaysAtOnceWhatItCannotFind) {
    const fs::path work = childprocess::freshTestFolder(BAIZE_E2E_WORK_DIR, "CannotFind");
    const fs::path empty = work / "no-assets";
    fs::create_directories(empty);
    const struct {
        const char* what;
        std::vector<std::string> args, env;
        std::string named;
    } cases[] = {
        {"no assets", {}, {"BAIZE_ASSET_ROOT=" + empty.string()},
         "baize-soak: the asset folder " + empty.string() + " holds no manifest/default.json"},
        {"no drive", {"--drive", (empty / "baize-drive").string()}, {},
         "baize-soak: the drive program " + (empty / "baize-drive").string() + " is not there to run"},
        {"no server", {"--server", (empty / "baize-devserver").string()}, {},
         "baize-soak: the server program " + (empty / "baize-devserver").string() + " is not there to run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path run = work / "run";
        fs::remove_all(run);
        // A stall short enough that a soak which waits for the seat anyway ends within the test.
        std::vector<std::string> argv{BAIZE_SOAK_PROGRAM, "--racks", "1", "--stall", "20", "--work", run.string()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        childprocess::Process soak = childprocess::spawn(argv, work / "soak.out", c.env, work);
        EXPECT_EQ(childprocess::waitFor(soak, 60), 1);
        const std::string out = childprocess::readAll(work / "soak.out");
        EXPECT_EQ(out.rfind(c.named, 0), 0u) << out;
        EXPECT_EQ(childprocess::countOf(out, "\n"), 1u) << "one line: " << out;
        EXPECT_FALSE(fs::exists(run / "server.log")) << "nothing started";
    }
}

} // namespace
