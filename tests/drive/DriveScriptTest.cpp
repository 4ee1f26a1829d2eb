// DriveScript: each command read into its action, the order actions run in, and bad lines
// refused with their line number.
#include "DriveScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using K = DriveAction::Kind;

// Parses a script of one command and hands back a copy of its action, because the script object
// dies with the call. The checks are EXPECT rather than ASSERT since googletest's ASSERT macros
// return without a value and so cannot stand in a function that returns one. The caller therefore
// goes on after a failure here, and its own checks may fail as well.
DriveAction only(const std::string& text) {
    DriveScript s;
    EXPECT_TRUE(s.parse(text)) << text << " -> line " << s.error().line << ": " << s.error().message;
    EXPECT_EQ(s.actions().size(), 1u) << text;
    // Calling front() on an empty vector is undefined, so a refused line yields a default action
    // and the test fails by its checks instead of crashing.
    return s.actions().empty() ? DriveAction{} : s.actions().front();
}

// Each row uses frame 3 and differs in command, numbers and spacing. Decimals, negative positions
// and exponents are accepted ("1e2" reads as 100), and tabs or runs of spaces separate words as a
// single space does.
TEST(DriveScript, PointerCommandsCarryTheirButtonAndPosition) {
    struct Case {
        const char* line;
        K kind;
        double x, y;
    };
    const Case cases[] = {
        {"3 move 10 20", K::Move, 10, 20},
        {"3 down 1.5 -2", K::Down, 1.5, -2},
        {"3 up 0 0", K::Up, 0, 0},
        {"3 click 475 560", K::Click, 475, 560},
        {"3 rdown 1e2 7", K::RightDown, 100, 7},
        {"3\trup   8\t9", K::RightUp, 8, 9},
    };
    for (const auto& c : cases) {
        DriveAction a = only(c.line);
        EXPECT_EQ(a.frame, 3) << c.line;
        EXPECT_EQ(a.kind, c.kind) << c.line;
        // Exact comparison is sound here: the coordinates in the table, such as 1.5 and -2, are
        // values a double holds without rounding.
        EXPECT_EQ(a.x, c.x) << c.line;
        EXPECT_EQ(a.y, c.y) << c.line;
    }
}

// The commands here fill different fields of the action: a signed, fractional delta for the wheel,
// a whole key code, whole pixels for a resize, and the text field for a picture's file name.
TEST(DriveScript, WheelKeyResizeAndPngArguments) {
    DriveAction wheel = only("1 wheel -2.5");
    EXPECT_EQ(wheel.kind, K::Wheel);
    EXPECT_EQ(wheel.delta, -2.5);

    DriveAction key = only("2 key 13");
    EXPECT_EQ(key.kind, K::Key);
    EXPECT_EQ(key.keyCode, 13u);

    DriveAction resize = only("4 resize 1280 800");
    EXPECT_EQ(resize.kind, K::Resize);
    EXPECT_EQ(resize.width, 1280);
    EXPECT_EQ(resize.height, 800);

    DriveAction bare = only("5 png shots/after.png");
    EXPECT_EQ(bare.kind, K::Png);
    EXPECT_EQ(bare.text, "shots/after.png");

    // Quotes let a file name hold a space and a '#'. Unquoted, the space would end the argument
    // and the '#' could start a comment, so the name must come back whole and without its quotes.
    DriveAction quoted = only("6 png \"with space#1.png\"");
    EXPECT_EQ(quoted.text, "with space#1.png");
}

// The layout check's verbs: a walk's name becomes part of a file name; the window's size is
// set in the table verbs' order, so it needs the headless backend like resize.
TEST(DriveScript, LayoutAndWindowArguments) {
    DriveAction layout = only("1 layout set-up_2");
    EXPECT_EQ(layout.kind, K::Layout);
    EXPECT_EQ(layout.text, "set-up_2");
    EXPECT_TRUE(layout.tableVerb());

    DriveScript script;
    ASSERT_TRUE(script.parse("1 layout lobby\n1 window 1920 1080\n"));
    // Both commands are on frame 1, so they keep their script order and index 1 is the window
    // line. The reference points into the script's own list and is good only while that script
    // lives and is not parsed again.
    const DriveAction& window = script.actions()[1];
    EXPECT_EQ(window.kind, K::Window);
    EXPECT_EQ(window.width, 1920);
    EXPECT_EQ(window.height, 1080);
    ASSERT_NE(script.firstHeadlessAction(), nullptr);
    EXPECT_EQ(script.firstHeadlessAction()->line, 2);
}

