/*
 * Turns text lines from standard input into SDL mouse events. Each poll first drains the input
 * into pending_, then has tryNext take lines from the front until one cannot go yet or no whole
 * line is left. Both pending_ and ended_ last between calls, so a line split across reads is
 * completed later, and lines already buffered are still handled after the input ends.
 */
#include "ScriptedPointer.h"

#include "kit/WidgetPath.h"
#include "kit/Application.h"
#include "kit/Trace.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace {

void trace(const std::string& text) { KIT_TRACE("ScriptedPointer", "poll", text); }

void push(SDL_Event& e) {
    if (SDL_PushEvent(&e) < 0) trace(std::string("SDL refused an event: ") + SDL_GetError());
}

// A move to the point, then a left press and its release there, in the order a player's
// hand makes them.
void postClick(int x, int y) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = x;
    move.motion.y = y;
    push(move);
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event button{};
        button.type = type;
        button.button.button = SDL_BUTTON_LEFT;
        button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        button.button.clicks = 1;
        button.button.x = x;
        button.button.y = y;
        push(button);
    }
}

} // namespace

bool ScriptedPointer::wanted() {
    const char* on = std::getenv("BAIZE_SCRIPTED_POINTER");
    return on && std::strcmp(on, "1") == 0;
}

void ScriptedPointer::poll(kit::Application& app) {
    while (!ended_) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        // The zero timeout keeps the frame from blocking; POLLHUP counts too, so a closed pipe is
        // still read and its end noticed.
        if (::poll(&in, 1, 0) <= 0 || !(in.revents & (POLLIN | POLLHUP))) break;
        char buffer[512];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) ended_ = true;
        else pending_.append(buffer, std::size_t(n));
    }
    while (tryNext(app)) {
    }
}

bool ScriptedPointer::tryNext(kit::Application& app) {
    const std::size_t end = pending_.find('\n');
    if (end == std::string::npos) return false;
    const std::string line = pending_.substr(0, end);
    if (line.rfind("press ", 0) != 0) {
        trace("not a press line; ignored");
        pending_.erase(0, end + 1);
        return true;
    }
    // Skips the six characters of "press ", so "press a" leaves "a".
    const std::string path = line.substr(6);
    const std::vector<std::string> names = widgetpath::split(path);
    double x = 0, y = 0;
    // Returning before the erase keeps the line at the front for the next poll; an empty path
    // skips this test and is dropped below.
    if (!names.empty() && !widgetpath::reachable(*app.stage(), names, x, y)) return false;  // not shown yet
    pending_.erase(0, end + 1);
    if (names.empty()) {
        trace("a press without a widget path; ignored");
        return true;
    }
    postClick(int(std::lround(x)), int(std::lround(y)));
    trace("press on " + path + " posted at " + std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y)));
    return true;
}
