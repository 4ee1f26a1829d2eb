#pragma once
// The lobby's table join: a row's join or watch button of the table list, and the practice
// button of the profile panel. Nothing happens before the login is accepted; a seat is asked
// about first where SeatQuestion says so (the notice at its default place, the join dialog's
// Yes sending the join); watching (seat -1) goes out at once.
struct LobbyContext;

void RequestTableJoin(LobbyContext& context, int table, int seat);
