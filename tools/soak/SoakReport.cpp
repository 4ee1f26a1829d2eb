#include "SoakReport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <regex>
#include <sstream>

namespace soak {

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

RestStates restStates(const std::string& serverLog, int table) {
    constexpr std::ptrdiff_t kReach = 4;
    struct Shot {
        std::string index;
        std::string print[2];
        bool seen[2] = {false, false};
        bool closed = false;
    };
    std::vector<Shot> shots;
    const std::regex report("rest state ([0-9]+) at table " + std::to_string(table) +
                            " reported by seat ([01]): ([0-9a-f]+)");
    for (const std::string& line : lines(serverLog)) {
        std::smatch m;
        if (!std::regex_search(line, m, report)) continue;
        const int seat = m[2].str() == "1" ? 1 : 0;
        // The reports of one shot come within a few shots of each other (a client that lags
        // reports late, never a rack late): a shot still missing a report further back, or
        // with a later shot of its index begun since, stays without it.
        const auto recent = shots.size() > kReach ? shots.end() - kReach : shots.begin();
        auto open = std::find_if(recent, shots.end(),
                                 [&](const Shot& s) { return s.index == m[1].str() && !s.closed && !s.seen[seat]; });
        if (open == shots.end()) {
            for (Shot& s : shots)
                if (s.index == m[1].str()) s.closed = true;
            shots.push_back({m[1].str(), {}, {false, false}, false});
            open = shots.end() - 1;
        }
        open->seen[seat] = true;
        open->print[seat] = m[3].str();
    }
    RestStates out;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        const std::string which = "rest state " + s.index + " (report " + std::to_string(i + 1) + ")";
        if (!s.seen[0] || !s.seen[1])
            out.unpaired.push_back(which + " reported by seat " + (s.seen[0] ? "0" : "1") + " only");
        else if (s.print[0] != s.print[1])
            out.desyncs.push_back(which + ": seat 0 " + s.print[0] + ", seat 1 " + s.print[1]);
        else
            ++out.agreed;
    }
    return out;
}

std::vector<Growth> growth(const std::vector<Sample>& samples, int baselineRack, double limitPercent) {
    std::vector<Growth> out;
    const auto base =
        std::find_if(samples.begin(), samples.end(), [&](const Sample& s) { return s.rack == baselineRack; });
    if (base == samples.end() || base + 1 == samples.end()) return out;
    for (int p = 0; p < 3; ++p) {
        Growth g;
        g.process = kProcessNames[p];
        for (auto it = samples.begin(); it != base + 1; ++it) g.baseKib = std::max(g.baseKib, it->kib[p]);
        g.endKib = samples.back().kib[p];
        for (auto it = base + 1; it != samples.end(); ++it) g.peakKib = std::max(g.peakKib, it->kib[p]);
        g.peakPercent =
            g.baseKib > 0 ? 100.0 * static_cast<double>(g.peakKib - g.baseKib) / static_cast<double>(g.baseKib) : 0;
        g.ok = g.baseKib > 0 && g.peakPercent <= limitPercent;
        out.push_back(g);
    }
    return out;
}

std::vector<std::string> errorLines(const std::string& log) {
    static const char* const words[] = {
        "error",     "fail",         "exception",        "abort",   "assert",     "crash",
        "sanitizer", "segmentation", "terminate called", "gave up", "core dumped"};
    std::vector<std::string> out;
    for (const std::string& line : lines(log)) {
        const std::string l = lower(line);
        const bool bad = l.rfind("baize-drive:", 0) == 0 ||
                         std::any_of(std::begin(words), std::end(words),
                                     [&](const char* w) { return l.find(w) != std::string::npos; });
        if (bad) out.push_back(line);
    }
    return out;
}

std::string sampleTable(const std::vector<Sample>& samples) {
    std::string out = " rack   time s  strikes   server KiB   seat 0 KiB   seat 1 KiB\n";
    char row[128];
    for (const Sample& s : samples) {
        std::snprintf(row, sizeof row, "%5d %8.1f %8d %12lld %12lld %12lld\n", s.rack, s.seconds, s.strikes,
                      static_cast<long long>(s.kib[0]), static_cast<long long>(s.kib[1]),
                      static_cast<long long>(s.kib[2]));
        out += row;
    }
    return out;
}

std::int64_t residentKib(const std::string& procStatus) {
    for (const std::string& line : lines(procStatus)) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        long long kib = -1;
        if (std::sscanf(line.c_str() + 6, "%lld", &kib) == 1) return kib;
    }
    return -1;
}

} // namespace soak