// What a player sees, read and pictured in the table verbs' order: a read names a widget by
// its path and needs no backend; a snap saves a picture, so it needs the headless backend.
TEST(DriveScript, ReadAndSnapArguments) {
    DriveAction read = only("1 read lobbyProfileDisp");
    EXPECT_EQ(read.kind, K::Read);
    EXPECT_EQ(read.text, "lobbyProfileDisp");
    EXPECT_TRUE(read.tableVerb());

    DriveScript script;
    ASSERT_TRUE(script.parse("1 read betDlg/betDisp\n1 snap \"award 1.png\"\n"));
    EXPECT_EQ(script.actions()[0].text, "betDlg/betDisp");
    const DriveAction& snap = script.actions()[1];
    EXPECT_EQ(snap.kind, K::Snap);
    EXPECT_EQ(snap.text, "award 1.png");
    EXPECT_TRUE(snap.tableVerb());
    ASSERT_NE(script.firstHeadlessAction(), nullptr);
    EXPECT_EQ(script.firstHeadlessAction()->line, 2);
}

TEST(DriveScript, TextIsUnquotedWithItsEscapesAndKeepsHashes) {
    struct Case {
        const char* line;
        std::string typed;
    };
    const Case cases[] = {
        {R"(1 text "hello")", "hello"},
        {R"(1 text "")", ""},
        {R"(1 text "say \"hi\" # not a comment")", "say \"hi\" # not a comment"},
        {R"(1 text "a\\b\nc\td")", "a\\b\nc\td"},
        {"1 text \"caf\xC3\xA9 \xE2\x82\xAC\"  # trailing comment", "caf\xC3\xA9 \xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        DriveAction a = only(c.line);
        EXPECT_EQ(a.kind, K::Text) << c.line;
        EXPECT_EQ(a.text, c.typed) << c.line;
    }
}

// Several arguments sit at the edge of what is accepted: table 39 is the highest, as the refused
// "join 40" further down shows, and seat 1 is the higher of the two seats.
TEST(DriveScript, TableVerbsCarryTheirTableSeatSetUpAndAnswer) {
    DriveAction join = only("10 join 39");
    EXPECT_EQ(join.kind, K::Join);
    EXPECT_EQ(join.table, 39);

    DriveAction sit = only("11 sit 1");
    EXPECT_EQ(sit.kind, K::Sit);
    EXPECT_EQ(sit.seat, 1);

    EXPECT_EQ(only("12 start").kind, K::Start);

    DriveAction setup = only("13 setup 1 3 1");
    // The three arguments land in order: "1 3 1" gives game type 1, a race to 3 and a set flag.
    // The last one is a switch that takes 0 or 1; a 2 there is refused.
    EXPECT_EQ(setup.kind, K::Setup);
    EXPECT_EQ(setup.gameType, 1);
    EXPECT_EQ(setup.raceTo, 3);
    EXPECT_TRUE(setup.flag);
    EXPECT_FALSE(only("13 setup 0 1 0").flag);

    EXPECT_EQ(only("15 quit").kind, K::Quit);

    DriveAction hear = only("16 hear \"a line\"");
    EXPECT_EQ(hear.kind, K::Hear);
    EXPECT_EQ(hear.text, "a line");
    // The count is optional and defaults to 1, so a hear without one waits for a single line.
    EXPECT_EQ(hear.times, 1);
    EXPECT_EQ(only("16 hear \"lobby shown\" 2").times, 2);

    DriveAction press = only("17 press noticeDlg/btnYes");
    EXPECT_EQ(press.kind, K::Press);
    EXPECT_EQ(press.text, "noticeDlg/btnYes");
    EXPECT_EQ(only("17 press \"titlePage/guest btn\"").text, "titlePage/guest btn");

    DriveAction type = only("18 type \"good shot\"");
    EXPECT_EQ(type.kind, K::Type);
    EXPECT_EQ(type.text, "good shot");

    // The flag field is shared: answer stores yes or no in it, and setup stores its third argument
    // there. It has to be read together with the kind.
    EXPECT_TRUE(only("14 answer yes").flag);
    DriveAction no = only("14 answer no");
    EXPECT_EQ(no.kind, K::Answer);
    EXPECT_FALSE(no.flag);
}

