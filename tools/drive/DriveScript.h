#pragma once
// DriveScript: the timed input of a drive, read from a script file.
//
// One action per line, `FRAME verb arguments`:
//     FRAME move X Y      FRAME down X Y      FRAME up X Y       FRAME click X Y
//     FRAME rdown X Y     FRAME rup X Y       FRAME wheel DELTA  FRAME key CODE
//     FRAME text "..."    FRAME resize W H    FRAME png FILE
//     FRAME join TABLE    FRAME sit SEAT      FRAME start        FRAME answer yes|no
//     FRAME setup GAMETYPE RACETO CALLSHOTS   FRAME strike ANGLE POWER SPINX SPINY RAISE [POCKET]
//     FRAME quit         FRAME hear "..." [TIMES]  FRAME aim ANGLE POWER   FRAME wait FRAMES
//     FRAME place X Y    FRAME placeon BALL
//     FRAME say "..."     FRAME press PATH        FRAME type "..."
//     FRAME im UID "..."       FRAME hold
//     FRAME layout NAME   FRAME window W H      FRAME read PATH     FRAME snap FILE
// FRAME counts the drive's frame steps from 1; the actions of a frame are queued before that
// frame runs, in script order, except `png`, which saves the frame that step presented.
// Lines need not be in frame order. X, Y and DELTA are finite decimals (stage pixels,
// wheel notches), CODE a kit key code 1..255, W and H whole pixels 1..16384. Text is quoted,
// with the escapes \" \\ \n \t, and must be UTF-8; FILE is one word or quoted like text.
// "#" outside quotes starts a comment; blank lines are ignored.
//
// The table verbs act as the player would, through the client's own requests. They form one
// queue in script order: each waits, from its frame on, for the moment the player could do it
// (logged in; at a table; seated; a notice open; for a strike, the player's turn with the
// last shot at rest and judged), runs just before the first frame where it can, and holds
// back the table verbs after it. A verb played with a press is taken by the frame it runs
// in, and the next verb waits for that frame: a strike after an answer that hands the turn
// away waits for the turn to come back. So two drives at one table need no common clock: each
// player's shots wait for his turn.
//   join TABLE   watches table 0..39 from the lobby: a press on the watch button of the
//                table's row in the lobby's table list, after dragging the list's thumb
//                until the row shows (one step a frame);
//   sit SEAT     takes seat 0 or 1 of the table the player is at: a click on the table's
//                sit button once it shows (a bet or race-to then asks first);
//   start        presses the Start button of the table's game buttons once it is lit (both
//                seats taken);
//   setup ...    sets the table up in the set-up dialog, with game type 0..3 (8-, 9-, 6-,
//                15-ball), race-to 1..9 (the dialog's range) and call shots 0 or 1: a press
//                on the table's options button, presses on the rows' arrows and check box
//                until they show the values (one a frame), then on OK; only the host's rows
//                take input, so anyone else's OK sends the display settings alone;
//   answer WORD  presses Yes or No on the open notice (the push-out questions among them);
//                on a notice with only "Close", that;
//   strike ...   plays the cue ball with the pointer on the real widgets, as a player does
//                with the pointer control: a press on the cue ball, moves to aim, a second
//                press to set the shot, a drag on the power bar, a drag of the close-up's raise
//                slider, and a press and release on the close-up at the tip's place (a shot
//                aimed before is cancelled first with a right press). ANGLE is the direction
//                the cue ball is sent, in degrees clockwise from the table's +x (y down), any
//                finite value; POWER 0..100 percent; SPINX and SPINY the cue tip's offset from
//                the ball's centre (right and up positive) within the close-up's reach, a
//                length of at most 0.5928; RAISE the cue's raise 0..0.8; POCKET, at a table
//                with call shots, the pocket 0..5 pressed on its marker (at its centre, or where
//                a ball or the cue leaves it in reach) once the shot is set
//                (top left, top middle, top right, bottom right, bottom middle, bottom left).
//                The strike goes the moment the player may strike; a step that does not take
//                (the phase, the power, the raise, the tip) fails the run, naming it, unless
//                the turn went meanwhile: the strike then waits for the turn again. A tip asked
//                below the close-up's no-go line (the cue over a cushion: the cue ball near it,
//                struck away from it) is played where the close-up lifts it, up to 0.7337 with
//                the ball hanging over the cushion line, and the drive's line says so. The
//                server's aiming error moves the shot unless it runs with --exact-shots;
//   aim ...      the same up to the power, then leaves the shot set (the others see the cue);
//   wait FRAMES  lets that many frames pass before the next table verb;
//   place X Y    with the ball in hand on the player's turn, picks the cue ball up with a
//                right press on it, drags it to the point X Y in table units (0..2400 by
//                0..1200, y down) and puts it down with the right release; the client takes
//                the place (held back from the rails) or refuses it, and the drive logs which;
//   placeon BALL the same, onto where object ball 1..21 lies: a place the client refuses;
//   quit         ends the run (exit code 0) once a game has run at the player's table and
//                the match is over, the balls at rest;
//   say "..."    types the text into the shared chat input line and presses Enter, as a
//                player does: a press on the line (as `press` does), the text and the Enter
//                key (as `type` does with a line break); it waits for the line to show, within
//                the pointer's reach, in the lobby or at the player's table;
//   lobby ROW    chooses a lobby in the lobby-selection window: a click on the lobby's
//                "Lobby Select" tab, then, once the gateway page's rows show, a click on row
//                ROW (1..32, as numbered); the server's answer is the client's to show;
//   findmatch    a click on the lobby profile panel's "Find Match" button once the login is
//                taken; the server's pairing seats the player (then `start`, `quit`...);
//   press PATH   presses and releases the left button on the centre of the display object
//                the name path gives, of the part of it inside the window (a cover reaching
//                past the window's edge is pressed where it shows) ("noticeDlg/btnYes": the
//                object named btnYes whose
//                nearest named ancestor is named noticeDlg; unnamed objects between do not
//                count), once it is on the stage, shown, and reached by the pointer there
//                (nothing covers it, it takes input). Of several, the topmost. It needs no
//                login, so it also works on the title page;
//   type "..."   types the text into the field that holds the focus, once one does; a line
//                break ("\n") in it is a press of the Enter key;
//   im UID "..."  sends an instant message to the player whose uid is UID, as a player does:
//                a double click on that player's row in the online-player list (in the lobby
//                or at a table), then, once the conversation's window shows, a click on its
//                input line, the text and the Enter key. It waits for the row to be in view
//                (the list shows its first rows). The row is found by the uid the server's
//                login result gave that player, not by a name: its client writes it in the
//                trace line "Update Image URL: uid: UID, ..." (BAIZE_TRACE=1), where a test or a person
//                reads it before writing this drive's script;
//   hold         holds the table verbs after it until the drive's standard input ends: a
//                test's word that something outside the client is ready (a server started
//                again), where the client itself has nothing to hear;
//   hear "..." [TIMES]
//                waits until a line the client writes through its trace (a message it took,
//                a chat line) contains the text in its message (the "Class.function: " the
//                log shows before it is not part of it), so a watcher stays exactly as long as it
//                must, however fast or slow its frames run; with TIMES (1 by default), until
//                that many lines since the run began have held it (the second "lobby shown":
//                back in the lobby after a table).
//   layout NAME  checks the screen as it stands (LayoutCheck.h) once it has settled: once the
//                boxes of its widgets have stayed the same for a number of frames (a pop-up
//                has slid in, a dialog has been laid out). The findings go to the log as
//                "layout NAME WxH: ..." lines, the allowed ones marked so, and end with a count
//                line; a later `layout` of the same NAME also compares the screen with that
//                earlier walk (the round trip's check: every widget back in its box). With
//                --layout-dir, the walk and its findings also go to NAME-WxH.txt there. NAME is
//                one word of letters, digits, "-" and "_";
//   window W H   resizes the window to W x H in script order (as `resize` does at its frame),
//                so a script can go to a size and back between two `layout` verbs;
//   read PATH    writes what the named object shows, once it is on the stage and shown: the
//                texts of the shown text fields in it, in display order, joined by " | ", in
//                the line "read PATH: ..." (of several such objects, the topmost), so a test
//                compares what a player sees with what the server holds;
//   snap FILE    saves the next frame the drive presents as a PNG picture (as `png` does,
//                but in script order: after what the verbs before it waited for).
// Before the first table verb after the login's how-to-play pop-up (or any later one) opens,
// the drive closes it as a player would, with a click on its cross, and the verb waits a frame
// (not before `hear`, `wait`, `quit` or `type`: typing needs no pointer, and the click would
// take the focus from the field being typed into).
// Each table verb writes a line of class "Drive" naming the frame it ran at; one that never
// ran (still waiting at the drive's last frame, or given up) is reported on standard error,
// with what it waited for, and fails the run. Without --frames a drive runs until its table
// verbs have run, so a script that ends with `quit` needs no frame count.
//
// The first bad line stops the parse: error() gives its number and what is wrong, and no
// action of the script is kept, so a drive never runs half a script.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DriveAction {
    // The table verbs come last, from Join on.
    enum class Kind { Move, Down, Up, Click, RightDown, RightUp, Wheel, Key, Text, Resize, Png, Join, Sit, Start, Setup, Answer, Strike, Quit, Hear, Aim, Wait, Place, PlaceOn, Say, Lobby, FindMatch, Press, Type, Im, Hold, Layout, Window, Read, Snap };
    bool tableVerb() const { return kind >= Kind::Join; }

    std::int64_t frame = 0;
    Kind kind = Kind::Move;
    int line = 0;                // script line, for messages
    double x = 0, y = 0;         // pointer kinds
    double delta = 0;            // wheel notches, positive away from the user
    unsigned keyCode = 0;        // key
    int width = 0, height = 0;   // resize
    std::string text;            // text, type: what is typed; png, snap: the file; hear: what is awaited; press, read: the path
    int table = 0, seat = 0;     // join, sit; lobby: the row, from 1
    int gameType = 0, raceTo = 1;  // setup
    bool flag = false;           // setup: call shots; answer: yes
    // strike: direction (degrees), power (percent), cue tip offset and raise
    double angle = 0, power = 0, spinX = 0, spinY = 0, raise = 0;
    int pocket = -1;           // strike: the called pocket, -1 none
    std::int64_t frames = 0;   // wait
    int ball = 0;              // placeon: the object ball
    std::string uid;           // im: the addressee
    int times = 1;             // hear: the lines with the text to wait for
};

class DriveScript {
public:
    struct Error {
        int line = 0;  // 0 when the file itself could not be read
        std::string message;
    };

    static constexpr std::int64_t maxFrame = 2147483647;
    static constexpr int maxSide = 16384;
    // What the cue-ball close-up can set: the tip offset's length and the cue's raise.
    static constexpr double maxSpin = 0.5928;
    static constexpr double maxRaise = 0.8;

    // Replaces the actions with those of `text`. False on the first bad line (see error()).
    bool parse(std::string_view text);
    // Reads and parses a file.
    bool load(const std::string& path);

    // In frame order; actions of one frame in script order.
    const std::vector<DriveAction>& actions() const { return actions_; }
    // The first action that needs the headless backend (pointer, key, text, resize, window,
    // png, snap), or null when the script holds other table verbs only.
    const DriveAction* firstHeadlessAction() const;
    // The highest frame any action names, or 0 for an empty script.
    std::int64_t lastFrame() const { return actions_.empty() ? 0 : actions_.back().frame; }
    const Error& error() const { return error_; }

private:
    std::vector<DriveAction> actions_;
    Error error_;
};
