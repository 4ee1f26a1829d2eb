/*
 * Reads Graph objects over https and hands each answer to a callback as parsed JSON or an error
 * text. get builds the address with RequestUrl, adds the token as a header and starts the loader;
 * ParseAnswer then decides whether the body counts as success. An address that is refused is
 * reported from a timer instead, without a request being made.
 */
#include "session/FacebookClient.h"

#include "base/Settings.h"
#include "kit/Event.h"
#include "kit/Timer.h"
#include "kit/Trace.h"
#include "kit/URLLoader.h"
#include "session/SocialUrls.h"

// None of the callbacks is called, so a caller must not wait for one to learn the outcome.
void GraphFacebookClient::login(int, const std::vector<std::string>&, std::function<void()>, std::function<void()>,
                                Failure) {
    // No sign-in dialog of the component's own on the desktop: the token comes back through
    // the game server instead.
    KIT_TRACE("GraphFacebookClient", "login", "no component login on this platform");
}

std::string GraphFacebookClient::RequestUrl(const std::string& base, const std::string& path,
                                            const std::string& fields) {
    // The prefix must match exactly, in lower case and at position 0; the empty string returned
    // otherwise is what get takes as a refusal.
    if (base.rfind("https://", 0) != 0) return "";
    // The parts are joined as they are: path must bring its own leading slash if base has no
    // trailing one, and must not already hold a query.
    return base + path + "?fields=" + SocialUrls::EncodeQueryValue(fields);
}

bool GraphFacebookClient::ParseAnswer(const std::string& body, nlohmann::json& out, std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded()) {
        error = "bad JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "not an object";
        return false;
    }
    // An "error" key makes the whole answer a failure, whatever else it holds, and out stays
    // untouched.
    if (j.contains("error")) {
        const auto& e = j["error"];
        // A 300-byte message is cut to 200, giving 214 bytes with the prefix.
        error = e.is_object() && e.contains("message") && e["message"].is_string()
                    ? "error answer: " + e["message"].get<std::string>().substr(0, 200)
                    : "error answer";
        return false;
    }
    out = std::move(j);
    return true;
}

void GraphFacebookClient::get(const std::string& path, Success onSuccess, const std::string& fields,
                              Failure onError) {
    const std::string url = RequestUrl(Settings::instance().getString("FB_GRAPH_BASE"), path, fields);
    if (url.empty()) {
        // Only https carries the token; the refusal still arrives as an answer would.
        auto timer = kit::Timer::create(0, 1);
        timer->addEventListener<kit::TimerEvent>(kit::TimerEvent::TIMER, [onError](kit::TimerEvent&) {
            onError("the Graph address is not https");
        });
        timer->start();
        return;
    }
    auto loader = kit::URLLoader::create();
    kit::URLRequest request(url);
    // The token is read at the time of the call; with none, the request goes out without the
    // header.
    if (accessToken && !accessToken->empty())
        request.requestHeaders.emplace_back("Authorization", "Bearer " + *accessToken);
    // The loader lives in its own listeners until its one event has come.
    auto done = std::make_shared<bool>(false);
    std::weak_ptr<kit::URLLoader> weak = loader;
    loader->addEventListener(kit::Event::COMPLETE, [weak, done, onSuccess, onError](kit::Event&) {
        auto l = weak.lock();
        if (!l || *done) return;
        *done = true;
        nlohmann::json result;
        std::string error;
        if (ParseAnswer(l->data(), result, error)) onSuccess(result);
        else onError(error);
    });
    loader->addEventListener<kit::IOErrorEvent>(kit::IOErrorEvent::IO_ERROR, [weak, done, onError](kit::IOErrorEvent& e) {
        auto l = weak.lock();
        if (!l || *done) return;
        *done = true;
        onError(e.text.empty() ? std::string("request failed") : e.text);
    });
    loader->load(request);
}
