// URLLoader against a loopback HTTP peer: answers, failures, redirects, schemes, the time
// limit, request bodies, cancelling, keep-alive and text decoding.
#include "kit/HttpClient.h"
#include "kit/URLLoader.h"
#include "support/net_loopback.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace kit;
using kit::test::HttpPeer;
using kit::test::HttpReply;
using kit::test::NetTest;

namespace {

struct UrlLoadLog {
    std::vector<std::string> events;
    std::string error;
    // The listeners point back to this log, so it must stay in place for as long as the loader can
    // dispatch.
    void attach(EventDispatcher& d) {
        d.addEventListener(Event::COMPLETE, [this](Event&) { events.push_back("complete"); });
        d.addEventListener<IOErrorEvent>(IOErrorEvent::IO_ERROR, [this](IOErrorEvent& e) {
            events.push_back("ioError");
            error = e.text;
        });
    }
    // Either outcome counts as done, so waiting on it also ends when a load fails that should have
    // succeeded; the tests then compare the events.
    bool done() const { return !events.empty(); }
};

// `location` goes out as given, so it may be a path such as "/loop" or a full URL with another
// scheme.
HttpReply redirectTo(const std::string& location, int status = 302) {
    HttpReply r;
    r.status = status;
    r.headers = {{"Location", location}};
    return r;
}

} // namespace

class URLLoaderTest : public NetTest {
protected:
    // Loads `url` on a new loader and polls until its one event; then polls a little more so
    // that a second event would show.
    std::shared_ptr<URLLoader> loadAndWait(const URLRequest& req, UrlLoadLog& log) {
        // Attached before load() so that no event can be missed. The loader is returned even if
        // the wait fails, because EXPECT does not stop the function.
        auto loader = URLLoader::create();
        log.attach(*loader);
        loader->load(req);
        EXPECT_TRUE(pollUntil([&] { return log.done(); }));
        pollFor(20);
        return loader;
    }
    // gtest builds a new fixture for each test, so routes and recorded requests do not carry over
    // from one to the next.
    HttpPeer http;
};

