/*
 * Answers an HTTP request head with one complete response held in a string. Respond splits the
 * request line, checks its form, then the method, then the path, and on success sends the table
 * built by Page. Nothing is kept between calls.
 */
#include "GatewayPage.h"

namespace {

// The client cuts rows and cells at literal tags, so a cell tag inside a name would shift the
// cells after it if left raw.
std::string escapeHtml(std::string_view text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(ch);
        }
    }
    return out;
}

// Content-Length gives the body's size even when withBody is false, so a HEAD answer carries the
// same headers as the GET.
std::string response(int status, const char* reason, const std::string& body, bool withBody) {
    std::string r = "HTTP/1.0 " + std::to_string(status) + " " + reason + "\r\n";
    r += "Content-Type: text/html; charset=utf-8\r\n";
    r += "Cache-Control: no-cache\r\n";
    r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    r += "Connection: close\r\n\r\n";
    if (withBody) r += body;
    return r;
}

} // namespace

std::string GatewayPage::Page(const std::vector<Lobby>& lobbies) {
    std::string page = "<html><head><title>Lobbies</title></head><body>\n<table>\n";
    page += "<tr><th>id</th><th>name</th><th>description</th><th>address</th><th>max</th><th>players</th>"
            "<th>locked</th></tr>\n";
    int number = 0;
    for (const Lobby& lobby : lobbies)
        page += "<tr><td>" + std::to_string(++number) + "</td><td>" + escapeHtml(lobby.name) + "</td><td>" + escapeHtml(lobby.description) + "</td><td>" +
            lobby.host + ":" + std::to_string(lobby.port) + "</td><td>" + std::to_string(lobby.maxPlayers) + "</td><td>" +
            std::to_string(lobby.players) + "</td><td>" + (lobby.locked ? "true" : "false") + "</td></tr>\n";
    page += "</table>\n</body></html>\n";
    return page;
}

std::string GatewayPage::Respond(std::string_view head, const std::vector<Lobby>& lobbies) {
    const std::size_t lineEnd = head.find("\r\n");
    const std::string_view line = head.substr(0, lineEnd);
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    // In "GET /vardrel_bz?x=1 HTTP/1.1" the spaces are at 3 and 19. With either missing sp2 is
    // npos, and a further space inside the target leaves other text before HTTP/; both get 400.
    if (sp2 == std::string_view::npos || !line.substr(sp2 + 1).starts_with("HTTP/"))
        return response(400, "Bad Request", "bad request\n", true);
    const std::string_view method = line.substr(0, sp1);
    std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    target = target.substr(0, target.find('?'));
    // Comes before the path check, so a POST to an unknown path gets 405, not 404.
    if (method != "GET" && method != "HEAD") return response(405, "Method Not Allowed", "GET only\n", true);
    if (target != "/vardrel_bz" && target != "/vardrel_bz/" && target != "/vardrel_bz/index.php")
        return response(404, "Not Found", "not found\n", method == "GET");
    return response(200, "OK", Page(lobbies), method == "GET");
}
