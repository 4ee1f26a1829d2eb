/*
 * Encodes and decodes the protocol's bytes for the tests, and gives each test its own socket,
 * shell and link. Server bytes are built from the small encoders and go in through link->deliver;
 * what the client flushes gathers in link->written, which sentPayloads cuts back into payloads.
 * Settings and the scheduler are shared by the whole process, so SetUp puts the addend and message
 * code in force before recreateSocket runs, and TearDown resets both.
 */
#include "support/CommsFixture.h"

#include "base/Settings.h"
#include "kit/Scheduler.h"
#include "proto/Message.h"

#include <cctype>
#include <climits>
#include <optional>

namespace commstest {

// The first digit of a pair waits in pending, where -1 means none: "a0" stores 10, then pushes 10
// * 16 + 0 = 160. The text may hold only hex digits and spaces, as other characters are not
// rejected.
Bytes hex(std::string_view text) {
    Bytes out;
    int pending = -1;
    for (char c : text) {
        if (c == ' ') continue;
        const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (pending < 0) {
            pending = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(pending * 16 + v));
            pending = -1;
        }
    }
    EXPECT_LT(pending, 0) << "odd number of hex digits in " << text;
    return out;
}

std::string toHex(const Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 4 == 0) s += ' ';
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

static void putInt(Bytes& out, std::int32_t v) {
    // Going through unsigned writes a negative value as its two's complement, so -2 goes out as ff
    // ff ff fe.
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(u >> shift));
}

Bytes i32(std::int32_t v) {
    Bytes out;
    putInt(out, v);
    return out;
}

Bytes str(std::string_view text) {
    Bytes out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

Bytes message(std::int32_t id, std::int32_t code, const Bytes& fields) {
    MyByteArray m = proto::NewMessage(id, code);
    m.append(fields.data(), fields.size());
    return m.bytes();
}

Bytes header(std::int32_t length, std::int32_t checksum) {
    Bytes out;
    putInt(out, length);
    putInt(out, checksum);
    return out;
}

Bytes frame(const Bytes& payload, std::int32_t addend) {
    return proto::EncodeFrame(kit::ByteArray(payload), addend).value();
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Takes the addend from Settings at the time of the call, so call it while the override the bytes
// were written under still stands.
std::vector<Frame> frames(const Bytes& stream) {
    std::vector<Frame> out;
    proto::FrameReader reader(Settings::instance().getInt("FRAME_ADDEND"), INT32_MAX);
    reader.Append(stream.data(), stream.size());
    std::optional<proto::FrameReader::Payload> payload;
    Frame f;
    const auto bad = [](const std::string& why, std::size_t) { ADD_FAILURE() << "a bad frame: " << why; };
    // A step yields either a header or a payload, so f carries the length and checksum over to the
    // payload that follows. The reset below keeps an old payload from being taken for a new one.
    while (reader.Step(payload, bad)) {
        if (!payload) {
            // A header: the frame's own length and checksum fields, as written.
            f.length = reader.payloadSize() + static_cast<std::int32_t>(proto::HEADER_BYTES);
            f.checksum = reader.headerChecksum();
            continue;
        }
        f.payload = std::move(*payload);
        payload.reset();
        out.push_back(f);
    }
    if (reader.held() > 0) ADD_FAILURE() << "a partial frame at the end, " << reader.held() << " bytes";
    return out;
}

TraceLog::TraceLog() {
    // The sink captures this, so the destructor must put the previous one back. Nested logs have
    // to end in reverse order of their making.
    previous_ = kit::setTraceSink([this](const kit::TraceLine& l) { lines.push_back(l.cls + "." + l.method + ": " + l.text); });
}

TraceLog::~TraceLog() { kit::setTraceSink(previous_); }

bool TraceLog::contains(const std::string& fragment) const {
    for (const auto& l : lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void CommsFixture::SetUp() {
    kit::Scheduler::instance().reset();
    Settings::resetForTest();
    ASSERT_TRUE(Settings::overrideForTest("FRAME_ADDEND", std::to_string(K)));
    ASSERT_TRUE(Settings::overrideForTest("MESSAGE_CODE", std::to_string(CODE)));
    setUpProgram();
    // The program behind the protocol may have made it already, for its areas to send through.
    if (!shell) shell = std::make_shared<RecordingShell>();
    // The shell needs its context here, and must exist before recreateSocket hands it to the
    // socket.
    shell->setContext(&host.context());
    programHoldsShell();
    recreateSocket();
}

void CommsFixture::recreateSocket() {
    link = std::make_shared<MemoryLink>();
    socket = MySocket::create(link, "127.0.0.1", 1722);
    socket->setContext(&host.context());
    socket->setShell(shell);
    // The shell was given a pointer to this same context in SetUp, so it finds the new socket
    // there without being told.
    host.context().socket = socket;
}

void CommsFixture::TearDown() {
    // The program goes first, while the socket and shell it may use still exist; the scheduler is
    // cleared last, after the fixture has dropped its own references.
    tearDownProgram();
    host.context().socket.reset();
    socket.reset();
    shell.reset();
    link.reset();
    Settings::resetForTest();
    kit::Scheduler::instance().releaseDeferred();
    kit::Scheduler::instance().reset();
}

void CommsFixture::open(bool keepLogin) {
    link->accept();
    // The login is written while accept runs, so clearing any earlier would leave it as the first
    // payload.
    if (!keepLogin) link->written.clear();
}

std::vector<Bytes> CommsFixture::sentPayloads() {
    std::vector<Bytes> out;
    for (const Frame& f : frames(link->written)) {
        // The length field counts its own 8 header bytes: a 5-byte payload carries 13. The
        // checksum is checked with K, so this method suits only tests that keep FRAME_ADDEND at K.
        EXPECT_EQ(static_cast<std::size_t>(f.length), f.payload.size() + 8);
        EXPECT_EQ(f.checksum, proto::FrameChecksum(kit::ByteArray(f.payload),
                                                   static_cast<std::int32_t>(f.payload.size()), 0, K));
        out.push_back(f.payload);
    }
    link->written.clear();
    return out;
}

std::vector<std::string> CommsFixture::chatLines() const { return host.lines; }

void CommsFixture::deliverMessage(std::int32_t id, const Bytes& fields) {
    link->deliver(frame(message(id, CODE, fields), K));
}

void CommsFixture::tick() {
    auto& scheduler = kit::Scheduler::instance();
    // The clock moves before the timers are fired, so one set a full interval ahead is due by
    // then. Other timers due by that time run too.
    scheduler.setNow(scheduler.now() + static_cast<std::int64_t>(MySocket::SEND_INTERVAL_MS));
    scheduler.fireDueTimers();
}

} // namespace commstest