// The strike takes what the close-up can set: a tip offset within its reach and a raise up to
// 0.8; the direction is any finite angle.
TEST(DriveScript, StrikeCarriesItsShotWithinWhatTheCloseUpCanSet) {
    // The defaults let a row leave out its last members: pocket stays -1, the value for a strike
    // that names no pocket, and kind stays Strike. The fourth row sets a pocket and the last one
    // sets both to describe an aim, which leaves spin and raise at 0.
    struct Case {
        const char* line;
        double angle, power, spinX, spinY, raise;
        int pocket = -1;
        DriveAction::Kind kind = K::Strike;
    };
    // Angles are kept as written, so 720 is not brought down to 0. The spin limit of 0.5928
    // applies to both parts together: 0.3 with -0.5 has length about 0.583 and passes, while 0.5
    // with 0.5, about 0.707, is among the refused lines below although each part alone is under
    // the limit.
    const Case cases[] = {
        {"20 strike 0 60 0 0 0", 0, 60, 0, 0, 0},
        {"20 strike -135.5 100 0.3 -0.5 0.8", -135.5, 100, 0.3, -0.5, 0.8},
        {"20 strike 720 0 -0.5928 0 0", 720, 0, -0.5928, 0, 0},
        {"20 strike 10 50 0 0 0 3", 10, 50, 0, 0, 0, 3},
        {"20 aim 45 70", 45, 70, 0, 0, 0, -1, K::Aim},
    };
    for (const auto& c : cases) {
        DriveAction a = only(c.line);
        EXPECT_EQ(a.kind, c.kind) << c.line;
        EXPECT_EQ(a.pocket, c.pocket) << c.line;
        // Values such as 0.3 have no exact binary form, so these equalities require the parser to
        // arrive at the same nearest double as the compiler does for the literal. Reading through
        // a float would fail them.
        EXPECT_EQ(a.angle, c.angle) << c.line;
        EXPECT_EQ(a.power, c.power) << c.line;
        EXPECT_EQ(a.spinX, c.spinX) << c.line;
        EXPECT_EQ(a.spinY, c.spinY) << c.line;
        EXPECT_EQ(a.raise, c.raise) << c.line;
    }
}

TEST(DriveScript, PlaceCarriesItsPointOrItsBall) {
    DriveScript s;
    // The points lie on the edges of the accepted area, X 0 to 2400 and Y 0 to 1200, so the bounds
    // are inclusive. Ball 21 is likewise the highest that placeon takes.
    ASSERT_TRUE(s.parse("1 place 0 600\n2 place 2400 1200\n3 placeon 21\n")) << s.error().message;
    ASSERT_EQ(s.actions().size(), 3u);
    EXPECT_EQ(s.actions()[0].kind, DriveAction::Kind::Place);
    EXPECT_EQ(s.actions()[0].x, 0);
    EXPECT_EQ(s.actions()[0].y, 600);
    EXPECT_EQ(s.actions()[1].x, 2400);
    EXPECT_EQ(s.actions()[1].y, 1200);
    EXPECT_EQ(s.actions()[2].kind, DriveAction::Kind::PlaceOn);
    EXPECT_EQ(s.actions()[2].ball, 21);
    EXPECT_TRUE(s.actions()[2].tableVerb());
    EXPECT_EQ(s.firstHeadlessAction(), nullptr) << "placing is a table verb";
}

// An instant message names its addressee by uid (guests share a name) and carries its text.
TEST(DriveScript, ImCarriesItsAddresseeAndText) {
    DriveScript s;
    ASSERT_TRUE(s.parse("4 im 1365243 \"hello there\"\n")) << s.error().message;
    ASSERT_EQ(s.actions().size(), 1u);
    const DriveAction& a = s.actions()[0];
    EXPECT_EQ(a.kind, DriveAction::Kind::Im);
    // The uid is kept as text, not turned into a number, and is separate from the message so that
    // neither overwrites the other.
    EXPECT_EQ(a.uid, "1365243");
    EXPECT_EQ(a.text, "hello there");
    EXPECT_TRUE(a.tableVerb()) << "it waits for the row, in script order";
}

