#include "lobby/CGamesRemaining.h"

CGamesRemaining::CGamesRemaining() {
    // The panel's measure until it is drawn: what the controller places it by.
    graphics().beginFill(0x000000, 0.0);
    graphics().drawRect(0, 0, 160, 90);
    graphics().endFill();
}
