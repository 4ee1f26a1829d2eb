#pragma once
// SessionNeeds: what the login classes ask of the program they may not include: its start. app
// implements it (SessionWiring).

class SessionNeeds {
public:
    virtual ~SessionNeeds() = default;

    // The game starts: the title page goes and the lobby comes (refused before start-up has
    // finished or after the game started).
    virtual void Start() = 0;
};
