/*
 * Queues whole table messages by kind, moving each payload onto the end of its own buffer, so
 * arrival order is kept within a kind but not recorded between kinds. Each receiver calls
 * Process() before it appends, so that call never sees the message just arriving.
 */
#include "game/CGameCtrl.h"

#include "sim/Console.h"

CGameCtrl::CGameCtrl() = default;
CGameCtrl::~CGameCtrl() = default;

void CGameCtrl::Process() {}

void CGameCtrl::Resize(double tableViewWidth, double tableViewHeight) {
    (void)tableViewWidth;
    (void)tableViewHeight;
}

// The buffers are decoded by the table steps as they arrive; until then they only hold.
void CGameCtrl::JoinTableReceive(Payload payload, bool ownJoin) {
    Process();
    // Own and other players' joins share this buffer, so the flag has to travel with its payload.
    joinBuffer.push_back({std::move(payload), ownJoin});
}

void CGameCtrl::TableDetailsReceive(Payload payload) {
    Process();
    detailsBuffer.push_back(std::move(payload));
}

void CGameCtrl::ReadPressedStartReceive(Payload payload) {
    Process();
    startBuffer.push_back(std::move(payload));
}

void CGameCtrl::ReadGameOverReceive(Payload payload) {
    Process();
    gameOverBuffer.push_back(std::move(payload));
}

void CGameCtrl::ReadBallsReceive(Payload payload) {
    Process();
    ballsBuffer.push_back(std::move(payload));
}

void CGameCtrl::ReadCueBallReceive(Payload payload) {
    Process();
    cueBallBuffer.push_back(std::move(payload));
}
