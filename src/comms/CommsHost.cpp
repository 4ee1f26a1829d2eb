#include "comms/CommsHost.h"

CommsHost& CommsHost::standard() {
    static CommsHost host;
    return host;
}