TEST(DriveScript, CommentsBlankLinesAndLineEndsAreSkipped) {
    DriveScript s;
    // A carriage return before the line feed belongs to the line end. Were it left on "65\r", the
    // last argument would no longer be a whole number and the key line would be refused.
    ASSERT_TRUE(s.parse("# a drive\n\n   \n2 move 1 1 # to the corner\r\n\t# indented comment\n3 key 65\r\n"));
    ASSERT_EQ(s.actions().size(), 2u);
    EXPECT_EQ(s.actions()[0].line, 4);
    EXPECT_EQ(s.actions()[1].line, 6);
    EXPECT_EQ(s.actions()[1].keyCode, 65u);

    // An empty script is valid. Parsing it into the same object drops the two earlier actions, and
    // lastFrame falls back to 0, which no action can carry because frames start at 1.
    EXPECT_TRUE(s.parse(""));
    EXPECT_TRUE(s.actions().empty());
    EXPECT_EQ(s.lastFrame(), 0);
}

// Actions run by frame; the lines of one frame keep their script order even when the script
// is not written in frame order.
TEST(DriveScript, ActionsAreOrderedByFrameAndKeepScriptOrderWithinAFrame) {
    DriveScript s;
    ASSERT_TRUE(s.parse("9 png late.png\n"
                        "2 move 5 5\n"
                        "9 click 1 1\n"
                        "2 down 5 5\n"
                        "2 up 5 5\n"));
    std::vector<std::pair<std::int64_t, int>> order;
    for (const auto& a : s.actions()) order.emplace_back(a.frame, a.line);
    EXPECT_EQ(order, (std::vector<std::pair<std::int64_t, int>>{{2, 2}, {2, 4}, {2, 5}, {9, 1}, {9, 3}}));
    // The highest frame counts, not that of the last line written, which is 2 here.
    EXPECT_EQ(s.lastFrame(), 9);
}

// A real window takes table verbs only: the first line that needs the headless backend is
// the one the drive names when it refuses the script.
TEST(DriveScript, FirstHeadlessActionIsTheFirstLineThatIsNoTableVerb) {
    struct Case {
        const char* script;
        int line;  // 0: table verbs only
    };
    const Case cases[] = {
        {"", 0},
        {"1 join 5\n1 sit 0\n1 start\n1 setup 1 1 0\n1 answer yes\n1 strike 0 10 0 0 0\n1 quit\n", 0},
        {"1 join 5\n2 png a.png\n", 2},
        {"5 join 5\n# a comment\n1 move 3 4\n", 3},  // frame order, not line order
        {"1 join 5\n1 resize 800 600\n1 key 13\n", 2},
        {"1 text \"hi\"\n", 1},
        {"1 wheel 1\n", 1},
        {"1 rdown 1 1\n", 1},
    };
    for (const auto& c : cases) {
        DriveScript s;
        ASSERT_TRUE(s.parse(c.script)) << c.script;
        const DriveAction* a = s.firstHeadlessAction();
        // Script lines are numbered from 1, so 0 is free to mean that no such action exists. The
        // null answer is checked and the loop moves on, since there is nothing to dereference.
        if (c.line == 0) {
            EXPECT_EQ(a, nullptr) << c.script;
            continue;
        }
        ASSERT_NE(a, nullptr) << c.script;
        EXPECT_EQ(a->line, c.line) << c.script;
    }
}

