#pragma once
// TableDrives: the ui end-to-end tests' fixture: baize-devserver with a fixed seed and
// headless drives (baize-drive --guest, local mode, traced) started from scripts, each with
// its log in a fresh folder of the test; waits on lines in the logs, with a generous
// deadline that names what was waited for.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TableDrives : public ::testing::Test {
protected:
    static constexpr const char* kSeed = "5";  // table 5: rack 571, seat 1 breaks
    static constexpr int kWaitProcessorSeconds = 600;

    void SetUp() override {
        work = childprocess::freshTestFolder(BAIZE_E2E_WORK_DIR,
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        gamePort = childprocess::startDevServer(BAIZE_DEVSERVER_PROGRAM, work, kSeed, server);
        ASSERT_NE(gamePort, 0) << childprocess::readAll(work / "server.log");
    }
    void TearDown() override {
        childprocess::stop(server);
        for (auto& d : drives) childprocess::stop(d);
    }

    childprocess::Process startDrive(const std::string& name, const std::string& script) {
        const std::filesystem::path scriptFile = work / (name + ".script");
        std::ofstream(scriptFile) << script;
        names.push_back(name);
        return childprocess::spawn({BAIZE_DRIVE_PROGRAM, "--guest", "--script", scriptFile.string()},
                                   work / (name + ".log"),
                                   {"BAIZE_LOCAL=1", "BAIZE_LOCAL_PORT=" + std::to_string(gamePort),
                                    "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "BAIZE_TRACE=1"},
                                   BAIZE_BUILD_DIR, true);
    }
    void AwaitServer(const std::string& text, int times = 1) {
        ASSERT_TRUE(childprocess::waitForText(work / "server.log", text, kWaitProcessorSeconds, times))
            << "waited " << kWaitProcessorSeconds << " s of processor time for the server to log \"" << text << "\" " << times << " times\n"
            << childprocess::tailOf(work / "server.log");
    }
    void AwaitDrive(std::size_t i, const std::string& text, int times = 1) {
        ASSERT_TRUE(childprocess::waitForText(drives[i].output, text, kWaitProcessorSeconds, times, &drives[i]))
            << "drive " << names[i] << " did not log \"" << text << "\""
            << (childprocess::running(drives[i]) ? " within " + std::to_string(kWaitProcessorSeconds) + " s of its processor time"
                                                 : " before it ended")
            << "\n"
            << childprocess::tailOf(drives[i].output);
    }

    std::filesystem::path work;
    childprocess::Process server;
    std::vector<childprocess::Process> drives;
    std::vector<std::string> names;
    int gamePort = 0;
};
