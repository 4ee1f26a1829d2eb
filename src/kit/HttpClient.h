#pragma once
// HttpClient: the HTTP transfers of URLLoader and Loader, on one libcurl multi handle that
// NetworkPhase drives once per frame (no threads of our own; curl may resolve names on its
// own worker).
//
// Every transfer ends in exactly one result, delivered from poll() and never from start():
//  - only http and https, for the first address and for every redirect (at most 5);
//  - 10 s to connect and a whole-request limit (setRequestTimeoutMs, default 30 s), enforced
//    by curl and again here, so nothing outlives the limit whatever curl does;
//  - a body over MAX_HTTP_BODY fails as soon as it is seen to be too long;
//  - a 2xx final status succeeds; any other status fails.
// A transfer's callback is held until it has run or the transfer is cancelled; the loaders
// capture themselves in it, which keeps an in-flight loader alive with no other owner.
//
// Headless runs set an interceptor: then no request touches the network, each one is
// recorded, and the interceptor's canned answer (or failure) arrives after the polls it asks.
#include "URLRequest.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

constexpr std::size_t MAX_HTTP_BODY = 8u * 1024u * 1024u;
constexpr long HTTP_CONNECT_TIMEOUT_MS = 10000;
constexpr long DEFAULT_REQUEST_TIMEOUT_MS = 30000;

// The whole-request limit: a setting (the application's Settings set it at start-up).
// Values below 1 restore the default. Applies to requests started afterwards.
void setRequestTimeoutMs(long ms);
long requestTimeoutMs();

// -- headless answers ---------------------------------------------------------------------------
struct CannedResponse {
    int status = 200;
    std::vector<unsigned char> body;
    int delayPolls = 0;  // answered by the (1 + delayPolls)-th poll after the request
    bool fail = false;   // a transport failure instead of an answer
};
using HttpInterceptor = std::function<std::optional<CannedResponse>(const URLRequest&)>;

struct RecordedRequest {
    std::string url;
    std::string method;
    std::vector<URLRequestHeader> headers;
    std::string data;
};

// With an interceptor set, requests never reach the network; a URL it does not know
// (nullopt) fails in the next poll. An empty function turns interception off.
void setHttpInterceptor(HttpInterceptor interceptor);
// Every request made while an interceptor is set, in order.
const std::vector<RecordedRequest>& recordedHttpRequests();
void clearRecordedHttpRequests();

// -- transfers ----------------------------------------------------------------------------------
struct HttpResult {
    bool ok = false;
    int status = 0;  // the final HTTP status, 0 when none arrived
    std::vector<unsigned char> body;
    std::string error;  // why it failed, for the trace and the ioError text
};

class HttpClient {
public:
    using TransferId = std::uint64_t;
    using Callback = std::function<void(const HttpResult&)>;

    static HttpClient& instance();

    // Starts a transfer; `done` runs exactly once from a later poll() unless cancelled.
    TransferId start(const URLRequest& request, Callback done);
    // Forgets a transfer; its callback never runs. Unknown ids are ignored.
    void cancel(TransferId id);
    void poll();
    void reset();
    std::size_t inFlight() const { return transfers_.size(); }

    void setInterceptor(HttpInterceptor f) { interceptor_ = std::move(f); }
    const std::vector<RecordedRequest>& recorded() const { return recorded_; }
    void clearRecorded() { recorded_.clear(); }
    void setTimeoutMs(long ms) { timeoutMs_ = ms > 0 ? ms : DEFAULT_REQUEST_TIMEOUT_MS; }
    long timeoutMs() const { return timeoutMs_; }

private:
    struct Transfer;
    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void failSoon(Transfer& t, std::string why);
    bool startCurl(Transfer& t, const URLRequest& request);
    void detach(Transfer& t);
    void finishCurl(Transfer& t, int curlCode);

    void* multi_ = nullptr;  // CURLM*, made by the first request that needs it
    bool curlStarted_ = false;
    std::map<TransferId, std::shared_ptr<Transfer>> transfers_;
    std::map<void*, TransferId> byHandle_;
    TransferId nextId_ = 1;
    std::uint64_t polls_ = 0;
    long timeoutMs_ = DEFAULT_REQUEST_TIMEOUT_MS;
    HttpInterceptor interceptor_;
    std::vector<RecordedRequest> recorded_;
};

} // namespace kit
