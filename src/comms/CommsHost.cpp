#include "comms/CommsHost.h"

#include "app/Main.h"
#include "game/CTableCtrl.h"

CommsHost& CommsHost::standard() {
    static CommsHost host;
    return host;
}

bool CommsHost::MyTurn() { return Main::tableCtrl && Main::tableCtrl->MyTurn(); }
