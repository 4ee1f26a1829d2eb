#pragma once
// CommsFixture: one client as the protocol sees it, with the test as its server.
//
// Each test starts from fresh state: a frame addend and a message code of the test's own, a
// RecordingHost holding the local player (uid "1001", name "Ann") and recording the chat
// lines, a RecordingShell, and a MySocket over a MemoryLink that has not yet accepted the
// connection. open() accepts it, and with it the login goes out. A fixture for the protocol
// with the program's own wiring behind it overrides the program hooks.
#include "comms/MySocket.h"
#include "support/MemoryLink.h"
#include "support/RecordingHost.h"
#include "support/RecordingShell.h"

#include "kit/Trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace commstest {

using Bytes = std::vector<std::uint8_t>;

// "0000 00a0 41" → bytes; spaces are ignored.
Bytes hex(std::string_view text);
std::string toHex(const Bytes& bytes);

// One int32 field, big-endian; one string field with its closing zero.
Bytes i32(std::int32_t v);
Bytes str(std::string_view text);

// id, code, then the fields already encoded.
Bytes message(std::int32_t id, std::int32_t code, const Bytes& fields = {});
// A message's fields as its protocol type writes them.
template <class Body>
Bytes fieldsOf(const Body& body) {
    MyByteArray m;
    body.Write(m);
    return m.bytes();
}
// A frame as the server writes it: length, checksum with addend K, payload.
Bytes frame(const Bytes& payload, std::int32_t addend);
// A frame header with whatever length and checksum fields the test wants.
Bytes header(std::int32_t length, std::int32_t checksum);
Bytes concat(std::initializer_list<Bytes> parts);

struct Frame {
    std::int32_t length = 0;
    std::int32_t checksum = 0;
    Bytes payload;
};
// Cuts a byte stream into frames as a server reads them (the addend in force); a bad or a
// trailing partial frame fails the test.
std::vector<Frame> frames(const Bytes& stream);

// Collects trace lines while it lives.
class TraceLog {
public:
    TraceLog();
    ~TraceLog();
    bool contains(const std::string& fragment) const;
    std::vector<std::string> lines;

private:
    kit::TraceSink previous_;
};

class CommsFixture : public ::testing::Test {
protected:
    static constexpr std::int32_t K = 0x1234;
    static constexpr std::int32_t CODE = 0x01020304;

    void SetUp() override;
    void TearDown() override;

    // The server accepts the connection (the login leaves), then the record of written
    // bytes is emptied unless keepLogin.
    void open(bool keepLogin = false);
    // The payloads the client wrote since the record was last emptied; each frame's length
    // and checksum are checked on the way.
    std::vector<Bytes> sentPayloads();
    // Lines posted to the chat history, as "text|colour".
    virtual std::vector<std::string> chatLines() const;
    // One frame's worth of server message, delivered in one read.
    void deliverMessage(std::int32_t id, const Bytes& fields = {});
    // Runs the send timer's next tick.
    void tick();
    // A new socket over a new link, taking the settings in force now.
    void recreateSocket();

    // The program behind the protocol: set up before the shell is made, told of the shell
    // once it is, and torn down first.
    virtual void setUpProgram() {}
    virtual void programHoldsShell() {}
    virtual void tearDownProgram() {}

    TraceLog trace;
    RecordingHost host;
    std::shared_ptr<MemoryLink> link;
    std::shared_ptr<MySocket> socket;
    std::shared_ptr<RecordingShell> shell;
};

} // namespace commstest
