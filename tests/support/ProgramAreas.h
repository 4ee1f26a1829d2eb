#pragma once
// The program's areas for a test that builds an area's object alone: the ones Main made, else
// made here as the program's start would, and kept in Main's place so a later start finds them.
#include "app/Areas.h"
#include "app/Main.h"

#include <memory>

inline Areas& programAreas() {
    if (!Main::areas) Main::areas = std::make_unique<Areas>();
    return *Main::areas;
}
