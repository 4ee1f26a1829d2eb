// The sanitizer run's leak suppressions hide what the libraries keep for the life of the
// process, and nothing our code allocates: not even a block allocated inside a library's
// callback, whose stack runs through that library. The leak checker runs on a program made
// for this test (LeakProbe.cpp) with the options tools/sanitize gives it: inherited when that
// script runs this test, the same ones written here otherwise.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// As tools/sanitize sets them: the suppressions, with the allocation stacks they are matched
// against kept to the allocator and its caller.
std::string leakOptions() {
    if (const char* inherited = std::getenv("LSAN_OPTIONS"); inherited && *inherited) return inherited;
    return std::string("suppressions=") + BAIZE_LEAK_SUPPRESSIONS + ":print_suppressions=0:malloc_context_size=2";
}

struct ProbeRun {
    int status = -1;
    std::string output;
};

ProbeRun probe(const std::string& mode) {
    const std::filesystem::path work = childprocess::freshTestFolder(BAIZE_LEAK_WORK_DIR, mode);
    childprocess::Process p = childprocess::spawn({BAIZE_LEAK_PROBE, mode}, work / "probe.log",
                                                  {"LSAN_OPTIONS=" + leakOptions(), "SDL_VIDEODRIVER=dummy",
                                                   "SDL_AUDIODRIVER=dummy"},
                                                  work);
    ProbeRun r;
    r.status = childprocess::waitFor(p, 120);
    r.output = childprocess::readAll(work / "probe.log");
    return r;
}

// Its stack runs through libcairo, which a suppression names.
TEST(LeakSuppressions, ABlockOurCodeAllocatesInsideACairoCallbackIsReported) {
    const ProbeRun r = probe("callback");
    EXPECT_NE(r.status, 0) << "the leak went unreported\n" << r.output;
    EXPECT_NE(r.output.find("LeakSanitizer: detected memory leaks"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("writeAndLeak"), std::string::npos) << "the report names our callback\n" << r.output;
}

TEST(LeakSuppressions, WhatTheLibrariesKeepForTheProcessIsNotReported) {
    const ProbeRun r = probe("libraries");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("LeakSanitizer"), std::string::npos) << r.output;
}

} // namespace
