// The lobby with a full room, headless, on the whole client logged in as a guest: 200
// players in the online-player list and all 50 tables known, the 40 the lobby lists in
// every state (free, half-full, full, practice, each game, bets).
//  - lobby/frame_950x700: whole kit frames (input, network, timers, enterFrame, render,
//    present) while the pointer moves over the player list's rows, so a row's highlight
//    changes every frame; median over 600 frames, budget_ratio = median / 16.7 ms.
//  - lobby/players_update_200: one arrival applied to the 200-player list (the protocol's
//    user-login handler, the list's step) and the frame that shows it; each arrival is
//    followed, untimed, by the departure that brings the room back to 200. Median over 600.
#include "comms/support/MemoryLink.h"
#include "support/GuestLogin.h"
#include "support/ProgramReset.h"

#include "app/ApplicationMain.h"
#include "app/Program.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "kit/CommandLine.h"
#include "kit/HeadlessBackend.h"
#include "kit/Trace.h"
#include "lobby/playerList/CPlayerList.h"
#include "proto/Message.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"
#include "comms/Profile.h"
#include "app/CCommonCtrl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLobbyFrames = 600;
constexpr int kPlayers = 200;
constexpr double kLobbyFrameBudgetMs = 16.7;

void deliver(std::int32_t id, const auto& body) {
    MyByteArray payload = proto::Encode(id, Program::clientShell->mSG_CODE, body);
    payload.setPosition(0);
    Program::clientShell->Receive(payload);
}

proto::UserRecord player(int i) {
    proto::UserRecord r;
    r.idx = 100 + i;
    r.uid = "u" + std::to_string(i);
    r.name = "Player" + std::to_string(i);
    r.sex = i % 2 ? "male" : "female";
    r.tableIdx = i % 4 == 0 ? (i / 4) % 40 : -1;
    r.seatIdx = -1;
    r.rating = 900 + (i * 37) % 1400;
    r.vcash = (i * 1234) % 500000;
    r.level = 1 + i % 30;
    r.avatarData = (i * 3) % 38;
    return r;
}

// The client logged in, in the lobby, with the room and the tables filled.
struct FullLobby {
    std::unique_ptr<kit::Application> app;
    kit::HeadlessBackend* backend = nullptr;
    std::shared_ptr<MemoryLink> link;
    std::string error;  // empty once the lobby is full

    explicit FullLobby(int width, int height) {
        resetWholeProgram();
        kit::WindowOptions window = ApplicationMain::windowOptions();
        window.width = width;
        window.height = height;
        auto headless = std::make_unique<kit::HeadlessBackend>();
        backend = headless.get();
        app = ApplicationMain::create(std::move(headless), kit::CommandLine::parse(std::vector<std::string>{}, window),
                                      &error);
        if (!app) {
            error = "the headless client did not start: " + error;
            return;
        }
        if (!pressGuestLogin(*app, *backend) || !Program::clientShell || !Program::commonCtrl || !Program::fbProfileData) {
            error = "the guest login from the title page did not start the game";
            return;
        }
        app->step();
        link = std::make_shared<MemoryLink>();
        Program::clientSocket = MySocket::create(link, "127.0.0.1", 1722);
        link->accept();
        deliver(proto::mSG_LOGIN_RESULT,
                proto::LoginResult{7, "", "Me", Program::fbProfileData->fbUID, 0, 1250, 2500, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0,
                                   0x10001, 1250, 0, 0, 0, 5, -1, 7, 0, 0, "Bench Lobby"});
        proto::UserDetailsGroup group;
        for (int i = 1; i < kPlayers; ++i) group.records.push_back(player(i));
        deliver(proto::mSG_USER_DETAILS_GRP, group);
        for (int t = 0; t < 50; ++t) {
            proto::TableDetails d;
            d.table = t;
            d.gameType = t % 4;
            d.callShots = t % 3 == 0;
            d.raceTo = 1 + t % 5;
            d.bet = t * 125;
            d.practice = t % 10 == 9;
            const bool first = t % 3 != 2, second = t % 3 == 1 && !d.practice;
            d.seat1 = first ? "u" + std::to_string(4 * t + 4) : proto::kNobody;
            d.seat2 = second ? "u" + std::to_string(4 * t + 8) : proto::kNobody;
            d.host = d.seat1;
            d.name1 = d.name2 = proto::kNobody;
            d.simEnd = 1;
            deliver(proto::mSG_TABLE_DETAILS_RECEIVE, d);
        }
        app->runFrames(10);
    }
    ~FullLobby() {
        Program::clientSocket.reset();
        app.reset();
        resetWholeProgram();
    }
};

