#pragma once
// Areas: what app hands each area of the program. Made once in Main::Init, before the areas
// themselves, and ended after them (Main::ReleaseProgram), so every reference an area holds
// outlives the area. Each area's context names only what that area really uses; where an
// area must ask something of an area it may not include (a sibling feature, or app), its
// context holds that area's own narrow interface, implemented here in app.
#include <memory>

struct Geometry;
struct DisplayOptions;
struct SimConfig;
struct LobbyContext;

class Areas {
public:
    Areas();
    ~Areas();
    Areas(const Areas&) = delete;
    Areas& operator=(const Areas&) = delete;

    // The lobby's: the program's geometry and settings, and app's answers to what the lobby
    // asks of the other areas (LobbyWiring).
    LobbyContext& lobby;
};
