// The client as ./run starts it, end to end: the settings ./run gives the client (read from
// tools/lib/run-settings.sh, the one place ./run takes them from) point it at the development
// server's game port and at its HTTP port, so "Lobby Select" lists the server's three lobbies
// and the lobby shows the server's news.
#include "support/DriveRunFixture.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a command prints, one line an element.
std::vector<std::string> outputLines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return lines;
    std::string text;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    ::pclose(out);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

class RunSettingsEndToEnd : public DriveRunFixture {
protected:
    // The HTTP port the server printed in its "listening" line.
    int HttpPort() {
        std::istringstream log(childprocess::readAll(work / "server.log"));
        int port = 0;
        for (std::string word; log >> word;)
            if (word == "http" && log >> port) break;
        return port;
    }
};

TEST_F(RunSettingsEndToEnd, LobbySelectListsTheServersLobbiesAndTheNewsShows) {
    StartServer("1");
    const int httpPort = HttpPort();
    ASSERT_NE(httpPort, 0) << childprocess::readAll(work / "server.log");
    // A BAIZE_WEB_BASE of the caller's would win over the server's pages, as it does for ./run.
    std::vector<std::string> env = outputLines("env -u BAIZE_WEB_BASE bash -c '. \"" BAIZE_RUN_SETTINGS
                                               "\" && run_client_settings " +
                                               std::to_string(gamePort) + " " + std::to_string(httpPort) + "'");
    ASSERT_FALSE(env.empty()) << "no settings from " BAIZE_RUN_SETTINGS;
    env.insert(env.end(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});

    // "Lobby Select" by pointer: the tab, then the open lobby's row, which logs in there again.
    const std::filesystem::path script = work / "reader.script";
    std::ofstream(script) << "1 hear \"news shown: \"\n"
                             "2 lobby 1\n"
                             "3 hear \"3 lobbies listed\"\n"
                             "4 hear \"logged in Development Lobby\" 2\n";
    names.push_back("reader");
    drives.push_back(childprocess::spawn(
        {BAIZE_DRIVE_PROGRAM, "--guest", "--http", "--size", "950x700", "--script", script.string()},
        work / "reader.log", env, BAIZE_BUILD_DIR));
    EXPECT_EQ(childprocess::waitFor(drives[0], kWaitProcessorSeconds), 0) << Tail(drives[0].output);

    const std::string log = childprocess::readAll(drives[0].output);
    EXPECT_EQ(log.find("Could not load the lobby list."), std::string::npos) << Tail(drives[0].output);
    for (const char* lobby : {"name: Development", "name: Locked", "name: Full"})
        EXPECT_NE(log.find(lobby), std::string::npos) << lobby << "\n" << Tail(drives[0].output);
    EXPECT_NE(log.find("news shown: Weekend run-out race, 3 banners"), std::string::npos) << Tail(drives[0].output);
}

} // namespace
