#pragma once
// FacebookClient: the social network's client component as CFacebook uses it: a login with
// three completion callbacks, Graph requests that end in exactly one of two callbacks, and the
// access token those requests carry.
//
// GraphFacebookClient is the program's own. Its login does nothing (there is no sign-in
// dialog of the component's own on this platform; the token comes back through the game
// server), and its Graph requests are real HTTPS GETs through the kit's URLLoader: the
// address must be https (the FB_GRAPH_BASE setting), the token travels in a request header and never in the
// address, and the answer must be a JSON object without an "error" member. A transport
// failure, an error status, the time limit of the kit's requests, a body that is not JSON or
// an error answer each end in the error callback with a short text that never holds the token.
// Tests put a fake in CSession's place (CFacebook::setClient).
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FacebookClient {
public:
    using Success = std::function<void(const nlohmann::json& result)>;
    using Failure = std::function<void(const std::string& error)>;

    virtual ~FacebookClient() = default;

    // login(1, {"public_profile"}, onLoggedIn, onCancel, onError).
    virtual void login(int type, const std::vector<std::string>& permissions, std::function<void()> onLoggedIn,
                       std::function<void()> onCancel, Failure onError) = 0;
    // A Graph GET of `path` ("/me") with the query field "fields"; exactly one callback runs,
    // never from inside this call.
    virtual void get(const std::string& path, Success onSuccess, const std::string& fields, Failure onError) = 0;

    // Null and empty are both "no token" to CFacebook; null is the start value.
    std::optional<std::string> accessToken;
};

class GraphFacebookClient : public FacebookClient {
public:
    void login(int type, const std::vector<std::string>& permissions, std::function<void()> onLoggedIn,
               std::function<void()> onCancel, Failure onError) override;
    void get(const std::string& path, Success onSuccess, const std::string& fields, Failure onError) override;

    // The Graph request's address for a path and fields under `base`, or "" when base is not
    // an https address.
    static std::string RequestUrl(const std::string& base, const std::string& path, const std::string& fields);
    // The parsed answer, or an error text: "bad JSON", "not an object", or the answer's own
    // error message.
    static bool ParseAnswer(const std::string& body, nlohmann::json& out, std::string& error);
};
