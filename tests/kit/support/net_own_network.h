#pragma once
// A network of the calling thread's own, for tests that silence a peer with the packet filter
// without touching the machine's: unshare(CLONE_NEWNET) leaves only a loopback, down.
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace nettest {

// The calling thread in a network of its own with its loopback up; why not, or "".
inline std::string ownNetwork() {
    if (::unshare(CLONE_NEWNET) != 0) return std::string("no network of its own: ") + std::strerror(errno);
    const int control = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq lo{};
    std::strncpy(lo.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(control, SIOCGIFFLAGS, &lo) == 0;
    lo.ifr_flags = static_cast<short>(lo.ifr_flags | IFF_UP);
    up = up && ::ioctl(control, SIOCSIFFLAGS, &lo) == 0;
    ::close(control);
    return up ? "" : std::string("the loopback of its own stays down: ") + std::strerror(errno);
}

} // namespace nettest
