#pragma once
// CTableCtrl: the registry of the 50 tables with the rules controller.
class CTableCtrl {
public:
    static constexpr int NUM_TABLES = 50;

    // Whether the local player may shoot now, in a game or in practice. The table records and
    // turns are not kept yet, so it never is.
    bool MyTurn() const { return false; }
    bool MyTurnPractice() const { return false; }
};
