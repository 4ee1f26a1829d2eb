#include "comms/CommsHost.h"

namespace {
CommsHost*& installed() {
    static CommsHost* host = nullptr;
    return host;
}
} // namespace

CommsHost& CommsHost::standard() {
    static CommsHost neutral;
    CommsHost* host = installed();
    return host ? *host : neutral;
}

void CommsHost::setStandard(CommsHost* host) { installed() = host; }
