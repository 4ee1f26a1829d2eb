#pragma once
// SessionFixture: a whole headless client (ShellFixture) with what the login tests need around
// it: the development server in this process on loopback (its poll loop stepped between the
// client's frames, so one thread runs both), fakes of the two login services, a recording
// opener (the headless backend's) and a trace capture over the whole client's life.
#include "ShellFixture.h"
#include "TraceCapture.h"

#include "PosixServer.h"
#include "base/Settings.h"
#include "app/Main.h"
#include "kit/Browser.h"
#include "kit/HeadlessBackend.h"
#include "session/FacebookClient.h"
#include "session/GooglePlayGames.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The social network's client component: records every call and answers Graph requests with
// what the test queued (JSON text, parsed as the real client parses it, or an error).
class FakeFacebookClient : public FacebookClient {
public:
    struct Answer {
        std::optional<std::string> json;  // the body; nothing: the error below
        std::string error;
    };
    struct Request {
        std::string path, fields;
        std::optional<std::string> token;
    };

    void login(int, const std::vector<std::string>& permissions, std::function<void()> onLoggedIn,
               std::function<void()> onCancel, Failure onError) override {
        logins.push_back(permissions);
        loggedIn = std::move(onLoggedIn);
        cancelled = std::move(onCancel);
        failed = std::move(onError);
    }
    void get(const std::string& path, Success onSuccess, const std::string& fields, Failure onError) override {
        requests.push_back({path, fields, accessToken});
        pending.push_back({std::move(onSuccess), std::move(onError)});
    }
    // Answers the oldest request still open; false when none is.
    bool answer(const Answer& a) {
        if (pending.empty()) return false;
        auto p = std::move(pending.front());
        pending.erase(pending.begin());
        if (!a.json) {
            p.second(a.error);
            return true;
        }
        nlohmann::json result;
        std::string error;
        if (GraphFacebookClient::ParseAnswer(*a.json, result, error)) p.first(result);
        else p.second(error);
        return true;
    }

    std::vector<std::vector<std::string>> logins;
    std::vector<Request> requests;
    std::vector<std::pair<Success, Failure>> pending;
    std::function<void()> loggedIn, cancelled;
    Failure failed;
};

// The second login service's component: scripted ids and names, recorded calls.
class FakeGooglePlay : public GooglePlayGames {
public:
    void login() override { ++loginCalls; }
    std::optional<std::string> getPlayerId() override { return id; }
    std::optional<std::string> getPlayerDisplayName() override { return name; }
    void getPlayerImage(const std::string& playerId) override { imageRequests.push_back(playerId); }

    int loginCalls = 0;
    std::optional<std::string> id, name;
    std::vector<std::string> imageRequests;
};

// A loopback port that takes connections and never says a word: a Graph host that hangs.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
    }
    ~SilentPort() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback port nobody listens on.
inline int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

class SessionFixture : public ShellFixture {
protected:
    void TearDown() override {
        ShellFixture::TearDown();
        server.reset();
    }

    // The development server on free loopback ports, with the member road's fake token.
    void startServer(const std::string& memberToken = "") {
        DevServer::Options o;
        o.memberToken = memberToken;
        server = std::make_unique<PosixServer>(o, [this](const std::string& line) { serverLog.push_back(line); });
        std::string error;
        ASSERT_TRUE(server->Listen(0, 0, error)) << error;
    }
    // The client in local mode, pointed at the server.
    void startClientAtServer(int width = 950, int height = 700) {
        ASSERT_TRUE(server);
        ASSERT_TRUE(Settings::overrideForTest("LOCAL", "1"));
        ASSERT_TRUE(Settings::overrideForTest("LOCAL_PORT", std::to_string(server->gamePort())));
        startClient(width, height);
    }
    std::string httpBase() const { return "http://127.0.0.1:" + std::to_string(server->httpPort()); }

    // One client frame and one round of the server, whichever exists.
    void tick() {
        if (server) server->RunOnce(0);
        if (running()) step();
        if (server) server->RunOnce(0);
    }
    // Frames until `done` holds. Loopback answers take real time, so each round gives the
    // machine a moment; the cap is a last resort for a fault, generous for a busy machine.
    bool waitFor(const std::function<bool()>& done, const std::string& what, int rounds = 6000) {
        for (int i = 0; i < rounds; ++i) {
            if (done()) return true;
            tick();
            if (server || i > 50) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "never happened: " << what;
        return false;
    }

    // A pointer click at the centre of a display object, as a player makes it.
    void clickOn(const kit::DisplayObject& d) {
        const kit::Rectangle r = d.getBounds(&stage());
        ASSERT_FALSE(r.isEmpty());
        backend().clickAt(r.x + r.width / 2, r.y + r.height / 2);
        step();
    }

    bool logged(const std::string& fragment) const {
        for (const auto& l : serverLog)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<PosixServer> server;
    std::vector<std::string> serverLog;
    TraceCapture traces;
};
