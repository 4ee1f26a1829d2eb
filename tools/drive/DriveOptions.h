#pragma once
// DriveOptions: the command line of baize-drive.
//
//     baize-drive [--frames N] [--png N:FILE]... [--script FILE] [--size WxH] [--guest]
//                 [--no-flat-balls] [name=value | --window-attribute=value | --] ...
//
// --no-flat-balls fails the run (exit 1; the first offending frames and their count on
// standard error) when, after any frame, a flat ball picture can be seen while the 3D view
// shows the balls.
//
// The drive's own options may also be written --option=value. Everything else goes to the
// client unchanged, to be read as the client reads its own command line (start-up parameters
// and window attributes; it ignores what it does not know), so a malformed parameter is the
// client's to report, not the drive's. After "--" every argument is the client's. An
// argument that starts with "-", is not one of the drive's options and holds no "=" is taken
// for a mistyped option and refused.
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

    std::optional<std::int64_t> frames;  // absent: up to the last frame a --png or the script names
    std::vector<DrivePng> pngs;          // in command-line order
    std::string scriptPath;              // empty: no script
    int width = 950, height = 700;       // the stage (--size)
    bool guest = false;
    bool noFlatBalls = false;
    bool help = false;
    std::vector<std::string> clientArgs;

    // Replaces every field from `args` (without the program name). False on the first bad
    // argument, with error() saying which.
    bool parse(const std::vector<std::string>& args);
    const std::string& error() const { return error_; }

    static std::string usage();

private:
    std::string error_;
};
