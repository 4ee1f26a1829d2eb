#include "comms/ConnectionEvents.h"

ConnectionEvents& ConnectionEvents::none() {
    // Holds nothing, so one answer serves every protocol object left alone.
    static ConnectionEvents neutral;
    return neutral;
}
