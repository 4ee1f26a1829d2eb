/*
 * Turns the words of a command line into one options value, and builds the help text. A single
 * constant table holds the name, range and wording of each numeric option: parsing looks an
 * argument up there, checks its value against that row and phrases a refusal from it, and the help
 * text lists the same rows. Parsing prints nothing and throws nothing of its own; the outcome is
 * left in the help and error fields, so a caller has to look at those before using the rest.
 */
#include "DevServerOptions.h"

#include "DevLevels.h"
#include "rules/ShotClock.h"

#include <charconv>

namespace {

// Reads the whole text as one decimal number within min and max, both included, or gives nothing.
// from_chars skips no spaces and takes no plus sign, and for an unsigned type no minus sign
// either, so " 5", "+5" and "-5" are all refused, while "007" is 7.
std::optional<std::uint64_t> whole(const std::string& text, std::uint64_t min, std::uint64_t max) {
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end test catches trailing characters: "80x" parses as 80 but stops at the x. A number
    // too big for 64 bits comes back as an error code instead of wrapping, and one such as 70000
    // for a port parses well and then fails on the maximum of 65535.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return std::nullopt;
    return v;
}

// One row for each option that takes a number. The range is checked from min and max, but the user
// is told it through the text in needs, so the two have to be changed together.
struct Numeric {
    const char* name;
    std::uint64_t min, max;
    // Worded to follow "needs " in an error and the option's name in the help list, hence a phrase
    // without a capital or full stop.
    const char* needs;
    // What the least value means, where it is not plain.
    const char* least = nullptr;
};

// A value that would leave the server serving nobody is outside its range: no time-out of 0,
// which ends every connection before it is read, and no cap of 0, which turns everyone away.
constexpr Numeric kNumeric[] = {
    {"--port", 0, 65535, "a port from 0 to 65535", "0: a free one, printed at start"},
    {"--http-port", 0, 65535, "a port from 0 to 65535", "0: a free one, printed at start"},
    {"--seed", 0, 0xFFFFFFFFull, "a whole number below 2^32"},
    {"--shot-clock-grace", 0, 3600, "whole seconds from 0 to 3600"},
    {"--rest-grace", 0, 3600, "whole seconds from 0 to 3600", "0: the striker's report alone"},
    {"--login-timeout", 1, 3600, "whole seconds from 1 to 3600"},
    {"--max-connections", 1, 100000, "a count from 1 to 100000"},
    {"--max-http-connections", 1, 100000, "a count from 1 to 100000"},
    {"--http-timeout", 1, 3600, "whole seconds from 1 to 3600"},
    {"--peer-timeout", 1, 3600, "whole seconds from 1 to 3600"},
    {"--admin-tries", 0, 1000, "a count from 0 to 1000", "0: no bound"},
    {"--admin-budget", 0, 100000, "a count from 0 to 100000", "0: no bound"},
    {"--room-traffic", 0, 1u << 30, "bytes a second from 0 to 1073741824", "0: no bound"},
    {"--max-users", 1, 100000, "a count from 1 to 100000"},
    {"--starting-level", 0, 99, "a level from 0 to 99"},
    {"--starting-cash", 0, 0x7FFFFFFFull, "cents from 0 to 2147483647"},
};

// "  --name: its range (what its least value means)", a line each.
std::string ranges() {
    std::string text;
    for (const Numeric& n : kNumeric) {
        text += "    " + std::string(n.name) + ": " + n.needs;
        // With a least text a row reads "--admin-tries: a count from 0 to 1000 (0: no bound)";
        // without one it ends after the range.
        if (n.least) text += std::string(" (") + n.least + ")";
        text += "\n";
    }
    return text;
}

} // namespace

