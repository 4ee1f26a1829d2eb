#pragma once
// TableScreenEvents: what happens to the table screen that the areas beside it answer with
// their own widgets. The table screen says once what happened, with the values it owns; each
// area makes, places, steps and puts away its own widgets in answer. Each area beside the
// screen has a set of its own, and an area registers only the events it has widgets for: the
// others do nothing.
#include "base/Hook.h"

class CGameCtrl;

// The table screen's layout for the window's size, in the table screen's coordinates.
struct TableScreenLayout {
    double tableViewWidth = 0;
    double tableViewHeight = 0;
    // Where the potted-ball board begins along the top edge: the room before it is free.
    double boardStart = 0;
    // The top middle pocket's mouth along the top edge (left and right ends): a ball drops
    // there, and what lies over it hides the ball. Both 0 before the table is built.
    double topPocketLeft = 0, topPocketRight = 0;
};

struct TableScreenEvents {
    // The table screen is being built and takes its children now: what an area adds here
    // lies between the screen's own children in the order the areas are told.
    Hook<void(CGameCtrl&)> tableScreenMade;
    // A frame at a table.
    Hook<void()> tableScreenFrame;
    // Everything on the table screen was laid out again for the window's size.
    Hook<void(const TableScreenLayout&)> tableScreenLaidOut;
    // The table screen gave the window back to the lobby.
    Hook<void()> tableScreenLeft;
    // The local player's table changed (-1: the lobby); the screen is switched right after.
    Hook<void(int)> localTableChanged;
    // That change is applied in full: the seat taken, the table's lines posted.
    Hook<void(int)> localTableSettled;
};
