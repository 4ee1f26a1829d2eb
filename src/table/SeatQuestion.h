#pragma once
// SeatQuestion: what the player is asked or told before a request for a seat leaves: a bet
// above his cash is refused with a notice, a high bet or a race asks first in the join dialog
// (CJoinTableDlg), anything else is sent at once. The lobby asks it before a table join from
// its table list or its practice button (ForJoin), the table screen before a sit from a seat's
// button or the practice button (ForSit); watching (seat -1) is never asked about.
//
// Money in the texts is cents × 0.01 in "%.15g" form: 250 reads 2.5, 1000 reads 10.
#include <string>

struct TableContext;

struct SeatQuestion {
    enum class Kind {
        None,     // send the request
        Notice,   // the cash falls short: a notice, and nothing is sent
        Confirm,  // the join dialog asks; its Yes sends the request
    };
    Kind kind = Kind::None;
    std::string text;

    // A bet of 10 cents or less never needs the cash; a bet above 200 cents asks whatever the
    // race. The join's bet line names the race only when it is not 1, as "RaceTo"; the sit's
    // always, as "Race To".
    static SeatQuestion ForJoin(int bet, int raceTo, int cash);
    static SeatQuestion ForSit(int bet, int raceTo, int cash);
};

// The table screen's sit request, for seat 0 or 1 of a table: nothing before the login is
// accepted; else the question first, its notice beside the seat's sit button (at the
// notice's default place without one), its dialog's Yes sending the sit.
void RequestSit(TableContext& ctx, int seat, int table);