std::string DevServerOptions::usage() {
    // Taken from the rules' constant so that the help follows it. The defaults quoted in the text
    // below are typed out by hand and must be edited when the defaults themselves change.
    const std::string clock = std::to_string(rules::kShotClockSeconds);
    return "usage: baize-devserver [--port P] [--http-port H] [--seed S] [--admin-password W]\n"
           "                       [--member-token T]\n"
           "                       [--shot-clock-grace SECONDS] [--rest-grace SECONDS]\n"
           "                       [--login-timeout SECONDS] [--max-connections N] [--max-users N]\n"
           "                       [--max-http-connections N] [--http-timeout SECONDS]\n"
           "                       [--admin-tries N] [--admin-budget N]\n"
           "                       [--exact-shots] [--starting-level L]\n"
           "                       [--starting-cash CENTS] [--room-traffic BYTES]\n"
           "                       [--peer-timeout SECONDS]\n"
           "  without --http-port the HTTP port is the game port + 1, or a free one;\n"
           "  the administrator password may also come from BAIZE_ADMIN_PASSWORD;\n"
           "  --member-token T turns on the member sign-in road with that fake token\n"
           "  (also BAIZE_MEMBER_TOKEN); its redirect page is /fblogin2.php on the HTTP port;\n"
           "  the shot clock is every client's " + clock +
           " s (the player fouls when it runs out);\n"
           "  --shot-clock-grace lengthens only the server's own wait after it, before the\n"
           "  server calls time itself on a shooter whose client sent nothing (default 30);\n"
           "  --max-connections counts game connections, --max-http-connections HTTP ones;\n"
           "  both come down at start to what the descriptor limit (ulimit -n) holds beside\n"
           "  the listening sockets and open files, and the server says so;\n"
           "  a newcomer past --max-connections takes the slot, told the server is full, of:\n"
           "    the oldest connection with no login read and no whole message waiting;\n"
           "    else the administrator login held for --admin-budget that would be compared\n"
           "    last (most failures from its address, then from its connection);\n"
           "    else the oldest member login waiting for its sign-in;\n"
           "  with every slot logged in it is told the server is full and closed;\n"
           "  a newcomer past --max-http-connections takes a slot of the address holding\n"
           "  the most (its own when it holds as many): the oldest request whose head is\n"
           "  not whole (a silent one after its first second, or once read and found\n"
           "  silent when the newcomer's request came); else, of the requests waiting for a\n"
           "  new picture, the one that would be answered last (never the one made next); a\n"
           "  request being answered keeps its slot; with none to give, newcomers wait while\n"
           "  a silent one is in its first second, in the server's own line (64), requests\n"
           "  first, then the address holding the fewest slots; a full line turns away its\n"
           "  oldest silent one of the address holding the most; newcomers are refused\n"
           "  otherwise; a new picture is made only while fewer than half the HTTP slots\n"
           "  hold answers still going out;\n"
           "  --http-timeout closes an HTTP connection that sends and takes nothing that\n"
           "  long (default 10), and a request waiting longer for a new picture is told the\n"
           "  server is busy (503);\n"
           "  --peer-timeout SECONDS: a game connection whose peer answers nothing that long\n"
           "  (its machine or link gone: no data, no acknowledgment of what it is sent, no\n"
           "  answer to the keep-alive probes sent after half of it in silence) is ended as\n"
           "  a drop, within that time and a second (default 30) of the last thing heard\n"
           "  from it, whatever it was sent meanwhile; the stayer wins as on any drop; so is\n"
           "  one that reads nothing that long while its buffers are full, as too slow;\n"
           "  a connection is closed after --admin-tries wrong administrator passwords, and\n"
           "  once --admin-budget of them failed in a second (from any address) the next\n"
           "  password waits for a later second, behind those of connections that failed\n"
           "  fewer times; 0: no such bound;\n"
           "  --room-traffic BYTES: the average rate, bytes a second, at which one\n"
           "  connection's messages may make each other user of its lobby take output\n"
           "  (default 8192); it may run 4 s of that rate ahead (the burst: 4 x BYTES)\n"
           "  before its input waits unread; the connections that owe share the room's\n"
           "  rate, 4 x BYTES a second, each at most BYTES; the administrator's messages\n"
           "  are not charged; 0: no bound at all;\n"
           "  the numbers each option takes:\n" +
           ranges() + "  levels: " + DevLevels::Rule();
}

