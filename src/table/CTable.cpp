#include "table/CTable.h"

CTable::CTable(std::int32_t gameTypeDefault) : gameType(gameTypeDefault), gameTypeDefault(gameTypeDefault) {}

// -- resets ------------------------------------------------------------------------------------
// Each reset touches only its own fields; which ones is what distinguishes them.

void CTable::ResetGame() {
    bTurn1P = bTurn1PStart;
    bSimEnd = true;
    bRackWon = false;
    bTurnAnswered = false;
    SimEndIdx = 0;
}

void CTable::ResetMatch() {
    bPressedStart = {false, false};
    bTurn1P = bTurn1PStart;
    bSimEnd = true;
    bGameStarted = false;
    bRackWon = false;
    bTurnAnswered = false;
    SimEndIdx = 0;
    P1StartName.reset();
    P2StartName.reset();
    racksP1 = 0;
    racksP2 = 0;
}

// A match's end, and the table's settings back to their first values (host and bet stay).
void CTable::Clear() {
    ResetMatch();
    bCallShots = false;
    raceTo = 1;
    gameType = gameTypeDefault;
}

void CTable::ResetAll() {
    seat1P_uid.reset();
    seat2P_uid.reset();
    host_uid.reset();
    bPressedStart = {false, false};
    bTurn1PStart = true;
    SimEndIdx = 0;
    // A rack won before the connection was lost: what comes next is the server's to say.
    bRackWon = false;
    bTurnAnswered = false;
    practice = 0;
    P1StartName.reset();
    P2StartName.reset();
    bet = 10;
    bCallShots = false;
    raceTo = 1;
    racksP1 = 0;
    racksP2 = 0;
    gameType = gameTypeDefault;
}

// -- seats and host ----------------------------------------------------------------------------

void CTable::UpdateHost(const Uid& uid) { host_uid = uid; }

bool CTable::UpdateSit(const Uid& uid, int seat) {
    Uid& s = seat == 0 ? seat1P_uid : seat2P_uid;
    if (s) return false;
    s = uid;
    return true;
}

bool CTable::UpdateStand(const Uid& uid, int /*seat*/) {
    if (seat1P_uid == uid)
        seat1P_uid.reset();
    else if (seat2P_uid == uid)
        seat2P_uid.reset();
    return true;
}

bool CTable::Exit(const Uid& uid) { return UpdateStand(uid, -1); }

bool CTable::IsHost(const Uid& uid) const { return host_uid == uid; }