void report(benchmark::State& state, std::vector<double>& times) {
    std::sort(times.begin(), times.end());
    const double median = (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    state.SetIterationTime(median / 1000.0);
    state.counters["median_ms"] = median;
    state.counters["budget_ratio"] = median / kLobbyFrameBudgetMs;
    state.counters["p90_ms"] = times[times.size() * 9 / 10];
}

// Runs `measure` on a full lobby at 950 × 700 with the trace silenced; the benchmark is
// skipped when the client cannot start or the room is not full.
template <class Measure>
void inFullLobby(benchmark::State& state, Measure measure) {
    kit::TraceSink previous = kit::setTraceSink([](const kit::TraceLine&) {});
    {
        FullLobby lobby(950, 700);
        if (!lobby.error.empty())
            state.SkipWithError(lobby.error.c_str());
        else if (!Program::commonCtrl->playerList || Program::commonCtrl->playerList->rows().size() != kPlayers)
            state.SkipWithError("the room is not full");
        else
            measure(lobby, *Program::commonCtrl->playerList);
    }
    kit::setTraceSink(previous);
}

// kFrames times: `before` (untimed), `timed`, `after` (untimed); the times of `timed`.
std::vector<double> timeFrames(const std::function<void(int)>& before, const std::function<void(int)>& timed,
                               const std::function<void(int)>& after) {
    std::vector<double> times;
    times.reserve(kLobbyFrames);
    for (int f = 0; f < kLobbyFrames; ++f) {
        before(f);
        const auto begin = std::chrono::steady_clock::now();
        timed(f);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        after(f);
    }
    return times;
}

void lobbyFrame(benchmark::State& state) {
    inFullLobby(state, [&](FullLobby& lobby, CPlayerList& list) {
        for (auto _ : state) {
            std::vector<double> times = timeFrames(
                // From one row to the next and back: two highlights change every frame.
                [&](int f) { lobby.backend->move(list.x() + 60, list.y() + list.objHeight * (1.5 + f % 2)); },
                [&](int) { lobby.app->step(); }, [](int) {});
            report(state, times);
        }
    });
}

void playersUpdate(benchmark::State& state) {
    inFullLobby(state, [&](FullLobby& lobby, CPlayerList& list) {
        for (auto _ : state) {
            proto::UserRecord newcomer;
            std::vector<double> times = timeFrames(
                [&](int f) { newcomer = player(kPlayers + f % 7); },
                [&](int) {
                    deliver(proto::mSG_USER_LOGIN, newcomer);
                    list.Process();
                    lobby.app->step();
                },
                [&](int) {
                    deliver(proto::mSG_USER_LOGOUT, proto::UserLogout{newcomer.idx, newcomer.name, newcomer.uid});
                    list.Process();
                });
            if (list.rows().size() != kPlayers) {
                state.SkipWithError("the room did not come back to 200");
                break;
            }
            report(state, times);
        }
    });
}

const bool kLobbyRegistered = [] {
    benchmark::RegisterBenchmark("lobby/frame_950x700", lobbyFrame)->Iterations(1)->UseManualTime()->Unit(
        benchmark::kMillisecond);
    benchmark::RegisterBenchmark("lobby/players_update_200", playersUpdate)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
