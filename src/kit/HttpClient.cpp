// HttpClient: libcurl multi transfers and canned headless answers.
//
//  1. settings and the interceptor's free functions
//  2. request checks (scheme, headers)
//  3. starting a transfer (canned or through curl)
//  4. the per-poll step: curl progress, deadlines, delivery in start order
//  5. cancel and reset
#include "HttpClient.h"

#include "Object.h"
#include "Trace.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

namespace kit {

namespace {

// A monotonic clock, so changing the system time neither expires a running request nor extends its
// deadline.
std::int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

CURLM* asMulti(void* p) { return static_cast<CURLM*>(p); }

struct BodySink {
    std::vector<unsigned char> bytes;
    // Lets finishCurl() tell our own refusal in onBody() from another write error, since curl
    // reports both with the same code.
    bool overCap = false;
};

} // namespace

// State of one request from start() until delivery or cancellation. curl keeps raw pointers to
// body and errorText, so the object must stay at one address while easy exists; start() allocates
// it on the heap and shares it by pointer.
struct HttpClient::Transfer {
    TransferId id = 0;
    Callback done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    BodySink body;
    char errorText[CURL_ERROR_SIZE] = {};
    std::int64_t deadlineMs = 0;
    // The limit in force when the request started, kept so that the timeout message matches the
    // deadline even if the setting changes meanwhile.
    long limitMs = 0;
    // Set once the outcome is known; delivered by the poll numbered duePoll or later.
    bool finished = false;
    // Compared with the client's poll counter, not with time. It has meaning only once finished is
    // set.
    std::uint64_t duePoll = 0;
    HttpResult result;

