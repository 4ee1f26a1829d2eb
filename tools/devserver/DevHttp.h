#pragma once
// DevHttp: everything the development server answers on its HTTP port, one response per request
// head:
//  - "/vardrel_bz" (and the local-mode paths): the gateway page (GatewayPage);
//  - "/pictures/<name>.png": a generated PNG picture for the picture tests, 64x64 unless the
//    query asks "w=" and "h=" (1 to 8192 each, at most 524288 pixels: enough for a picture
//    over the client's size cap); <name> is letters, digits, "-" and "_" only;
//  - "/fblogin2.php?state=...&code=...": the service's redirect page of the member sign-in,
//    which hands the waiting connection its access token (DevServer::MemberRedirect).
//  - "/news.json": the lobby's news and banner pictures (NewsPage);
// Anything else is 404; a method other than GET or HEAD 405; nonsense 400.
#include "GatewayPage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DevServer;

class DevHttp {
public:
    static std::string Respond(std::string_view requestHead, const std::vector<GatewayPage::Lobby>& lobbies,
                               DevServer& server);
    static std::string Respond(std::string_view requestHead, const GatewayPage::Lobby& lobby, DevServer& server) {
        return Respond(requestHead, std::vector<GatewayPage::Lobby>{lobby}, server);
    }
    // Answering that request head would make a new picture (not one of the last few made): the
    // costly answer, milliseconds of the server's time for a large one.
    static bool MakesPicture(std::string_view requestHead);
    // The answer to a request whose new picture waited too long for its turn.
    static std::string Busy();
    // A w x h RGB PNG whose colours follow `seed`.
    static std::vector<std::uint8_t> Picture(const std::string& seed, int w, int h);
    // A query value by name ("" when absent), percent escapes decoded.
    static std::string QueryValue(std::string_view query, std::string_view name);
};
