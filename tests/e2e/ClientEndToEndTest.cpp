// The client program itself (baize, under the dummy video and audio drivers): its command
// line, its ending on a signal, and what it writes to standard error.
#include "support/ChildProcess.h"

#include "kit/Trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace childprocess;

constexpr int kWaitProcessorSeconds = 300;  // a last resort: a watched program's processor time in one wait

class ClientEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        work = childprocess::freshTestFolder(BAIZE_E2E_WORK_DIR, ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        stop(client);
        stop(server);
    }

    // The client with `args` (or another program: ./run); its standard output and error in a
    // log of this start's own.
    void Start(const std::vector<std::string>& args, std::vector<std::string> env = {},
               const char* program = BAIZE_CLIENT_PROGRAM) {
        log = work / ("client-" + std::to_string(++starts) + ".log");
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), args.begin(), args.end());
        env.push_back("SDL_VIDEODRIVER=dummy");
        env.push_back("SDL_AUDIODRIVER=dummy");
        client = spawn(argv, log, env, work);
    }
    // ./run in the client's place: it ends as the client it starts would.
    void StartRun(const std::vector<std::string>& args, std::vector<std::string> env) {
        Start(args, std::move(env), BAIZE_RUN_SCRIPT);
    }
    int Exit() { return waitFor(client, kWaitProcessorSeconds); }
    std::string Log() { return readAll(log); }

    fs::path work, log;
    int starts = 0;
    Process client;
    Process server;  // when a test needs one
};

TEST_F(ClientEndToEnd, HelpPrintsTheUsageAndExits0) {
    for (const char* help : {"--help", "-h"}) {
        Start({"width=3", help});
        EXPECT_EQ(Exit(), 0) << help;
        const std::string log = Log();
        EXPECT_EQ(log.rfind("usage: baize", 0), 0u) << log;
        EXPECT_EQ(log.find("Main."), std::string::npos) << "the game must not start: " << log;
    }
}

// Anything that is neither name=value nor a window attribute is ignored and the client starts;
// one line on standard error names what it ignored by position only (it may be a mistyped
// secret).
TEST_F(ClientEndToEnd, AStrayArgumentIsIgnoredAndTheClientStarts) {
    struct Case {
        std::vector<std::string> args;
        const char* line;
    };
    const Case cases[] = {
        {{"hunter2"}, "baize: ignored argument 1 (neither name=value nor --window-ATTRIBUTE=value)"},
        {{"a=1", "=x", "--fullscreen", "b=2", "-"}, "baize: ignored arguments 2, 3, 5 ("},
    };
    for (const Case& c : cases) {
        Start(c.args, {"SDL_NO_SIGNAL_HANDLERS=1"});
        // Running its frames: the game's start-up has finished.
        ASSERT_TRUE(waitForText(log, "Main.checkReady", kWaitProcessorSeconds, 1, &client)) << Log();
        ASSERT_TRUE(running(client)) << Log();
        kill(client.pid, SIGTERM);
        EXPECT_EQ(Exit(), 0) << Log();
        const std::string log = Log();
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_EQ(log.find("baize: ignored"), log.rfind("baize: ignored")) << "one line, not one per argument";
        EXPECT_EQ(log.find("usage: baize"), std::string::npos) << log;
        EXPECT_EQ(log.find("hunter2"), std::string::npos) << "the argument's text is never repeated";
    }
}

// Ctrl-C and a polite kill end the client as closing its window does, exit code 0, whatever
// the video layer does with signals (here it is told to leave them alone).
TEST_F(ClientEndToEnd, SigintAndSigtermCloseTheClientCleanly) {
    for (int signal : {SIGINT, SIGTERM}) {
        Start({}, {"SDL_NO_SIGNAL_HANDLERS=1"});
        // Running its frames: the game's start-up has finished.
        ASSERT_TRUE(waitForText(log, "Main.checkReady", kWaitProcessorSeconds, 1, &client)) << Log();
        ASSERT_TRUE(running(client)) << Log();
        kill(client.pid, signal);
        EXPECT_EQ(Exit(), 0) << "signal " << signal << "\n" << Log();
    }
}

