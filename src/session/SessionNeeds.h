#pragma once
// SessionNeeds: what the login classes ask of the program they may not include: its start. app
// registers the answer (SessionWiring); nobody answering, nothing starts.
#include "base/Hook.h"

struct SessionNeeds {
    // The game starts: the title page goes and the lobby comes (refused before start-up has
    // finished or after the game started).
    Hook<void()> gameStartWanted;
};
