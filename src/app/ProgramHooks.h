#pragma once
// ProgramHooks: the program's answers to what each area's message handlers ask of the other
// areas (SessionHooks, LobbyHooks), and the area objects the program
// holds (the table screen, the registry, the lobby), through which each area answers its own
// hooks; neutral (nothing shown, no seat taken) where a controller does not exist yet. A hook several areas ask for (ArrivalLine, ...) has
// one answer here. Tests derive from it to see or script what a message does.
#include "lobby/LobbyHooks.h"
#include "session/SessionHooks.h"

#include <optional>
#include <string>
#include <vector>

class Areas;

class ProgramHooks : public SessionHooks, public LobbyHooks {
    // The areas whose own objects answer what a login shows; they outlive these hooks' use.
    Areas* areas_;

public:
    explicit ProgramHooks(Areas& areas) : areas_(&areas) {}

    // -- the local player and the program -----------------------------------------------------
    void SetDisplaySettings(const DisplaySettings& display) override;
    // Each area that shows the player takes what it shows of him; the shared controller opens
    // its how-to-play pop-up.
    void LocalPlayerLoggedIn(const proto::LoginResult& login) override;

    // -- the chat log ---------------------------------------------------------------------------
    std::string ArrivalLine(const std::string& name) override;
    std::string DepartureLine(const std::string& name) override;

    // -- instant-message windows -------------------------------
    int IMWindowOf(const std::string& uid) override;
};
