/*
 * Gives each test a newly built headless application, plus boxes, an event log and a trace capture
 * to observe it with. SetUp clears the shared scheduler and network phase before building the
 * application, and TearDown destroys the application before clearing them again. Boxes carry their
 * name, which the event log puts in its lines. The trace capture diverts the program-wide trace
 * sink for as long as it lives.
 */
#include "app_HeadlessApp.h"

#include "kit/NetworkPhase.h"
#include "kit/Scheduler.h"

namespace apptest {

void HeadlessAppTest::SetUp() {
    kit::Scheduler::instance().reset();
    kit::NetworkPhase::instance().reset();
    makeApp(200, 150);
}

void HeadlessAppTest::TearDown() {
    app.reset();
    hb = nullptr;
    kit::Scheduler::instance().releaseDeferred();
    kit::Scheduler::instance().reset();
    kit::NetworkPhase::instance().reset();
}

void HeadlessAppTest::makeApp(int w, int h, kit::CommandLine cl) {
    // The old application is gone before its replacement is built, so the two never coexist.
    app.reset();
    cl.window.width = w;
    cl.window.height = h;
    auto backend = std::make_unique<kit::HeadlessBackend>();
    // Taken before the move below leaves backend null; hb only borrows the object.
    hb = backend.get();
    app = std::make_unique<kit::Application>(std::move(backend), std::move(cl));
    // A failed ASSERT returns from makeApp only, so a test that calls it directly carries on
    // afterwards.
    ASSERT_TRUE(app->init());
}

std::shared_ptr<kit::Sprite> box(const std::string& name, double x, double y, double w, double h, double fillAlpha) {
    auto s = kit::Sprite::create();
    s->setName(name);
    s->graphics().beginFill(0x808080, fillAlpha);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

std::shared_ptr<kit::Shape> shapeBox(const std::string& name, double x, double y, double w, double h) {
    auto s = kit::Shape::create();
    s->setName(name);
    s->graphics().beginFill(0x404040);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

void EventLog::listen(kit::EventDispatcher& d, const std::string& name, std::initializer_list<const char*> types) {
    for (const char* t : types) {
        std::string type = t;
        // The strings are captured by value, but the log itself by pointer, so it must outlive any
        // dispatch to these listeners. A "click" on "a" gives "click@a".
        d.addEventListener(type, [this, name, type](kit::Event&) { lines.push_back(type + "@" + name); });
    }
}

TraceCapture::TraceCapture() : lines_(std::make_shared<std::vector<kit::TraceLine>>()) {
    // The sink shares ownership of the vector instead of capturing this, so a copy of the sink can
    // outlive the capture.
    auto lines = lines_;
    previous_ = kit::setTraceSink([lines](const kit::TraceLine& l) { lines->push_back(l); });
}

// Nested captures must end in reverse order, or an older sink is put back too early.
TraceCapture::~TraceCapture() { kit::setTraceSink(previous_); }

bool TraceCapture::contains(const std::string& text) const {
    for (const auto& l : *lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

} // namespace apptest
