// The README's two-drive game, run as the README writes it: its server command (the seed), its
// two scripts taken from the README's side-by-side block, no frame count. Each drive must run
// until its quit has run and end well; the break must go into the rack and the game end.
#include "support/ChildProcess.h"
#include "support/LogMatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace childprocess;

constexpr int kWaitProcessorSeconds = 600;  // a last resort: a watched program's processor time in one wait

struct Example {
    std::string seed;        // of the README's server command
    std::string scripts[2];  // seat0.txt, seat1.txt
};

// The README's example: the seed from "baize-devserver ... --seed N" and the two columns of the
// block headed "# seat0.txt   # seat1.txt".
Example readmeExample() {
    Example e;
    std::istringstream in(readAll(BAIZE_README));
    bool inBlock = false;
    std::size_t column = 0;
    for (std::string line; std::getline(in, line);) {
        if (const auto m = logmatch::search(line, "baize-devserver .*--seed ([0-9]+)"); e.seed.empty() && !m.empty())
            e.seed = m[1];
        if (!inBlock) {
            if (line.starts_with("# seat0.txt") && (column = line.find("# seat1.txt")) != std::string::npos) inBlock = true;
            continue;
        }
        if (line.starts_with("```")) break;
        auto trimmed = [](std::string s) {
            s.erase(0, s.find_first_not_of(' '));
            s.erase(s.find_last_not_of(' ') + 1);
            return s;
        };
        e.scripts[0] += trimmed(line.substr(0, column)) + "\n";
        e.scripts[1] += trimmed(line.size() > column ? line.substr(column) : "") + "\n";
    }
    return e;
}

TEST(ReadmeExample, TheTwoDriveGameIsPlayedToItsEndAsWritten) {
    const Example example = readmeExample();
    ASSERT_FALSE(example.seed.empty()) << "no server command with a seed in the README";
    for (const auto& s : example.scripts) {
        ASSERT_NE(s.find("strike"), std::string::npos) << "no script block in the README";
        ASSERT_NE(s.find("quit"), std::string::npos) << s;
    }

    const fs::path work = childprocess::freshTestFolder(BAIZE_E2E_WORK_DIR, "readme");
    Process server;
    const int port = startDevServer(BAIZE_DEVSERVER_PROGRAM, work, example.seed, server);
    ASSERT_NE(port, 0) << readAll(work / "server.log");
    std::vector<Process> drives;
    for (int seat = 0; seat < 2; ++seat) {
        const fs::path script = work / ("seat" + std::to_string(seat) + ".txt");
        std::ofstream(script) << example.scripts[seat];
        // Exactly the README's command: no frame count.
        drives.push_back(spawn({BAIZE_DRIVE_PROGRAM, "--guest", "--script", script.string()},
                               work / ("seat" + std::to_string(seat) + ".log"),
                               {"BAIZE_LOCAL=1", "BAIZE_LOCAL_PORT=" + std::to_string(port), "SDL_VIDEODRIVER=dummy",
                                "SDL_AUDIODRIVER=dummy"},
                               work));
        if (seat == 0) {
            ASSERT_TRUE(waitForText(work / "server.log", "sat at table 5 seat 0", kWaitProcessorSeconds, 1, &drives[0]))
                << "seat 0 never sat down\n" << readAll(work / "seat0.log").substr(0, 4000);
        }
    }
    for (int seat = 0; seat < 2; ++seat) {
        EXPECT_EQ(waitFor(drives[seat], kWaitProcessorSeconds), 0) << "seat " << seat << "\n" << readAll(drives[seat].output);
        const std::string log = readAll(drives[seat].output);
        EXPECT_TRUE(logmatch::found(log, "line 5 \\(frame 1\\) ran at frame [0-9]+: quit")) << log;
        EXPECT_EQ(log.find("ran out of Time"), std::string::npos) << "no shot clock ran out: " << log;
    }
    stop(server);
    const std::string serverLog = readAll(work / "server.log");
    // The break reached the rack: a foul for hitting nothing would hand seat 0 the ball in hand.
    const std::string seat1 = readAll(work / "seat1.log");
    EXPECT_NE(serverLog.find("game starts at table 5"), std::string::npos) << serverLog;
    for (const char* foul : {"Foul", "fouled"}) EXPECT_EQ(seat1.find(foul), std::string::npos) << seat1;
    EXPECT_NE(serverLog.find("rest state 1 at table 5 relayed"), std::string::npos) << serverLog;
    EXPECT_NE(serverLog.find("game over received"), std::string::npos) << "the game was played to its end\n" << serverLog;
}

} // namespace
