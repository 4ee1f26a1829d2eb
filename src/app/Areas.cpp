#include "app/Areas.h"

#include "app/LobbyWiring.h"
#include "app/Main.h"

Areas::Areas() : lobby(LobbyWiring::Context()) {}

Areas::~Areas() = default;
