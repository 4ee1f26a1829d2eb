// baize-soak: one development server and two drives at one table play rack after rack of
// random legal shots (baize-drive --soak-racks), match after match, while the three
// processes' resident memory is sampled at the end of every rack; then a table per rack and
// a verdict (SoakReport.h).
//
// Run from a built tree:  build/baize-soak [--racks 50] [--seed 1] [--work DIR] ...
// (--help lists the options). The exit code is 0 only when every rack was played, no rest
// state differs between the two clients, the server's log names no seat that disagrees with
// it, no ball left off the cloth and no shot that did not end within the frame limit of the
// server's copy, no process grew past the limit after the baseline rack, and no log holds an
// error line; 1 otherwise (at once, naming it, when a program or the drives' asset folder is
// not there); 2 for a bad option.
//
// It waits on the processes' logs, never on a share of real time: a rack takes as long as it
// takes. --stall is the last resort, the longest a rack may go without ending.
#include "SoakReport.h"
#include "support/ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kTable = 5;  // the lobby's table the two players sit at
// A long night: enough racks for a client's growth per rack to show over its noise.
constexpr long kMostRacks = 1000;

struct Options {
    int racks = 50;
    std::uint32_t seed = 1;
    fs::path work = "soak-work";
    std::string size = "950x700";
    std::optional<int> baseline;  // default: the 5th rack, or the last when fewer
    std::optional<int> race;      // default: the racks, at most 9
    double limit = 10;
    bool callShots = false;
    bool trace = false;
    bool exactShots = false;
    int stallSeconds = 1800;
    fs::path drive = BAIZE_SOAK_DRIVE;
    fs::path server = BAIZE_SOAK_SERVER;
    fs::path buildDir = BAIZE_SOAK_BUILD_DIR;
};

const char* const kUsage =
    "usage: baize-soak [--racks N] [--race R] [--seed S] [--work DIR] [--size WxH] [--baseline R] [--limit PCT]\n"
    "                  [--call-shots] [--exact-shots] [--trace] [--stall SECONDS]\n"
    "                  [--drive PATH] [--server PATH] [--build DIR]\n"
    "  --racks N      racks to play, 1..1000 (50), match after match at one table\n"
    "  --race R       each match's race, 1..9 (the set-up dialog's range; N, at most 9)\n"
    "  --seed S       the server's seed; the drives play from S and S+1 (1)\n"
    "  --work DIR     the logs, scripts and report go here, written afresh (./soak-work)\n"
    "  --size WxH     the drives' stage (950x700)\n"
    "  --baseline R   the rack whose memory the later racks are held to (5, or N when fewer)\n"
    "  --limit PCT    the growth allowed after the baseline, percent (10)\n"
    "  --call-shots   the table calls shots\n"
    "  --exact-shots  the server relays strikes without the aiming error\n"
    "  --trace        the clients' trace lines in their logs, not only their notices\n"
    "  --stall SECONDS  give up when a rack takes longer than this (1800)\n"
    "  --drive, --server  the programs (those of the tree it was built in)\n"
    "  --build DIR    where the drives run (the build tree, for the assets)\n";

struct Whole {
    const char* name;
    long lo, hi;
    const char* what;
    std::function<void(long)> set;
};
const char* nameOf(const Whole& w) { return w.name; }
template <class T>
const char* nameOf(const std::pair<const char*, T>& p) {
    return p.first;
}

