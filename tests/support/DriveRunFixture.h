#pragma once
// DriveRunFixture: an end-to-end test's room: baize-devserver on a free loopback port in a
// fresh work folder, and headless clients (baize-drive --guest, local mode) started with a
// script each, their output in NAME.log. The test waits on lines in those logs; the
// time-outs are a last resort and say what was waited for. Needs the compile definitions
// that baize_e2e_test gives (the programs, the build and work folders).
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class DriveRunFixture : public ::testing::Test {
protected:
    // A wait's last resort: the processor time the programs it watches may spend in it (their
    // own progress, not the wall clock: ChildProcess.h).
    static constexpr int kWaitProcessorSeconds = 600;

    // The server with the seed and more options; fails the test when it does not come up.
    void StartServer(const std::string& seed, const std::vector<std::string>& extra = {}) {
        work = childprocess::freshTestFolder(BAIZE_E2E_WORK_DIR,
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        gamePort = childprocess::startDevServer(BAIZE_DEVSERVER_PROGRAM, work, seed, server, true, extra);
        ASSERT_NE(gamePort, 0) << childprocess::readAll(work / "server.log");
    }
    void TearDown() override {
        childprocess::stop(server);
        for (auto& d : drives) childprocess::stop(d);
    }

    // A drive with the script and more options, its trace lines in its log. With `guest` the
    // drive presses the title page's guest button itself; without, the script does.
    void StartDrive(const std::string& name, const std::string& script, const std::vector<std::string>& extra = {},
                    bool guest = true) {
        const std::filesystem::path scriptFile = work / (name + ".script");
        std::ofstream(scriptFile) << script;
        names.push_back(name);
        std::vector<std::string> argv{BAIZE_DRIVE_PROGRAM, "--script", scriptFile.string()};
        if (guest) argv.insert(argv.begin() + 1, "--guest");
        argv.insert(argv.end(), extra.begin(), extra.end());
        std::vector<std::string> env{"BAIZE_LOCAL=1", "BAIZE_LOCAL_PORT=" + std::to_string(gamePort),
                                     "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "BAIZE_TRACE=1"};
        // Under the layout sweep, a run may name the one drive that sweeps (tests/e2e/CMakeLists.txt);
        // the others play their part unswept.
        const char* only = std::getenv("BAIZE_SWEEP_ONLY");
        if (only && *only && name != only) env.push_back("BAIZE_DRIVE_LAYOUT_SWEEP=");
        drives.push_back(childprocess::spawn(argv, work / (name + ".log"), env, BAIZE_BUILD_DIR, true));
    }
    void AwaitServer(const std::string& text, int times = 1) {
        // What the server logs, the drives' moves cause: the wait lasts while one of them moves.
        ASSERT_TRUE(childprocess::waitForText(work / "server.log", text, kWaitProcessorSeconds, times, Movers()))
            << "the server did not log \"" << text << "\" " << times << " times while the drives moved\n"
            << Tail(work / "server.log") << DriveEnds();
    }
    void AwaitDrive(std::size_t i, const std::string& text, int times = 1) {
        ASSERT_TRUE(childprocess::waitForText(drives[i].output, text, kWaitProcessorSeconds, times, &drives[i]))
            << "drive " << names[i] << " did not log \"" << text << "\""
            << (childprocess::running(drives[i]) ? " within " + std::to_string(kWaitProcessorSeconds) + " s of its processor time"
                                                 : " before it ended")
            << "\n" << Tail(drives[i].output);
    }
    // Drives run with --hold-quit: each ready to quit, then all let go together; each must
    // end well.
    void ReleaseHeldDrives() {
        for (std::size_t i = 0; i < drives.size(); ++i) AwaitDrive(i, "held until standard input ends");
        for (auto& d : drives) childprocess::closeInput(d);
        for (std::size_t i = 0; i < drives.size(); ++i)
            EXPECT_EQ(childprocess::waitFor(drives[i], kWaitProcessorSeconds), 0) << "drive " << names[i] << "\n"
                                                                                  << Tail(drives[i].output);
    }
    std::vector<childprocess::Process*> Movers() {
        std::vector<childprocess::Process*> out;
        for (auto& d : drives) out.push_back(&d);
        return out;
    }
    // What each drive that has ended said of its end: a verb that gave up names itself there,
    // for a wait on the server's log that ended with the drives.
    std::string DriveEnds() {
        std::string out;
        for (std::size_t i = 0; i < drives.size(); ++i) {
            if (childprocess::running(drives[i])) continue;
            for (const std::string& line : childprocess::linesWith(childprocess::readAll(drives[i].output), "baize-drive: "))
                out += "drive " + names[i] + ": " + line + "\n";
        }
        return out.empty() ? out : "\n" + out;
    }
    static std::string Tail(const std::filesystem::path& file) {
        const std::string all = childprocess::readAll(file);
        return all.size() > 4000 ? all.substr(all.size() - 4000) : all;
    }

    std::filesystem::path work;
    childprocess::Process server;
    std::vector<childprocess::Process> drives;
    std::vector<std::string> names;  // of the drives, in order
    int gamePort = 0;
};
