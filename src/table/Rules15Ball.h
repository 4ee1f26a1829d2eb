#pragma once
// Rules15Ball: 15-ball (game type 3), the 6-ball game on a full rack with the 15 as key
// ball. One difference beyond the rack: the run-out survives visits that end while all
// fifteen object balls are still on the table (a dry break leaves the opponent a run-out).
#include "table/Rules6Ball.h"

class Rules15Ball : public Rules6Ball {
public:
    explicit Rules15Ball(TableContext& ctx);
};
