#include "support/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace childprocess {

namespace {

// As near to the program's start as the helpers can tell: the moment CTest's TIMEOUT counts
// from.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// The environment entry that hands a drive its give-up moment, made before the fork.
std::string giveUpEntry() {
    const auto at = driveGiveUpAt();
    if (!at) return {};
    return "BAIZE_DRIVE_GIVE_UP_AT=" +
           std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(at->time_since_epoch()).count());
}

// A whole positive number, or none.
std::optional<long long> wholeNumber(const char* text) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || v <= 0) return std::nullopt;
    return v;
}

} // namespace

std::optional<std::chrono::steady_clock::time_point> driveGiveUpAt(const char* handed, const char* testTimeout,
                                                                     std::chrono::steady_clock::time_point programStart) {
    using namespace std::chrono;
    // A program started by a harness (the soak under its test) passes on the moment it was
    // handed: its own TIMEOUT, inherited, would count from its later start.
    if (const auto moment = wholeNumber(handed)) return steady_clock::time_point(milliseconds(*moment));
    const auto timeout = wholeNumber(testTimeout);
    if (!timeout) return std::nullopt;
    // Room for the test to see the drive end, fail, and stop the server and the other drives
    // (a sanitizer's leak check at each end among it) before CTest ends the program.
    const long long margin = std::max(10LL, *timeout / 10);
    if (*timeout <= margin) return std::nullopt;
    return programStart + seconds(*timeout - margin);
}

std::optional<std::chrono::steady_clock::time_point> driveGiveUpAt() {
    return driveGiveUpAt(std::getenv("BAIZE_DRIVE_GIVE_UP_AT"), std::getenv("BAIZE_TEST_TIMEOUT"), kProgramStart);
}

