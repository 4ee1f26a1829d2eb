#pragma once
// LobbyContext: what app hands the lobby's widgets: the window's sizes and scales, the
// program's settings the lobby reads, and what it asks of the areas it may not include.
#include "lobby/LobbyNeeds.h"

#include <memory>
#include <string>

struct Geometry;
class TableDialogs;

struct LobbyContext {
    Geometry& geometry;
    // The sounds' file extension.
    const std::string& soundExtension;
    // Whether the page around the program answers calls (the invite call).
    const bool& externalInterface;
    LobbyNeeds& needs;
    // The table screen's dialogs on the shared layer (the join question and the notice before a
    // join, the help); null before the shared controller is made.
    std::shared_ptr<TableDialogs>& tableDialogs;
};