    // Frees what detach() has not already released. It does not take the handle out of the multi
    // handle, so a running transfer must go through detach() before its last reference goes.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// -- 1. settings and the interceptor ---------------------------------------------------------------

void setRequestTimeoutMs(long ms) { HttpClient::instance().setTimeoutMs(ms); }
long requestTimeoutMs() { return HttpClient::instance().timeoutMs(); }
void setHttpInterceptor(HttpInterceptor interceptor) { HttpClient::instance().setInterceptor(std::move(interceptor)); }
const std::vector<RecordedRequest>& recordedHttpRequests() { return HttpClient::instance().recorded(); }
void clearRecordedHttpRequests() { HttpClient::instance().clearRecorded(); }

HttpClient& HttpClient::instance() {
    // Never destroyed: at exit, transfers still waiting hold loaders whose destructors must
    // not run after the registries they use are gone.
    static HttpClient* client = new HttpClient;
    return *client;
}

HttpClient::HttpClient() = default;

// -- 2. request checks ----------------------------------------------------------------------------

namespace {

std::string trimmed(const std::string& s) {
    const char* space = " \t\r\n\f\v";
    auto b = s.find_first_not_of(space);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(space) - b + 1);
}

// Only absolute http and https addresses; curl checks the same again for every redirect.
bool isHttpUrl(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos || colon + 3 >= url.size()) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // curl receives the address as a C string, which ends at the first NUL. Refusing NUL keeps the
    // checked address and the fetched one the same.
    return (scheme == "http" || scheme == "https") && url.find('\0') == std::string::npos;
}

bool isTokenChar(unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(char(c)) != std::string_view::npos;
}

// A header from game data must not smuggle in a second header or end the head early.
bool isSafeHeader(const URLRequestHeader& h) {
    if (h.name.empty() || !std::all_of(h.name.begin(), h.name.end(), [](unsigned char c) { return isTokenChar(c); }))
        return false;
    // The length 3 is given explicitly because the set itself contains a NUL, which would
    // otherwise end the literal early and drop out of the check.
    return h.value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool isPost(const URLRequest& r) {
    std::string m = r.method;
    std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return m == "POST";
}

std::string withQuery(const std::string& url, const URLRequest& r) {
    if (isPost(r) || r.data.empty()) return url;
    auto hash = url.find('#');
    std::string base = url.substr(0, hash);
    std::string frag = hash == std::string::npos ? "" : url.substr(hash);
    return base + (base.find('?') == std::string::npos ? "?" : "&") + r.data + frag;
}

// The user's proxy settings are honoured, but loopback (the development server) never goes
// through a proxy.
const std::string& noProxyList() {
    // Built on first use and then kept, so later changes to the environment have no effect. The
    // lower-case variable wins when both are set, and the loopback names are appended to the
    // user's list, not replaced by it.
    static const std::string list = [] {
        std::string s = "localhost,127.0.0.1,::1";
        const char* env = std::getenv("no_proxy");
        if (!env || !*env) env = std::getenv("NO_PROXY");
        if (env && *env) s = std::string(env) + "," + s;
        return s;
    }();
    return list;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    size_t n = size * count;
    // The test comes before the insert, so the buffer does not grow past the cap even when the
    // server announces no length.
    if (sink->bytes.size() + n > MAX_HTTP_BODY) {
        sink->overCap = true;
        return 0;  // curl stops the transfer with a write error
    }
    sink->bytes.insert(sink->bytes.end(), data, data + n);
    return n;
}

// Curl and canned answers share these rules, so tests see the same outcomes as real requests. A
// failure keeps the status but leaves the body out. The size test matters for canned bodies, which
// do not pass through onBody().
HttpResult judge(int status, std::vector<unsigned char> body) {
    HttpResult r;
    r.status = status;
    if (body.size() > MAX_HTTP_BODY) {
        r.error = "body over " + std::to_string(MAX_HTTP_BODY) + " bytes";
        return r;
    }
    if (status < 200 || status > 299) {
        r.error = "HTTP status " + std::to_string(status);
        return r;
    }
    r.ok = true;
    r.body = std::move(body);
    return r;
}

} // namespace

// -- 3. starting a transfer -----------------------------------------------------------------------

HttpClient::TransferId HttpClient::start(const URLRequest& request, Callback done) {
    auto t = std::make_shared<Transfer>();
    t->id = nextId_++;
    t->done = std::move(done);
    t->limitMs = timeoutMs_;
    t->deadlineMs = steadyMs() + timeoutMs_;
    // Registered before anything can fail, so refusals, canned answers and curl results are all
    // delivered by poll(). The callback does not run inside start(), and the caller has the id
    // first.
    transfers_[t->id] = t;

    if (interceptor_) {
        // Recorded before the address check and as the caller wrote it, so refused addresses
        // appear too. The interceptor below gets the trimmed address instead.
        recorded_.push_back({request.url, request.method, request.requestHeaders, request.data});
    }
    std::string url = trimmed(request.url);
    if (!isHttpUrl(url)) {
        failSoon(*t, "only http and https addresses are fetched: \"" + request.url.substr(0, 200) + "\"");
        return t->id;
    }
    if (interceptor_) {
        URLRequest copy = request;
        copy.url = url;
        std::optional<CannedResponse> canned;
        try {
            // If this throws a standard exception, canned stays empty and the request fails as one
            // without an answer.
            canned = interceptor_(copy);
        } catch (const std::exception& e) {
            KIT_TRACE("HttpClient", "start", std::string("interceptor threw: ") + e.what());
        }
        if (!canned) {
            failSoon(*t, "no canned answer for " + url);
        } else if (canned->fail) {
            failSoon(*t, "canned failure for " + url);
            t->duePoll += static_cast<std::uint64_t>(std::max(0, canned->delayPolls));
        } else {
            t->result = judge(canned->status, std::move(canned->body));
            t->finished = true;
            // With polls_ at 10, a delay of 0 is delivered in poll 11 and a delay of 2 in poll 13.
            // Negative delays count as 0.
            t->duePoll = polls_ + 1 + static_cast<std::uint64_t>(std::max(0, canned->delayPolls));
        }
        return t->id;
    }
    // On false, startCurl() has already stored the failure through failSoon(). detach() frees the
    // half-built handle and headers, while the transfer stays registered so that the next poll
    // reports it.
    if (!startCurl(*t, request)) detach(*t);
    return t->id;
}

void HttpClient::failSoon(Transfer& t, std::string why) {
    t.result = HttpResult{};
    t.result.error = std::move(why);
    t.finished = true;
    t.duePoll = polls_ + 1;
}

bool HttpClient::startCurl(Transfer& t, const URLRequest& request) {
    // Made for the first request, not with the client: every frame polls the client, and
    // the library's start-up (its TLS library's among it) would otherwise delay the program's
    // first frame for requests that come later, if at all.
    if (!curlStarted_) {
        // Set before the outcome is known, so a failed start-up is not tried again; later requests
        // then fail at the multi_ test.
        curlStarted_ = true;
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    if (!multi_) {
        failSoon(t, "HTTP is unavailable");
        return false;
    }
    t.easy = curl_easy_init();
    if (!t.easy) {
        failSoon(t, "HTTP is unavailable");
        return false;
    }
    CURL* e = t.easy;
    std::string url = withQuery(trimmed(request.url), request);
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs_);
    // Connecting may not take longer than the whole request, so a short request timeout also
    // lowers this limit.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(HTTP_CONNECT_TIMEOUT_MS, timeoutMs_));
    // This stops early when the server announces too large a body; onBody() covers bodies whose
    // length is not known in advance.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_HTTP_BODY));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t.body);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_NOPROXY, noProxyList().c_str());

    bool hasContentType = false;
    for (const auto& h : request.requestHeaders) {
        // A refused header is left out and traced, and the request still goes ahead without it.
        if (!isSafeHeader(h)) {
            KIT_TRACE("HttpClient", "start", "header dropped: \"" + h.name.substr(0, 64) + "\"");
            continue;
        }
        std::string lower = h.name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (lower == "content-type") hasContentType = true;
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
        t.headers = curl_slist_append(t.headers, line.c_str());
    }
    if (isPost(request)) {
        if (!hasContentType && !request.contentType.empty() &&
            isSafeHeader({"Content-Type", request.contentType}))
            t.headers = curl_slist_append(t.headers, ("Content-Type: " + request.contentType).c_str());
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The size has to be set before the copy. Otherwise curl measures the data as a C string
        // and cuts it at the first NUL byte.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.data.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.data.c_str());
    } else if (request.method != URLRequestMethod::GET) {
        KIT_TRACE("HttpClient", "start", "method \"" + request.method.substr(0, 16) + "\" sent as GET");
    }
    // curl does not copy this list, so it stays in the Transfer until detach() has cleaned up the
    // handle.
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

    if (curl_multi_add_handle(asMulti(multi_), e) != CURLM_OK) {
        failSoon(t, "cannot start the transfer");
        return false;
    }
    // Entered only after curl accepted the handle. poll() uses this map both to find the transfer
    // behind a finished handle and to skip curl when nothing is running.
    byHandle_[e] = t.id;
    return true;
}

// The handle leaves the multi handle before it is cleaned up, and the headers it refers to are
// freed last. Cleared pointers make a second call harmless. The result and the entry in transfers_
// are left alone.
void HttpClient::detach(Transfer& t) {
    if (t.easy) {
        if (multi_) curl_multi_remove_handle(asMulti(multi_), t.easy);
        byHandle_.erase(t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headers) {
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }
}

// -- 4. the per-poll step -------------------------------------------------------------------------

void HttpClient::finishCurl(Transfer& t, int curlCode) {
    // Read while the handle still exists, since detach() below destroys it. It stays 0 if no
    // response arrived.
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) {
        t.result = judge(static_cast<int>(status), std::move(t.body.bytes));
    } else {
        t.result = HttpResult{};
        t.result.status = static_cast<int>(status);
        if (code == CURLE_FILESIZE_EXCEEDED || t.body.overCap)
            t.result.error = "body over " + std::to_string(MAX_HTTP_BODY) + " bytes";
        else
            t.result.error = std::string(curl_easy_strerror(code)) + (t.errorText[0] ? std::string(": ") + t.errorText : "");
    }
    t.body = BodySink{};
    detach(t);
    t.finished = true;
    // Due in the current poll, so the delivery step further down in poll() picks it up without
    // waiting a frame.
    t.duePoll = polls_;
}

void HttpClient::poll() {
    // Counted first, so a failure stored between polls with polls_ + 1 is due in this very call.
    ++polls_;
    if (multi_ && !byHandle_.empty()) {
        int running = 0;
        curl_multi_perform(asMulti(multi_), &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(asMulti(multi_), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto h = byHandle_.find(msg->easy_handle);
            if (h == byHandle_.end()) continue;
            auto it = transfers_.find(h->second);
            if (it == transfers_.end()) continue;
            // The result code is passed by value because finishCurl() removes the handle, after
            // which msg may no longer be read.
            finishCurl(*it->second, msg->data.result);
        }
    }

    // The whole-request limit holds even if curl never reports.
    std::int64_t now = steadyMs();
    for (auto& [id, t] : transfers_) {
        if (t->finished || now < t->deadlineMs) continue;
        detach(*t);
        failSoon(*t, "no answer within " + std::to_string(t->limitMs) + " ms");
        // Replaces the later poll that failSoon() chose, so a timeout is reported in the poll that
        // notices it.
        t->duePoll = polls_;
    }

    // Ids grow with start order. Transfers started by a callback below are due next poll.
    std::vector<TransferId> ready;
    // Ids are collected first because callbacks may start or cancel transfers, which would upset a
    // direct walk over transfers_.
    for (const auto& [id, t] : transfers_)
        if (t->finished && t->duePoll <= polls_) ready.push_back(id);
    for (TransferId id : ready) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;  // cancelled by an earlier callback
        auto t = it->second;
        // Erased before the callback runs, so cancelling its own id there finds nothing. The local
        // pointer keeps the result alive during the call.
        transfers_.erase(it);
        if (!t->result.ok) KIT_TRACE("HttpClient", "poll", "request failed: " + t->result.error);
        auto done = std::move(t->done);
        if (done) done(t->result);
    }
}

// -- 5. cancel and reset --------------------------------------------------------------------------

void HttpClient::cancel(TransferId id) {
    // An unknown or already delivered id is ignored. Otherwise the transfer ends without its
    // callback being called.
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    auto t = it->second;
    transfers_.erase(it);
    detach(*t);
    // The callback may hold the last reference to the loader that is cancelling right now.
    if (t->done) releaseLater(std::make_shared<Callback>(std::move(t->done)));
}

void HttpClient::reset() {
    // Moved to a local first: destroying the callbacks may run destructors that call cancel(),
    // which then finds an empty map and not one being torn down. Ids and the poll counter keep
    // counting, so an old id does not match a new request.
    auto all = std::move(transfers_);
    transfers_.clear();
    for (auto& [id, t] : all) detach(*t);
    all.clear();
    byHandle_.clear();
    interceptor_ = nullptr;
    recorded_.clear();
    timeoutMs_ = DEFAULT_REQUEST_TIMEOUT_MS;
}

} // namespace kit
