// Browser: URL checks and the xdg-open child.
//
//  1. checks (trim, scheme, host, characters)
//  2. the child: spawn with an argument vector, reap without blocking
//  3. navigateToURL and the replaceable opener
#include "Browser.h"

#include "Trace.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

extern char** environ;

namespace kit {

namespace {

// Far beyond any address the game builds; a longer one is refused rather than handed on.
constexpr std::size_t MAX_URL_LENGTH = 32 * 1024;

// -- 1. checks ------------------------------------------------------------------------------------

bool isSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && isSpace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool isDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Registered names: letters, digits, "-._~", percent escapes, and non-ASCII bytes for
// international names (the browser converts those).
bool isHostName(std::string_view h) {
    if (h.empty()) return false;
    for (char ch : h) {
        auto c = static_cast<unsigned char>(ch);
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '.' || c == '_' || c == '~' || c == '%' || c >= 0x80;
        if (!ok) return false;
    }
    return true;
}

bool isIpv6Literal(std::string_view h) {
    if (h.empty()) return false;
    for (char c : h) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
                  c == ':' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool hasHost(std::string_view authority) {
    std::size_t at = authority.rfind('@');
    std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
    std::string_view host, port;
    if (!hostPort.empty() && hostPort.front() == '[') {
        std::size_t close = hostPort.find(']');
        if (close == std::string_view::npos) return false;
        host = hostPort.substr(1, close - 1);
        std::string_view after = hostPort.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return false;
            port = after.substr(1);
        }
        if (!isIpv6Literal(host)) return false;
    } else {
        std::size_t colon = hostPort.find(':');
        host = hostPort.substr(0, colon);
        if (colon != std::string_view::npos) port = hostPort.substr(colon + 1);
        if (!isHostName(host)) return false;
    }
    return isDigits(port);
}

bool openable(std::string_view s) {
    if (s.empty() || s.size() > MAX_URL_LENGTH) return false;
    // Controls (a newline could start a second argument in a careless consumer) and inner
    // spaces: a browser would only mangle them.
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return false;
    }
    std::size_t sep = s.find("://");
    if (sep == std::string_view::npos) return false;
    std::string_view scheme = s.substr(0, sep);
    if (!equalsNoCase(scheme, "http") && !equalsNoCase(scheme, "https")) return false;
    std::string_view rest = s.substr(sep + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('\\') != std::string_view::npos) return false;
    return hasHost(authority);
}

// A refused address goes into a trace line, so it is made printable and kept short first.
std::string printable(std::string_view s) {
    std::string out;
    for (char ch : s.substr(0, 200)) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    if (s.size() > 200) out += "...";
    return out;
}

// -- 2. the child ---------------------------------------------------------------------------------

std::vector<pid_t>& children() {
    static auto* v = new std::vector<pid_t>;
    return *v;
}

// Called on every navigateToURL, so finished openers never linger as zombies for long and
// no SIGCHLD handler (which would disturb other code's children) is needed.
void reapChildren() {
    auto& v = children();
    for (std::size_t i = 0; i < v.size();) {
        int status = 0;
        pid_t r = waitpid(v[i], &status, WNOHANG);
        if (r == 0) { ++i; continue; }
        if (r == v[i] && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            KIT_TRACE("Browser", "navigateToURL",
                      "xdg-open ended with status " + std::to_string(WEXITSTATUS(status)));
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void spawnXdgOpen(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The browser's chatter must not mix with our trace lines on stdout.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A clean signal state, and its own process group so that a terminal's Ctrl-C that ends
    // the game does not close the page the player just opened.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);

    if (rc == 0) {
        children().push_back(pid);
    } else if (rc == ENOENT) {
        KIT_TRACE("Browser", "navigateToURL", "xdg-open is not installed; cannot open " + url);
    } else {
        KIT_TRACE("Browser", "navigateToURL",
                  "cannot start xdg-open (" + std::string(std::strerror(rc)) + "); cannot open " + url);
    }
}

// -- 3. navigateToURL -----------------------------------------------------------------------------

BrowserOpener& opener() {
    static auto* o = new BrowserOpener;
    return *o;
}

} // namespace

bool isOpenableUrl(const std::string& url) { return openable(trim(url)); }

void navigateToURL(const std::string& url, const std::string& window) {
    reapChildren();
    std::string trimmed(trim(url));
    if (!openable(trimmed)) {
        KIT_TRACE("Browser", "navigateToURL", "refused to open \"" + printable(trimmed) + "\"");
        return;
    }
    if (BrowserOpener o = opener()) {  // a copy: the opener may replace itself
        o(trimmed, window);
        return;
    }
    spawnXdgOpen(trimmed);
}

BrowserOpener setBrowserOpener(BrowserOpener o) {
    BrowserOpener old = std::move(opener());
    opener() = std::move(o);
    return old;
}

} // namespace kit
