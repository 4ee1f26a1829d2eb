#pragma once
// GatewayPage: the lobby list the client reads before it connects, served over plain HTTP at
// "/vardrel_bz" (and "/vardrel_bz/index.php", the local-mode path), with any query.
//
// The client cuts the page at "<tr>", skips the first two parts (the text before the first
// row and the header row), cuts each row at "<td>" and reads cell 2 (name), 3 (description),
// 4 ("host:port"), 6 (players) and 7 ("true"/"false" for locked), each up to its "</td>".
#include <string>
#include <string_view>
#include <vector>

class GatewayPage {
public:
    struct Lobby {
        std::string name, description, host;
        int port = 0, players = 0, maxPlayers = 80;
        bool locked = false;
    };

    // One row per lobby, numbered from 1 in the order given.
    static std::string Page(const std::vector<Lobby>& lobbies);
    static std::string Page(const Lobby& lobby) { return Page(std::vector<Lobby>{lobby}); }
    // A whole HTTP/1.0 response to a whole request head: the page for a GET (or HEAD) of one
    // of the two paths, 404 for any other path, 405 for another method, 400 for nonsense.
    static std::string Respond(std::string_view requestHead, const std::vector<Lobby>& lobbies);
    static std::string Respond(std::string_view requestHead, const Lobby& lobby) {
        return Respond(requestHead, std::vector<Lobby>{lobby});
    }
};
