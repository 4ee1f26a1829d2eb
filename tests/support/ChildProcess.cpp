#include "support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace childprocess {

bool running(Process& p) {
    if (p.pid <= 0) return false;
    int status = 0;
    if (waitpid(p.pid, &status, WNOHANG) != p.pid) return true;
    p.pid = -1;
    p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

Process spawn(const std::vector<std::string>& argv, const std::filesystem::path& output,
              const std::vector<std::string>& extraEnv, const std::filesystem::path& workDir,
              bool pipeInput) {
    Process p;
    p.output = output;
    int ends[2] = {-1, -1};
    // Close-on-exec, so no other child holds this one's input open.
    if (pipeInput && pipe2(ends, O_CLOEXEC) != 0) ends[0] = ends[1] = -1;
    p.pid = fork();
    if (p.pid == 0) {
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        if (ends[0] >= 0) dup2(ends[0], 0);
        putenv(const_cast<char*>("BAIZE_TRACE=1"));
        if (chdir(workDir.c_str()) != 0) _exit(126);
        for (const auto& e : extraEnv) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    if (ends[0] >= 0) close(ends[0]);
    p.input = ends[1];
    return p;
}

void closeInput(Process& p) {
    if (p.input >= 0) close(p.input);
    p.input = -1;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

std::string tailOf(const std::filesystem::path& file, std::size_t chars) {
    const std::string all = readAll(file);
    return all.size() > chars ? all.substr(all.size() - chars) : all;
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool waitForText(const std::filesystem::path& file, const std::string& text, int seconds, int times,
                 Process* writer) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    const auto holds = [&] {
        const std::string all = readAll(file);
        int found = 0;
        for (auto at = all.find(text); at != std::string::npos && found < times; at = all.find(text, at + 1)) ++found;
        return found >= times;
    };
    do {
        if (holds()) return true;
        // What an ended writer wrote is all there will be: read once more, past its last lines.
        if (writer && !running(*writer)) return holds();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

int waitFor(Process& p, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (!running(p)) return p.exitCode;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(p.pid, SIGKILL);
    waitpid(p.pid, nullptr, 0);
    p.pid = -1;
    return -1;
}

void stop(Process& p) {
    closeInput(p);
    if (p.pid <= 0) return;
    kill(p.pid, SIGTERM);
    waitFor(p, 5);
}

std::filesystem::path freshTestFolder(const std::filesystem::path& base, const std::string& testName) {
    const std::filesystem::path dir = base / (testName + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

int startDevServer(const char* program, const std::filesystem::path& work, const std::string& seed,
                   Process& server, bool exactShots, const std::vector<std::string>& extra) {
    // The server's own shot clock runs on real time and the drives' on frames: a busy machine
    // must not let the server call time on a shot the script is about to play.
    std::vector<std::string> args = {program, "--port", "0", "--http-port", "0", "--seed", seed, "--shot-clock-grace", "3600"};
    if (exactShots) args.push_back("--exact-shots");
    args.insert(args.end(), extra.begin(), extra.end());
    server = spawn(args, work / "server.log", {}, work);
    // The server prints the ports it bound before it serves; a busy machine may take a while.
    int gamePort = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (gamePort == 0 && std::chrono::steady_clock::now() < until) {
        std::istringstream line(readAll(work / "server.log"));
        std::string word;
        while (line >> word)
            if (word == "game") line >> gamePort;
        if (gamePort != 0) break;
        if (waitpid(server.pid, nullptr, WNOHANG) == server.pid) {
            server.pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return gamePort;
}

} // namespace childprocess
