// devserver/idle_guests_looks/N: the server's processor time for the looks at N idle guests'
// peers. N guests log in together to a server in this process; each answer written to a guest
// plans a look at how long his peer was silent, falling due the peer time-out (5 s here) after
// the last thing heard from him, so the looks fall due one after another over the moments the
// logins took. Timed: the server's turns from the last login until every look was taken (the
// guests say nothing meanwhile and acknowledge all they were sent), in processor time of the
// server's thread. Growing with N no faster than N: no look walks every connection.
//
// Reported: looks (planned when the timing began), turns taken, cpu_ms (the processor time,
// also the iteration's manual time) and login_s (how long the logins took).
#include "LoopbackClient.h"
#include "PosixServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <vector>

// Its own namespace: the benchmarks share unity batches.
namespace devserver_bench {

constexpr std::int32_t kAddend = 4321;
constexpr std::int32_t kCode = 77;
// Long enough that N logins are done before the first look falls due.
constexpr int kPeerTimeoutSeconds = 5;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void idleGuestsLooks(benchmark::State& state) {
    const int guests = static_cast<int>(state.range(0));
    // Both ends of every connection are in this process.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    const rlim_t needed = static_cast<rlim_t>(2 * guests + 64);
    if (files.rlim_cur < needed) {
        files.rlim_cur = std::min(files.rlim_max, needed);
        setrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur < needed) {
        state.SkipWithError(("a descriptor limit of " + std::to_string(files.rlim_cur) + " holds too few connections").c_str());
        return;
    }
    for (auto _ : state) {
        DevServer::Options options;
        options.frameAddend = kAddend;
        options.messageCode = kCode;
        options.maxUsers = guests + 8;
        PosixServer::Limits limits;
        limits.maxConnections = guests + 8;
        limits.peerTimeoutSeconds = kPeerTimeoutSeconds;
        limits.othersPerSecond = 0;  // the joins reach everyone as fast as they come
        PosixServer server(options, {}, limits);
        std::string error;
        if (!server.Listen(0, 0, error)) {
            state.SkipWithError(("the server does not listen: " + error).c_str());
            return;
        }
        std::vector<std::unique_ptr<LoopbackClient>> clients;
        // What the guests were sent is read away, as their clients would: a guest whose window
        // filled would not be idle.
        auto drain = [&] {
            char buf[65536];
            for (auto& c : clients)
                while (recv(c->fd(), buf, sizeof buf, MSG_DONTWAIT) > 0) {
                }
        };
        const auto loginsBegan = std::chrono::steady_clock::now();
        for (int i = 0; i < guests; ++i) {
            clients.push_back(std::make_unique<LoopbackClient>(server.gamePort(), kAddend, kCode));
            if (i % 32 == 31) server.RunOnce(0);
        }
        for (int turns = 0; turns < 10000 && server.connectionCount() < static_cast<std::size_t>(guests); ++turns) server.RunOnce(10);
        for (int i = 0; i < guests; ++i) clients[static_cast<std::size_t>(i)]->SendLogin("Guest", "bench-" + std::to_string(i));
        for (int turns = 0; turns < 100000 && (server.server().userCount() < guests || server.heldOutput() > 0); ++turns) {
            server.RunOnce(10);
            if (turns % 8 == 0) drain();
        }
        drain();
        const double loginSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loginsBegan).count();
        if (server.server().userCount() != guests) {
            state.SkipWithError(("only " + std::to_string(server.server().userCount()) + " guests logged in").c_str());
            return;
        }
        const std::size_t looks = server.plannedLooks();
        const double before = threadCpuMs();
        int turns = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4 * kPeerTimeoutSeconds);
        while (server.plannedLooks() > 0 && std::chrono::steady_clock::now() < until) {
            server.RunOnce(-1);
            ++turns;
        }
        const double cpuMs = threadCpuMs() - before;
        if (server.plannedLooks() > 0) {
            state.SkipWithError((std::to_string(server.plannedLooks()) + " looks never taken").c_str());
            return;
        }
        if (server.connectionCount() != static_cast<std::size_t>(guests)) {
            state.SkipWithError("an idle guest was ended");
            return;
        }
        state.SetIterationTime(cpuMs / 1000.0);
        state.counters["looks"] = static_cast<double>(looks);
        state.counters["turns"] = turns;
        state.counters["cpu_ms"] = cpuMs;
        state.counters["login_s"] = loginSeconds;
    }
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("devserver/idle_guests_looks", idleGuestsLooks)
        ->Arg(64)
        ->Arg(200)
        ->Arg(600)
        ->Arg(1000)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace devserver_bench
