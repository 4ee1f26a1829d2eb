#include "SoakReport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <utility>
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

namespace {

// "rest state N at table T reported by seat S: PRINT", read by hand: the index, the seat and
// the print, when the line is such a report for `table`.
struct Report {
    int index = 0;
    int seat = 0;
    std::string print;
};
bool readReport(const std::string& line, const std::string& atTable, Report& r) {
    static const std::string kRest = "rest state ";
    static const std::string kSeat = " reported by seat ";
    const std::size_t at = line.find(kRest);
    if (at == std::string::npos) return false;
    std::size_t p = at + kRest.size();
    const std::size_t digits = p;
    int index = 0;
    for (; p < line.size() && std::isdigit(static_cast<unsigned char>(line[p])) && p - digits < 9; ++p)
        index = index * 10 + (line[p] - '0');
    if (p == digits || line.compare(p, atTable.size(), atTable) != 0) return false;
    p += atTable.size();
    if (line.compare(p, kSeat.size(), kSeat) != 0) return false;
    p += kSeat.size();
    if (p + 3 > line.size() || (line[p] != '0' && line[p] != '1') || line.compare(p + 1, 2, ": ") != 0) return false;
    r.index = index;
    r.seat = line[p] - '0';
    std::size_t end = p + 3;
    while (end < line.size() && std::isxdigit(static_cast<unsigned char>(line[end]))) ++end;
    r.print = line.substr(p + 3, end - (p + 3));
    return !r.print.empty();
}

} // namespace

RestStates restStates(const std::string& serverLog, int table) {
    // The seats' reports of one shot carry one index in one rack, however far apart they
    // come: a client that lags reports late, and the other may be many shots on by then. A
    // report's rack is its seat's own count: it moves on when the seat's index goes back (a
    // new rack counts from the start again), and never stays behind the racks the server has
    // ended before the seat's report of the new rack (a rack the seat reported nothing of,
    // or only its first shots, is not taken for the one before). A late report whose index
    // still goes up belongs to the rack the seat was in, though the server has ended it.
    struct Shot {
        int index = 0;
        std::string print[2];
        bool seen[2] = {false, false};
    };
    std::vector<Shot> shots;
    std::map<std::pair<int, int>, std::size_t> byKey;  // (rack, index) -> shot
    int rack[2] = {-1, -1}, last[2] = {0, 0};
    int ended = 0;  // racks the server has ended so far
    const std::string atTable = " at table " + std::to_string(table);
    const std::string rackEnds[] = {"wins a rack" + atTable + ":", "wins a conceded match" + atTable + ":"};
    for (const std::string& line : lines(serverLog)) {
        if (line.find(rackEnds[0]) != std::string::npos || line.find(rackEnds[1]) != std::string::npos) {
            ++ended;
            continue;
        }
        Report r;
        if (!readReport(line, atTable, r)) continue;
        const int seat = r.seat;
        if (rack[seat] < 0) rack[seat] = ended;
        else if (r.index <= last[seat]) rack[seat] = std::max(rack[seat] + 1, ended);
        last[seat] = r.index;
        const auto key = std::make_pair(rack[seat], r.index);
        auto it = byKey.find(key);
        if (it == byKey.end() || shots[it->second].seen[seat]) {
            shots.push_back({r.index, {}, {false, false}});
            it = byKey.insert_or_assign(key, shots.size() - 1).first;
        }
        Shot& s = shots[it->second];
        s.seen[seat] = true;
        s.print[seat] = r.print;
    }
    RestStates out;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        const std::string which = "rest state " + std::to_string(s.index) + " (report " + std::to_string(i + 1) + ")";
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
