// CConnectCtrl: the gateway page and the connection to a lobby.
//
// Sections: the transport's view of the shared controller · the gateway page · connection
// control.
#include "comms/CConnectCtrl.h"

#include "base/NumberText.h"
#include "base/Settings.h"
#include "comms/CommsContext.h"
#include "comms/ConnectionEvents.h"
#include "comms/Profile.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Scheduler.h"
#include "kit/Trace.h"
#include "kit/URLLoader.h"

#include <climits>

namespace {

void trace(const char* method, const std::string& text) { KIT_TRACE("CConnectCtrl", method, text); }
// The server the client connects to, and why none could be reached, are the player's to know.
void notice(const char* method, const std::string& text) { KIT_NOTICE("CConnectCtrl", method, text); }

// The text of `cell` up to its first "</td>", or nothing when it has none.
std::optional<std::string> cellValue(std::string_view cell) {
    // Whatever follows the end tag, such as a line break before the next cell, is dropped.
    const auto end = cell.find("</td>");
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(cell.substr(0, end));
}

// Splitting at n separators gives n + 1 parts, so the result holds at least one part even for
// empty text: "a<td>b" gives "a" and "b". The parts are views into the caller's text, which must
// outlive them. The separator must not be empty, or the search would never move forward.
std::vector<std::string_view> splitOn(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const auto at = text.find(separator, from);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
}

} // namespace

// -- the gateway page ------------------------------------------------------------------------------

std::string CConnectCtrl::AddressHost(std::string_view address) {
    // Without a colon, find returns npos and substr takes the whole address as the host.
    return std::string(address.substr(0, address.find(':')));
}

