#pragma once
// ChildProcess: the end-to-end tests' programs (the development server, headless drives) run
// as child processes with their output in a file, waited for with a deadline.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace childprocess {

struct Process {
    pid_t pid = -1;
    std::filesystem::path output;
    int input = -1;  // the write end of its standard input, when it was given a pipe
    int exitCode = -1;  // once it has ended: its exit status, or -1 if a signal ended it
};

// Whether the process still runs; once it has ended, exitCode says how.
bool running(Process& p);

// Starts `argv` in `workDir` with its stdout and stderr in `output` and `extraEnv` added to
// the environment. The programs' trace lines are on (BAIZE_TRACE=1): the tests read them.
// With `pipeInput` its standard input is a pipe that stays open until closeInput().
Process spawn(const std::vector<std::string>& argv, const std::filesystem::path& output,
              const std::vector<std::string>& extraEnv, const std::filesystem::path& workDir,
              bool pipeInput = false);

// Ends the process's standard input (a drive's held quit then goes).
void closeInput(Process& p);

std::string readAll(const std::filesystem::path& file);

// The lines of `text` that hold `part`, in order.
std::vector<std::string> linesWith(const std::string& text, const std::string& part);

// The end of a log, for a failure message.
std::string tailOf(const std::filesystem::path& file, std::size_t chars = 6000);

// How many times `part` stands in `text`.
std::size_t countOf(const std::string& text, const std::string& part);

// Waits until `file` holds `text` (`times` times), up to `seconds`, or until `writer` (the
// process that writes the file, if given) has ended; whether the text came.
bool waitForText(const std::filesystem::path& file, const std::string& text, int seconds, int times = 1,
                 Process* writer = nullptr);

// Waits for the process to end; kills it after `seconds`. Its exit status, or -1 if killed.
int waitFor(Process& p, int seconds);

void stop(Process& p);

// An empty folder under `base` for the running test of this process, so copies of a test
// program may run side by side.
std::filesystem::path freshTestFolder(const std::filesystem::path& base, const std::string& testName);

// Starts the development server in `work` (its log there as server.log) with the given seed
// on free loopback ports. The game port it bound, or 0 when it never said. With exactShots
// every strike goes where it was aimed: the scripted games end as they were written.
int startDevServer(const char* program, const std::filesystem::path& work, const std::string& seed,
                   Process& server, bool exactShots = true, const std::vector<std::string>& extra = {});

} // namespace childprocess
