#pragma once
// CTableCtrl: the registry of the lobby's 50 tables. It owns the table records (CTable) and
// the rules controller, answers what the rest of the game asks about a table (is it my turn,
// has the game started, who sits in seat 1) and applies the table changes the server reports.
// Updates that touch the local player's own table refresh the table screen: status text,
// buttons, bet panel, shot clock and aiming.
//
// One instance for the run, made by the program at start-up. Only the main
// thread calls it.
//
// Every per-table operation takes the table index first. An index outside 0..49 makes a query
// answer its fixed default and an update do nothing; the resets that the server's messages
// drive also write a trace line then, because such an index can only come from bad input.
//
// Sections: records · queries on one table · queries about the local player · updates ·
// resets.
#include "proto/Room.h"
#include "table/CTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CRulesCtrl;

struct TableContext;

class CTableCtrl {
    TableContext& ctx_;

public:
    using Uid = CTable::Uid;

    // The table count for code that needs it without an instance: the room's, as the wire
    // defines it.
    static constexpr int NUM_TABLES = proto::NUM_TABLES;

    explicit CTableCtrl(TableContext& ctx);
    ~CTableCtrl();
    CTableCtrl(const CTableCtrl&) = delete;
    CTableCtrl& operator=(const CTableCtrl&) = delete;

    // -- records ----------------------------------------------------------------------------
    std::int32_t MAX_TABLES = NUM_TABLES;
    std::vector<CTable> m_tables;  // by table index; never resized
    std::shared_ptr<CRulesCtrl> rulesCtrl;

    bool InRange(int table) const { return table >= 0 && table < MAX_TABLES; }
    // The record of that table, or null outside 0..49.
    CTable* GetTable(int table);
    const CTable* GetTable(int table) const;

    // -- queries on one table (defaults for an index out of range in brackets) ---------------
    bool GameStarted(int table) const;  // both seats pressed Start [false]
    std::int32_t GetBet(int table) const;        // [0]
    std::int32_t GetRaceTo(int table) const;     // [1]
    bool GetSimEnd(int table) const;             // [true]
    std::int32_t GetSimEndIdx(int table) const;  // [-1]
    bool GetTurn(int table) const;               // bTurn1P [false]
    bool SeatAvailable(int table) const;         // a seat is empty [false]
    int SeatAvailableIdx(int table) const;       // 0, else 1, else -1 [-1]
    bool Seated(int table, int seat) const;      // other seats false [true]
    // The seated user's name from the user table ("" for an id it does not hold); absent for
    // an empty seat or another seat [absent].
    std::optional<std::string> GetPlayer(int table, int seat) const;
    int GetPlayerIdx(int table, int seat) const;                // user-table slot or -1 [-1]
    int GetPlayerSearchGameStatus(int table, int seat) const;   // 0 empty/other seat [-1]
    int GetPlayerVCash(int table, int seat) const;              // cents, 0 empty/other seat [0]
    bool CheckHost(int table, const Uid& uid) const;            // [false, with a trace line]

    // -- queries about the local player ------------------------------------------------------
    // The local player may shoot: his user record's table has a started game (MyTurn) or is
    // his practice table (MyTurnPractice), and the turn matches his seat. Watchers never may,
    // nor anyone while the rules here see the rack won and its game over has not come.
    bool MyTurn() const;
    bool MyTurnPractice() const;
    // Game type of the local player's table; 0 in the lobby.
    int GetGameType() const;
    bool CheckHostOurself() const;
    // Lowest table with both seats empty, -1 when none.
    int FindEmptyTable() const;
    // Lowest table other than the local player's with a seated user in the room who searches
    // for a game (status 1); seat 0 before seat 1; -1 when none.
    int FindGameTable() const;

    // -- updates -----------------------------------------------------------------------------
    void SetBet(int table, std::int32_t bet);
    // Whatever the table and the flag, the controls tutorial then restarts its idle wait.
    void SetSimEnd(int table, bool simEnd);
    void SetSimEndIdx(int table, std::int32_t idx);
    // Sets who breaks the next rack (bTurn1PStart), not the current turn.
    void UpdateTurn(int table, bool turn1P);
    void UpdateStartNames(int table, const std::optional<std::string>& name1,
                          const std::optional<std::string>& name2);
    void UpdateStarted(int table, int started1, int started2);
    // A Start press of that seat; true when the game is now started.
    bool StartPressed(int table, int seat, bool state);
    void UpdateHost(int table, const Uid& uid);
    void UpdatePractice(int table, int practice);
    // Moves the user in the user table; -1 is the lobby.
    void UpdateTableJoinData(const Uid& uid, int table);
    void UpdateTableSitData(const Uid& uid, int table, int seat);
    void UpdateTableStandData(const Uid& uid, int table, int seat);

    // -- resets ------------------------------------------------------------------------------
    void ResetAll();
    void ResetForGameOver(int table);
    void ResetForMatchOver(int table);
    // The bet panel's amounts back to 10 cents (the local panel only).
    void ResetBet(int table);
};