// Without BAIZE_TRACE the client says only what its user needs (here: a setting it could not
// take); with it, its trace lines too.
TEST_F(ClientEndToEnd, TraceLinesOnlyWhenTheSettingAsksForThem) {
    for (const char* trace : {"BAIZE_TRACE=0", "BAIZE_TRACE=1"}) {
        Start({}, {trace, "BAIZE_LOCAL_PORT=abc"});
        ASSERT_TRUE(waitForText(log, "Settings.load: BAIZE_LOCAL_PORT needs a valid", kWaitProcessorSeconds, 1, &client)) << Log();
        if (trace[12] == '1') {
            ASSERT_TRUE(waitForText(log, "Main.checkReady", kWaitProcessorSeconds, 1, &client)) << Log();
        }
        kill(client.pid, SIGTERM);
        EXPECT_EQ(Exit(), 0);
        EXPECT_EQ(Log().find("Main.") != std::string::npos, trace[12] == '1') << trace << "\n" << Log();
    }
}

// A socket listening on a free loopback port, closed with the object (or at once, to leave a
// port where nothing listens).
struct Listener {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    Listener() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), size) == 0 && listen(fd, 1) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
            port = ntohs(a.sin_port);
    }
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    ~Listener() { close(); }
};

// ./run checks the port before it builds anything: with no server to join, --client stops and
// says how to start one; with the port taken, the plain ./run stops and points to --client.
TEST_F(ClientEndToEnd, RunRefusesAPortItCannotUseBeforeBuilding) {
    struct Case {
        std::vector<std::string> args;
        bool serverListens;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {{"--client"}, false, {"./run --client: no development server listens on port PORT of 127.0.0.1.", "Start one with ./run"}},
        {{}, true, {"./run: port PORT on 127.0.0.1 is taken", "./run --client starts a second client against it"}},
    };
    for (const auto& c : cases) {
        Listener listener;
        ASSERT_NE(listener.port, 0);
        if (!c.serverListens) listener.close();
        const std::string port = std::to_string(listener.port);
        StartRun(c.args, {"BAIZE_LOCAL_PORT=" + port});
        EXPECT_EQ(Exit(), 1) << Log();
        const std::string said = Log();
        for (std::string line : c.said) {
            if (auto at = line.find("PORT"); at != std::string::npos) line.replace(at, 4, port);
            EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;
        }
        EXPECT_EQ(said.find("ninja"), std::string::npos) << "nothing is built: " << said;
    }
}