bool running(Process& p) {
    if (p.pid <= 0) return false;
    int status = 0;
    if (waitpid(p.pid, &status, WNOHANG) != p.pid) return true;
    p.pid = -1;
    p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

Process spawn(const std::vector<std::string>& argv, const std::filesystem::path& output,
              const std::vector<std::string>& extraEnv, const std::filesystem::path& workDir,
              bool pipeInput) {
    // Made before the fork: the child only puts it in place.
    std::string giveUp = giveUpEntry();
    Process p;
    p.output = output;
    int ends[2] = {-1, -1};
    // Close-on-exec, so no other child holds this one's input open.
    if (pipeInput && pipe2(ends, O_CLOEXEC) != 0) ends[0] = ends[1] = -1;
    p.pid = fork();
    if (p.pid == 0) {
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        if (ends[0] >= 0) dup2(ends[0], 0);
        putenv(const_cast<char*>("BAIZE_TRACE=1"));
        if (!giveUp.empty()) putenv(giveUp.data());
        if (chdir(workDir.c_str()) != 0) _exit(126);
        for (const auto& e : extraEnv) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    if (ends[0] >= 0) close(ends[0]);
    p.input = ends[1];
    return p;
}

void closeInput(Process& p) {
    if (p.input >= 0) close(p.input);
    p.input = -1;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

std::string tailOf(const std::filesystem::path& file, std::size_t chars) {
    const std::string all = readAll(file);
    return all.size() > chars ? all.substr(all.size() - chars) : all;
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

double processorSeconds(const Process& p) {
    if (p.pid <= 0) return 0;
    const std::string stat = readAll("/proc/" + std::to_string(p.pid) + "/stat");
    const std::size_t name = stat.rfind(')');
    if (name == std::string::npos || name + 2 > stat.size()) return 0;
    std::istringstream fields(stat.substr(name + 2));
    std::string f;
    long long ticks = 0;
    // After the name: the state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> f; ++i)
        if (i >= 14) ticks += std::atoll(f.c_str());
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

namespace {

// How often a wait looks again; how long it waits is the watched programs' affair.
void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

bool holdsText(const std::filesystem::path& file, const std::string& text, int times) {
    const std::string all = readAll(file);
    int found = 0;
    for (auto at = all.find(text); at != std::string::npos && found < times; at = all.find(text, at + 1)) ++found;
    return found >= times;
}

// A watched program's processor time at the start of a wait, to measure its spending since.
struct Watched {
    Process* p;
    double from;
};
std::vector<Watched> watch(const std::vector<Process*>& ps) {
    std::vector<Watched> out;
    for (Process* p : ps)
        if (p) out.push_back({p, processorSeconds(*p)});
    return out;
}
// The sanitizer build's programs spend several times the processor time on the same work.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlower = 4;
#else
constexpr int kSlower = 1;
#endif

// Still moving: running, and within its share of processor time for the wait.
bool moving(Watched& w, int processorSecondsAllowed) {
    return running(*w.p) && processorSeconds(*w.p) - w.from <= static_cast<double>(processorSecondsAllowed) * kSlower;
}

} // namespace

bool waitForText(const std::filesystem::path& file, const std::string& text, int processorSecondsAllowed, int times,
                 Process* writer) {
    if (!writer) return waitForText(file, text, processorSecondsAllowed, times, std::vector<Process*>{});
    std::vector<Watched> w = watch({writer});
    while (true) {
        if (holdsText(file, text, times)) return true;
        // What an ended writer wrote is all there will be: read once more, past its last lines.
        if (!moving(w.front(), processorSecondsAllowed)) return holdsText(file, text, times);
        pause();
    }
}

bool waitForText(const std::filesystem::path& file, const std::string& text, int processorSecondsAllowed, int times,
                 const std::vector<Process*>& movers) {
    std::vector<Watched> w = watch(movers);
    while (true) {
        if (holdsText(file, text, times)) return true;
        if (!w.empty() && std::none_of(w.begin(), w.end(), [&](Watched& m) { return moving(m, processorSecondsAllowed); }))
            // The other program may still be writing what the last of them caused.
            return holdsText(file, text, times);
        pause();
    }
}

int waitFor(Process& p, int processorSecondsAllowed) {
    Watched w = watch({&p}).front();
    while (moving(w, processorSecondsAllowed)) pause();
    if (!running(p)) return p.exitCode;
    kill(p.pid, SIGKILL);
    waitpid(p.pid, nullptr, 0);
    p.pid = -1;
    return -1;
}

int end(Process& p) {
    closeInput(p);
    if (p.pid > 0) {
        kill(p.pid, SIGTERM);
        while (running(p)) pause();
    }
    return p.exitCode;
}

namespace {
std::vector<std::filesystem::path>& foldersMade() {
    static std::vector<std::filesystem::path> made;
    return made;
}
} // namespace

std::filesystem::path freshTestFolder(const std::filesystem::path& base, const std::string& testName) {
    // A parameterised test's name holds a '/' ("Name/0"): one folder of its own, directly under
    // `base`, so the sweep of a passed test leaves no empty parent behind.
    std::string name = testName;
    std::replace(name.begin(), name.end(), '/', '_');
    // A name no other run can hold: copies of one program side by side (or a later run whose
    // process number repeats one of a kept, failed run) never share a folder or empty another's.
    std::filesystem::create_directories(base);
    std::string pattern = (base / (name + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::filesystem::filesystem_error("no fresh test folder", base, std::error_code(errno, std::generic_category()));
    const std::filesystem::path dir = pattern;
    foldersMade().push_back(dir);
    return dir;
}

std::vector<std::filesystem::path> takeTestFolders() {
    std::vector<std::filesystem::path> out;
    out.swap(foldersMade());
    return out;
}

int startDevServer(const char* program, const std::filesystem::path& work, const std::string& seed,
                   Process& server, bool exactShots, const std::vector<std::string>& extra) {
    // The server's own shot clock runs on real time and the drives' on frames: a busy machine
    // must not let the server call time on a shot the script is about to play.
    std::vector<std::string> args = {program, "--port", "0", "--http-port", "0", "--seed", seed, "--shot-clock-grace", "3600"};
    if (exactShots) args.push_back("--exact-shots");
    args.insert(args.end(), extra.begin(), extra.end());
    server = spawn(args, work / "server.log", {}, work);
    server.judgedAtStop = true;
    // The server prints the ports it bound before it serves; a busy machine may take a while,
    // and one that ends first has said all it will.
    int gamePort = 0;
    while (gamePort == 0) {
        const bool ended = !running(server);
        std::istringstream line(readAll(work / "server.log"));
        std::string word;
        while (line >> word)
            if (word == "game") line >> gamePort;
        if (gamePort != 0 || ended) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return gamePort;
}

} // namespace childprocess