// Reads digits until the first other character, so "host:5000/x" gives 5000 and "host:x" gives 0.
int CConnectCtrl::AddressPort(std::string_view address) {
    const auto colon = address.find(':');
    if (colon == std::string_view::npos) return 0;
    long long port = 0;
    for (std::size_t i = colon + 1; i < address.size() && address[i] >= '0' && address[i] <= '9'; ++i) {
        port = port * 10 + (address[i] - '0');
        // Tested after each digit, so port never exceeds INT_MAX before the next multiplication
        // and the long long cannot overflow however many digits follow.
        if (port > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(port);
}

bool CConnectCtrl::SafeHost(std::string_view host) {
    if (host.empty()) return false;
    for (char c : host) {
        // Plain ASCII ranges keep the answer independent of the locale; a colon, slash, space or
        // non-ASCII byte fails.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

std::vector<GatewayLobby> CConnectCtrl::ParseGatewayPage(std::string_view page) {
    std::vector<GatewayLobby> rows;
    const auto lines = splitOn(page, "<tr>");
    // Part 0 is the text before the first "<tr>" and part 1 is the header row, so lobbies start at
    // 2. A page with fewer parts gives an empty list.
    for (std::size_t i = 2; i < lines.size(); ++i) {
        trace("OnLoadComplete", "lines[" + std::to_string(i) + "]: " + std::string(lines[i]));
        const auto cells = splitOn(lines[i], "<td>");
        // cells[0] is the text before the first cell, so cell n is cells[n].
        if (cells.size() < 8) {
            trace("OnLoadComplete", "row skipped: fewer than seven cells");
            continue;
        }
        // Eight slots let the index match the cell number; slot 0 stays unused.
        std::optional<std::string> values[8];
        bool complete = true;
        for (int n = 1; n <= 7; ++n) {
            values[n] = cellValue(cells[n]);
            complete = complete && values[n].has_value();
        }
        if (!complete) {
            trace("OnLoadComplete", "row skipped: a cell without its end");
            continue;
        }
        GatewayLobby row;
        row.name = *values[2];
        row.description = *values[3];
        row.address = *values[4];
        // A count that does not start with a number is read as 0, so such a lobby ranks as an
        // empty one instead of being skipped.
        row.players = NumberText::parseLeadingInt(*values[6]).value_or(0);
        row.locked = *values[7];
        row.host = AddressHost(row.address);
        row.port = AddressPort(row.address);
        trace("OnLoadComplete", "name: " + row.name);
        trace("OnLoadComplete", "desc: " + row.description);
        trace("OnLoadComplete", "address: " + row.address);
        trace("OnLoadComplete", "players: " + std::to_string(row.players));
        trace("OnLoadComplete", "locked: " + row.locked);
        // This also drops an address such as ":5000", whose host is empty. The port is not judged
        // here; Connect checks its range.
        if (!SafeHost(row.host)) {
            trace("OnLoadComplete", "row skipped: the host is not a plain host name");
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<GatewayLobby> CConnectCtrl::ChooseLobby(const std::vector<GatewayLobby>& rows, int maxPlayers,
                                                      bool admin) {
    std::optional<GatewayLobby> chosen;
    int best = 0;
    // A row with as many players as the best so far replaces it, and an empty lobby is
    // eligible: 0 >= 0.
    const long long limit = static_cast<long long>(maxPlayers) - 15;
    for (const GatewayLobby& row : rows) {
        const bool eligible = row.locked == "false" || admin;
        // With maxPlayers 80 the limit is 65. Open rows with 10, 64, 64 and 70 players give the
        // third row: 10 is taken first, 64 beats it, the second 64 replaces its equal, and 70 is
        // over the limit. An administrator passes the lock test but not the limit.
        if (eligible && row.players >= best && row.players < limit) {
            chosen = row;
            best = row.players;
            trace("OnLoadComplete", "s_address: " + row.address);
        }
    }
    return chosen;
}

std::string CConnectCtrl::GatewayUrl(bool local, std::string_view webBase, std::int64_t nowMs) {
    std::string base(webBase);
    if (base.empty() && local) base = "http://127.0.0.1";
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + (local ? "/vardrel_bz/index.php" : "/vardrel_bz") + "?time=" + std::to_string(nowMs);
}

// Either source is enough, and a null context leaves the decision to the setting.
bool CConnectCtrl::LocalMode(const CommsContext* context) {
    return (context && context->localMode) || Settings::instance().getBool("LOCAL");
}

// -- connection control -------------------------------------------------------------------------------

CConnectCtrl::CConnectCtrl() = default;

// The listeners are registered with this object's address, so they are removed before it goes.
CConnectCtrl::~CConnectCtrl() { DetachLoader(); }

// Removes both listeners but keeps the loader pointer, since OnLoadComplete still reads the page
// from it afterwards. Calling it without a loader does nothing.
void CConnectCtrl::DetachLoader() {
    if (!loader) return;
    loader->removeEventListener(kit::Event::COMPLETE, this, &CConnectCtrl::OnLoadComplete);
    loader->removeEventListener(kit::IOErrorEvent::IO_ERROR, this, &CConnectCtrl::OnLoadError);
}

void CConnectCtrl::AutoConnect() {
    trace("AutoConnect", "autoconndct 1");
    events().Connecting("Connecting To Gateway");
    ConnectBusiestLobby();
    trace("AutoConnect", "autoconndct 2");
    trace("AutoConnect", "autoconndct 3");
}

void CConnectCtrl::ConnectBusiestLobby() {
    trace("ConnectBusiestLobby", "ConnectBusiestLobby******************************");
    const std::string url = GatewayUrl(LocalMode(ctx_), Settings::instance().getString("WEB_BASE"),
                                       kit::Scheduler::instance().wallClockMs());
    kit::URLRequest request(url);
    request.requestHeaders.emplace_back("Cache-Control", "no-cache");
    // The earlier request loses its listeners before it is closed, so neither its page nor an
    // error from it can reach the handlers while the new request runs.
    DetachLoader();
    if (loader) loader->close();
    loader = kit::URLLoader::create();
    loader->addEventListener(kit::Event::COMPLETE, this, &CConnectCtrl::OnLoadComplete);
    loader->addEventListener(kit::IOErrorEvent::IO_ERROR, this, &CConnectCtrl::OnLoadError);
    loader->load(request);
}

void CConnectCtrl::OnLoadComplete(kit::Event&) {
    // Only one answer is ever handled.
    DetachLoader();
    const std::string page = loader ? loader->data() : std::string();
    trace("OnLoadComplete", "GATEWAY OnLoadComplete");
    trace("OnLoadComplete", "data: " + page);
    const bool admin = events().MyselfIsAdmin();
    const auto chosen = ChooseLobby(ParseGatewayPage(page), m_gLobbyMaxPlayers, admin);
    trace("OnLoadComplete", "GATEWAY OnLoadComplete - 1");
    // An unreadable page, an empty one and one with only locked or full lobbies all end here, with
    // the choice left to the player.
    if (!chosen) {
        OpenLobbyWindow("GATEWAY: no eligible lobby on the page");
        return;
    }
    trace("OnLoadComplete",
          "GATEWAY Connect: host: " + chosen->host + ", port: " + std::to_string(chosen->port));
    ConnectToServer(chosen->host, chosen->port);
    trace("OnLoadComplete", "GATEWAY OnLoadComplete - 3");
    trace("OnLoadComplete", "GATEWAY OnLoadComplete - DONE");
}

void CConnectCtrl::OnLoadError(kit::IOErrorEvent& e) {
    DetachLoader();
    OpenLobbyWindow("GATEWAY: the page did not arrive: " + e.text);
}

void CConnectCtrl::OpenLobbyWindow(const std::string& why) {
    notice("OpenLobbyWindow", why);
    events().NoLobby();
}

// Passing false marks an ordinary connection, so FindingWayBack does not count it as a return.
void CConnectCtrl::ConnectToServer(const std::string& host, int port) { Connect(host, port, false); }

void CConnectCtrl::Connect(const std::string& host, int port, bool wayBack) {
    // Past this test ctx_ is known to be set, which the direct uses of ctx_ below rely on.
    if (!ctx_ || !ctx_->me || ctx_->me->fbUID.empty()) return;
    ConnectionEvents& h = events();
    // The address may come from a plain-HTTP page; the login (with its password) goes there.
    if (!SafeHost(host)) {
        notice("ConnectToServer", "refused: the host is not a plain host name");
        return;
    }
    if (port < MIN_PORT || port > MAX_PORT) {
        notice("ConnectToServer", "refused: port " + std::to_string(port) + " is outside 1-65534");
        return;
    }
    h.Connecting("Connecting to Lobby");
    trace("ConnectToServer", "************ ConnectToServer [1]");

    const std::shared_ptr<Shell> shell = shell_.lock();
    // LeavingLobby is told first, while the login flag and the users are still in place.
    // SetReconnect comes before CloseSocket, so the transport knows of the coming connection when
    // it is closed.
    if (shell && shell->bLoggedIn) {
        h.LeavingLobby();
        shell->bLoggedIn = false;
        if (shell->m_users) shell->m_users->RemoveAllUsers();
        if (MySocket* open = transport()) open->SetReconnect();
        CloseSocket();
    }
    trace("ConnectToServer", "************ ConnectToServer [1]");
    // The server re-sends every table's seats and settings after a login; nothing of the old
    // connection's tables may survive into the new one.
    h.TablesReset();

    notice("ConnectToServer", "connecting to " + host + ":" + std::to_string(port));
    // The first connection makes a socket even if the context already holds one; later ones reuse
    // the transport and only give it the new address.
    if (bFirst || !transport()) {
        bFirst = false;
        trace("ConnectToServer", "C3");
        trace("ConnectToServer", "Creating Socket, host:" + host + ", port: " + std::to_string(port));
        std::shared_ptr<MySocket> socket = socketFactory ? socketFactory(host, port) : MySocket::create(host, port);
        socket->setShell(shell_);
        socket->setContext(ctx_);
        // The context's socket member is a reference, so this replaces the program's own pointer
        // although ctx_ points to const.
        ctx_->socket = std::move(socket);
    } else {
        transport()->setShell(shell_);
        transport()->connect(host, port);
    }
    // Set on every connection, since a reused transport would otherwise keep the mark of the
    // previous attempt.
    transport()->bWayBack = wayBack;
    trace("ConnectToServer", "************ ConnectToServer [3]");

    // Recorded before LobbyChosen, so whoever handles that event finds the new host and port here.
    UpdateLobbyInfo(host, port);
    h.LobbyChosen(port);
}

void CConnectCtrl::Reconnect() {
    const Settings& s = Settings::instance();
    const std::string fixed = s.getString("SERVER_HOST");
    // Local mode outranks the fixed server, so a client run against this machine goes back to its
    // last server instead.
    if (!fixed.empty() && !LocalMode(ctx_)) {
        trace("Reconnect", "through the fixed server");
        Connect(fixed, s.getInt("SERVER_RECONNECT_PORT"), true);
        return;
    }
    const MySocket* open = transport();
    if (!open || !open->lastConnected()) {
        notice("Reconnect", "no server to go back to: no connection was ever made");
        return;
    }
    // Copied: the connection below may replace what the transport remembers.
    const MySocket::Server server = *open->lastConnected();
    trace("Reconnect", "back to " + server.host + ":" + std::to_string(server.port));
    Connect(server.host, server.port, true);
}

bool CConnectCtrl::FindingWayBack() const {
    const MySocket* open = transport();
    const std::shared_ptr<Shell> shell = shell_.lock();
    // The mark stays on the transport after a login, so the login flag is what ends the search. A
    // shell that is gone counts as not logged in.
    return open && open->bWayBack && !(shell && shell->bLoggedIn);
}

bool CConnectCtrl::RetryConnect() {
    MySocket* open = transport();
    // The transport decides whether there is an attempt to repeat; this only passes its answer on.
    if (!open || !open->RetryConnect()) return false;
    trace("RetryConnect", "nobody answered; asking again");
    return true;
}

ConnectionEvents& CConnectCtrl::events() const { return ctx_ ? ctx_->events : ConnectionEvents::none(); }

// The pointer is borrowed, and Connect may replace the socket behind it, so it is asked for anew
// rather than kept.
MySocket* CConnectCtrl::transport() const { return ctx_ ? ctx_->socket.get() : nullptr; }

void CConnectCtrl::UpdateLobbyInfo(const std::string& host, int port) {
    m_gHost = host;
    m_gPort = port;
}

void CConnectCtrl::CloseSocket() {
    trace("CloseSocket", "Closing Socket..");
    MySocket* open = transport();
    // Closing a transport that is not connected does nothing, so callers need not ask first.
    if (open && open->bConnected) {
        trace("CloseSocket", "Closing Socket.. [1]");
        open->close();
    }
}