TEST_F(URLLoaderTest, ASuccessfulAnswerCompletesWithItsTextAndTheRequestCarriesItsHeaders) {
    // After status, body and headers come two flags: the tests set the first for an answer that
    // never comes and the second for a body whose length is not announced.
    http.route("/gateway", {200, "<html>caf\xC3\xA9</html>", {}, false, false});
    URLRequest req(http.url("/gateway"));
    req.requestHeaders.push_back({"Cache-Control", "no-cache"});
    UrlLoadLog log;
    auto loader = loadAndWait(req, log);

    EXPECT_EQ(log.events, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(loader->data(), "<html>caf\xC3\xA9</html>");
    EXPECT_EQ(loader->status(), 200);
    EXPECT_FALSE(loader->loading());
    auto seen = http.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/gateway");
    // The peer's record is looked up by lower-case header names, whatever case the request used.
    EXPECT_EQ(seen[0].headers["cache-control"], "no-cache");
}

TEST_F(URLLoaderTest, EveryFailureEndsInExactlyOneIoError) {
    // One byte over the cap, the smallest body that must fail. It is served twice: with its length
    // announced, and without, where the loader can only find out by counting what arrives.
    std::string big(MAX_HTTP_BODY + 1, 'x');
    http.route("/missing", {404, "gone", {}, false, false});
    http.route("/broken", {500, "oops", {}, false, false});
    http.route("/to-file", redirectTo("file:///etc/hosts"));
    http.route("/to-ftp", redirectTo("ftp://127.0.0.1/x", 301));
    // Redirects to itself, so only the limit on redirects can end the load.
    http.route("/loop", redirectTo("/loop"));
    http.route("/big", {200, big, {}, false, false});
    http.route("/big-unannounced", {200, big, {}, false, true});
    struct Case {
        const char* name;
        std::string url;
    };
    const std::vector<Case> cases = {
        {"404", http.url("/missing")},
        {"500", http.url("/broken")},
        {"redirect to file:", http.url("/to-file")},
        {"redirect to ftp:", http.url("/to-ftp")},
        {"endless redirects", http.url("/loop")},
        {"body over the cap, announced", http.url("/big")},
        {"body over the cap, unannounced", http.url("/big-unannounced")},
        {"connection refused", "http://127.0.0.1:" + std::to_string(kit::test::unusedLoopbackPort()) + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UrlLoadLog log;
        auto loader = loadAndWait(URLRequest(c.url), log);
        EXPECT_EQ(log.events, (std::vector<std::string>{"ioError"}));
        EXPECT_FALSE(log.error.empty());
        // Nothing of a failed answer is left to read, not even the "gone" that came with the 404.
        EXPECT_EQ(loader->data(), "");
    }
}

TEST_F(URLLoaderTest, RedirectsAreFollowedUpToFive) {
    // /hop/N redirects to /hop/N-1; /hop/0 answers.
    for (int i = 1; i <= 6; ++i) http.route("/hop/" + std::to_string(i), redirectTo("/hop/" + std::to_string(i - 1)));
    http.route("/hop/0", {200, "arrived", {}, false, false});
    struct Case {
        int hops;
        const char* outcome;
    };
    // Both sides of the limit: /hop/5 uses all five redirects and arrives, while /hop/6 would need
    // a sixth.
    for (const Case& c : {Case{0, "complete"}, Case{5, "complete"}, Case{6, "ioError"}}) {
        SCOPED_TRACE(c.hops);
        UrlLoadLog log;
        auto loader = loadAndWait(URLRequest(http.url("/hop/" + std::to_string(c.hops))), log);
        EXPECT_EQ(log.events, (std::vector<std::string>{c.outcome}));
        // Made into a string so that the text is compared and not the pointers.
        if (std::string(c.outcome) == "complete") {
            EXPECT_EQ(loader->data(), "arrived");
        }
    }
}

TEST_F(URLLoaderTest, OtherSchemesFailInTheNextPollWithoutAnyRequest) {
    // Covers upper case, a missing scheme, a single slash and an empty URL as well. The ftp and
    // scheme-less entries name the peer's own port, so an HTTP request made in spite of the scheme
    // would show in seen().
    const std::vector<std::string> urls = {
        "file:///etc/hosts",
        "FILE:///etc/hosts",
        "ftp://127.0.0.1:" + std::to_string(http.port()) + "/",
        "javascript:alert(1)",
        "127.0.0.1:" + std::to_string(http.port()) + "/",
        "http:/127.0.0.1/",
        "",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        auto loader = URLLoader::create();
        UrlLoadLog log;
        log.attach(*loader);
        loader->load(URLRequest(url));
        EXPECT_TRUE(log.events.empty()) << "never inside load()";
        // A single poll must be enough, as no network work has to finish first.
        NetworkPhase::instance().poll();
        EXPECT_EQ(log.events, (std::vector<std::string>{"ioError"}));
        pollFor(10);
        EXPECT_EQ(log.events.size(), 1u);
    }
    EXPECT_TRUE(http.seen().empty());
}

TEST_F(URLLoaderTest, AServerThatNeverAnswersFailsWithinTheRequestLimit) {
    // The limit is shared by all loaders and has to be set before load() to apply to this request.
    setRequestTimeoutMs(300);
    EXPECT_EQ(requestTimeoutMs(), 300);
    http.route("/silent", {200, "", {}, true, false});
    auto start = std::chrono::steady_clock::now();
    UrlLoadLog log;
    loadAndWait(URLRequest(http.url("/silent")), log);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(log.events, (std::vector<std::string>{"ioError"}));
    // Leaves 50 ms of slack below the 300 ms limit. An error that came at once, such as a refused
    // connection, would fail here.
    EXPECT_GE(elapsed, std::chrono::milliseconds(250)) << "not before the limit";

    // Zero brings back the default, so tests run later do not inherit the short limit. The checks
    // above are all EXPECTs, so this line is reached even when one fails.
    setRequestTimeoutMs(0);
    EXPECT_EQ(requestTimeoutMs(), DEFAULT_REQUEST_TIMEOUT_MS);
}

TEST_F(URLLoaderTest, DataGoesInThePostBodyOrTheGetQuery) {
    http.route("/form", {200, "ok", {}, false, false});
    struct Case {
        const char* method;
        std::string url;
        std::string expectedTarget;
        std::string expectedBody;
    };
    // The data is already percent-encoded and must go out unchanged: "%20" must not become
    // "%2520". A GET adds it after "?", or after "&" where the URL has a query already.
    const std::vector<Case> cases = {
        {URLRequestMethod::POST, http.url("/form"), "/form", "name=a%20b&n=1"},
        {URLRequestMethod::GET, http.url("/form"), "/form?name=a%20b&n=1", ""},
        {URLRequestMethod::GET, http.url("/form?x=0"), "/form?x=0&name=a%20b&n=1", ""},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.expectedTarget + " " + c.method);
        URLRequest req(c.url);
        req.method = c.method;
        req.data = "name=a%20b&n=1";
        UrlLoadLog log;
        loadAndWait(req, log);
        EXPECT_EQ(log.events, (std::vector<std::string>{"complete"}));
        auto seen = http.seen();
        // The peer keeps the requests of earlier rounds, so round i finds its own at index i.
        ASSERT_EQ(seen.size(), i + 1);
        EXPECT_EQ(seen[i].method, c.method);
        EXPECT_EQ(seen[i].target, c.expectedTarget);
        EXPECT_EQ(seen[i].body, c.expectedBody);
        if (std::string(c.method) == "POST") {
            EXPECT_EQ(seen[i].headers["content-type"], "application/x-www-form-urlencoded");
        }
    }
}

TEST_F(URLLoaderTest, HeadersThatWouldSplitTheRequestAreDropped) {
    http.route("/h", {200, "ok", {}, false, false});
    URLRequest req(http.url("/h"));
    // Sent as it is, the second value would end its line and start a header of its own, "Injected:
    // yes". A name with a space and an empty name are not valid header names either.
    req.requestHeaders = {{"X-Good", "1"}, {"X-Evil", "a\r\nInjected: yes"}, {"Bad Name", "2"}, {"", "3"}};
    UrlLoadLog log;
    loadAndWait(req, log);
    // A bad header costs only itself: the request still goes out and completes.
    EXPECT_EQ(log.events, (std::vector<std::string>{"complete"}));
    auto seen = http.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].headers["x-good"], "1");
    EXPECT_EQ(seen[0].headers.count("injected"), 0u);
    // The whole header is dropped, not just the part after the line break.
    EXPECT_EQ(seen[0].headers.count("x-evil"), 0u);
    EXPECT_TRUE(trace.contains("header dropped"));
}

