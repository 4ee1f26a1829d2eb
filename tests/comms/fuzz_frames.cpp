// Fuzz target: random bytes through the frame parser into Shell::Receive and the program's
// handlers, and random payloads straight into Shell::Receive. Built with libFuzzer, AddressSanitizer and
// UndefinedBehaviorSanitizer; a crash or any sanitizer report fails the run.
//
// Random bytes almost never carry a valid checksum, so part of each input is framed here
// with the right one: those frames reach the dispatcher through the real transport.
//
// Input: byte 0 picks the mode (bit 0 logged in, bit 1 frame the rest, bit 2 the server
// closes halfway and the client reconnects, bits 3-7 seed the read sizes); the rest is the
// stream, or with framing a run of [length byte][payload] records.
#include "comms/MySocket.h"
#include "../support/ProgramAreas.h"
#include "comms/Shell.h"
#include "proto/FrameCodec.h"
#include "support/MemoryLink.h"

#include "app/ProgramHooks.h"
#include "app/Main.h"
#include "app/Program.h"
#include "app/MessageHandlers.h"
#include "base/Settings.h"
#include "kit/Scheduler.h"
#include "kit/Trace.h"
#include "comms/Profile.h"
#include "app/CCommonCtrl.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kAddend = 0x1234;

using Bytes = std::vector<std::uint8_t>;

Bytes framed(const std::uint8_t* data, std::size_t size) {
    Bytes out;
    std::size_t at = 0;
    while (at < size) {
        const std::size_t n = std::min<std::size_t>(data[at], size - at - 1);
        const Bytes frame = proto::EncodeFrame(kit::ByteArray(Bytes(data + at + 1, data + at + 1 + n)), kAddend).value();
        out.insert(out.end(), frame.begin(), frame.end());
        at += n + 1;
    }
    return out;
}

// Read sizes from 1 to 64 bytes, a different run for each seed.
class ReadSizes {
public:
    explicit ReadSizes(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    std::size_t next() {
        state_ = state_ * 1103515245u + 12345u;
        return 1 + (state_ >> 16) % 64;
    }

private:
    std::uint32_t state_;
};

void deliver(MemoryLink& link, const Bytes& stream, std::size_t from, std::size_t to, ReadSizes& sizes) {
    while (from < to) {
        const std::size_t n = std::min(sizes.next(), to - from);
        link.deliver(Bytes(stream.begin() + static_cast<std::ptrdiff_t>(from),
                           stream.begin() + static_cast<std::ptrdiff_t>(from + n)));
        from += n;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Thousands of runs would otherwise print every trace line.
    kit::setTraceSink([](const kit::TraceLine&) {});
    Settings::overrideForTest("FRAME_ADDEND", std::to_string(kAddend));
    Settings::overrideForTest("MESSAGE_CODE", "7");
    Settings::overrideForTest("MAX_FRAME_BYTES", "1024");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    ++data;
    --size;

    kit::Scheduler::instance().reset();
    Main::ResetStatics();
    auto profile = std::make_shared<Profile>();
    profile->fbName = "Ann";
    profile->fbUID = "1001";
    Program::fbProfileData = profile;
    Program::commonCtrl = std::make_shared<CCommonCtrl>(programAreas());
    auto shell = std::make_shared<Shell>();
    // Lasts as long as the handlers: the shell outlives this input, until the next reset.
    RegisterMessageHandlers(*shell, *programAreas().hooks, programAreas());
    shell->bLoggedIn = (mode & 1) != 0;
    Program::clientShell = shell;
    auto link = std::make_shared<MemoryLink>();
    auto socket = MySocket::create(link, "127.0.0.1", 1722);
    Program::clientSocket = socket;
    link->accept();

    const Bytes stream = (mode & 2) ? framed(data, size) : Bytes(data, data + size);
    ReadSizes sizes(mode >> 3);
    if (mode & 4) {
        const std::size_t half = stream.size() / 2;
        deliver(*link, stream, 0, half, sizes);
        link->peerClose();
        socket->SetReconnect();
        socket->close();
        socket->connect("127.0.0.1", 1722);
        link->accept();
        deliver(*link, stream, half, stream.size(), sizes);
    } else {
        deliver(*link, stream, 0, stream.size(), sizes);
    }
    kit::Scheduler::instance().setNow(kit::Scheduler::instance().now() + 30);
    kit::Scheduler::instance().fireDueTimers();

    // The same bytes as one payload, whatever their checksum would have been.
    MyByteArray payload(Bytes(data, data + size));
    shell->Receive(payload);

    Main::ResetStatics();
    socket.reset();
    shell.reset();
    kit::Scheduler::instance().releaseDeferred();
    kit::Scheduler::instance().reset();
    return 0;
}
