#pragma once
// ChildProcess: the end-to-end tests' programs (the development server, headless drives) run
// as child processes with their output in a file. A wait gives up on the programs' progress,
// never on the wall clock: when the program it watches has ended, or has spent a given
// amount of its own processor time in the wait. A loaded machine makes a program slower in
// real time, not in its own, so it never cuts a wait short; a program that waits on another
// spends next to nothing, and the overall limit of the test program (its CTest TIMEOUT) is
// the last resort. In the sanitizer build a wait allows four times the processor time.
//
// That last resort is handed on: a test program that knows its CTest TIMEOUT (the build puts
// it in BAIZE_TEST_TIMEOUT) gives every program it starts the moment, a little before it, at
// which a drive's waiting verb gives up (BAIZE_DRIVE_GIVE_UP_AT, see tools/drive/Drive.h). The
// drive then ends naming the verb and what it waited for, and the test's wait on it reports
// that line, where the TIMEOUT would have left a bare "Timeout".
//
// Nothing here links a test framework: the soak tool runs its programs with these helpers.
// The tests' own stop(), which fails the running test on a bad end, is in StopJudged.cpp
// (the tests' library, e2e_support).
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace childprocess {

struct Process {
    pid_t pid = -1;
    std::filesystem::path output;
    int input = -1;  // the write end of its standard input, when it was given a pipe
    int exitCode = -1;  // once it has ended: its exit status, or -1 if a signal ended it
    // Its exit status is judged when the tests' stop() ends it (the development server's):
    // anything but 0, a sanitizer's report as it stops among them, fails the running test.
    bool judgedAtStop = false;
};

// Whether the process still runs; once it has ended, exitCode says how.
bool running(Process& p);

// Starts `argv` in `workDir` with its stdout and stderr in `output` and `extraEnv` added to
// the environment. The programs' trace lines are on (BAIZE_TRACE=1): the tests read them, and
// a drive's waits give up by driveGiveUpAt() when there is one.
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

// The processor time (user and system) the process has used so far, in seconds; 0 once it is
// gone.
double processorSeconds(const Process& p);

// Waits until `file` holds `text` (`times` times); whether the text came. It gives up once
// `writer` (the process that writes the file, if given) has ended or has spent
// `processorSecondsAllowed` of processor time in the wait; without a writer it has no limit of
// its own (name the programs to watch with the form below).
bool waitForText(const std::filesystem::path& file, const std::string& text, int processorSecondsAllowed,
                 int times = 1, Process* writer = nullptr);
// As above, for a file that `movers` make another program write (the drives whose moves the
// server logs): it gives up once each of them has ended or spent `processorSecondsAllowed` of
// processor time in the wait.
bool waitForText(const std::filesystem::path& file, const std::string& text, int processorSecondsAllowed,
                 int times, const std::vector<Process*>& movers);

// Waits for the process to end; kills it once it has spent `processorSecondsAllowed` of
// processor time in the wait. Its exit status, or -1 if killed.
int waitFor(Process& p, int processorSecondsAllowed);

// Ends the process (its input closed, then SIGTERM) and waits for it however long its end
// takes (a sanitizer's leak check may take a while). Its exit status, or -1 if a signal ended
// it. It judges nothing: the caller reads the status (the soak writes it in its verdict).
int end(Process& p);

// The tests' stop (StopJudged.cpp, in e2e_support): end(), and with judgedAtStop anything but
// 0 fails the running test with the end of the program's output.
int stop(Process& p);

// The moment at which the drives this program starts give up a waiting verb: the one this
// program was handed (BAIZE_DRIVE_GIVE_UP_AT), else the one its CTest TIMEOUT sets
// (BAIZE_TEST_TIMEOUT seconds after it started, less a tenth and at least 10 s for the test to
// report and stop its programs); none without either.
std::optional<std::chrono::steady_clock::time_point> driveGiveUpAt();
// The same from the two entries' texts (either may be null) and the moment the program started.
std::optional<std::chrono::steady_clock::time_point> driveGiveUpAt(const char* handed, const char* testTimeout,
                                                                     std::chrono::steady_clock::time_point programStart);

// A new, empty folder under `base` for the running test of this process, named after the test
// and unique to this call (`base` itself may be shared), so copies of a test program may run
// side by side in one build folder. The tests' library removes it once its test has passed, and
// keeps it, with the programs' logs, when the test fails (StopJudged.cpp).
std::filesystem::path freshTestFolder(const std::filesystem::path& base, const std::string& testName);
// The folders freshTestFolder made since the last call, handed over once.
std::vector<std::filesystem::path> takeTestFolders();

// Starts the development server in `work` (its log there as server.log) with the given seed
// on free loopback ports. The game port it bound, or 0 when it ended without saying. With
// exactShots every strike goes where it was aimed: the scripted games end as they were
// written. Its exit status is judged when it is stopped.
int startDevServer(const char* program, const std::filesystem::path& work, const std::string& seed,
                   Process& server, bool exactShots = true, const std::vector<std::string>& extra = {});

} // namespace childprocess
