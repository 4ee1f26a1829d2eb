#pragma once
// ProgramHooks: the program's answers to what each area's message handlers ask of the other
// areas (the hooks of SessionHooks and LobbyHooks, registered here), and the area objects the
// program holds (the table screen, the registry, the lobby), through which each area answers
// its own hooks; neutral (nothing shown, no seat taken) where a controller does not exist yet.
// A hook several areas ask for (arrivalLine, ...) has one answer here. Tests register their
// own answers over these to see or script what a message does.
#include "lobby/LobbyHooks.h"
#include "session/SessionHooks.h"

#include <optional>
#include <string>
#include <vector>

class Areas;

class ProgramHooks {
    // The areas whose own objects answer what a login shows; they outlive these hooks' use.
    Areas* areas_;

public:
    explicit ProgramHooks(Areas& areas) : areas_(&areas) { answerHooks(); }
    // A copy answers for itself, with the program's answers.
    ProgramHooks(const ProgramHooks& other) : areas_(other.areas_) { answerHooks(); }
    ProgramHooks& operator=(const ProgramHooks& other) {
        areas_ = other.areas_;
        answerHooks();
        return *this;
    }

    // What the login's and the room's handlers are handed.
    SessionHooks session;
    LobbyHooks lobby;

    // -- the local player and the program -----------------------------------------------------
    void SetDisplaySettings(const DisplaySettings& display);
    // Each area that shows the player takes what it shows of him; the shared controller opens
    // its how-to-play pop-up.
    void LocalPlayerLoggedIn(const proto::LoginResult& login);

    // -- the chat log ---------------------------------------------------------------------------
    std::string ArrivalLine(const std::string& name);
    std::string DepartureLine(const std::string& name);

    // -- instant-message windows -------------------------------
    std::optional<int> IMWindowOf(const std::string& uid);

private:
    void answerHooks();
};