// A damaged install says so on standard error at start-up. Without the manifest or the fonts
// the game cannot start (an empty lobby, text as empty boxes), and a font file that holds no
// face (zero bytes) is as fatal as a missing one: it names what is wrong and ends with exit
// code 1 before its window opens. Missing pictures, and pictures and sounds that do not decode
// (cut short), are named once, with their count, and the game runs on with placeholders.
TEST_F(ClientEndToEnd, ADamagedInstallNamesWhatIsMissing) {
    const fs::path whole = fs::path(BAIZE_BUILD_DIR) / "assets";
    ASSERT_TRUE(fs::is_regular_file(whole / "manifest" / "default.json")) << whole;
    // A copy of the install with files removed and others cut to a number of bytes: its folders
    // made anew, each file a link to the install's, and a file to cut copied first (cut through
    // a link, the install's own would be cut).
    const auto damagedCopy = [&](const std::string& name, const std::vector<std::string>& gone,
                                 const std::vector<std::pair<std::string, std::uintmax_t>>& cut) -> std::string {
        const fs::path dir = work / name;
        fs::create_directories(dir);
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(whole)) {
            const fs::path to = dir / fs::relative(e.path(), whole);
            if (e.is_directory()) fs::create_directories(to);
            else fs::create_symlink(e.path(), to);
        }
        for (const std::string& g : gone) EXPECT_TRUE(fs::remove_all(dir / g) > 0) << g;
        for (const auto& [file, bytes] : cut) {
            EXPECT_GT(fs::file_size(dir / file), bytes) << file;
            fs::remove(dir / file);
            fs::copy_file(whole / file, dir / file);
            fs::resize_file(dir / file, bytes);
        }
        return dir.string() + "/";
    };
    struct Fatal {
        const char* name;
        std::vector<std::string> gone;
        std::vector<std::pair<std::string, std::uintmax_t>> cut;
        std::vector<std::string> named;
    };
    const Fatal fatal[] = {
        {"no-manifest", {"manifest"}, {}, {"1 file the game cannot start without is missing from the asset folder ", "manifest/default.json"}},
        {"no-fonts", {"fonts"}, {}, {"files the game cannot start without are missing from the asset folder ",
                                     "fonts/BaccaratUpright Regular.ttf", "fonts/GarrisonBD.ttf"}},
        {"empty-font", {}, {{"fonts/GarrisonBD.ttf", 0}},
         {"1 font the game cannot start without will not load from the asset folder ", "fonts/GarrisonBD.ttf",
          "no font face in the file"}},
        {"cut-font", {}, {{"fonts/BaccaratUpright Regular.ttf", 100}},
         {"1 font the game cannot start without will not load from the asset folder ",
          "fonts/BaccaratUpright Regular.ttf"}},
    };
    for (const Fatal& f : fatal) {
        SCOPED_TRACE(f.name);
        const std::string root = damagedCopy(f.name, f.gone, f.cut);
        Start({"rootPath=" + root}, {"BAIZE_TRACE=1"});
        EXPECT_EQ(Exit(), 1) << f.name << "\n" << Log();
        const std::string said = Log();
        EXPECT_NE(said.find("baize: "), std::string::npos) << said;
        EXPECT_NE(said.find("the asset folder " + root), std::string::npos) << said;
        EXPECT_NE(said.find("the install is damaged"), std::string::npos) << said;
        for (const std::string& n : f.named) EXPECT_NE(said.find(n), std::string::npos) << n << "\n" << said;
        EXPECT_EQ(said.find("Main."), std::string::npos) << "the game must not start: " << said;
    }

    const std::string root = damagedCopy("no-pictures", {"popupbg_new.png", "quarnelad1.png"},
                                         {{"img/levelbox.png", 200}, {"img/powerbar.png", 0}, {"sfx/click.ogg", 900}});
    Start({"rootPath=" + root}, {"BAIZE_TRACE=1"});
    // The pictures are asked for again and again as the screens come (the title page on the
    // first frame, the controllers at the start-up's end); the line stays one.
    ASSERT_TRUE(waitForText(log, "Main.Init: Init - 4", kWaitProcessorSeconds, 1, &client)) << Log();
    kill(client.pid, SIGTERM);
    EXPECT_EQ(Exit(), 0) << Log();
    const std::string said = Log();
    EXPECT_EQ(countOf(said, "pictures are missing"), 1u) << said;
    EXPECT_NE(said.find("baize: 2 pictures are missing from the asset folder " + root +
                        " (a checkerboard shows in the place of each): popupbg_new.png, quarnelad1.png"),
              std::string::npos)
        << said;
    EXPECT_EQ(countOf(said, "cannot be decoded"), 2u) << said;
    EXPECT_NE(said.find("baize: 2 pictures in the asset folder " + root +
                        " cannot be decoded (a checkerboard shows in the place of each): "),
              std::string::npos)
        << said;
    for (const char* picture : {"img/levelbox.png", "img/powerbar.png"})
        EXPECT_NE(said.find(picture), std::string::npos) << picture << "\n" << said;
    EXPECT_NE(said.find("baize: 1 sound in the asset folder " + root + " cannot be decoded (each stays silent): sfx/click.ogg"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("cannot start without"), std::string::npos) << said;
}

