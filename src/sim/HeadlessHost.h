#pragma once
// HeadlessHost: the play controller's surroundings when there is no game around it (tests,
// benchmarks, the development server): one table with its game type, simulation index and
// practice flag, a rules stand-in that racks the table's own game, and a local player who
// watches unless given a seat. It makes the steps' input from that and counts the rest
// reports it would have sent.
#include "SimEvents.h"
#include "SimHost.h"

#include <functional>

class HeadlessHost : public SimHost {
public:
    int tableIdx = 0;        // the table the play controller serves; -1 puts it in the lobby
    int gameType = 0;        // the table's game type
    int seatIdx = -1;        // the local user's seat; -1 watches and never reports
    bool gameStarted = false;
    bool hasPractice = true;
    int practice = 1;
    int simEndIdx = 0;
    int rulesGameType = -1;  // what the rules were last set to
    int ballsSent = 0;       // rest reports made
    int timer = 0;           // the millisecond clock the frame-rate text reads

    std::optional<int> ServedGameType() const override {
        if (tableIdx == -1) return std::nullopt;
        return gameType;
    }
    int LocalUserTableIdx() const { return seatIdx == -1 ? -1 : tableIdx; }
    void SetGameType(int type) override { rulesGameType = type; }
    // Each game's rules rack their own game.
    int RulesReRack(int type, bool) override {
        if (rulesGameType != type) SetGameType(type);
        return rulesGameType;
    }

    // What a frame step of this table is given.
    FrameInput Input() const {
        FrameInput in;
        in.tableIdx = tableIdx;
        in.gameType = gameType;
        in.nowMillis = timer;
        in.seat = {LocalUserTableIdx(), seatIdx, gameStarted, hasPractice && practice == 1};
        return in;
    }
    // Called with each rest this client reports, after the count went up: the balls it
    // carries are the ones the rest state message would.
    std::function<void(const RestEvent&)> onReport;
    // Reads a step's rest as the table screen does: a report counts the table's rest states
    // up and is made.
    void Read(const SimEvents& events) {
        if (!events.rest || !events.rest->report) return;
        ++simEndIdx;
        ++ballsSent;
        if (onReport) onReport(*events.rest);
    }
};
