/*
 * Turns the command line of baize-drive into the fields of DriveOptions. One pass over the
 * arguments sorts them into the drive's own options and those handed on to the client in
 * clientArgs, with numbers going through one strict reader. Rules that involve two options are
 * checked after the pass, so the order in which they were given does not matter. The first bad
 * argument ends the parse with a message in error_.
 */
#include "DriveOptions.h"

#include <charconv>

namespace {

// The whole text has to be a decimal number from lo to hi. from_chars takes no leading blank or
// plus sign and reports overflow through ec, and the test of p against end refuses trailing
// characters: "12x" reads 12, stops at the x and gives none.
std::optional<std::int64_t> wholeNumber(std::string_view s, std::int64_t lo, std::int64_t hi) {
    std::int64_t v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || p != end || v < lo || v > hi) return std::nullopt;
    return v;
}

// What the client's own command line takes (the client refuses anything else).
bool clientArgument(const std::string& a) {
    // The search for "=" starts at index 1 so that the name before it has at least one character:
    // "a=" passes with an empty value, while "=b" does not.
    return a.starts_with("--window-") || (a.size() >= 2 && a.find('=', 1) != std::string::npos);
}

} // namespace

// Only the frame limit is filled in from its constant. The stage size and the soak seed shown as
// defaults are plain text, so they must be changed together with the initial values in
// DriveOptions.h.
std::string DriveOptions::usage() {
    return "usage: baize-drive [--frames N] [--png N:FILE]... [--script FILE] [--size WxH] [--guest] [--hold-quit]\n"
           "                   [--no-flat-balls] [--window] [--frame-times FILE] [--http] [--layout-dir DIR] [--layout-hold]\n"
           "                   [--layout-sweep]\n"
           "                   [--soak-racks N [--soak-seed S]]\n"
           "                   [name=value | --window-ATTRIBUTE=value]... [-- client arguments]\n"
           "  --frames N      the last frame to run; without it the run lasts to the last frame a\n"
           "                  --png or the script names, and on until the script's table verbs\n"
           "                  have run (at most " + std::to_string(defaultVerbFrames) + " frames)\n"
           "  --png N:FILE    save frame N as a PNG picture\n"
           "  --script FILE   timed input and table verbs (tools/drive/DriveScript.h)\n"
           "  --size WxH      the stage's size (950x700)\n"
           "  --guest         log in as a guest from the title page\n"
           "  --hold-quit     a quit that could run also waits for standard input to end\n"
           "  --http          HTTP requests (the gateway page, pictures) go to the network, as the\n"
           "                  client's own do, in place of failing on the headless backend\n"
           "  --no-flat-balls fail the run when a flat ball picture shows over the 3D balls\n"
           "  --window        run on a real window (real clock and pacing) in place of the headless\n"
           "                  backend; the script may hold table verbs only, and --png is refused\n"
           "  --frame-times FILE\n"
           "                  write each frame's time in the program (the frame step less the wait\n"
           "                  for the next frame slot), its present's share and what the table\n"
           "                  showed to FILE; with it or --window the run ends with a summary of\n"
           "                  the frame times on standard error\n"
           "  --layout-dir DIR\n"
           "                  the script's layout verbs also write each walk and its findings to\n"
           "                  DIR/NAME-WxH.txt\n"
           "  --layout-hold   after each layout verb the verbs wait for a line on standard input\n"
           "                  (or its end), so a picture can be taken of the screen walked\n"
           "  --layout-sweep  walk every screen the run reaches once it has settled, and again after\n"
           "                  a resize away and back; any finding the layout check does not allow\n"
           "                  fails the run (with --layout-dir, the sweep's record goes there too)\n"
           "  --soak-racks N  after the script's verbs, play random legal shots (a placed ball in\n"
           "                  hand, an answer to any notice) until N racks have ended at the\n"
           "                  player's table, then quit as the script's quit does\n"
           "  --soak-seed S   the seed of the soak's choices (1)\n"
           "  --help          this text\n"
           "Other arguments go to the client: start-up parameters name=value and window attributes.\n"
           "BAIZE_TRACE=1 writes the client's trace lines to standard error.";
}