// Reads the arguments from left to right, so a repeated option keeps its last value. The first
// error ends the reading and leaves the fields set before it as they are. The list must start with
// the first option: a program name in front would be refused as an unknown one.
DevServerOptions DevServerOptions::parse(const std::vector<std::string>& args) {
    DevServerOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool hasValue = false;
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            // Only the first equals sign splits, so "--admin-password=a=b" gives the value "a=b".
            // The value is cut out before name is shortened, as both come from the same string.
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            // Kept apart from the value itself: "--member-token=" has a value, an empty one, and
            // must not swallow the next argument.
            hasValue = true;
        }
        // Reading goes on after a help request, so help and error can both be set by one command
        // line.
        if (name == "--help" || name == "-h") {
            o.help = true;
            continue;
        }
        // Tested ahead of the table lookup, which would otherwise call it merely unknown.
        if (name == "--shot-clock") {
            o.error = "--shot-clock is gone: the shot clock is every client's " +
                      std::to_string(rules::kShotClockSeconds) +
                      " s; --shot-clock-grace SECONDS lengthens the server's own wait after it";
            return o;
        }
        // A switch without a value: "--exact-shots=1" does not match here and ends as an unknown
        // option.
        if (name == "--exact-shots" && !hasValue) {
            o.exactShots = true;
            continue;
        }
        const Numeric* numeric = nullptr;
        for (const Numeric& n : kNumeric)
            if (name == n.name) numeric = &n;
        // Comes before a value is looked for, so a misspelt last option is reported as unknown and
        // not as lacking a value.
        if (!numeric && name != "--admin-password" && name != "--member-token") {
            o.error = "unknown option \"" + name + "\"";
            return o;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                o.error = name + " needs a value";
                return o;
            }
            // Moves the loop's index on, so the value is not read again as an option. The next
            // argument is taken whatever it looks like: "--port --seed" makes "--seed" the port's
            // value, which the number check then refuses.
            value = args[++i];
        }
        // Text options have no range. Even an empty value sets the optional, which keeps it
        // distinct from an option that was not given.
        if (!numeric) {
            if (name == "--member-token") o.memberToken = value;
            else o.adminPassword = value;
            continue;
        }
        const auto v = whole(value, numeric->min, numeric->max);
        if (!v) {
            o.error = name + " needs " + numeric->needs + ", not \"" + value + "\"";
            return o;
        }
        // Fits for every row but the seed, whose maximum of 4294967295 is beyond a 32-bit int; the
        // seed is therefore converted from the unsigned 64-bit value instead. The largest other
        // maximum, 2147483647 for the starting cash, just fits.
        const int n = static_cast<int>(*v);
        // The final else stands for --max-connections, so a new table row needs a branch of its
        // own here, or its number would land in that field without any error.
        if (name == "--port") o.port = n;
        else if (name == "--http-port") o.httpPort = n;
        else if (name == "--seed") o.seed = static_cast<std::uint32_t>(*v);
        else if (name == "--shot-clock-grace") o.shotClockGraceSeconds = n;
        else if (name == "--rest-grace") o.restGraceSeconds = n;
        else if (name == "--login-timeout") o.loginTimeoutSeconds = n;
        else if (name == "--max-users") o.maxUsers = n;
        else if (name == "--starting-level") o.startingLevel = n;
        else if (name == "--starting-cash") o.startingCash = n;
        else if (name == "--max-http-connections") o.maxHttpConnections = n;
        else if (name == "--http-timeout") o.httpTimeoutSeconds = n;
        else if (name == "--peer-timeout") o.peerTimeoutSeconds = n;
        else if (name == "--admin-tries") o.adminTries = n;
        else if (name == "--admin-budget") o.adminFailuresPerSecond = n;
        else if (name == "--room-traffic") o.roomTrafficPerSecond = *v;
        else o.maxConnections = n;
    }
    // Each value has been checked alone, not against the others: --max-users 500 is accepted
    // beside the default of 256 connections.
    return o;
}
