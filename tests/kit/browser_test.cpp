// Opening pages: which addresses pass, the replaceable opener, and the real child process
// (a stand-in xdg-open on PATH shows what it was given).
#include "kit/Browser.h"
#include "kit/ExternalInterface.h"
#include "kit/Security.h"
#include "support/assets_fixture.h"
#include "support/core_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace kit;
using kit::test::CoreTest;
using kit::test::ScopedEnv;
using kit::test::TempFolder;

namespace {

class BrowserTest : public CoreTest {
protected:
    void TearDown() override {
        setBrowserOpener(nullptr);
        CoreTest::TearDown();
    }
};

struct UrlCase { const char* url; bool ok; };
const UrlCase kUrls[] = {
    {"http://a.b/c", true},
    {"  https://x.y  ", true},
    {"\thttps://x.y/path?q=1#frag\r\n", true},
    {"HTTP://Example.COM", true},
    {"HtTpS://x.y:8443/", true},
    {"http://user:pw@host.example/", true},
    {"http://[::1]:8080/", true},
    {"http://127.0.0.1/", true},
    {"https://x.y/a?b=$(id)&c=`id`;d|e", true},  // harmless: no shell ever sees it
    {"javascript:alert(1)", false},
    {"file:///etc/passwd", false},
    {"HTTP://", false},
    {"http:///path", false},
    {"http://:80/", false},
    {"http://user@/", false},
    {"http://a b", false},
    {"http://a.b/c d", false},
    {"ftp://x", false},
    {"-http://x", false},
    {"--help", false},
    {"", false},
    {"   ", false},
    {"http://x\n--arg", false},
    {"http://x\x7f", false},
    {"http://x\x01y", false},
    {"http:/x.y", false},
    {"http//x.y", false},
    {"x.y", false},
    {"http://x.y:port/", false},
    {"http://[::1/", false},
    {"http://a\\b/", false},
    {"data:text/html,hi", false},
    {"mailto:a@b.c", false},
};

} // namespace

TEST_F(BrowserTest, OnlyAbsoluteHttpAndHttpsAddressesWithAHostAreOpenable) {
    for (const auto& c : kUrls) EXPECT_EQ(isOpenableUrl(c.url), c.ok) << "\"" << c.url << "\"";
    // Well formed, but 11 + 40000 = 40011 characters long: its length alone gets it refused.
    EXPECT_FALSE(isOpenableUrl("http://x.y/" + std::string(40000, 'a')));
}

TEST_F(BrowserTest, TheOpenerGetsTrimmedAcceptedAddressesAndNothingElse) {
    std::vector<std::pair<std::string, std::string>> opened;
    setBrowserOpener([&](const std::string& url, const std::string& window) { opened.emplace_back(url, window); });

    navigateToURL("  https://x.y/share  ", "_new");
    navigateToURL("http://a.b/c");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], std::make_pair(std::string("https://x.y/share"), std::string("_new")));
    EXPECT_EQ(opened[1], std::make_pair(std::string("http://a.b/c"), std::string()));

    for (const auto& c : kUrls) {
        if (c.ok) continue;
        trace.lines.clear();
        navigateToURL(c.url, "_blank");
        EXPECT_TRUE(trace.contains("refused")) << "\"" << c.url << "\"";
    }
    // Still the two from above, so no refused address reached the opener.
    EXPECT_EQ(opened.size(), 2u);
    // A refused address is quoted printable: the newline does not split the trace line.
    trace.lines.clear();
    navigateToURL("http://x\n--arg");
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0].find('\n'), std::string::npos);
}

TEST_F(BrowserTest, XdgOpenGetsTheAddressAsOneUntouchedArgument) {
    TempFolder bin;
    const std::string out = bin.path("args.txt");
    // The script writes the argument count and the first argument to a .part file and then renames
    // it. The name the test waits for thus appears with its content complete.
    bin.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out + ".part'\nexec /bin/mv '" +
                              out + ".part' '" + out + "'\n");
    ASSERT_EQ(chmod(bin.path("xdg-open").c_str(), 0755), 0);
    ScopedEnv path("PATH", bin.root() + ":/usr/bin:/bin");

    const std::string url = "https://x.y/a?b=$(touch%20pwned)&c=`id`;d|e'f\"g";
    ASSERT_TRUE(isOpenableUrl(url));
    navigateToURL(url, "_new");

    // The call does not wait for the child; this test does, for at most ten seconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(out));
    std::string args(reinterpret_cast<const char*>(bin.read("args.txt").data()), bin.read("args.txt").size());
    // The leading 1 is the argument count: the quotes and shell signs in the address have split
    // nothing.
    EXPECT_EQ(args, "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(BrowserTest, AMissingXdgOpenIsTraced) {
    TempFolder empty;
    ScopedEnv path("PATH", empty.root());
    // No waiting here, unlike the test above: the failure is known by the time navigateToURL
    // returns.
    navigateToURL("https://x.y/");
    EXPECT_TRUE(trace.contains("xdg-open is not installed"));
}

// Compiles the call forms the game uses (any arguments) and shows they do nothing.
TEST_F(BrowserTest, ThePageBridgeAndSandboxCallsAreInert) {
    static_assert(!ExternalInterface::available);
    EXPECT_FALSE(ExternalInterface::call("SharePicture", "https://x.y/p.png", "text", 3).has_value());
    bool called = false;
    ExternalInterface::addCallback("pageCallback", [&] { called = true; });
    Security::allowDomain("*");
    Security::allowInsecureDomain("*", "a.b");
    Security::loadPolicyFile("http://127.0.0.1/crossdomain.xml");
    EXPECT_FALSE(called);
}