// A false return leaves the fields partly filled, with whatever came before the bad argument, so
// they are usable only after true.
bool DriveOptions::parse(const std::vector<std::string>& args) {
    *this = DriveOptions();
    // Stores the message and returns false, so a check can leave parse in one statement.
    auto fail = [this](std::string message) {
        error_ = std::move(message);
        return false;
    };
    bool clientOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Window attributes are taken out before the option names are compared, so "--window-x=1"
        // goes to the client while a bare "--window" remains the drive's flag. After "--" even
        // "--frames=5" is the client's, and a second "--" is refused because it holds no "=".
        if (clientOnly || a.starts_with("--window-")) {
            if (!clientArgument(a))
                return fail("client argument " + std::to_string(i + 1) + " is neither a window attribute nor name=value");
            clientArgs.push_back(a);
            continue;
        }
        if (a == "--") {
            clientOnly = true;
            continue;
        }
        // Parsing goes on after the help flag, so a bad argument later in the line still makes
        // parse fail.
        if (a == "--help" || a == "-h") {
            help = true;
            continue;
        }
        // The drive's options, as "--option value" or "--option=value".
        std::string name = a, value;
        bool inlineValue = false;
        // Only arguments with two leading dashes are split, and at the first "=", so a value may
        // contain more of them: "--png=5:a=b.png" gives the value "5:a=b.png". A start-up
        // parameter such as "name=value" stays whole in name and matches no option below.
        if (a.starts_with("--")) {
            if (auto eq = a.find('='); eq != std::string::npos) {
                name = a.substr(0, eq);
                value = a.substr(eq + 1);
                inlineValue = true;
            }
        }
        // Each name listed here needs its own branch further down. The last branch there is a
        // plain else that reads WxH, so a name added only here would be parsed as a size.
        const bool takesValue = name == "--frames" || name == "--png" || name == "--script" || name == "--size" ||
                                name == "--frame-times" || name == "--soak-racks" || name == "--soak-seed" ||
                                name == "--layout-dir";
        // The chain yields the address of the matching field, or null, which skips the block.
        // Repeating a flag changes nothing.
        if (bool* flag = name == "--guest"           ? &guest
                         : name == "--hold-quit"     ? &holdQuit
                         : name == "--no-flat-balls" ? &noFlatBalls
                         : name == "--window"        ? &window
                         : name == "--http"          ? &http
                         : name == "--layout-hold"   ? &layoutHold
                         : name == "--layout-sweep"  ? &layoutSweep
                                                     : nullptr) {
            if (inlineValue) return fail(name + " takes no value");
            *flag = true;
            continue;
        }
        // What is left is not an option of the drive. With an "=" it goes to the client even when
        // it starts with dashes; without one, the message depends on whether it looks like an
        // option.
        if (!takesValue) {
            if (!clientArgument(a))
                return fail(a.starts_with("-") ? "unknown option " + a
                                               : "argument " + std::to_string(i + 1) + " is neither an option nor name=value");
            clientArgs.push_back(a);
            continue;
        }
        // The next argument is taken as the value whatever it looks like: "--script --guest" makes
        // "--guest" the script's path and leaves the guest flag off.
        if (!inlineValue) {
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            value = args[++i];
        }
        // Zero is accepted here, though pictures count frames from 1. A repeated --frames replaces
        // the earlier value.
        if (name == "--frames") {
            auto n = wholeNumber(value, 0, maxFrames);
            if (!n) return fail("--frames needs a whole number of frames, not \"" + value + "\"");
            frames = *n;
        } else if (name == "--png") {
            // The first colon ends the frame number, so the file name may hold colons itself.
            // Without a colon n is empty and the test below stops before it computes colon + 1;
            // "12:" fails there because nothing follows the colon.
            auto colon = value.find(':');
            auto n = colon == std::string::npos ? std::nullopt
                                                : wholeNumber(std::string_view(value).substr(0, colon), 1, maxFrames);
            if (!n || colon + 1 >= value.size())
                return fail("--png needs FRAME:FILE with a frame from 1, not \"" + value + "\"");
            pngs.push_back({*n, value.substr(colon + 1)});
        } else if (name == "--soak-racks" || name == "--soak-seed") {
            // Both ranges start at zero or above and the rack limit fits an int, so the casts
            // below lose nothing.
            auto n = name == "--soak-racks" ? wholeNumber(value, 1, 1000000) : wholeNumber(value, 0, maxFrames);
            if (!n) return fail(name + " needs a whole number" + (name == "--soak-racks" ? " of racks from 1" : "") +
                                ", not \"" + value + "\"");
            if (name == "--soak-racks") soakRacks = static_cast<int>(*n);
            else soakSeed = static_cast<std::uint64_t>(*n);
        } else if (name == "--script" || name == "--frame-times" || name == "--layout-dir") {
            // The reference picks the field, so one set of checks serves the three paths. As an
            // empty value is refused first, a path that is not empty means the option was already
            // given.
            std::string& path = name == "--script" ? scriptPath : name == "--layout-dir" ? layoutDir : frameTimesPath;
            if (value.empty()) return fail(name + " needs a file");
            if (!path.empty()) return fail(name + " given twice");
            path = value;
        } else {
            // The split is at the first "x": "800x600x2" leaves "600x2" for the height, which is
            // refused. The fields are set only once both sides are good.
            auto x = value.find('x');
            auto w = x == std::string::npos ? std::nullopt : wholeNumber(std::string_view(value).substr(0, x), 1, maxSide);
            auto h = x == std::string::npos ? std::nullopt : wholeNumber(std::string_view(value).substr(x + 1), 1, maxSide);
            if (!w || !h)
                return fail("--size needs WxH with sides from 1 to " + std::to_string(maxSide) + ", not \"" + value + "\"");
            width = static_cast<int>(*w);
            height = static_cast<int>(*h);
        }
    }
    // Pictures are read back from the headless backend; a real window keeps none.
    if (window && !pngs.empty()) return fail("--png needs the headless backend; it cannot go with --window");
    // The sweep resizes the window itself, which only the headless backend lets it do.
    if (window && layoutSweep) return fail("--layout-sweep needs the headless backend; it cannot go with --window");
    // A picture of a frame that will never run is a mistake the drive can see before it starts.
    if (frames) {
        // Done after the loop because --frames may follow --png. With --frames 10 a picture of
        // frame 10 is accepted and one of frame 11 is refused.
        for (const auto& p : pngs)
            if (p.frame > *frames)
                return fail("--png " + std::to_string(p.frame) + ":" + p.file + " is after the last frame (" +
                            std::to_string(*frames) + ")");
    }
    return true;
}

// Zero, a negative number, a fraction or a value too large for 64 bits all give none, the same as
// text that is no number.
std::optional<std::int64_t> DriveOptions::parseMoment(const std::string& text) {
    return wholeNumber(text, 1, INT64_MAX);
}
