#pragma once
// DriveScript: the timed input of a drive, read from a script file.
//
// One action per line, `FRAME verb arguments`:
//     FRAME move X Y      FRAME down X Y      FRAME up X Y       FRAME click X Y
//     FRAME rdown X Y     FRAME rup X Y       FRAME wheel DELTA  FRAME key CODE
//     FRAME text "..."    FRAME resize W H    FRAME png FILE
// FRAME counts the drive's frame steps from 1; the actions of a frame are queued before that
// frame runs, in script order, except `png`, which saves the frame that step presented.
// Lines need not be in frame order. X, Y and DELTA are finite decimals (stage pixels,
// wheel notches), CODE a kit key code 1..255, W and H whole pixels 1..16384. Text is quoted,
// with the escapes \" \\ \n \t, and must be UTF-8; FILE is one word or quoted like text.
// "#" outside quotes starts a comment; blank lines are ignored.
//
// The first bad line stops the parse: error() gives its number and what is wrong, and no
// action of the script is kept, so a drive never runs half a script.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DriveAction {
    enum class Kind { Move, Down, Up, Click, RightDown, RightUp, Wheel, Key, Text, Resize, Png };

    std::int64_t frame = 0;
    Kind kind = Kind::Move;
    int line = 0;                // script line, for messages
    double x = 0, y = 0;         // pointer kinds
    double delta = 0;            // wheel notches, positive away from the user
    unsigned keyCode = 0;        // key
    int width = 0, height = 0;   // resize
    std::string text;            // text: what is typed; png: the file
};

class DriveScript {
public:
    struct Error {
        int line = 0;  // 0 when the file itself could not be read
        std::string message;
    };

    static constexpr std::int64_t maxFrame = 2147483647;
    static constexpr int maxSide = 16384;

    // Replaces the actions with those of `text`. False on the first bad line (see error()).
    bool parse(std::string_view text);
    // Reads and parses a file.
    bool load(const std::string& path);

    // In frame order; actions of one frame in script order.
    const std::vector<DriveAction>& actions() const { return actions_; }
    // The highest frame any action names, or 0 for an empty script.
    std::int64_t lastFrame() const { return actions_.empty() ? 0 : actions_.back().frame; }
    const Error& error() const { return error_; }

private:
    std::vector<DriveAction> actions_;
    Error error_;
};
