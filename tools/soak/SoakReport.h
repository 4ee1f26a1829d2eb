#pragma once
// SoakReport: what a soak run's logs and memory samples say, apart from running it, so the
// verdict can be checked on made-up logs.
//  - desync: the server logs each rest state as each seated client reports it ("rest state N
//    at table T reported by seat S: PRINT"); the two seats' reports of one shot must carry one
//    print. The index starts again every rack, so reports are matched by rack and index,
//    however many shots one seat lags behind the other; each seat's rack is counted from its
//    own reports (its index going back) and the racks the server logged as ended. A shot only
//    one seat reported is listed apart: its prints cannot be compared;
//  - growth: each process's resident memory after the baseline rack may not pass the
//    baseline by more than the limit. The baseline is the most it held up to and with that
//    rack (a process's memory swings from rack to rack; the first racks show how far), and
//    the peak after it is judged, not only the end;
//  - error lines: any line of a log that says something went wrong.
#include <cstdint>
#include <string>
#include <vector>

namespace soak {

// One sample, taken when the server logged the end of a rack.
struct Sample {
    int rack = 0;                     // racks ended
    double seconds = 0;               // since the drives started
    int strikes = 0;                  // strikes the server relayed so far
    std::int64_t kib[3] = {0, 0, 0};  // resident memory: server, seat 0, seat 1
};
inline constexpr const char* kProcessNames[3] = {"server", "seat 0", "seat 1"};

struct RestStates {
    int agreed = 0;                     // reported by both seats with one print
    std::vector<std::string> desyncs;   // reported by both with different prints
    std::vector<std::string> unpaired;  // reported by one seat only: not compared
};
RestStates restStates(const std::string& serverLog, int table);

struct Growth {
    std::string process;
    std::int64_t baseKib = 0;  // the most up to and with the baseline rack
    std::int64_t endKib = 0, peakKib = 0;
    double peakPercent = 0;  // of the baseline
    bool ok = true;
};
// Nothing to judge (empty) while no sample comes after the baseline rack.
std::vector<Growth> growth(const std::vector<Sample>& samples, int baselineRack, double limitPercent);

// The lines of a log that say something went wrong: an error, a failure, an exception, an
// abort, a failed assertion, a crash, a sanitizer's report, a drive's complaint on standard
// error ("baize-drive: ..."), a verb that gave up.
std::vector<std::string> errorLines(const std::string& log);

// The table of samples, one rack a line.
std::string sampleTable(const std::vector<Sample>& samples);

// From a /proc/PID/status text: VmRSS in KiB, -1 when absent.
std::int64_t residentKib(const std::string& procStatus);

} // namespace soak
