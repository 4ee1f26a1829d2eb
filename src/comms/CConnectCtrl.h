#pragma once
// CConnectCtrl: decides which lobby server the client talks to and (re)connects the transport
// (CommsContext::socket) to it. One exists, made by the shared controller and kept in
// CCommonCtrl::mConnectCtrl; the application hands it the protocol object (setShell), which it
// hands on to the transport it makes.
//
// Callers: FBSession::Login (AutoConnect, or ConnectToServer in local mode), the
// lobby-selection window (a row's host and port), the lost-connection overlay (Reconnect) and
// the social-network login (the last lobby).
//
// The gateway page lists the lobbies, one row per line, each row seven cells:
//   <tr><td>…</td><td>name</td><td>description</td><td>host:port</td><td>…</td><td>players</td><td>locked</td>
// preceded by a line with the table's opening and the header row. The page comes over plain
// HTTP, so what it names is checked before the login goes there: a row whose host holds
// anything but letters, digits, "." and "-" is skipped, and no connection is made to a port
// outside 1..65534. A page that fails, times out or names no eligible lobby opens the
// lobby-selection window, so the player is never left without a way in.
//
// Sections: the gateway page (pure) · connection control.
#include "kit/Event.h"
#include "kit/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ConnectionEvents;
struct CommsContext;
class MySocket;
class Shell;
namespace kit {
class URLLoader;
}

// One lobby row of the gateway page, as the automatic choice reads it.
struct GatewayLobby {
    std::string name;
    std::string description;
    std::string address;  // "host:port" as written
    int players = 0;
    std::string locked;   // "false" for an open lobby
    std::string host;
    int port = 0;
};

class CConnectCtrl : public kit::Object {
public:
    // Ports a connection may go to.
    static constexpr int MIN_PORT = 1;
    static constexpr int MAX_PORT = 65534;

    CConnectCtrl();
    ~CConnectCtrl() override;

    // The local player, the transport and what is told of the connection, handed on to the
    // transport it makes (none: nobody to connect, so nothing is connected).
    void setContext(const CommsContext* context) { ctx_ = context; }
    // The protocol object: logged out before a new lobby, and handed to the transport.
    void setShell(std::weak_ptr<Shell> shell) { shell_ = std::move(shell); }

    std::optional<std::string> m_gHost;  // the lobby last asked for, whether or not it answered
    int m_gPort = 0;
    int m_gLobbyMaxPlayers = 80;  // the automatic choice keeps 15 of these places free
    std::shared_ptr<kit::URLLoader> loader;
    bool bFirst = true;  // until the first connection creates the socket

    // ---- the gateway page ----------------------------------------------------------------------
    // The lobby rows of a page, in page order. The text before the first "<tr>" and the header
    // row are not rows; a row with fewer than seven cells, a cell without "</td>", or a host
    // with other characters than letters, digits, "." and "-" is skipped with a trace line.
    static std::vector<GatewayLobby> ParseGatewayPage(std::string_view page);
    // The automatic choice: among open lobbies (every lobby for an administrator) with fewer
    // than maxPlayers - 15 players, the one with most players; a tie goes to the later row.
    static std::optional<GatewayLobby> ChooseLobby(const std::vector<GatewayLobby>& rows, int maxPlayers,
                                                   bool admin);
    // Host: the text before the first ":". Port: the digits right after that colon, 0 when
    // there are none or there is no colon; saturates at INT32_MAX.
    static std::string AddressHost(std::string_view address);
    static int AddressPort(std::string_view address);
    // Letters, digits, "." and "-" only, and not empty.
    static bool SafeHost(std::string_view host);
    // The gateway page's address: WEB_BASE (in local mode this machine's web server unless
    // WEB_BASE names one) + the page path + "?time=" + the wall clock in ms.
    static std::string GatewayUrl(bool local, std::string_view webBase, std::int64_t nowMs);
    // Whether the client runs against this machine: the program's local mode, or the LOCAL
    // setting (BAIZE_LOCAL=1, as ./run and the drives start it). Every choice of a server or a
    // page asks this one question.
    static bool LocalMode(const CommsContext* context);

    // ---- connection control -------------------------------------------------------------------
    // Shows "Connecting To Gateway" and asks the gateway page for the busiest lobby.
    void AutoConnect();
    void ConnectBusiestLobby();
    void OnLoadComplete(kit::Event& e);
    void OnLoadError(kit::IOErrorEvent& e);
    // Leaves the lobby the client is logged in to (its table, users, lists and table records
    // go), then connects the transport to host:port; the login follows the transport's
    // "connect". Nothing at all happens before the local player's uid is known, and an unsafe
    // host or a port outside MIN_PORT..MAX_PORT is refused with a trace line.
    void ConnectToServer(const std::string& host, int port);
    void UpdateLobbyInfo(const std::string& host, int port);
    // The lost-connection overlay's way back. Outside local mode with a fixed server set
    // (SERVER_HOST), through that server's reconnect port, which sends the player on; else to
    // the server of the last connection made (the transport's lastConnected), on its port, so
    // a player whose server restarted logs in again where he was. With neither, nothing
    // happens but a trace line. The connection it makes is the way back (FindingWayBack).
    void Reconnect();
    // The connection under way was asked for by Reconnect and no login has been taken since:
    // one that ends before the server answers its login (a relay in front of a server that is
    // down or restarting) is a failed attempt like a refused one, and an attempt that times
    // out brings back the cover, never the lobby-selection window.
    bool FindingWayBack() const;
    // The connection under way failed before it was made: it is asked for again, at the same
    // address (a server that restarts listens again a moment later). False when there is
    // nothing to ask again.
    bool RetryConnect();
    // Closes the transport's connection if it has one.
    void CloseSocket();

    // How the first connection makes its socket: MySocket over TCP unless a test puts its own
    // link in place.
    using SocketFactory = std::function<std::shared_ptr<MySocket>(const std::string& host, int port)>;
    static inline SocketFactory socketFactory;

private:
    // ConnectToServer's work; `wayBack`: Reconnect asked for it.
    void Connect(const std::string& host, int port, bool wayBack);
    // No lobby to go to: the player chooses one in the lobby-selection window.
    void OpenLobbyWindow(const std::string& why);
    void DetachLoader();

    ConnectionEvents& events() const;
    MySocket* transport() const;

    const CommsContext* ctx_ = nullptr;
    std::weak_ptr<Shell> shell_;
};
