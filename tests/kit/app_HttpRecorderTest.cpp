// A headless run answers HTTP from its own table and records every request.
#include "kit/URLLoader.h"
#include "support/app_HeadlessApp.h"

#include <string>

using namespace kit;

// Runs two URLLoader requests against the headless backend's answer table, with frame() as the
// clock. Listeners are attached before load(), and all four write to one log, so the log shows
// both which event came and in which frame.
class HeadlessHttpTest : public apptest::HeadlessAppTest {};

TEST_F(HeadlessHttpTest, CannedAnswersArriveInTheNetworkPhaseAndUnknownAddressesFail) {
    CannedResponse page;
    page.body = {'l', 'o', 'b', 'b', 'y'};
    // One poll of delay holds this answer back: the first frame brings only the failure of the
    // unknown address, the second brings "lobby".
    page.delayPolls = 1;
    hb->answerHttp("http://127.0.0.1:8080/vardrel_bz", page);

    auto known = URLLoader::create();
    auto unknown = URLLoader::create();
    std::vector<std::string> log;
    known->addEventListener(Event::COMPLETE, [&](Event&) { log.push_back("known:" + known->data()); });
    known->addEventListener(IOErrorEvent::IO_ERROR, [&](Event&) { log.push_back("known:error"); });
    unknown->addEventListener(Event::COMPLETE, [&](Event&) { log.push_back("unknown:complete"); });
    unknown->addEventListener(IOErrorEvent::IO_ERROR, [&](Event&) { log.push_back("unknown:error"); });
    URLRequest req("http://127.0.0.1:8080/vardrel_bz");
    req.requestHeaders.push_back({"Cache-Control", "no-cache"});
    known->load(req);
    unknown->load(URLRequest("http://example.invalid/"));

    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"unknown:error"}));
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"unknown:error", "known:lobby"}));
    // The failed request is recorded too, and the entries stand in load order.
    ASSERT_EQ(hb->httpRequests().size(), 2u);
    EXPECT_EQ(hb->httpRequests()[0].url, "http://127.0.0.1:8080/vardrel_bz");
}