// The first request never answers and has a short limit; the one that replaces it has the
// default limit, so a busy machine cannot time it out. Once the first's limit has passed, a
// poll would surface its timeout had it not been cancelled.
TEST_F(URLLoaderTest, ANewLoadCancelsTheOneInFlight) {
    http.route("/slow", {200, "", {}, true, false});
    http.route("/fast", {200, "fast", {}, false, false});
    auto loader = URLLoader::create();
    UrlLoadLog log;
    log.attach(*loader);
    const long usual = requestTimeoutMs();
    // The test relies on load() taking the limit as it stands at that moment, so putting the usual
    // one back below leaves the first request with 200 ms.
    setRequestTimeoutMs(200);
    const auto firstLimit = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    loader->load(URLRequest(http.url("/slow")));
    setRequestTimeoutMs(usual);
    // Waits until the peer has the first request, so that the second load() replaces one really in
    // flight.
    ASSERT_TRUE(pollUntil([&] { return http.seen().size() == 1; }));
    loader->load(URLRequest(http.url("/fast")));
    ASSERT_TRUE(pollUntil([&] { return log.done(); }));
    // Sleeps without polling until 50 ms past the first limit, then polls, so that a timeout still
    // pending would be dispatched now.
    std::this_thread::sleep_until(firstLimit + std::chrono::milliseconds(50));
    NetworkPhase::instance().poll();
    pollFor(20);
    EXPECT_EQ(log.events, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(loader->data(), "fast");

    // The loader is used again after a finished load; close() follows at once, before a poll could
    // deliver anything.
    loader->load(URLRequest(http.url("/fast")));
    loader->close();
    pollFor(50);
    EXPECT_EQ(log.events.size(), 1u) << "close() cancels without an event";
}

TEST_F(URLLoaderTest, ALoaderNobodyHoldsStillDeliversAndIsThenReleased) {
    http.route("/x", {200, "kept", {}, false, false});
    UrlLoadLog log;
    std::string data;
    std::weak_ptr<URLLoader> weak;
    {
        auto loader = URLLoader::create();
        log.attach(*loader);
        // Reaches the loader through the event's target, since capturing the shared pointer would
        // make the loader hold itself and never be released.
        loader->addEventListener(Event::COMPLETE, [&](Event& e) { data = static_cast<URLLoader*>(e.target)->data(); });
        loader->load(URLRequest(http.url("/x")));
        weak = loader;
    }
    // The block's reference is gone, so only the load in progress can be keeping the loader alive.
    EXPECT_FALSE(weak.expired());
    ASSERT_TRUE(pollUntil([&] { return log.done(); }));
    EXPECT_EQ(data, "kept");
    // Clears the scheduler's deferred references first; a loader still alive afterwards would be
    // held by something else.
    Scheduler::instance().releaseDeferred();
    EXPECT_TRUE(weak.expired());
}

TEST(Utf8Test, InvalidSequencesBecomeReplacementCharacters) {
    // U+FFFD, the replacement character, as its three UTF-8 bytes.
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    // How many replacements appear matters too. C0 AF gives two, one for each byte, while the
    // cut-off E2 82, the surrogate ED A0 80 and the too-large F4 90 80 80 give one for the whole
    // run. A leading byte-order mark is removed, not replaced.
    const std::vector<Case> cases = {
        {"ascii", "plain", "plain"},
        {"valid multibyte", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82"},
        {"leading byte-order mark", "\xEF\xBB\xBFtext", "text"},
        {"lone continuation", "a\x80z", "a" + R + "z"},
        {"truncated sequence", "a\xE2\x82z", "a" + R + "z"},
        {"truncated at the end", "a\xF0\x9F", "a" + R},
        {"overlong", "\xC0\xAF", R + R},
        {"surrogate", "\xED\xA0\x80", R},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", R},
        {"invalid lead", "\xFF", R},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sanitizeUtf8(std::vector<unsigned char>(c.in.begin(), c.in.end())), c.out);
    }
}