// Each row gives the line to blame and only a fragment of the message, so the rest of the wording
// can change freely. Many rows sit just past a limit whose accepted side is tested above, such as
// table 40 or ball 22; a changed limit needs both places updated.
TEST(DriveScript, BadLinesAreRefusedWithTheirNumberAndNoActionIsKept) {
    struct Case {
        std::string script;
        int line;
        std::string says;
    };
    // The two UTF-8 rows fail for different reasons: C3 28 is a lead byte without its continuation
    // byte, and ED A0 80 is well formed in shape but encodes a surrogate, which UTF-8 forbids.
    // Frame 2147483648 is one more than a signed 32-bit integer holds.
    const Case cases[] = {
        {"1 move 1 1\n\n# ok so far\n4 jump 3 4\n", 4, "unknown command \"jump\""},
        {"0 move 1 1\n", 1, "frame number"},
        {"-3 move 1 1\n", 1, "frame number"},
        {"x move 1 1\n", 1, "frame number"},
        {"2147483648 move 1 1\n", 1, "frame number"},
        {"1\n", 1, "command must follow"},
        {"1 \"move\" 1 1\n", 1, "command must follow"},
        {"1 MOVE 1 1\n", 1, "unknown command"},
        {"1 move 1\n", 1, "move takes 2 arguments"},
        {"1 move 1 2 3\n", 1, "move takes 2 arguments"},
        {"1 click 1 nan\n", 1, "finite numbers"},
        {"1 click inf 1\n", 1, "finite numbers"},
        {"1 click 1px 1\n", 1, "finite numbers"},
        {"1 wheel up\n", 1, "wheel needs"},
        {"1 key 0\n", 1, "key code from 1 to 255"},
        {"1 key 256\n", 1, "key code from 1 to 255"},
        {"1 key 13.0\n", 1, "key code"},
        {"1 text hello\n", 1, "text needs a quoted string"},
        {"1 text \"open\n", 1, "not closed"},
        {"1 text \"bad \\q escape\"\n", 1, "unknown escape"},
        {"1 text \"a\"b\n", 1, "runs into the next word"},
        {"1 text \"\xC3\x28\"\n", 1, "not UTF-8"},
        {"1 text \"\xED\xA0\x80\"\n", 1, "not UTF-8"},
        {"1 resize 0 600\n", 1, "resize needs"},
        {"1 resize 800 16385\n", 1, "resize needs"},
        {"1 resize 800.5 600\n", 1, "resize needs"},
        {"1 window 0 600\n", 1, "window needs a width"},
        {"1 layout\n", 1, "layout takes 1 argument"},
        {"1 layout ../lobby\n", 1, "layout needs a name"},
        {"1 layout \"lobby\"\n", 1, "layout needs a name"},
        {"1 png \"\"\n", 1, "png needs a file name"},
        {"1 png\n", 1, "png takes 1 argument"},
        {"1 read\n", 1, "read takes 1 argument"},
        {"1 read a//b\n", 1, "read needs a name path"},
        {"1 snap \"\"\n", 1, "snap needs a file name"},
        {"1 move 1 1\r\n2 move 2 2\r\n3 drag 1 1\r\n", 3, "unknown command"},
        {"1 join 40\n", 1, "join needs a table from 0 to 39"},
        {"1 join -1\n", 1, "join needs a table"},
        {"1 join 5 0\n", 1, "join takes 1 argument"},
        {"1 sit 2\n", 1, "sit needs seat 0 or 1"},
        {"1 sit -1\n", 1, "sit needs seat"},
        {"1 start now\n", 1, "start takes 0 arguments"},
        {"1 quit 5\n", 1, "quit takes 0 arguments"},
        {"1 setup 4 1 0\n", 1, "setup needs"},
        {"1 setup 1 0 0\n", 1, "setup needs"},
        {"1 setup 1 100 0\n", 1, "setup needs"},
        {"1 setup 1 3 2\n", 1, "setup needs"},
        {"1 answer maybe\n", 1, "answer needs yes or no"},
        {"1 answer \"yes\"\n", 1, "answer needs yes or no"},
        {"1 hear word\n", 1, "hear needs a quoted, non-empty string"},
        {"1 hear \"\"\n", 1, "hear needs a quoted, non-empty string"},
        {"1 hear \"a line\" 0\n", 1, "hear takes a count of lines from 1"},
        {"1 hear \"a line\" twice\n", 1, "hear takes a count of lines from 1"},
        {"1 hear \"a line\" 2 3\n", 1, "hear takes 1 or 2 arguments"},
        {"1 im 1234\n", 1, "im takes 2 arguments"},
        {"1 im 1234 word\n", 1, "im needs a uid and a quoted, non-empty string"},
        {"1 im 1234 \"\"\n", 1, "im needs a uid and a quoted, non-empty string"},
        {"1 im \"\" \"hi\"\n", 1, "im needs a uid and a quoted, non-empty string"},
        {"1 strike 0 60 0 0\n", 1, "strike takes 5 or 6 arguments"},
        {"1 strike 0 60 0 0 0 6\n", 1, "strike's pocket must be 0 to 5"},
        {"1 strike 0 60 0 0 0 1 2\n", 1, "strike takes 5 or 6 arguments"},
        {"1 aim 0\n", 1, "aim takes 2 arguments"},
        {"1 aim 0 nan\n", 1, "aim needs two finite numbers"},
        {"1 aim 0 101\n", 1, "aim power must be from 0 to 100"},
        {"1 wait 0\n", 1, "wait needs a number of frames"},
        {"1 wait many\n", 1, "wait needs a number of frames"},
        {"1 strike nan 60 0 0 0\n", 1, "five finite numbers"},
        {"1 strike 0 60 0 inf 0\n", 1, "five finite numbers"},
        {"1 strike 0 100.5 0 0 0\n", 1, "power must be from 0 to 100"},
        {"1 strike 0 -1 0 0 0\n", 1, "power must be"},
        {"1 strike 0 60 0.5 0.5 0\n", 1, "spin must be at most 0.5928"},
        {"1 strike 0 60 0 0 0.81\n", 1, "raise must be from 0 to 0.8"},
        {"1 strike 0 60 0 0 -0.1\n", 1, "raise must be"},
        {"1 place 100\n", 1, "place takes 2 arguments"},
        {"1 place -1 600\n", 1, "place needs X 0 to 2400 and Y 0 to 1200"},
        {"1 place 2400.5 600\n", 1, "place needs X"},
        {"1 place 600 1201\n", 1, "place needs X"},
        {"1 place 600 nan\n", 1, "place needs X"},
        {"1 placeon 0\n", 1, "placeon needs an object ball from 1 to 21"},
        {"1 press\n", 1, "press takes 1 argument"},
        {"1 press \"\"\n", 1, "press needs a name path"},
        {"1 press /noticeDlg\n", 1, "press needs a name path"},
        {"1 press noticeDlg/\n", 1, "press needs a name path"},
        {"1 press noticeDlg//btnYes\n", 1, "press needs a name path"},
        {"1 type hello\n", 1, "type needs a quoted, non-empty string"},
        {"1 type \"\"\n", 1, "type needs a quoted, non-empty string"},
        {"1 placeon 22\n", 1, "placeon needs an object ball"},
        {"1 placeon 1.5\n", 1, "placeon needs an object ball"},
    };
    for (const auto& c : cases) {
        DriveScript s;
        EXPECT_FALSE(s.parse(c.script)) << c.script;
        EXPECT_EQ(s.error().line, c.line) << c.script;
        EXPECT_NE(s.error().message.find(c.says), std::string::npos) << c.script << " -> " << s.error().message;
        EXPECT_TRUE(s.actions().empty()) << c.script;
    }
}

TEST(DriveScript, LoadReadsAFileAndReportsOneThatCannotBeRead) {
    // This process's own file: copies of the program side by side each load their own.
    std::string path = ::testing::TempDir() + "drive_script_load-" + std::to_string(::getpid()) + ".txt";
    {
        // The inner block ends the stream's life, which flushes and closes the file before load
        // opens it.
        std::ofstream out(path);
        out << "1 click 2 3\n2 png out.png";  // the last line has no line end
    }
    DriveScript s;
    ASSERT_TRUE(s.load(path)) << s.error().message;
    ASSERT_EQ(s.actions().size(), 2u);
    EXPECT_EQ(s.actions()[1].text, "out.png");
    std::remove(path.c_str());

    EXPECT_FALSE(s.load(path));
    EXPECT_EQ(s.error().line, 0);
    EXPECT_TRUE(s.actions().empty());
    // A directory is a case of its own: on Linux it can be opened for reading and the failure
    // comes with the first read, so checking the open alone would take it for an empty, valid
    // script.
    EXPECT_FALSE(s.load(::testing::TempDir()));
}

} // namespace
