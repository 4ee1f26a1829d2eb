#include "comms/CommsHost.h"

namespace {
CommsHost*& installedHost() {
    static CommsHost* host = nullptr;
    return host;
}
} // namespace

CommsHost& CommsHost::standard() {
    static CommsHost neutral;
    CommsHost* host = installedHost();
    return host ? *host : neutral;
}

void CommsHost::setStandard(CommsHost* host) { installedHost() = host; }
