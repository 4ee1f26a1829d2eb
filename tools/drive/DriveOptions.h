#pragma once
// DriveOptions: the command line of baize-drive.
//
//     baize-drive [--frames N] [--png N:FILE]... [--script FILE] [--size WxH] [--guest] [--hold-quit]
//                 [--no-flat-balls] [--window] [--frame-times FILE] [--http] [--layout-dir DIR]
//                 [--layout-hold] [--layout-sweep]
//                 [name=value | --window-attribute=value | --] ...
//
// --no-flat-balls fails the run (exit 1; the first offending frames and their count on
// standard error) when, after any frame, a flat ball picture can be seen while the 3D view
// shows the balls.
//
// --window runs the client on the real window backend, with its real clock and frame pacing,
// so what a frame costs there can be measured; the script's table verbs still play (a script
// with pointer, key, text, resize or png lines is refused, as is --png: those need the
// headless backend). --frame-times FILE writes each frame's time to FILE (see FrameTimes.h);
// with either, the drive ends with a summary of the frame times on standard error.
//
// The drive's own options may also be written --option=value. Everything else goes to the
// client unchanged, to be read as the client reads its own command line (start-up parameters
// name=value and window attributes), so a malformed value is the client's to report, not the
// drive's. After "--" every argument is the client's. An argument that is neither one of the
// drive's options, nor name=value, nor a window attribute is refused, as the client refuses it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DrivePng {
    std::int64_t frame = 0;
    std::string file;
};

class DriveOptions {
public:
    static constexpr std::int64_t maxFrames = 2147483647;
    static constexpr int maxSide = 16384;
    // Without --frames, a script's table verbs may wait this many frames at most (a guard
    // against a run that never ends, not a pace: the drive waits on events, see Drive.h).
    static constexpr std::int64_t defaultVerbFrames = 1000000;

    std::optional<std::int64_t> frames;  // absent: up to the last frame a --png or the script names
    std::vector<DrivePng> pngs;          // in command-line order
    std::string scriptPath;              // empty: no script
    int width = 950, height = 700;       // the stage (--size)
    bool guest = false;
    // A quit that could run also waits for standard input to end, so a harness can let the
    // drives at one table leave together once every one of them is done.
    bool holdQuit = false;
    bool noFlatBalls = false;
    bool window = false;         // the real window backend in place of the headless one
    // HTTP goes to the network (a development server's gateway page) on the headless backend,
    // whose requests otherwise fail unanswered.
    bool http = false;
    std::string frameTimesPath;  // empty: no file of frame times
    std::string layoutDir;       // empty: the layout verbs write to the log only
    // Each layout verb holds the verbs after it until a line (or the end) on standard input:
    // a harness takes its picture of the screen meanwhile.
    bool layoutHold = false;
    // Every screen the run reaches is walked and put through a resize round trip (LayoutSweep.h).
    bool layoutSweep = false;
    // --soak-racks N: after the script's verbs, play random legal shots until N racks have
    // ended at the player's table (SoakPlayer.h), then quit; --soak-seed S seeds the choices.
    int soakRacks = 0;
    std::uint64_t soakSeed = 1;
    bool help = false;
    std::vector<std::string> clientArgs;

    // Replaces every field from `args` (without the program name). False on the first bad
    // argument, with error() saying which.
    bool parse(const std::vector<std::string>& args);
    const std::string& error() const { return error_; }

    static std::string usage();

    // A moment handed over in the environment (BAIZE_DRIVE_GIVE_UP_AT, Drive.h): milliseconds
    // of the monotonic clock, a whole number above 0; none for anything else.
    static std::optional<std::int64_t> parseMoment(const std::string& text);

private:
    std::string error_;
};