bool parse(int argc, char** argv, Options& o, std::string& error) {
    const Whole wholes[] = {
        {"--racks", 1, kMostRacks, "a number of racks from 1 to 1000", [&](long v) { o.racks = static_cast<int>(v); }},
        {"--seed", 0, 4294967295L, "a whole number", [&](long v) { o.seed = static_cast<std::uint32_t>(v); }},
        {"--race", 1, 9, "a race from 1 to 9", [&](long v) { o.race = static_cast<int>(v); }},
        {"--baseline", 1, kMostRacks, "a rack from 1 to 1000", [&](long v) { o.baseline = static_cast<int>(v); }},
        {"--limit", 0, 1000, "a whole percentage", [&](long v) { o.limit = static_cast<double>(v); }},
        {"--stall", 1, 86400, "whole seconds", [&](long v) { o.stallSeconds = static_cast<int>(v); }},
    };
    const std::pair<const char*, std::string*> texts[] = {{"--size", &o.size}};
    const std::pair<const char*, fs::path*> paths[] = {
        {"--work", &o.work}, {"--drive", &o.drive}, {"--server", &o.server}, {"--build", &o.buildDir}};
    const std::pair<const char*, bool*> flags[] = {
        {"--call-shots", &o.callShots}, {"--trace", &o.trace}, {"--exact-shots", &o.exactShots}};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], value;
        if (a == "--help") {
            std::cout << kUsage;
            std::exit(0);
        }
        if (auto f = std::find_if(std::begin(flags), std::end(flags), [&](const auto& f) { return a == f.first; });
            f != std::end(flags)) {
            *f->second = true;
            continue;
        }
        const bool inlineValue = a.starts_with("--") && a.find('=') != std::string::npos;
        if (inlineValue) {
            value = a.substr(a.find('=') + 1);
            a = a.substr(0, a.find('='));
        }
        auto named = [&](const auto& table) {
            return std::any_of(std::begin(table), std::end(table), [&](const auto& e) { return a == nameOf(e); });
        };
        if (!named(wholes) && !named(texts) && !named(paths)) {
            error = "unknown option " + a;
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (auto w = std::find_if(std::begin(wholes), std::end(wholes), [&](const Whole& w) { return a == w.name; });
            w != std::end(wholes)) {
            char* end = nullptr;
            const long v = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || v < w->lo || v > w->hi) {
                error = a + " needs " + w->what + ", not \"" + value + "\"";
                return false;
            }
            w->set(v);
        } else if (auto t = std::find_if(std::begin(texts), std::end(texts), [&](const auto& t) { return a == t.first; });
                   t != std::end(texts)) {
            *t->second = value;
        } else if (auto p = std::find_if(std::begin(paths), std::end(paths), [&](const auto& p) { return a == p.first; });
                   p != std::end(paths)) {
            *p->second = value;
        }
    }
    if (o.baseline && *o.baseline > o.racks) {
        error = "--baseline is after the last rack";
        return false;
    }
    return true;
}

using childprocess::closeInput;
using childprocess::countOf;
using childprocess::Process;
using childprocess::processorSeconds;
using childprocess::readAll;
using childprocess::running;

// Ends the process (a signal first, when given) and waits for it while it spends up to
// `processorSecondsAllowed` of processor time; then kills it.
void finish(Process& p, int processorSecondsAllowed, int signal = 0) {
    if (signal && running(p)) kill(p.pid, signal);
    closeInput(p);
    childprocess::waitFor(p, processorSecondsAllowed);
}

std::int64_t resident(const Process& p) {
    return soak::residentKib(readAll("/proc/" + std::to_string(p.pid) + "/status"));
}

// A log read as it grows: the whole lines added since the last look.
class LogTail {
public:
    explicit LogTail(fs::path file) : file_(std::move(file)) {}
    // Counts the new lines holding each of `parts` into `counts`.
    void read(const std::vector<std::string>& parts, std::vector<std::size_t>& counts) {
        std::ifstream in(file_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(offset_));
        std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t end = chunk.rfind('\n');
        if (end == std::string::npos) return;
        offset_ += end + 1;
        counts.resize(parts.size());
        std::istringstream lines(chunk.substr(0, end + 1));
        for (std::string line; std::getline(lines, line);)
            for (std::size_t i = 0; i < parts.size(); ++i) counts[i] += line.find(parts[i]) != std::string::npos;
    }

private:
    fs::path file_;
    std::size_t offset_ = 0;
};

void nap() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }

// What the run cannot do without, looked for before anything starts: a drive with no assets
// shows no widget to press and would wait the whole --stall for a seat, saying nothing. The
// drives look for their assets where BAIZE_ASSET_ROOT names (from the folder they run in),
// else in their program's own folder. What is missing, in a line; nothing when all is there.
std::optional<std::string> missing(const Options& o) {
    const std::pair<const char*, const fs::path*> programs[] = {{"drive", &o.drive}, {"server", &o.server}};
    for (const auto& [what, path] : programs)
        if (access(path->c_str(), X_OK) != 0)
            return std::string("the ") + what + " program " + path->string() +
                   " is not there to run; build it (./test, or cmake --build BUILD), or name it with --" + what;
    std::error_code ec;
    if (!fs::is_directory(o.buildDir, ec))
        return "the folder the drives run in, " + o.buildDir.string() + ", is not there; name it with --build";
    fs::path root;
    if (const char* named = std::getenv("BAIZE_ASSET_ROOT"); named && *named) root = fs::absolute(o.buildDir / named, ec);
    else root = fs::canonical(o.drive, ec).parent_path();
    if (!fs::is_regular_file(root / "manifest" / "default.json", ec))
        return "the asset folder " + root.lexically_normal().string() +
               " holds no manifest/default.json, so the drives would find no assets; build them (./test, or cmake "
               "--build BUILD --target assets), or name their folder with BAIZE_ASSET_ROOT";
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parse(argc, argv, o, error)) {
        std::cerr << "baize-soak: " << error << "\n" << kUsage;
        return 2;
    }
    if (const std::optional<std::string> absent = missing(o)) {
        std::cerr << "baize-soak: " << *absent << "\n";
        return 1;
    }
    const int baseline = o.baseline.value_or(std::min(5, o.racks));
    std::error_code ec;
    // Only its own files are written there, each afresh; nothing else in the folder is touched.
    // A log left by an earlier run would be read for this run's port and lines.
    for (const char* own : {"report.txt", "server.log", "seat0.log", "seat1.log", "seat0.script", "seat1.script"})
        fs::remove(o.work / own, ec);
    fs::create_directories(o.work, ec);
    if (ec) {
        std::cerr << "baize-soak: cannot make " << o.work << ": " << ec.message() << "\n";
        return 1;
    }
    o.work = fs::absolute(o.work);
    const fs::path serverLog = o.work / "server.log";

    Process server, drives[2];
    auto stopAll = [&] {
        for (Process& d : drives) finish(d, 5, SIGTERM);
        finish(server, 10, SIGTERM);
    };
    auto giveUp = [&](const std::string& why) {
        std::cerr << "baize-soak: " << why << "; the logs are in " << o.work << "\n";
        stopAll();
        return 1;
    };
    // The server's shot clock gets a long grace (the drives' clocks run on frames), as in the
    // end-to-end tests.
    const int port = childprocess::startDevServer(o.server.c_str(), o.work, std::to_string(o.seed), server, o.exactShots);
    if (port == 0) return giveUp("the server named no game port");

    // Seat 0 joins first and so hosts. A seat is taken at a race to 1 (a longer race asks the
    // player to agree before he sits); once both sit, the host sets the race up and says so
    // at the table, and seat 1 presses Start only after that, as a Start pressed under other
    // settings does not count. The set-up holds for every match after; the drives press
    // Start again at each match's end until the racks are played.
    const std::string table = std::to_string(kTable);
    constexpr int kLongestRace = 9;
    const int race = o.race.value_or(std::min(o.racks, kLongestRace));
    const std::string scripts[2] = {"1 join " + table + "\n1 sit 0\n1 hear \"- seat one sat\"\n1 setup 0 " +
                                        std::to_string(race) + (o.callShots ? " 1" : " 0") +
                                        "\n1 say \"race set\"\n1 start\n",
                                    "1 join " + table + "\n1 sit 1\n1 say \"seat one sat\"\n1 hear \"- race set\"\n1 start\n"};
    std::vector<std::string> env{"BAIZE_LOCAL=1", "BAIZE_LOCAL_PORT=" + std::to_string(port), "SDL_VIDEODRIVER=dummy",
                                 "SDL_AUDIODRIVER=dummy"};
    env.push_back(o.trace ? "BAIZE_TRACE=1" : "BAIZE_TRACE=0");
    const auto started = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    for (int s = 0; s < 2; ++s) {
        const fs::path script = o.work / ("seat" + std::to_string(s) + ".script");
        std::ofstream(script) << scripts[s];
        drives[s] = childprocess::spawn({o.drive.string(), "--guest", "--hold-quit", "--script", script.string(), "--size",
                                         o.size, "--soak-racks", std::to_string(o.racks), "--soak-seed",
                                         std::to_string(o.seed + s)},
                                        o.work / ("seat" + std::to_string(s) + ".log"), env, o.buildDir, true);
        // Seat 0 sits first and hosts.
        const std::string sat = "sat at table " + std::to_string(kTable) + " seat 0";
        for (const auto until = Clock::now() + std::chrono::seconds(o.stallSeconds);
             s == 0 && countOf(readAll(serverLog), sat) == 0; nap()) {
            if (!running(drives[0])) return giveUp("seat 0's drive ended before it sat");
            if (Clock::now() > until)
                return giveUp("seat 0 did not sit within " + std::to_string(o.stallSeconds) + " s");
        }
    }
    std::cout << "baize-soak: server and two drives started; " << o.racks << " racks to play; logs in " << o.work
              << std::endl;

    // Every rack's end, as the server logs it: one sample of the three processes.
    std::vector<soak::Sample> samples;
    const std::string rackEnd = "wins a rack at table " + std::to_string(kTable);
    const std::string strike = "strike at table " + std::to_string(kTable) + " relayed";
    const std::string ready = "held until standard input ends";
    auto lastRack = Clock::now();
    std::string failure;
    LogTail serverTail(serverLog), driveTails[2] = {LogTail(drives[0].output), LogTail(drives[1].output)};
    std::vector<std::size_t> serverCounts(2), readyCounts[2] = {{0}, {0}};
    for (;; nap()) {
        serverTail.read({rackEnd, strike}, serverCounts);
        for (int s = 0; s < 2; ++s) driveTails[s].read({ready}, readyCounts[s]);
        const int racks = static_cast<int>(serverCounts[0]);
        while (static_cast<int>(samples.size()) < racks) {
            soak::Sample s;
            s.rack = static_cast<int>(samples.size()) + 1;
            s.seconds = seconds();
            s.strikes = static_cast<int>(serverCounts[1]);
            s.kib[0] = resident(server);
            s.kib[1] = resident(drives[0]);
            s.kib[2] = resident(drives[1]);
            samples.push_back(s);
            lastRack = Clock::now();
            std::printf("rack %d ended at %.1f s: %d strikes; KiB server %lld, seat 0 %lld, seat 1 %lld\n", s.rack,
                        s.seconds, s.strikes, static_cast<long long>(s.kib[0]), static_cast<long long>(s.kib[1]),
                        static_cast<long long>(s.kib[2]));
            std::fflush(stdout);
        }
        if (readyCounts[0][0] > 0 && readyCounts[1][0] > 0) break;
        for (int s = 0; s < 2; ++s)
            if (!running(drives[s]))
                failure = "seat " + std::to_string(s) + "'s drive ended (exit " + std::to_string(drives[s].exitCode) +
                          ") after " + std::to_string(samples.size()) + " racks";
        if (!running(server)) failure = "the server ended after " + std::to_string(samples.size()) + " racks";
        if (Clock::now() - lastRack > std::chrono::seconds(o.stallSeconds))
            failure = "no rack ended within " + std::to_string(o.stallSeconds) + " s after rack " +
                      std::to_string(samples.size());
        if (!failure.empty()) break;
    }
    const double took = seconds();
    double serverSeconds = 0;
    if (failure.empty()) {
        // Both players are done: they leave together, then the server stops.
        for (Process& d : drives) closeInput(d);
        for (Process& d : drives) finish(d, 120);
        // All the server's work of the run, its idle time's included.
        serverSeconds = processorSeconds(server);
        finish(server, 30, SIGTERM);
    } else {
        stopAll();
    }

    // -- the verdict --------------------------------------------------------------------------
    const std::string logs[3] = {readAll(serverLog), readAll(drives[0].output), readAll(drives[1].output)};
    const soak::RestStates rest = soak::restStates(logs[0], kTable);
    const std::vector<soak::Growth> grown = soak::growth(samples, baseline, o.limit);
    std::ostringstream out;
    out << "\n" << soak::sampleTable(samples);
    out << "\nracks " << samples.size() << " of " << o.racks << " in " << countOf(logs[0], ", match over")
        << " whole matches (race to " << race << "), strikes " << countOf(logs[0], strike) << ", "
        << rest.agreed + rest.desyncs.size() + rest.unpaired.size() << " rest states, " << static_cast<long long>(took)
        << " s\n";
    if (const std::size_t struck = countOf(logs[0], strike); serverSeconds > 0 && struck > 0) {
        char line[160];
        std::snprintf(line, sizeof line, "server processor time %.2f s over %.0f s: %.2f ms per relayed strike\n",
                      serverSeconds, took, 1000 * serverSeconds / static_cast<double>(struck));
        out << line;
    }
    bool ok = failure.empty() && static_cast<int>(samples.size()) >= o.racks;
    if (!failure.empty()) out << "FAILED: " << failure << "\n";
    for (int s = 0; s < 2; ++s)
        if (drives[s].exitCode != 0) {
            ok = false;
            out << "seat " << s << "'s drive exited with " << drives[s].exitCode << "\n";
        }
    // A sanitizer's report as the server stops (a leak) shows in its status alone.
    if (failure.empty() && server.exitCode != 0) {
        ok = false;
        out << "the server exited with " << server.exitCode << " when stopped\n";
    }

    out << "desync: " << (rest.desyncs.empty() ? "none" : "FOUND") << " (" << rest.agreed
        << " rest states agreed by both clients)\n";
    for (const auto& d : rest.desyncs) out << "  " << d << "\n";
    ok = ok && rest.desyncs.empty();
    // The server judges every shot itself; honest clients never disagree with its verdict.
    std::vector<std::string> disagreements;
    {
        std::istringstream in(logs[0]);
        for (std::string line; std::getline(in, line);)
            if (line.find("disagrees") != std::string::npos) disagreements.push_back(line);
    }
    out << "lines where a seat disagrees with the server: "
        << (disagreements.empty() ? "none" : std::to_string(disagreements.size())) << "\n";
    for (std::size_t k = 0; k < disagreements.size() && k < 10; ++k) out << "  " << disagreements[k] << "\n";
    ok = ok && disagreements.empty();
    // The server's copy runs every client's simulation: a ball it leaves off the table, or a
    // shot it cannot bring to rest within its frame limit, is a fault of the simulation that
    // every client shares, so no desync shows it.
    std::vector<std::string> strays, unended;
    {
        std::istringstream in(logs[0]);
        for (std::string line; std::getline(in, line);) {
            if (line.find("let it through the boundary") != std::string::npos) strays.push_back(line);
            if (line.find("not followed by the server's copy") != std::string::npos) unended.push_back(line);
        }
    }
    out << "balls left off the cloth, outside every pocket's mouth: "
        << (strays.empty() ? "none" : std::to_string(strays.size())) << "\n";
    for (std::size_t k = 0; k < strays.size() && k < 10; ++k) out << "  " << strays[k] << "\n";
    out << "shots not at rest after the server's frame limit: "
        << (unended.empty() ? "none" : std::to_string(unended.size())) << "\n";
    for (std::size_t k = 0; k < unended.size() && k < 10; ++k) out << "  " << unended[k] << "\n";
    ok = ok && strays.empty() && unended.empty();
    // Not a desync, but not a check either: one client never reported that shot's rest.
    out << "rest states one client alone reported (not compared): " << rest.unpaired.size() << "\n";
    for (const auto& d : rest.unpaired) out << "  " << d << "\n";

    if (grown.empty()) {
        out << "growth: not judged: no rack after the baseline rack " << baseline << "\n";
    } else {
        bool fine = true;
        for (const auto& g : grown) fine = fine && g.ok;
        out << "growth after rack " << baseline << " (baseline: the most of racks 1 to " << baseline << "; limit " << o.limit
            << " %): " << (fine ? "within" : "PAST THE LIMIT") << "\n";
        for (const auto& g : grown) {
            char row[160];
            std::snprintf(row, sizeof row, "  %-7s baseline %lld KiB, end %lld KiB, peak %lld KiB (%+.1f %%)%s\n",
                          g.process.c_str(), static_cast<long long>(g.baseKib), static_cast<long long>(g.endKib),
                          static_cast<long long>(g.peakKib), g.peakPercent, g.ok ? "" : "  <- too much");
            out << row;
        }
        ok = ok && fine;
    }

    std::size_t errors = 0;
    const char* const logNames[3] = {"server.log", "seat0.log", "seat1.log"};
    std::ostringstream errorText;
    for (int i = 0; i < 3; ++i) {
        const auto found = soak::errorLines(logs[i]);
        errors += found.size();
        for (std::size_t k = 0; k < found.size() && k < 10; ++k)
            errorText << "  " << logNames[i] << ": " << found[k] << "\n";
        if (found.size() > 10) errorText << "  " << logNames[i] << ": ... " << found.size() - 10 << " more\n";
    }
    out << "error lines: " << (errors == 0 ? "none" : std::to_string(errors)) << "\n" << errorText.str();
    ok = ok && errors == 0;
    out << "verdict: " << (ok ? "PASS" : "FAIL") << "\n";

    std::cout << out.str();
    std::ofstream(o.work / "report.txt") << out.str();
    return ok ? 0 : 1;
}
