#include "comms/CommsHost.h"

#include "app/Main.h"
#include "game/CTableCtrl.h"
#include "ui/CCommonCtrl.h"

CommsHost& CommsHost::standard() {
    static CommsHost host;
    return host;
}

void CommsHost::CreateDisconnectCtrl() {
    if (Main::commonCtrl) Main::commonCtrl->CreateDisconnectCtrl();
}
void CommsHost::DisconnectCtrlConnect(bool connected) {
    if (Main::commonCtrl) Main::commonCtrl->DisconnectCtrlConnect(connected);
}
void CommsHost::DestroyDisconnectCtrl() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyDisconnectCtrl();
}
void CommsHost::DestroyConnectStatus() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyConnectStatus();
}
void CommsHost::CreateGatewayLayer(bool force) {
    if (Main::commonCtrl) Main::commonCtrl->CreateGatewayLayer(force);
}

bool CommsHost::MyTurn() { return Main::tableCtrl && Main::tableCtrl->MyTurn(); }