// The asset folder named without its trailing "/", as a shell completes a folder's name, by
// the rootPath parameter or by BAIZE_ASSET_ROOT: the same whole install, nothing reported
// missing, and the game starts.
TEST_F(ClientEndToEnd, AnAssetFolderNamedWithoutItsTrailingSlashIsWhole) {
    const std::string bare = (fs::path(BAIZE_BUILD_DIR) / "assets").string();
    ASSERT_NE(bare.back(), '/');
    struct Case {
        const char* how;
        std::vector<std::string> args, env;
    };
    const Case cases[] = {{"rootPath=", {"rootPath=" + bare}, {}}, {"BAIZE_ASSET_ROOT", {}, {"BAIZE_ASSET_ROOT=" + bare}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<std::string> env = c.env;
        env.push_back("SDL_NO_SIGNAL_HANDLERS=1");
        Start(c.args, env);
        ASSERT_TRUE(waitForText(log, "Main.checkReady", kWaitProcessorSeconds, 1, &client)) << Log();
        kill(client.pid, SIGTERM);
        EXPECT_EQ(Exit(), 0) << Log();
        const std::string said = Log();
        EXPECT_EQ(said.find("missing from the asset folder"), std::string::npos) << said;
        EXPECT_EQ(said.find("will not load"), std::string::npos) << said;
    }
}

// A port ./run cannot give both the server and the client: 0 (the server would take a random
// one, its web pages port 1, while the client goes to 1722), past the last port, or the last
// one (its web pages would take the port after it). Each is refused as a word is, before any
// build, with exit code 2 and nothing started.
TEST_F(ClientEndToEnd, RunRefusesAPortNumberOutOfRange) {
    for (const char* port : {"0", "00", "65535", "65536", "99999", "1234567", "17x22"}) {
        for (const bool clientOnly : {false, true}) {
            StartRun(clientOnly ? std::vector<std::string>{"--client"} : std::vector<std::string>{},
                     {std::string("BAIZE_LOCAL_PORT=") + port});
            EXPECT_EQ(Exit(), 2) << port << "\n" << Log();
            const std::string said = Log();
            EXPECT_NE(said.find("./run: BAIZE_LOCAL_PORT must be a port number from 1 to 65534 (the port after it "
                                "serves the web pages), not \"" +
                                std::string(port) + "\"."),
                      std::string::npos)
                << port << "\n" << said;
            EXPECT_EQ(said.find("ninja"), std::string::npos) << "nothing is built: " << said;
            EXPECT_EQ(said.find("listening"), std::string::npos) << "no server starts: " << said;
        }
    }
}

// A second player: `./run --client` against the server of a ./run still open becomes the
// client itself (a kill reaches it directly), in local mode on that server's port.
TEST_F(ClientEndToEnd, RunClientBecomesAClientOfTheRunningServer) {
    // ./run builds in its own tree; in any other one it would build a second copy of everything.
    const fs::path tree = BAIZE_BUILD_DIR;
    const std::string cache = readAll(tree / "CMakeCache.txt");
    if (!fs::equivalent(tree, fs::path(BAIZE_RUN_SCRIPT).parent_path() / "build") ||
        (cache.find("CMAKE_BUILD_TYPE:STRING=RelWithDebInfo") == std::string::npos &&
         cache.find("CMAKE_BUILD_TYPE:STRING=Release") == std::string::npos))
        GTEST_SKIP() << "this tree is not the optimised build/ that ./run plays with";

    const int port = startDevServer(BAIZE_DEVSERVER_PROGRAM, work, "1", server);
    ASSERT_NE(port, 0) << readAll(work / "server.log");
    StartRun({"--client", "--window-title=second"}, {"BAIZE_LOCAL_PORT=" + std::to_string(port)});
    ASSERT_TRUE(waitForText(log, "Main.checkReady", kWaitProcessorSeconds, 1, &client)) << Log();

    const std::string proc = "/proc/" + std::to_string(client.pid);
    EXPECT_TRUE(fs::equivalent(fs::read_symlink(proc + "/exe"), tree / "baize"));
    std::string environment = readAll(proc + "/environ");
    std::replace(environment.begin(), environment.end(), '\0', '\n');
    environment = "\n" + environment;
    EXPECT_NE(environment.find("\nBAIZE_LOCAL=1\n"), std::string::npos) << environment;
    EXPECT_NE(environment.find("\nBAIZE_LOCAL_PORT=" + std::to_string(port) + "\n"), std::string::npos) << environment;
    // The web pages of a server ./run started: on the port after its game port.
    if (!std::getenv("BAIZE_WEB_BASE")) {
        EXPECT_NE(environment.find("\nBAIZE_WEB_BASE=http://127.0.0.1:" + std::to_string(port + 1) + "/\n"),
                  std::string::npos)
            << environment;
    }

    kill(client.pid, SIGTERM);
    EXPECT_EQ(Exit(), 0) << Log();
}

// Text from outside (a server's chat line, a name) can neither break a line of the trace
// output nor forge one, nor reach the terminal as a control sequence.
TEST(TraceOutput, ControlCharactersAreEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain text", "plain text"},
        {"two\nlines", "two\\nlines"},
        {"tab\there\r", "tab\\there\\r"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"\x1b[2Jclear", "\\x1b[2Jclear"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},  // UTF-8 passes unchanged
        // The C1 controls, U+0080 to U+009F, as their code points.
        {"next\xc2\x85line", "next\\x85line"},
        {"\xc2\x9b" "2Jclear", "\\x9b2Jclear"},
        {"\xc2\x80 to \xc2\x9f", "\\x80 to \\x9f"},
        {"\xc2\xa0no-break space", "\xc2\xa0no-break space"},  // U+00A0 is no control
        {"cut \xc2", "cut \xc2"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(kit::escapeControls(text), shown) << shown;

    // Through the default sink: one line on standard error, for a notice and, while tracing
    // is on, a trace line; nothing for a trace line while tracing is off.
    const fs::path file = freshTestFolder(BAIZE_E2E_WORK_DIR, "default-sink") / "trace.txt";
    std::fflush(stderr);
    const int saved = dup(2);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    dup2(fd, 2);
    close(fd);
    const kit::TraceSink previous = kit::setTraceSink(nullptr);
    kit::setTraceEnabled(false);
    KIT_TRACE("Chat", "Receive", "hidden");
    KIT_NOTICE("Chat", "Receive", "line one\nChat.Forged: line two\xc2\x85");
    kit::setTraceEnabled(true);
    KIT_TRACE("Chat", "Receive", "shown\x1b[31m");
    kit::setTraceEnabled(false);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    kit::setTraceSink(previous);
    EXPECT_EQ(readAll(file), "Chat.Receive: line one\\nChat.Forged: line two\\x85\nChat.Receive: shown\\x1b[31m\n");
}

// The tests' wait for a line counts the lines asked for even once the program writing them has
// ended: a drive that said a line once and stopped has not said it twice.
TEST(ChildProcessWait, AnEndedWritersLinesAreCountedAsWhileItRan) {
    const fs::path work = freshTestFolder(BAIZE_E2E_WORK_DIR, "child-process-wait");
    Process writer = spawn({"/bin/sh", "-c", "echo said once"}, work / "writer.log", {}, work);
    ASSERT_EQ(waitFor(writer, kWaitProcessorSeconds), 0);
    EXPECT_TRUE(waitForText(work / "writer.log", "said once", kWaitProcessorSeconds, 1, &writer));
    EXPECT_FALSE(waitForText(work / "writer.log", "said once", kWaitProcessorSeconds, 2, &writer));
}

} // namespace
